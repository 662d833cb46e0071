/*
 * Edits the number format, font and print switches of the data grid together with the growth
 * switch. OnInitDialog copies the options into the controls, and OnApply copies them back once the
 * decimals field has passed its check. The sizes on offer depend on the face, so FillSizes
 * rebuilds them when the face selection changes.
 */
#include "app/options/CDataTableOptionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>

#include "app/logic/AppOptionsStore.h"
#include "app/options/OptionPageTools.h"
#include "app/ui/Str.h"

CDataTableOptionPage::CDataTableOptionPage(CAppOptions& options, QWidget* parent)
    : CPropertyPage(11004, Str(213), parent), m_options(options) {
  auto* data = MakeGroup(this, "数据");
  m_pGrowth = MakeCheck(data, 2004, "显示增长率(&G)");
  m_pSeparator = MakeCheck(data, 2006, "逗号( , )分割数据(&U)");
  m_pSpread = MakeCheck(data, 2007, "行列数据横向展开");
  m_pDecimals = MakeEdit(data, 2013);
  auto* dataLayout = new QGridLayout(data);
  dataLayout->addWidget(MakeLabel(data, "小数点位数(&F)", m_pDecimals), 0, 0);
  dataLayout->addWidget(m_pDecimals, 0, 1);
  dataLayout->addWidget(m_pGrowth, 1, 0, 1, 2);
  dataLayout->addWidget(m_pSeparator, 2, 0, 1, 2);
  dataLayout->addWidget(m_pSpread, 3, 0, 1, 2);

  auto* font = MakeGroup(this, "字体");
  m_pFace = new QFontComboBox(font);
  m_pFace->setObjectName("combo2012");
  m_pFace->setEditable(true);
  m_pSize = MakeCombo(font, 5112, true);
  auto* fontLayout = new QGridLayout(font);
  fontLayout->addWidget(MakeLabel(font, "名称(&N)", m_pFace), 0, 0);
  fontLayout->addWidget(m_pFace, 0, 1);
  fontLayout->addWidget(MakeLabel(font, "尺寸(&S)", m_pSize), 1, 0);
  fontLayout->addWidget(m_pSize, 1, 1);

  // The null stands where a page with a file name box passes that box; this page has none.
  QGroupBox* print = MakePrintGroup(this, m_pPages, nullptr, m_pDate);

  auto* layout = new QGridLayout(this);
  layout->addWidget(data, 0, 0, 2, 1);
  layout->addWidget(font, 0, 1);
  layout->addWidget(print, 1, 1);
  layout->setRowStretch(2, 1);
  connect(m_pFace, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    // Changes of the face during set-up are ignored, since OnInitDialog calls FillSizes itself at
    // the right moment.
    if (isInitialised()) FillSizes();
  });
}

void CDataTableOptionPage::FillSizes() {
  // Clearing an editable combo box also loses its text, so the size is saved first and put back
  // last, even when the new face does not list it.
  const QString kept = m_pSize->currentText();
  m_pSize->clear();
  QList<int> sizes = QFontDatabase::pointSizes(m_pFace->currentText());
  // A face that reports no sizes of its own gets the standard ones, so the list is not left empty.
  if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
  for (int size : sizes) m_pSize->addItem(QString::number(size));
  m_pSize->setEditText(kept);
}

void CDataTableOptionPage::OnInitDialog() {
  const SheetOptions& sheet = m_options.m_sheetOptions;
  // No control shows the character set; it is held here so that OnApply can write it back.
  m_nCharSet = sheet.charSet;
  // The face is set before FillSizes, which looks up sizes by that text, and the size after it,
  // because FillSizes restores whatever the box held before.
  m_pFace->setEditText(FaceText(sheet.faceName, sizeof sheet.faceName));
  FillSizes();
  m_pSize->setEditText(QString::number(sheet.fontSize));
  m_pGrowth->setChecked(m_options.m_iGrowRate != 0);
  m_pDecimals->setText(QString::number(sheet.w0));
  m_pSeparator->setChecked(sheet.w8 != 0);
  m_pPages->setChecked(sheet.w64 != 0);
  m_pDate->setChecked(sheet.w68 != 0);
  m_pSpread->setChecked(sheet.w72 != 0);
}

bool CDataTableOptionPage::OnApply() {
  int decimals = 0;
  // The check that can refuse the page comes before the first write, so a value outside 0 to 12
  // leaves all options unchanged.
  if (!ReadIntField(m_pDecimals, 0, 12, decimals)) return false;
  SheetOptions& sheet = m_options.m_sheetOptions;
  sheet.w0 = decimals;
  sheet.w8 = m_pSeparator->isChecked();
  sheet.w64 = m_pPages->isChecked();
  sheet.w68 = m_pDate->isChecked();
  sheet.w72 = m_pSpread->isChecked();
  // Checking the growth box leaves the notation as it is; only clearing it
  // changes it.
  if (!m_pGrowth->isChecked()) m_options.m_iGrowRate = 0;
  const QString face = m_pFace->currentText().trimmed();
  // An empty face or size box keeps the stored value.
  if (!face.isEmpty()) SetFaceField(sheet.faceName, sizeof sheet.faceName, face);
  const QString size = m_pSize->currentText();
  // atoi stops at the first character that is not a digit, so "12.5" is stored as 12.
  if (!size.isEmpty()) sheet.fontSize = std::atoi(size.toUtf8().constData());
  sheet.charSet = m_nCharSet;
  return true;
}
