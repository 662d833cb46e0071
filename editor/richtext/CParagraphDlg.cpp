/*
 * Turns a paragraph format with a mask into editable fields and collects the answers in the same
 * record. exec() fills the controls from m_pf and m_nAlignment, so m_nWordWrap has to be set
 * before it is called. accept() reads and checks all three lengths before it changes a member,
 * then builds the mask anew from what was given. A value that is not known travels as kNoLength,
 * or as -1 for the alignment.
 */
#include "editor/richtext/CParagraphDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/Str.h"
#include "editor/richtext/LengthField.h"

namespace {

const HelpIdPair kHelpIds[] = {{5120, 1020}, {5125, 1021}, {5118, 1022}, {5096, 1026},
                               {5109, 1003}, {5148, 1003}, {0, 0}};
// In twips: 31680 / 1440 is 22 inches, allowed in both directions.
constexpr int kIndentLimit = 31680;
constexpr int kLineNumberIndent = 288;

}  // namespace

CParagraphDlg::CParagraphDlg(const ParaFormatRecord& format, bool lineNumbers, QWidget* parent)
    : CContextHelpDialog(parent), m_pf(format), m_bLineNumbers(lineNumbers) {
  setObjectName("CParagraphDlg");
  setWindowTitle("Paragraph");
  // Without the mask bit, or with an alignment other than these three, m_nAlignment is -1 and the
  // box shows no choice.
  if (format.dwMask & ParaFormatRecord::kAlignment) {
    switch (format.wAlignment) {
      case ParaFormatRecord::kCenter: m_nAlignment = 2; break;
      case ParaFormatRecord::kRight: m_nAlignment = 1; break;
      case ParaFormatRecord::kLeft: m_nAlignment = 0; break;
      default: m_nAlignment = -1; break;
    }
  }
  auto* group = new QGroupBox("Indentation", this);
  group->setObjectName("group5096");
  auto* form = new QFormLayout(group);
  const std::pair<int, const char*> edits[] = {{5120, "左(&L):"}, {5125, "右(&R):"}, {5118, "&First line:"}};
  for (const auto& [id, text] : edits) {
    auto* field = new QLineEdit(group);
    field->setObjectName(QString("edit%1").arg(id));
    auto* label = new QLabel(QString::fromUtf8(text), group);
    label->setBuddy(field);
    // The label's mnemonic and colon are stripped for screen readers: "&First line:" becomes
    // "First line".
    field->setAccessibleName(label->text().remove('&').remove(':'));
    form->addRow(label, field);
  }
  m_pAlignmentLabel = new QLabel("&Alignment:", this);
  m_pAlignmentLabel->setObjectName("static5148");
  m_pAlignment = new QComboBox(this);
  m_pAlignment->setObjectName("combo5109");
  m_pAlignment->setAccessibleName("Alignment");
  m_pAlignmentLabel->setBuddy(m_pAlignment);
  auto* alignRow = new QHBoxLayout;
  alignRow->addWidget(m_pAlignmentLabel);
  alignRow->addWidget(m_pAlignment, 1);
  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName("button1");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("button2");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* left = new QVBoxLayout;
  left->addWidget(group);
  left->addLayout(alignRow);
  left->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(buttons);
}

const HelpIdPair* CParagraphDlg::GetHelpIDs() const { return kHelpIds; }

// Finds a field by the object name the constructor gave it; an id other than 5120, 5125 or 5118
// yields null.
QLineEdit* CParagraphDlg::edit(int id) const { return findChild<QLineEdit*>(QString("edit%1").arg(id)); }

int CParagraphDlg::exec() {
  m_pAlignment->clear();
  m_pAlignment->addItems({Str(5234), Str(5248), Str(5207)});
  // The order of the three items must match the numbering of m_nAlignment, as the row index is
  // used directly here and in accept().
  m_pAlignment->setCurrentIndex(m_nAlignment);
  const bool canAlign = m_nWordWrap != 0;
  m_pAlignment->setEnabled(canAlign);
  m_pAlignmentLabel->setEnabled(canAlign);
  m_nRight = (m_pf.dwMask & ParaFormatRecord::kRightIndent) ? m_pf.dxRightIndent : kNoLength;
  if (m_pf.dwMask & ParaFormatRecord::kOffset) {
    // The record's start indent belongs to the first line and its offset is how much further the
    // other lines go in. The dialog shows it the other way round: the left indent of the other
    // lines, and the first line relative to them. With start 1008, offset 360 and line numbers on,
    // left is 1008 + 360 - 288 = 1080 and first is -360.
    m_nFirst = -m_pf.dxOffset;
    m_nLeft = (m_pf.dwMask & ParaFormatRecord::kStartIndent)
                  ? m_pf.dxStartIndent + m_pf.dxOffset - (m_bLineNumbers ? kLineNumberIndent : 0)
                  : kNoLength;
  } else {
    m_nFirst = m_nLeft = kNoLength;
  }
  // Removes the texts of an earlier exec() before the new values are shown.
  for (int id : {5120, 5125, 5118}) edit(id)->clear();
  ShowLengthTwips(edit(5120), m_nLeft);
  ShowLengthTwips(edit(5125), m_nRight);
  ShowLengthTwips(edit(5118), m_nFirst);
  return CContextHelpDialog::exec();
}

void CParagraphDlg::accept() {
  int first = kNoLength, left = kNoLength, right = kNoLength;
  // A field that fails to read or is out of range returns here with the dialog still open and the
  // members unchanged.
  if (!ReadLengthTwips(edit(5118), first) || !CheckLengthRange(edit(5118), first, -kIndentLimit, kIndentLimit))
    return;
  if (!ReadLengthTwips(edit(5120), left) || !CheckLengthRange(edit(5120), left, -kIndentLimit, kIndentLimit))
    return;
  if (!ReadLengthTwips(edit(5125), right) || !CheckLengthRange(edit(5125), right, -kIndentLimit, kIndentLimit))
    return;
  m_nFirst = first;
  m_nLeft = left;
  m_nRight = right;
  m_nAlignment = m_pAlignment->currentIndex();
  // The incoming mask is dropped, so only the properties set below are marked for applying.
  m_pf.dwMask = 0;
  if (m_nAlignment >= 0) {
    m_pf.dwMask |= ParaFormatRecord::kAlignment;
    m_pf.wAlignment = m_nAlignment == 0   ? ParaFormatRecord::kLeft
                      : m_nAlignment == 1 ? ParaFormatRecord::kRight
                                          : ParaFormatRecord::kCenter;
  }
  if (m_nRight != kNoLength) {
    m_pf.dwMask |= ParaFormatRecord::kRightIndent;
    m_pf.dxRightIndent = m_nRight;
  }
  // The start indent needs both values: left 1080 and first -360 give 720. If either is missing
  // its bit stays clear, though a first line alone still sets the offset.
  if (m_nLeft != kNoLength && m_nFirst != kNoLength) {
    m_pf.dwMask |= ParaFormatRecord::kStartIndent;
    m_pf.dxStartIndent = m_nFirst + m_nLeft;
  }
  if (m_nFirst != kNoLength) {
    m_pf.dwMask |= ParaFormatRecord::kOffset;
    m_pf.dxOffset = -m_nFirst;
  }
  CContextHelpDialog::accept();
}
