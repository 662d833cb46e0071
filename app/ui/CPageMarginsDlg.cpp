/*
 * Shows four page margins as text in the current unit and reads them back as numbers. exec() fills
 * the edits from the members, and accept() passes each edit through ReadMargin, storing the
 * results only when all four are good. The edits are found by an object name built from their id,
 * so kEdits, exec() and accept() must agree on the ids. Callers set the margins before exec() and
 * read them after it returns.
 */
#include "app/ui/CPageMarginsDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "host/HostTypes.h"

namespace {

// The edits in the order the dialog shows them.
struct MarginEdit {
  // Becomes the object name, 5128 giving "edit5128", by which edit() finds the field.
  int id;
  // UTF-8 text; the letter after "&" is the shortcut that moves the focus to the edit.
  const char* label;
};
constexpr MarginEdit kEdits[4] = {{5128, "上(&T):"}, {5114, "下(&B):"}, {5121, "左(&L):"}, {5126, "右(&R):"}};

}  // namespace

CPageMarginsDlg::CPageMarginsDlg(const LengthUnitTable& units, int currentUnit, QWidget* parent)
    : QDialog(parent), m_units(units), m_nUnit(currentUnit) {
  setObjectName("CPageMarginsDlg");
  setWindowTitle("Page Setup");
  auto* group = new QGroupBox("Page Margins", this);
  group->setObjectName("group5096");
  auto* form = new QFormLayout(group);
  for (const MarginEdit& each : kEdits) {
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QString("edit%1").arg(each.id));
    form->addRow(QString::fromUtf8(each.label), edit);
  }
  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setDefault(true);
  // The reject role makes this custom button raise the box's rejected signal, as a standard Cancel
  // would.
  buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addWidget(buttons);
}

// Gives null for an id that has no row in kEdits.
QLineEdit* CPageMarginsDlg::edit(int id) const { return findChild<QLineEdit*>(QString("edit%1").arg(id)); }

int CPageMarginsDlg::exec() {
  // Filling happens here and not in the constructor, so margins set in between are shown. Opening
  // the dialog by show() would skip this step.
  const std::pair<int, int> shown[4] = {
      {5128, m_nTopMargin}, {5126, m_nRightMargin}, {5121, m_nLeftMargin}, {5114, m_nBottomMargin}};
  for (const auto& [id, twips] : shown)
    edit(id)->setText(twips == kNoValue ? QString()
                                        : QString::fromStdString(FormatLengthText(m_units, m_nUnit, twips, 2)));
  return QDialog::exec();
}

// Writes twips only on success. On failure it has shown a message and put the focus on the field,
// so the caller just has to stop.
bool CPageMarginsDlg::ReadMargin(QLineEdit* field, int& twips) {
  // The cut comes before the trim, so leading blanks count towards the 63 characters.
  const QString text = field->text().left(63).trimmed();
  int read = kNoValue;
  if (!text.isEmpty()) {
    if (!ParseLengthText(m_units, m_nUnit, text.toStdString(), read)) {
      ShowMessageBox(Str(5232), kIconInformation);
      field->setFocus();
      return false;
    }
    // What is stored is what the edit shows.
    ParseLengthText(m_units, m_nUnit, FormatLengthText(m_units, m_nUnit, read, 2), read);
  }
  // An empty edit reads as "no value", which is no margin: it is refused too.
  if (read < -kLimit || read > kLimit) {
    // The limits are formatted in the current unit, so the message speaks in the terms the user
    // types.
    ShowMessageBox(QString("Please enter a measurement between %1 and %2.")
                       .arg(QString::fromStdString(FormatLengthText(m_units, m_nUnit, -kLimit, 2)),
                            QString::fromStdString(FormatLengthText(m_units, m_nUnit, kLimit, 2))),
                   kIconExclamation);
    field->setFocus();
    return false;
  }
  twips = read;
  return true;
}

void CPageMarginsDlg::accept() {
  int top = 0, right = 0, left = 0, bottom = 0;
  // The first refused edit ends the chain, so the user gets one message at a time. The check runs
  // top, right, left, bottom, which is not the order on screen.
  if (!ReadMargin(edit(5128), top) || !ReadMargin(edit(5126), right) || !ReadMargin(edit(5121), left) ||
      !ReadMargin(edit(5114), bottom))
    return;
  // The locals are copied only now, so one bad field cannot leave some margins changed and others
  // not.
  m_nTopMargin = top;
  m_nRightMargin = right;
  m_nLeftMargin = left;
  m_nBottomMargin = bottom;
  QDialog::accept();
}
