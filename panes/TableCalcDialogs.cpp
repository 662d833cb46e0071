/*
 * Builds two dialogs that set up a calculation on table items and leave the choices in public
 * members for the caller. The operator dialog copies its controls into the members when it is
 * accepted. The calculation dialog does so whenever UpdateStatements runs, which also refreshes
 * the statement preview and the state of the OK button, so that these agree with each other. Its
 * accept runs that update once more and then asks the user to confirm. Both dialogs share the
 * number parsing, the operator texts and the button row.
 */
#include "panes/TableCalcDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/MessageBox.h"
#include "host/HostTypes.h"
#include "app/ui/Str.h"
#include "panes/logic/TableItemCalc.h"

namespace {

constexpr int kCaption = 64046;        // "表的计算 "
// The operator number is added to this base, so operator 3 shows text 35303.
constexpr int kOperatorTexts = 35300;  // 35300..35304
constexpr int kConfirmCalculation = 5318;

// Empty or unfinished input, such as a lone minus sign, does not parse and counts as 0.
double ReadNumber(const QLineEdit* edit) {
  bool ok = false;
  const double value = edit->text().trimmed().toDouble(&ok);
  return ok ? value : 0.0;
}

QDialogButtonBox* Buttons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(Str(64047));
  // QDialog::accept is virtual, so this connection reaches the accept override of the dialog
  // passed in.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

CTableOperatorDlg::CTableOperatorDlg(int op, double number, bool numberEnabled, QWidget* parent)
    : QDialog(parent), m_nOperator(op), m_dNumber(number) {
  setObjectName("CTableOperatorDlg");
  setWindowTitle(Str(kCaption));
  auto* layout = new QVBoxLayout(this);
  m_pOperators = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    auto* radio = new QRadioButton(Str(kOperatorTexts + i), this);
    // The button id is the operator number, which lets accept read the operator straight from
    // checkedId.
    m_pOperators->addButton(radio, i);
    layout->addWidget(radio);
  }
  // An operator outside 0 to 4, say 7, checks the first button; m_nOperator keeps the passed value
  // until accept.
  if (QAbstractButton* checked = m_pOperators->button(op >= 0 && op <= 4 ? op : 0)) checked->setChecked(true);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(Str(64048), this));
  // Fifteen significant digits keep a value like 0.1 readable, without the tail of its binary
  // form.
  m_pNumber = new QLineEdit(QString::number(number, 'g', 15), this);
  m_pNumber->setValidator(new QDoubleValidator(this));
  m_pNumber->setEnabled(numberEnabled);
  row->addWidget(m_pNumber);
  layout->addLayout(row);
  layout->addWidget(Buttons(this));
}

void CTableOperatorDlg::accept() {
  // checkedId is -1 when no button is checked; that becomes operator 0.
  m_nOperator = std::max(0, m_pOperators->checkedId());
  // The field is read even when disabled, so the number passed in comes back through its displayed
  // text.
  m_dNumber = ReadNumber(m_pNumber);
  QDialog::accept();
}

