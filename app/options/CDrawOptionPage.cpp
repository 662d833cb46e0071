/*
 * Edits the drawing options: two colours, a font, two size factors and the print switches.
 * OnInitDialog loads the record into the controls and m_font, the font button changes m_font, and
 * OnApply writes everything back after both factors pass their checks. The font box is only a
 * description, so m_font and not that text is what gets stored.
 */
#include "app/options/CDrawOptionPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/logic/AppOptionsStore.h"
#include "app/options/FontDescription.h"
#include "app/ui/Str.h"

CDrawOptionPage::CDrawOptionPage(CAppOptions& options, QWidget* parent)
    : CPropertyPage(10217, Str(10217), parent), m_options(options) {
  auto* format = MakeGroup(this, "格式", 5096);
  QPushButton* fillButton = MakeButton(format, 5105, "填入颜色(&F)");
  QPushButton* lineButton = MakeButton(format, 5106, "线的颜色(&L)");
  m_pFill = new CColorSample(format, 2044);
  m_pLine = new CColorSample(format, 2045);
  auto* formatLayout = new QGridLayout(format);
  formatLayout->addWidget(fillButton, 0, 0);
  formatLayout->addWidget(m_pFill, 0, 1);
  formatLayout->addWidget(lineButton, 1, 0);
  formatLayout->addWidget(m_pLine, 1, 1);

  auto* size = MakeGroup(this, "尺寸(", 5099);
  m_pWidth = MakeEdit(size, 1092);
  m_pHeight = MakeEdit(size, 1093);
  auto* sizeLayout = new QHBoxLayout(size);
  sizeLayout->addWidget(m_pWidth);
  sizeLayout->addWidget(new QLabel("*", size));
  sizeLayout->addWidget(m_pHeight);

  auto* font = MakeGroup(this, "字体", 5097);
  QPushButton* fontButton = MakeButton(font, 5103, "更改(&J)");
  m_pFontText = MakeEdit(font, 1081, true);
  auto* fontLayout = new QHBoxLayout(font);
  fontLayout->addWidget(fontButton);
  fontLayout->addWidget(m_pFontText, 1);

  QGroupBox* print = MakePrintGroup(this, m_pPages, &m_pFileName, m_pDate);

  auto* layout = new QGridLayout(this);
  layout->addWidget(format, 0, 0);
  layout->addWidget(size, 0, 1);
  layout->addWidget(font, 1, 0, 1, 2);
  layout->addWidget(print, 2, 0, 1, 2);
  layout->setRowStretch(3, 1);

  connect(fontButton, &QPushButton::clicked, this, [this] {
    // The dialog starts from the character set of the application options, not from the one loaded
    // with the drawing record.
    m_font.charSet = m_options.m_nCharSet;
    // The description is rebuilt only when the dialog reports a choice, so a cancelled dialog
    // leaves the text alone.
    if (ChooseFont(this, m_font, true))
      m_pFontText->setText(FontDescriptionText(m_font.face, m_font.sizePoints, m_font.bold));
  });
  ConnectColorButton(this, fillButton, m_pFill);
  ConnectColorButton(this, lineButton, m_pLine);
}

void CDrawOptionPage::OnInitDialog() {
  const DrawOptions& record = m_options.m_drawOptions;
  m_font.face = FaceText(record.faceName, sizeof record.faceName);
  m_font.sizePoints = record.fontSize;
  m_font.charSet = record.charSet;
  // No bold flag is loaded from the record, so the first description is built without one.
  m_pFontText->setText(FontDescriptionText(m_font.face, m_font.sizePoints, false));
  m_pFill->SetColor(record.color);
  // The record keeps the line colour in a signed field; the casts here and in OnApply carry the
  // same 32 bits both ways.
  m_pLine->SetColor(static_cast<ColorRef>(record.w4));
  m_pPages->setChecked(record.w76 != 0);
  m_pFileName->setChecked(record.w80 != 0);
  m_pDate->setChecked(record.w84 != 0);
  m_pWidth->setText(RealText(record.f88));
  m_pHeight->setText(RealText(record.f92));
}

bool CDrawOptionPage::OnApply() {
  double width = 0, height = 0;
  // Both factors are read into locals before the record is touched. With a width of 2 and a height
  // of 20 the second check fails, and the valid width is not stored either.
  if (!ReadRealField(m_pWidth, 0.1, 10.0, width)) return false;
  if (!ReadRealField(m_pHeight, 0.1, 10.0, height)) return false;
  DrawOptions& record = m_options.m_drawOptions;
  record.color = m_pFill->color();
  record.w4 = static_cast<std::int32_t>(m_pLine->color());
  record.w76 = m_pPages->isChecked();
  record.w80 = m_pFileName->isChecked();
  record.w84 = m_pDate->isChecked();
  // The fields are floats, so the value read as a double is rounded to the nearest float, and
  // RealText later shows that one.
  record.f88 = static_cast<float>(width);
  record.f92 = static_cast<float>(height);
  // The name goes into a fixed-size field, hence the size passed along with it.
  SetFaceField(record.faceName, sizeof record.faceName, m_font.face);
  record.charSet = m_font.charSet;
  record.fontSize = m_font.sizePoints;
  return true;
}
