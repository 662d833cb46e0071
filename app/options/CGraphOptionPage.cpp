/*
 * Edits one of three chart records, selected by m_nKind, through a shared page layout.
 * OnInitDialog turns stored values into combo entries, check marks and text, and OnApply validates
 * the number fields and turns everything back. Both go through Record(), so the kind must be set
 * before the page is initialised and must not change until it is applied. The chosen font waits in
 * m_font between the two calls.
 */
#include "app/options/CGraphOptionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/logic/AppOptionsStore.h"
#include "app/ui/Str.h"

namespace {

// The switches of the page: control, text and the record's field.
struct GraphCheck {
  int id;
  const char* text;
  // A pointer to member lets one loop load the switches and another store them, whichever record
  // the page edits.
  std::int32_t GraphOptions::*field;
};

// The order here fixes the place in the grid and the index into m_checks. Adding a row means
// changing the array size, the loops that count to 9 and the size of m_checks in the header.
const GraphCheck kChecks[9] = {
    {6998, "3维(&3)", &GraphOptions::w100},        {6999, "Y轴起点=0(&0)", &GraphOptions::w104},
    {7011, "标题(&T)", &GraphOptions::w12},        {7012, "X轴标题(&X)", &GraphOptions::w16},
    {7013, "Y轴标题(&Y)", &GraphOptions::w20},     {7014, "图例(&G)", &GraphOptions::w28},
    {7015, "旋转X轴标签(&R)", &GraphOptions::w24}, {7016, "数据标签(&L)", &GraphOptions::w32},
    {7018, "列方向数据(&V)", &GraphOptions::w36},
};

// Both ends are included: 7030 to 7034 adds five entries. The string ids must be consecutive and
// in the order of the stored values.
void AddStrings(QComboBox* combo, int first, int last) {
  for (int id = first; id <= last; ++id) combo->addItem(Str(id));
}

}  // namespace

CGraphOptionPage::CGraphOptionPage(CAppOptions& options, int captionId, QWidget* parent)
    : CPropertyPage(209, Str(captionId), parent), m_options(options) {
  // Pages of different kinds share the page id 209, so the caption id is added to keep their
  // object names apart.
  setObjectName(QString("page209_%1").arg(captionId));
  m_pType = MakeCombo(this, 2003);
  m_pLegendPlace = MakeCombo(this, 2000);
  m_pOrientation = MakeCombo(this, 2001);
  m_pDecimals = MakeEdit(this, 2018);
  m_pFaceText = MakeEdit(this, 2021, true);
  m_pWidth = MakeEdit(this, 1092);
  m_pHeight = MakeEdit(this, 1093);
  QPushButton* fontButton = MakeButton(this, 2020, "字体名:(&N)");

  auto* show = MakeGroup(this, "显示选项");
  auto* showLayout = new QGridLayout(show);
  for (int i = 0; i < 9; ++i) {
    m_checks[static_cast<std::size_t>(i)] = MakeCheck(show, kChecks[i].id, kChecks[i].text);
    // Fills rows of three: entry 5 goes to row 1, column 2.
    showLayout->addWidget(m_checks[static_cast<std::size_t>(i)], i / 3, i % 3);
  }

  auto* layout = new QGridLayout(this);
  layout->addWidget(MakeLabel(this, "类型(&P)", m_pType), 0, 0);
  layout->addWidget(m_pType, 0, 1);
  layout->addWidget(MakeLabel(this, "图例位置(&E)", m_pLegendPlace), 0, 2);
  layout->addWidget(m_pLegendPlace, 0, 3);
  layout->addWidget(MakeLabel(this, "图例排列(&D)", m_pOrientation), 1, 0);
  layout->addWidget(m_pOrientation, 1, 1);
  layout->addWidget(MakeLabel(this, "小数点位数(&F)", m_pDecimals), 1, 2);
  layout->addWidget(m_pDecimals, 1, 3);
  layout->addWidget(show, 2, 0, 1, 4);
  layout->addWidget(fontButton, 3, 0);
  layout->addWidget(m_pFaceText, 3, 1, 1, 3);
  auto* factors = new QHBoxLayout;
  factors->addWidget(m_pWidth);
  factors->addWidget(new QLabel("*", this));
  factors->addWidget(m_pHeight);
  layout->addWidget(MakeLabel(this, "尺寸(&S)", m_pWidth), 4, 0);
  layout->addLayout(factors, 4, 1, 1, 3);
  layout->setRowStretch(5, 1);

  connect(fontButton, &QPushButton::clicked, this, [this] {
    if (ChooseFont(this, m_font, true)) ShowFace();
  });
}

