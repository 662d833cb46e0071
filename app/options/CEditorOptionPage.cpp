/*
 * Edits one of two rich text view records, chosen by m_nKind through Record(). OnInitDialog copies
 * the record's two character formats into members, ChooseFormat changes those copies, and OnApply
 * writes them back with the control values once the tab width is accepted. m_nKind has to be the
 * same at loading and applying, or the values of one record would land in the other.
 */
#include "app/options/CEditorOptionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/logic/AppOptionsStore.h"
#include "app/options/FontDescription.h"
#include "app/options/OptionPageTools.h"
#include "app/ui/Str.h"

namespace {

// The two dwEffects bits that the font dialog can change; ChooseFormat preserves the rest.
constexpr std::uint32_t kBold = 0x1;
constexpr std::uint32_t kItalic = 0x2;

QString FaceOf(const CharFormatRecord& format) {
  return FaceText(format.szFaceName, sizeof format.szFaceName);
}

}  // namespace

CEditorOptionPage::CEditorOptionPage(CAppOptions& options, int captionId, QWidget* parent)
    : CPropertyPage(11003, Str(captionId), parent), m_options(options) {
  // The page id is the same for each instance, so the caption id is added to give pages with
  // different captions different object names.
  setObjectName(QString("page11003_%1").arg(captionId));
  auto* format = MakeGroup(this, "格式", 5096);
  m_pWrap = MakeCheck(format, 2007, "自动回行(&W)");
  m_pTab = MakeEdit(format, 2005);
  auto* formatLayout = new QGridLayout(format);
  formatLayout->addWidget(m_pWrap, 0, 0, 1, 2);
  formatLayout->addWidget(MakeLabel(format, "Tab键间隔(&T)(mm)", m_pTab), 1, 0);
  formatLayout->addWidget(m_pTab, 1, 1);

  auto* delay = MakeGroup(this, "自动格式化的延迟时间", 5099);
  m_pDelay = MakeCombo(delay, 2015);
  auto* delayLayout = new QHBoxLayout(delay);
  delayLayout->addWidget(m_pDelay);
  delayLayout->addWidget(MakeLabel(delay, "秒(&A)", m_pDelay));

  auto* font = MakeGroup(this, "字体", 5097);
  QPushButton* mainButton = MakeButton(font, 5103, "当地(&J)");
  QPushButton* altButton = MakeButton(font, 5104, "备选(&E)");
  QPushButton* backButton = MakeButton(font, 5105, "背景颜色(&C)");
  QPushButton* runButton = MakeButton(font, 5106, "最后执行的文本背景颜色(&L)");
  m_pMainFont = MakeEdit(font, 1081, true);
  m_pAltFont = MakeEdit(font, 1085, true);
  m_pBackground = new CColorSample(font, 2044);
  m_pRunBackground = new CColorSample(font, 2045);
  auto* fontLayout = new QGridLayout(font);
  fontLayout->addWidget(mainButton, 0, 0);
  fontLayout->addWidget(m_pMainFont, 0, 1);
  fontLayout->addWidget(altButton, 1, 0);
  fontLayout->addWidget(m_pAltFont, 1, 1);
  fontLayout->addWidget(backButton, 2, 0);
  fontLayout->addWidget(m_pBackground, 2, 1);
  fontLayout->addWidget(runButton, 3, 0);
  fontLayout->addWidget(m_pRunBackground, 3, 1);

  QGroupBox* print = MakePrintGroup(this, m_pPages, &m_pFileName, m_pDate);

  auto* layout = new QGridLayout(this);
  layout->addWidget(format, 0, 0);
  layout->addWidget(delay, 0, 1);
  layout->addWidget(font, 1, 0, 1, 2);
  layout->addWidget(print, 2, 0, 1, 2);
  layout->setRowStretch(3, 1);

  // Each button ties one format copy to the box that describes it, so one ChooseFormat serves both
  // fonts.
  connect(mainButton, &QPushButton::clicked, this, [this] { ChooseFormat(m_textFormat, m_pMainFont); });
  connect(altButton, &QPushButton::clicked, this, [this] { ChooseFormat(m_asciiFormat, m_pAltFont); });
  ConnectColorButton(this, backButton, m_pBackground);
  ConnectColorButton(this, runButton, m_pRunBackground);
}

