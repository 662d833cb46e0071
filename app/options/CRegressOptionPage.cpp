/*
 * Maps the regression options to eleven check boxes and two iteration fields. The table kChecks
 * ties a control id and text to a field, and the constructor, OnInitDialog and OnApply walk it
 * with the same index as m_checks. Applying validates both numbers before it writes to the
 * options.
 */
#include "app/options/CRegressOptionPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "app/logic/AppOptionsStore.h"
#include "app/options/OptionPageTools.h"
#include "app/ui/Str.h"

namespace {

// The field is a pointer to member, so a report item is described by data and needs no load or
// store code of its own.
struct RegressCheck {
  int id;
  const char* text;
  std::int32_t OlsOptions::*field;
};

// The report's items in the order the page shows them.
const RegressCheck kChecks[11] = {
    {2046, "基本统计变量", &OlsOptions::m_bOlsBasicStats},
    {2047, "t 检验值", &OlsOptions::m_bOlsTValue},
    {2030, "标准偏差", &OlsOptions::m_bOlsStdError},
    {2039, "显著性概率", &OlsOptions::m_bOlsProbability},
    {2031, "相关系数", &OlsOptions::m_bOlsCorrelation},
    {2027, "被解释应变量图", &OlsOptions::m_bOlsFittedChart},
    {2028, "误差图", &OlsOptions::m_bOlsResidualChart},
    {2037, "解释应变量贡献图", &OlsOptions::m_bOlsContribChart},
    {2048, "古典统计变量表", &OlsOptions::m_bOlsClassicTable},
    {2034, "自动添加切片", &OlsOptions::m_bOlsAutoConst},
    {1130, "在输出的结果前换页", &OlsOptions::m_bOlsPageBreak},
};

}  // namespace

CRegressOptionPage::CRegressOptionPage(CAppOptions& options, QWidget* parent)
    : CPropertyPage(11020, Str(11020), parent), m_options(options) {
  auto* items = MakeGroup(this, "输出项目");
  auto* itemsLayout = new QGridLayout(items);
  for (int i = 0; i < 11; ++i) {
    m_checks[static_cast<std::size_t>(i)] = MakeCheck(items, kChecks[i].id, kChecks[i].text);
    // Two columns, filled row by row: item 3 lands in row 1, column 1, and the eleventh item,
    // index 10, stands alone in row 5.
    itemsLayout->addWidget(m_checks[static_cast<std::size_t>(i)], i / 2, i % 2);
  }
  auto* iteration = MakeGroup(this, "用AR1,AR1CORC,LSQ,ML回归时");
  m_pTolerance = MakeEdit(iteration, 1056);
  m_pMaxIter = MakeEdit(iteration, 1057);
  auto* iterationLayout = new QGridLayout(iteration);
  iterationLayout->addWidget(MakeLabel(iteration, "收敛条件(&E):", m_pTolerance), 0, 0);
  iterationLayout->addWidget(m_pTolerance, 0, 1);
  iterationLayout->addWidget(MakeLabel(iteration, "最多计算次数(&I):", m_pMaxIter), 0, 2);
  iterationLayout->addWidget(m_pMaxIter, 0, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(items);
  layout->addWidget(iteration);
  layout->addStretch(1);
}

void CRegressOptionPage::OnInitDialog() {
  const OlsOptions& ols = m_options.m_olsOptions;
  for (int i = 0; i < 11; ++i) m_checks[static_cast<std::size_t>(i)]->setChecked(ols.*kChecks[i].field != 0);
  // RealText prints six significant digits and may use an exponent: 0.00001 appears as 1e-05,
  // which ReadRealField accepts again. Applying stores the printed value, so digits beyond the
  // sixth are lost.
  m_pTolerance->setText(RealText(ols.m_dOlsTolerance));
  m_pMaxIter->setText(QString::number(ols.m_iOlsMaxIter));
}

bool CRegressOptionPage::OnApply() {
  double tolerance = 0;
  int maxIter = 0;
  // Both limits are inclusive, so a tolerance of 0 is accepted, while at least one iteration is
  // demanded below.
  if (!ReadRealField(m_pTolerance, 0.0, 1.0, tolerance)) return false;
  if (!ReadIntField(m_pMaxIter, 1, 100000, maxIter)) return false;
  OlsOptions& ols = m_options.m_olsOptions;
  for (int i = 0; i < 11; ++i) ols.*kChecks[i].field = m_checks[static_cast<std::size_t>(i)]->isChecked();
  ols.m_dOlsTolerance = tolerance;
  ols.m_iOlsMaxIter = maxIter;
  return true;
}