// Resolves the record on demand rather than in the constructor, because m_nKind is assigned after
// construction. Kind 1 and unknown kinds fall to the general record.
GraphOptions& CGraphOptionPage::Record() {
  switch (m_nKind) {
    case 0: return m_options.m_tipGraph;
    case 2: return m_options.m_resultGraph;
    default: return m_options.m_generalGraph;
  }
}

// Stored places are 1, 2, 16 and 32 for the entries 0 to 3. For example 2 gives 2 - 1 = 1, and 32
// gives 32 / 16 + 1 = 3.
int CGraphOptionPage::LegendSelection(int place) { return place > 2 ? place / 16 + 1 : place - 1; }

int CGraphOptionPage::LegendPlace(int selection) {
  // Inverse of LegendSelection for the four entries: 1 gives 2, 2 gives 2 * 16 - 16 = 16, and 3
  // gives 32. With no entry selected, -1 gives 0, which LegendSelection maps back to -1.
  return selection < 2 ? selection + 1 : selection * 16 - 16;
}

void CGraphOptionPage::ShowFace() {
  m_pFaceText->setText(QString("%1, %2").arg(m_font.face).arg(m_font.sizePoints));
}

void CGraphOptionPage::OnInitDialog() {
  // The combos must be filled before an index is set, because an empty combo has no entry to
  // select.
  AddStrings(m_pType, 7030, 7034);
  AddStrings(m_pLegendPlace, 7035, 7038);
  AddStrings(m_pOrientation, 7039, 7040);
  const GraphOptions& record = Record();
  // Type and orientation are stored from 1 while combo entries count from 0. A stored 0 becomes
  // -1, which shows no selection, and OnApply turns that back into 0.
  m_pType->setCurrentIndex(record.w0 - 1);
  m_pOrientation->setCurrentIndex(record.w8 - 1);
  m_pLegendPlace->setCurrentIndex(LegendSelection(record.w4));
  for (int i = 0; i < 9; ++i) m_checks[static_cast<std::size_t>(i)]->setChecked(record.*kChecks[i].field != 0);
  m_pDecimals->setText(QString::number(record.w40));
  m_pWidth->setText(RealText(record.widthFactor));
  m_pHeight->setText(RealText(record.heightFactor));
  m_font.face = FaceText(record.faceName, sizeof record.faceName);
  m_font.sizePoints = record.fontSize;
  m_font.charSet = record.charSet;
  ShowFace();
  // The charts of data windows take their size from the window.
  m_pWidth->setEnabled(m_nKind != 1);
  m_pHeight->setEnabled(m_nKind != 1);
}

bool CGraphOptionPage::OnApply() {
  int decimals = 0;
  double width = 0, height = 0;
  // The three number fields are checked before the record is touched, so a refused entry leaves
  // the options wholly as they were and the page open to correction.
  if (!ReadIntField(m_pDecimals, 0, 12, decimals)) return false;
  if (!ReadRealField(m_pWidth, 0.1, 10.0, width)) return false;
  if (!ReadRealField(m_pHeight, 0.1, 10.0, height)) return false;
  GraphOptions& record = Record();
  record.w0 = m_pType->currentIndex() + 1;
  record.w8 = m_pOrientation->currentIndex() + 1;
  record.w4 = LegendPlace(m_pLegendPlace->currentIndex());
  for (int i = 0; i < 9; ++i) record.*kChecks[i].field = m_checks[static_cast<std::size_t>(i)]->isChecked();
  record.w40 = decimals;
  record.widthFactor = static_cast<float>(width);
  record.heightFactor = static_cast<float>(height);
  SetFaceField(record.faceName, sizeof record.faceName, m_font.face);
  record.charSet = m_font.charSet;
  record.fontSize = m_font.sizePoints;
  return true;
}
