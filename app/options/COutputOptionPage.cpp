/*
 * Moves the output and input settings between the application options and the page's controls.
 * OnInitDialog fills the level combo from the titles given to the constructor and loads the
 * values. OnApply reads the three number fields first and stores nothing unless they are all
 * valid. The level index is also clamped while loading, so opening the page can change that one
 * option without an apply.
 */
#include "app/options/COutputOptionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/logic/AppOptionsStore.h"
#include "app/options/OptionPageTools.h"
#include "app/ui/Str.h"

COutputOptionPage::COutputOptionPage(CAppOptions& options, const QStringList& attributeTitles,
                                     QWidget* parent)
    : CPropertyPage(10003, Str(10003), parent), m_options(options), m_attributeTitles(attributeTitles) {
  auto* output = MakeGroup(this, "数据输出");
  m_pDigits = MakeEdit(output, 1090);
  m_pLevel = MakeCombo(output, 2008);
  auto* outputLayout = new QGridLayout(output);
  outputLayout->addWidget(new QLabel(QString::fromUtf8("有效位数(也影响迷你数据信息)"), output), 0, 0);
  outputLayout->addWidget(m_pDigits, 0, 1);
  outputLayout->addWidget(new QLabel(QString::fromUtf8("信息缩至"), output), 1, 0);
  outputLayout->addWidget(m_pLevel, 1, 1);

  auto* recent = MakeGroup(this, "记忆个数");
  m_pRecentSymb = MakeEdit(recent, 1091);
  m_pRecentRegress = MakeEdit(recent, 1092);
  auto* recentLayout = new QGridLayout(recent);
  recentLayout->addWidget(new QLabel(QString::fromUtf8("最近看过的变量"), recent), 0, 0);
  recentLayout->addWidget(m_pRecentSymb, 0, 1);
  recentLayout->addWidget(new QLabel(QString::fromUtf8("最近推定过的回归方程"), recent), 1, 0);
  recentLayout->addWidget(m_pRecentRegress, 1, 1);

  auto* zero = MakeGroup(this, "Excel中的全零变量");
  m_pLoadZero = MakeCheck(zero, 2025, "读入(&L)");
  // The parent is the page, not the group box above, because this check is laid out in the
  // separate division row.
  m_pStrict = MakeCheck(this, 2026, "停止计算(&Z)");
  auto* zeroLayout = new QVBoxLayout(zero);
  zeroLayout->addWidget(m_pLoadZero);

  auto* derivative = MakeGroup(this, "在显示或计算联立方程式的微分时");
  // Both radios have the group box as parent, which makes Qt treat them as mutually exclusive.
  m_pSubstitute = MakeRadio(derivative, 1128, "尽可能代入一个方程中去(&O)");
  m_pSimultaneous = MakeRadio(derivative, 1129, "用联立微分方程(&M)");
  auto* derivativeLayout = new QVBoxLayout(derivative);
  derivativeLayout->addWidget(m_pSubstitute);
  derivativeLayout->addWidget(m_pSimultaneous);

  auto* division = new QHBoxLayout;
  division->addWidget(new QLabel(QString::fromUtf8("当除以0时..."), this));
  division->addWidget(m_pStrict);
  division->addStretch(1);

  auto* layout = new QGridLayout(this);
  layout->addWidget(output, 0, 0);
  layout->addWidget(recent, 0, 1);
  layout->addWidget(zero, 1, 0);
  layout->addLayout(division, 1, 1);
  layout->addWidget(derivative, 2, 0, 1, 2);
  layout->setRowStretch(3, 1);
}

void COutputOptionPage::OnInitDialog() {
  // The two radios show one flag: nonzero selects the simultaneous form, zero the substitution.
  m_pSimultaneous->setChecked(m_options.m_bDerivToModel != 0);
  m_pSubstitute->setChecked(m_options.m_bDerivToModel == 0);
  m_pDigits->setText(QString::number(m_options.m_nFloatNum));
  m_pRecentSymb->setText(QString::number(m_options.m_iRecentSymbNum));
  m_pRecentRegress->setText(QString::number(m_options.m_iRecentRegressNum));
  m_pLoadZero->setChecked(m_options.m_bLoadZeroMatrix != 0);
  m_pStrict->setChecked(m_options.m_bCalcErrorStrict != 0);
  // Writing the bound as i + 1 < size leaves out the last title and also copes with an empty list.
  // Three titles give the levels 0 and 1; one title or none gives no entries.
  for (int i = 0; i + 1 < m_attributeTitles.size(); ++i) m_pLevel->addItem(m_attributeTitles[i]);
  // A level past the titles shows the last one; without titles it is 0.
  if (m_options.m_iLevelIndex >= m_pLevel->count()) m_options.m_iLevelIndex = std::max(0, m_pLevel->count() - 1);
  // The check above handles an index past the end, this one a negative index from the stored
  // options. With two entries, 5 becomes 1 and -3 becomes 0.
  if (m_options.m_iLevelIndex < 0) m_options.m_iLevelIndex = 0;
  // An empty combo has no entry 0, so -1 is passed to mean no selection.
  m_pLevel->setCurrentIndex(m_pLevel->count() ? m_options.m_iLevelIndex : -1);
}

bool COutputOptionPage::OnApply() {
  int digits = 0, recentSymb = 0, recentRegress = 0;
  // Values are collected in locals and assigned after the last check, so a refusal in the third
  // field does not leave the first two already stored.
  if (!ReadIntField(m_pDigits, 0, 20, digits)) return false;
  if (!ReadIntField(m_pRecentSymb, 1, 100, recentSymb)) return false;
  if (!ReadIntField(m_pRecentRegress, 1, 100, recentRegress)) return false;
  m_options.m_nFloatNum = digits;
  m_options.m_iRecentSymbNum = recentSymb;
  m_options.m_iRecentRegressNum = recentRegress;
  m_options.m_bLoadZeroMatrix = m_pLoadZero->isChecked();
  m_options.m_bCalcErrorStrict = m_pStrict->isChecked();
  // An empty combo reports -1; the stored level is kept at 0 or above.
  m_options.m_iLevelIndex = std::max(0, m_pLevel->currentIndex());
  // Reading one radio is enough, since the pair is exclusive and the other one stands for zero.
  m_options.m_bDerivToModel = m_pSimultaneous->isChecked();
  return true;
}