// Creates and presets the controls first, connects them next and calls UpdateStatements last. That
// method reads nearly all of the controls, so a signal arriving earlier would meet pointers not
// yet set.
CTableCalculationDlg::CTableCalculationDlg(const std::vector<std::string>& items, const SelectionFlags& flags, int op,
                                           int kind, double number, bool numberEnabled, QWidget* parent)
    : QDialog(parent), m_nOperator(op), m_nKind(kind), m_dNumber(number), m_items(items), m_flags(flags) {
  setObjectName("CTableCalculationDlg");
  setWindowTitle(Str(kCaption));
  auto* grid = new QGridLayout(this);
  auto* boxA = new QGroupBox(Str(64049), this);  // items A (chosen)
  auto* boxB = new QGroupBox(Str(64050), this);  // item B (choose)
  m_pItemsA = new QListWidget(boxA);
  // List A just shows what was chosen before the dialog opened.
  m_pItemsA->setEnabled(false);
  m_pItemsB = new QListWidget(boxB);
  m_pItemsB->setSelectionMode(QAbstractItemView::SingleSelection);
  // List B takes all items, so its row number is the item's index; list A takes the flagged ones.
  // Items x, y, z with flags 1, 0, 1 give x and z in A, and rows 0 to 2 in B. Items beyond the end
  // of flags count as not chosen.
  for (std::size_t i = 0; i < items.size(); ++i) {
    m_pItemsB->addItem(QString::fromStdString(items[i]));
    if (i < flags.size() && flags[i]) m_pItemsA->addItem(QString::fromStdString(items[i]));
  }
  (new QVBoxLayout(boxA))->addWidget(m_pItemsA);
  (new QVBoxLayout(boxB))->addWidget(m_pItemsB);
  grid->addWidget(boxA, 0, 0);
  grid->addWidget(boxB, 0, 1);

  auto* method = new QGroupBox(Str(64051), this);  // calculation
  auto* methodLayout = new QGridLayout(method);
  methodLayout->addWidget(new QLabel(Str(64048), method), 0, 0);
  m_pNumber = new QLineEdit(QString::number(number, 'g', 15), method);
  m_pNumber->setValidator(new QDoubleValidator(this));
  m_pNumber->setEnabled(numberEnabled);
  methodLayout->addWidget(m_pNumber, 0, 1);
  methodLayout->addWidget(new QLabel(Str(64052), method), 1, 0);
  m_pOperator = new QComboBox(method);
  for (int i = 0; i < 5; ++i) m_pOperator->addItem(Str(kOperatorTexts + i));
  m_pOperator->setCurrentIndex(op >= 0 && op <= 4 ? op : 0);
  methodLayout->addWidget(m_pOperator, 1, 1);
  m_pKinds = new QButtonGroup(this);
  for (int k = 0; k < 3; ++k) {
    // Kind k has button id k, text 64053 + k and grid row 2 + k, so kind 2 shows text 64055 in row
    // 4.
    auto* radio = new QRadioButton(Str(64053 + k), method);
    m_pKinds->addButton(radio, k);
    methodLayout->addWidget(radio, 2 + k, 0, 1, 2);
  }
  if (QAbstractButton* checked = m_pKinds->button(kind >= 0 && kind <= 2 ? kind : 0)) checked->setChecked(true);
  grid->addWidget(method, 1, 0, 1, 2);

  auto* box = new QGroupBox(Str(64056), this);  // statements
  m_pStatements = new QPlainTextEdit(box);
  m_pStatements->setReadOnly(true);
  (new QVBoxLayout(box))->addWidget(m_pStatements);
  grid->addWidget(box, 2, 0, 1, 2);
  QDialogButtonBox* buttons = Buttons(this);
  m_pOk = buttons->button(QDialogButtonBox::Ok);
  grid->addWidget(buttons, 3, 0, 1, 2);

  connect(m_pItemsB, &QListWidget::itemSelectionChanged, this, &CTableCalculationDlg::UpdateStatements);
  connect(m_pNumber, &QLineEdit::textChanged, this, &CTableCalculationDlg::UpdateStatements);
  connect(m_pOperator, &QComboBox::currentIndexChanged, this, &CTableCalculationDlg::UpdateStatements);
  // idClicked comes from clicks, not from setChecked, so code that checks a kind itself must call
  // UpdateStatements afterwards.
  connect(m_pKinds, &QButtonGroup::idClicked, this, &CTableCalculationDlg::UpdateStatements);
  UpdateStatements();
}

void CTableCalculationDlg::UpdateStatements() {
  // Stays -1 when nothing is selected in list B, and is passed on like that.
  m_nItemB = -1;
  m_nOperator = std::max(0, m_pOperator->currentIndex());
  m_nKind = std::max(0, m_pKinds->checkedId());
  m_dNumber = ReadNumber(m_pNumber);
  const QList<QListWidgetItem*> chosen = m_pItemsB->selectedItems();
  if (!chosen.isEmpty()) m_nItemB = m_pItemsB->row(chosen.front());
  const std::string text = CalculationStatements(m_items, m_flags, m_nKind, m_nOperator, m_dNumber, m_nItemB);
  // Dropping the carriage returns leaves plain \n line ends in the preview.
  m_pStatements->setPlainText(QString::fromStdString(text).remove('\r'));
  // No statements means nothing to carry out, so OK is disabled.
  m_pOk->setEnabled(!text.empty());
}

QString CTableCalculationDlg::statements() const { return m_pStatements->toPlainText(); }

void CTableCalculationDlg::accept() {
  // Picks up control changes that sent no signal, so the question shows the same statements the
  // members describe.
  UpdateStatements();
  const QString caption = Str(kConfirmCalculation);
  // With an answer other than yes the base accept is not reached, and the dialog stays open for
  // changes.
  if (ShowMessageBox(caption + "\n" + statements(), kBoxYesNo | kIconQuestion, this) != kAnswerYes) return;
  QDialog::accept();
}
