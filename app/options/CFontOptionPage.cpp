/*
 * Shows one font record and one switch of the application options and writes them back on apply.
 * OnInitDialog copies the face, size and character set into m_font, the font button changes that
 * working copy, and OnApply stores it in the record. Until then a chosen font is visible on the
 * page but not in the options.
 */
#include "app/options/CFontOptionPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/logic/AppOptionsStore.h"
#include "app/ui/Str.h"

CFontOptionPage::CFontOptionPage(CAppOptions& options, QWidget* parent)
    : CPropertyPage(203, Str(203), parent), m_options(options) {
  auto* font = MakeGroup(this, "为防止文字乱码，请选择字体");
  m_pDefault = MakeCheck(font, 6998, "采用缺省值(&D)");
  m_pFontButton = MakeButton(font, 2020, "字体名:(&N)");
  m_pFace = MakeEdit(font, 2021, true);
  auto* fontLayout = new QGridLayout(font);
  fontLayout->addWidget(m_pDefault, 0, 0, 1, 2);
  fontLayout->addWidget(m_pFontButton, 1, 0);
  fontLayout->addWidget(m_pFace, 1, 1);

  auto* other = MakeGroup(this, "其他");
  m_pQuickTable = MakeCheck(
      other, 1167, "多维表:\n\n监控系统键盘;\n当同时按下Ctrl+Shift+F8三键时,启动(或关闭)创建画面");
  auto* otherLayout = new QVBoxLayout(other);
  otherLayout->addWidget(m_pQuickTable);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(font);
  layout->addWidget(other);
  layout->addStretch(1);

  connect(m_pDefault, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  connect(m_pFontButton, &QPushButton::clicked, this, [this] {
    // The false leaves bold and italic out of the choice, since this record stores neither of
    // them. A cancelled dialog leaves both m_font and the shown face unchanged.
    if (ChooseFont(this, m_font, false)) m_pFace->setText(m_font.face);
  });
}

void CFontOptionPage::UpdateEnabling() {
  m_pFontButton->setEnabled(!m_pDefault->isChecked());
  m_pFace->setEnabled(!m_pDefault->isChecked());
}

void CFontOptionPage::OnInitDialog() {
  const FontOptions& record = m_options.m_fontOptions;
  m_font.face = FaceText(record.faceName, sizeof record.faceName);
  m_font.sizePoints = record.fontSize;
  m_font.charSet = record.charSet;
  m_pDefault->setChecked(record.useDefaultFont != 0);
  m_pQuickTable->setChecked(record.w4 != 0);
  m_pFace->setText(m_font.face);
  // Needed because toggled is emitted on a change of state only: a new check box is unchecked, so
  // loading a zero useDefaultFont would not run the connected lambda.
  UpdateEnabling();
}

bool CFontOptionPage::OnApply() {
  FontOptions& record = m_options.m_fontOptions;
  const bool was = record.w4 != 0;
  const bool now = m_pQuickTable->isChecked();
  // The old state is read before w4 is overwritten, so applying twice without a change calls the
  // hook at most once. The test for an empty hook matters, as calling an empty std::function
  // throws.
  if (was != now && setQuickTableHook) setQuickTableHook(now);
  record.useDefaultFont = m_pDefault->isChecked();
  record.w4 = now;
  SetFaceField(record.faceName, sizeof record.faceName, m_font.face);
  record.charSet = m_font.charSet;
  record.fontSize = m_font.sizePoints;
  return true;
}