// Returns a reference into the options, so OnApply writes straight to them. Any kind other than 1
// means the result view.
RichViewOptions& CEditorOptionPage::Record() {
  return m_nKind == 1 ? m_options.m_mathViewOptions : m_options.m_resultViewOptions;
}

void CEditorOptionPage::ChooseFormat(CharFormatRecord& format, QLineEdit* description) {
  FontChoice choice;
  choice.face = FaceOf(format);
  // yHeight counts twentieths of a point: 240 is 12 points. The integer division drops fractions,
  // so 210 is offered as 10 and comes back as 200 if accepted.
  choice.sizePoints = format.yHeight / 20;
  choice.bold = format.dwEffects & kBold;
  choice.italic = format.dwEffects & kItalic;
  choice.charSet = m_options.m_nCharSet;
  // Leaving here on a cancelled dialog keeps the format untouched, since so far only the local
  // choice was filled.
  if (!ChooseFont(this, choice, true)) return;
  SetFaceField(format.szFaceName, sizeof format.szFaceName, choice.face);
  format.bCharSet = choice.charSet;
  format.yHeight = choice.sizePoints * 20;
  // Both bits are cleared before the chosen ones are set, or switching bold off would have no
  // effect. Effects 0x7 with only bold chosen become 0x5.
  format.dwEffects = (format.dwEffects & ~(kBold | kItalic)) | (choice.bold ? kBold : 0) |
                     (choice.italic ? kItalic : 0);
  description->setText(FontDescriptionText(choice.face, choice.sizePoints, choice.bold));
}

void CEditorOptionPage::OnInitDialog() {
  const RichViewOptions& record = Record();
  m_textFormat = record.textFormat;
  m_asciiFormat = record.asciiFormat;
  m_pWrap->setChecked(record.kind != 0);
  m_pTab->setText(QString::number(record.w4));
  // Item 0 is a text from the resources and items 1 to 10 read 0.5 to 5.0, so the index counts
  // half seconds: a stored 3 selects 1.5.
  m_pDelay->addItem(Str(61544));
  for (int n = 1; n <= 10; ++n) m_pDelay->addItem(QString::asprintf("%.1f", n * 0.5));
  // The items must exist before one is selected. A stored value below 0 selects item 0, and one
  // above 10 selects the last.
  m_pDelay->setCurrentIndex(record.w8 < 0 ? 0 : std::min(record.w8, 10));
  m_pPages->setChecked(record.w12 != 0);
  m_pFileName->setChecked(record.w16 != 0);
  m_pDate->setChecked(record.w20 != 0);
  m_pMainFont->setText(
      FontDescriptionText(FaceOf(m_textFormat), m_textFormat.yHeight / 20, m_textFormat.dwEffects & kBold));
  m_pAltFont->setText(QString("%1, %2, ...").arg(FaceOf(m_asciiFormat)).arg(m_asciiFormat.yHeight / 20));
  m_pBackground->SetColor(record.background);
  m_pRunBackground->SetColor(record.runBackground);
}

bool CEditorOptionPage::OnApply() {
  int tab = 0;
  // A tab width outside 1 to 200 refuses the page before the record is touched.
  if (!ReadIntField(m_pTab, 1, 200, tab)) return false;
  RichViewOptions& record = Record();
  record.kind = m_pWrap->isChecked();
  record.w4 = tab;
  // The index is stored, not the seconds, which is the form that OnInitDialog expects.
  record.w8 = m_pDelay->currentIndex();
  record.w12 = m_pPages->isChecked();
  record.w16 = m_pFileName->isChecked();
  record.w20 = m_pDate->isChecked();
  // Whole formats are copied back, so fields that the font dialog does not edit keep the values
  // they were loaded with.
  record.textFormat = m_textFormat;
  record.asciiFormat = m_asciiFormat;
  record.background = m_pBackground->color();
  record.runBackground = m_pRunBackground->color();
  return true;
}
