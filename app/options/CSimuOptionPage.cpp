/*
 * Maps the simulation settings to two radio groups, five check boxes and two number fields. A
 * radio's position in its array is the stored value, and the check boxes are tied to their fields
 * by kChecks. The tolerance is a fraction in the options and a percentage on the page, so loading
 * and applying convert in opposite directions. Applying validates both numbers before it changes
 * the settings.
 */
#include "app/options/CSimuOptionPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/logic/AppOptionsStore.h"
#include "app/options/OptionPageTools.h"
#include "app/ui/Str.h"

namespace {

// The pointer to member lets the load and store loops treat the five flags alike.
struct SimuCheck {
  int id;
  const char* text;
  std::int32_t ModelSettings::*field;
};

// Order matters: the constructor puts entries 0 to 2 into the condition group and entries 3 and 4
// into the display group.
const SimuCheck kChecks[5] = {
    {1062, "内生变量:使用实际值(&Y)", &ModelSettings::UseActualY},
    {1063, "外生变量:使用实际值(&X)", &ModelSettings::UseActualX},
    {1061, "常数项自动修正(&C)", &ModelSettings::AutoConst},
    {1064, "计算概要(&S)", &ModelSettings::ShowSummary},
    {1060, "每步结果(&R)", &ModelSettings::ShowDetail},
};

// The checked radio's position, as the sum of position x checked.
template <std::size_t N>
int CheckedPosition(const std::array<QRadioButton*, N>& radios) {
  int position = 0;
  // The radios of a group are exclusive, so at most one term counts: with the third one checked
  // the sum is 2. With none checked the result is 0, the same as for the first radio.
  for (std::size_t i = 0; i < N; ++i) position += static_cast<int>(i) * (radios[i]->isChecked() ? 1 : 0);
  return position;
}

}  // namespace

CSimuOptionPage::CSimuOptionPage(CAppOptions& options, QWidget* parent)
    : CPropertyPage(10001, Str(10001), parent), m_options(options) {
  auto* method = MakeGroup(this, "模拟方法");
  // The texts must stay in the order of the SimulationType values 0 to 3, because the array index
  // is what gets stored. The control ids run along with it, from 1052 to 1055.
  const char* methodTexts[4] = {"Partial Test(独立测试)(&P)", "Total Test(联合测试)(&T)",
                                "Final Test(动态测试)(&F)", "Forecast(预测)(&O)"};
  auto* methodLayout = new QVBoxLayout(method);
  for (int i = 0; i < 4; ++i) {
    m_methods[static_cast<std::size_t>(i)] = MakeRadio(method, 1052 + i, methodTexts[i]);
    methodLayout->addWidget(m_methods[static_cast<std::size_t>(i)]);
  }
  auto* condition = MakeGroup(this, "模拟条件");
  m_pTolerance = MakeEdit(condition, 1056);
  m_pIterations = MakeEdit(condition, 1057);
  auto* conditionLayout = new QGridLayout(condition);
  conditionLayout->addWidget(MakeLabel(condition, "容许误差率(&E):", m_pTolerance), 0, 0);
  conditionLayout->addWidget(m_pTolerance, 0, 1);
  conditionLayout->addWidget(new QLabel("%", condition), 0, 2);
  conditionLayout->addWidget(MakeLabel(condition, "最多循环次数(&I):", m_pIterations), 1, 0);
  conditionLayout->addWidget(m_pIterations, 1, 1);
  for (int i = 0; i < 3; ++i) {
    m_checks[static_cast<std::size_t>(i)] = MakeCheck(condition, kChecks[i].id, kChecks[i].text);
    // Rows 0 and 1 hold the number fields, so the checks start at row 2 and span the three columns
    // used by label, edit and per cent sign.
    conditionLayout->addWidget(m_checks[static_cast<std::size_t>(i)], 2 + i, 0, 1, 3);
  }
  auto* show = MakeGroup(this, "显示");
  auto* showLayout = new QVBoxLayout(show);
  for (int i = 3; i < 5; ++i) {
    m_checks[static_cast<std::size_t>(i)] = MakeCheck(show, kChecks[i].id, kChecks[i].text);
    showLayout->addWidget(m_checks[static_cast<std::size_t>(i)]);
  }
  auto* missing = MakeGroup(this, "在模型预测时，如果外生变量的数据不足");
  // The position is the stored LackOfDataAction: 0 reports an error, 1 fills with zeros, 2 repeats
  // the last value.
  const char* missingTexts[3] = {"输出错误信息", "用0值外推补足", "用最后的数值外推补足"};
  auto* missingLayout = new QHBoxLayout(missing);
  for (int i = 0; i < 3; ++i) {
    m_missing[static_cast<std::size_t>(i)] = MakeRadio(missing, 1076 + i, missingTexts[i]);
    missingLayout->addWidget(m_missing[static_cast<std::size_t>(i)]);
  }
  auto* layout = new QGridLayout(this);
  layout->addWidget(method, 0, 0);
  layout->addWidget(condition, 0, 1, 2, 1);
  layout->addWidget(show, 1, 0);
  layout->addWidget(missing, 2, 0, 1, 2);
  layout->setRowStretch(3, 1);
}

void CSimuOptionPage::OnInitDialog() {
  const ModelSettings& model = m_options.m_modelOptions;
  // The range test guards the array index. A value outside 0 to 3 checks no radio, and a later
  // apply without a choice then stores 0.
  if (model.SimulationType >= 0 && model.SimulationType < 4)
    m_methods[static_cast<std::size_t>(model.SimulationType)]->setChecked(true);
  if (model.LackOfDataAction >= 0 && model.LackOfDataAction < 3)
    m_missing[static_cast<std::size_t>(model.LackOfDataAction)]->setChecked(true);
  // The page shows the tolerated error in per cent.
  m_pTolerance->setText(RealText(model.Tolerance * 100));
  m_pIterations->setText(QString::number(model.IterationLimit));
  for (int i = 0; i < 5; ++i) m_checks[static_cast<std::size_t>(i)]->setChecked(model.*kChecks[i].field != 0);
}

bool CSimuOptionPage::OnApply() {
  double percent = 0;
  int iterations = 0;
  // The limits apply to the percentage as typed, which means a stored fraction from 0 to 1.
  if (!ReadRealField(m_pTolerance, 0.0, 100.0, percent)) return false;
  if (!ReadIntField(m_pIterations, 1, 100000, iterations)) return false;
  ModelSettings& model = m_options.m_modelOptions;
  model.SimulationType = CheckedPosition(m_methods);
  model.LackOfDataAction = CheckedPosition(m_missing);
  // Undoes the factor of 100 used for display: a stored 0.001 is shown as 0.1 and returns as 0.1 *
  // 0.01.
  model.Tolerance = percent * 0.01;
  model.IterationLimit = iterations;
  for (int i = 0; i < 5; ++i) model.*kChecks[i].field = m_checks[static_cast<std::size_t>(i)]->isChecked();
  return true;
}
