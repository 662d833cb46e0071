/*
 * Edits a working copy of a paragraph record's tab stops, in twips, and writes it back only on OK.
 * The constructor copies the stops into m_tabs; exec() fills the list box and sets the buttons
 * before the dialog runs. Set, Clear and Clear All change m_tabs and rebuild the list box from it,
 * so after each of them a list row has the same index as its stop, which clearing by row depends
 * on. accept() first sets a position still typed in the field, then copies m_tabs into m_pf;
 * cancelling leaves m_pf as it was passed in.
 */
#include "editor/richtext/CTabStopsDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "editor/richtext/LengthField.h"
#include "host/HostTypes.h"

namespace {

// Handed out as a bare pointer without a length, so the {0, 0} pair marks the end.
const HelpIdPair kHelpIds[] = {{5102, 1004}, {5098, 1005}, {5099, 1006}, {5111, 1007}, {5096, 1026}, {0, 0}};
// In twips, 1440 to the inch: 31680 / 1440 = 22 inches.
constexpr int kTabLimit = 31680;

}  // namespace

CTabStopsDlg::CTabStopsDlg(const ParaFormatRecord& format, QWidget* parent)
    : CContextHelpDialog(parent), m_pf(format) {
  setObjectName("CTabStopsDlg");
  setWindowTitle("Tabs");
  // Stops are taken only if the mask says the record carries them, and the clamp keeps a bad count
  // from reading past rgxTabs. They are not sorted here: OnSet's binary search needs them
  // ascending already.
  if (format.dwMask & ParaFormatRecord::kTabStops)
    for (int i = 0; i < std::clamp<int>(format.cTabCount, 0, ParaFormatRecord::kMaxTabStops); ++i)
      m_tabs << format.rgxTabs[static_cast<std::size_t>(i)];
  auto* group = new QGroupBox("&Tab stop position", this);
  group->setObjectName("group5096");
  m_pField = new QLineEdit(group);
  m_pField->setObjectName("combo5111");
  m_pField->setAccessibleName("Tab stop position");
  m_pList = new QListWidget(group);
  m_pList->setObjectName("list5111");
  m_pList->setAccessibleName("Tab stops");
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(m_pField);
  groupLayout->addWidget(m_pList, 1);

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName("button1");
  QPushButton* cancel = buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("button2");
  const std::pair<int, const char*> own[] = {{5102, "&Set"}, {5098, "Cl&ear"}, {5099, "Clear A&ll"}};
  for (const auto& [id, text] : own) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString("button%1").arg(id));
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take
    // over Enter; UpdateButtons chooses between Set and OK instead.
    b->setAutoDefault(false);
    buttons->addButton(b, QDialogButtonBox::ActionRole);
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(button(5102), &QPushButton::clicked, this, [this] {
    OnSet();
    AfterButton();
  });
  connect(button(5098), &QPushButton::clicked, this, [this] {
    OnClear();
    AfterButton();
  });
  connect(button(5099), &QPushButton::clicked, this, [this] {
    OnClearAll();
    AfterButton();
  });
  connect(m_pField, &QLineEdit::textEdited, this, [this] { UpdateButtons(); });
  connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    m_pField->setText(m_pList->item(row)->text());
    // setText() does not emit textEdited, so the buttons must be updated here as well.
    UpdateButtons();
  });
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addWidget(buttons);
}

const HelpIdPair* CTabStopsDlg::GetHelpIDs() const { return kHelpIds; }

// Looks the button up by object name, so it works only after the button has been named and
// parented; an id without a button gives null.
QPushButton* CTabStopsDlg::button(int id) const { return findChild<QPushButton*>(QString("button%1").arg(id)); }

void CTabStopsDlg::FillList() {
  // Rebuilding the list must not look like the user picking a row, which would overwrite the
  // field.
  const QSignalBlocker block(m_pList);
  m_pList->clear();
  for (int tab : m_tabs) m_pList->addItem(LengthText(tab));
}

void CTabStopsDlg::UpdateButtons() {
  const bool hasText = !m_pField->text().trimmed().isEmpty();
  button(5099)->setEnabled(!m_tabs.isEmpty());
  button(5102)->setEnabled(hasText);
  button(5098)->setEnabled(hasText || m_pList->currentRow() >= 0);
  // Enter sets the typed position while the field has text, and means OK once it is empty.
  button(5102)->setDefault(hasText);
  button(1)->setDefault(!hasText);
}

void CTabStopsDlg::AfterButton() {
  UpdateButtons();
  m_pField->setFocus();
  m_pField->selectAll();
}

bool CTabStopsDlg::OnSet() {
  int twips = kNoLength;
  if (!ReadLengthTwips(m_pField, twips) || twips == kNoLength) return false;
  if (!CheckLengthRange(m_pField, twips, 0, kTabLimit)) return false;
  if (m_tabs.size() >= ParaFormatRecord::kMaxTabStops) {
    ShowMessageBox(Str(5238), kBoxOk | kIconExclamation, this);
    if (m_pField->hasSelectedText()) m_pField->del();
    return false;
  }
  // Keeps the list ascending and free of duplicates: 1440 put into {720, 2160} lands before 2160,
  // while a second 720 finds itself and is not inserted, yet still counts as set.
  auto at = std::lower_bound(m_tabs.begin(), m_tabs.end(), twips);
  if (at == m_tabs.end() || *at != twips) m_tabs.insert(at, twips);
  FillList();
  return true;
}

void CTabStopsDlg::OnClear() {
  const int row = m_pList->currentRow();
  // A current row wins over the field; the typed position is looked up only when no row is
  // current.
  if (row >= 0 && row < m_tabs.size()) {
    m_tabs.removeAt(row);
  } else {
    int twips = kNoLength;
    if (!ReadLengthTwips(m_pField, twips) || twips == kNoLength) return;
    if (!CheckLengthRange(m_pField, twips, 0, kTabLimit)) return;
    if (!m_tabs.removeOne(twips)) return;
  }
  FillList();
}

void CTabStopsDlg::OnClearAll() {
  m_tabs.clear();
  FillList();
}

int CTabStopsDlg::exec() {
  FillList();
  UpdateButtons();
  return CContextHelpDialog::exec();
}

void CTabStopsDlg::accept() {
  // A position typed but not yet set is set first.
  if (button(5102)->isEnabled() && !OnSet()) return;
  m_pf.cTabCount = static_cast<std::int16_t>(m_tabs.size());
  // Entries past cTabCount keep their old values, so readers must go by the count.
  for (int i = 0; i < m_tabs.size(); ++i) m_pf.rgxTabs[static_cast<std::size_t>(i)] = m_tabs[i];
  m_pf.dwMask = ParaFormatRecord::kTabStops;
  CContextHelpDialog::accept();
}
