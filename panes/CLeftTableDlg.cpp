/*
 * Lets the user pick a table, lay its axes on two item lists and up to two fixed-item combos, edit
 * or calculate items, and show the selected part in a sheet or chart. m_view describes the loaded
 * table, while m_slots records which axis and which selection flags belong to each slot: slots 0
 * and 1 are the lists, slots 2 and 3 the fixed combos. Choosing a table fills the view, then the
 * axis combos, then the slots, and later steps rely on that order. Item commands change the table
 * itself, after which the view is read again and the list refilled. Showing data walks the chosen
 * fixed items, fetches one two-dimensional slice for each combination and sends it to the target
 * windows.
 */
#include "panes/CLeftTableDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>

#include "app/shell/Progress.h"
#include "app/logic/Profile.h"
#include "app/shell/Workbench.h"
#include "app/ui/CSelectItemsDlg.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "datafile/BinaryDataFile.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CTableItemList.h"
#include "panes/DataWindows.h"
#include "panes/PaneCommands.h"
#include "panes/PaneSeams.h"
#include "panes/TableCalcDialogs.h"
#include "panes/logic/TableItemCalc.h"
#include "panes/logic/TableVariables.h"

using namespace pane_cmd;

namespace {

// These are text ids for Str and the error routine. Some texts are completed in code: kManyBlocks
// is followed by the block count, and kNoItemChosen is put behind the name of the axis.
constexpr int kShowDataButton = 64057;  // "显示数据"
constexpr int kAllEntry = 64058;        // "-ALL-"
constexpr int kSelectedEntry = 64059;   // "-Selected-"
constexpr int kChangeQuestion = 64032;  // delete
constexpr int kCopyQuestion = 5317;
constexpr int kBlankQuestion = 5420;
constexpr int kCalcQuestion = 5318;
constexpr int kCancelled = 5403;
constexpr int kReadFailed = 63104;
constexpr int kManyBlocks = 63105;
constexpr int kNoItemChosen = 64060;    // " Axis should select at least one item"
constexpr int kZeroDivision = 64061;
constexpr int kCalcFailed = 64062;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QComboBox* NewCombo(QWidget* parent, const QString& name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(4);
  return combo;
}

// Callers pass the rectangle's own height as rowHeight where the height must not be cut, as for
// boxes and lists. Negative sizes from a very small pane become 0.
void Place(QWidget* w, const Rect& r, int rowHeight) {
  // A combo's rectangle reaches down over its drop-down list; the control
  // itself is one row high.
  w->setGeometry(r.x, r.y, std::max(0, r.w), std::max(0, std::min(r.h, rowHeight)));
  // Placing also shows the control, so a caller that wants it hidden must hide it after this call.
  w->show();
}


}  // namespace

// A hook that is set replaces the dialog and returns whether the choice was accepted. Both are
// static, so they act on every selector. The second argument of calculationHook is true when
// OnOperatorCommand asks and false when OnCalculate does.
std::function<bool(CLeftTableDlg::ItemChoice&)> CLeftTableDlg::itemChooserHook;
std::function<bool(CLeftTableDlg::CalculationChoice&, bool)> CLeftTableDlg::calculationHook;

CLeftTableDlg::CLeftTableDlg(int windowId, QWidget* parent) : QWidget(parent), m_nWindowId(windowId) {
  setObjectName(QString("tableSelector%1").arg(windowId));
  setAccessibleName(Str(61545));
  m_pSlider = new QSlider(Qt::Horizontal, this);
  m_pSlider->setObjectName("ratioSlider");
  m_pSlider->setRange(0, 100);
  m_pTables = NewCombo(this, "tableCombo");
  m_pShow = new QPushButton(Str(kShowDataButton), this);
  m_pShow->setObjectName("showDataButton");
  const int boxTexts[3] = {10203, 10204, 10205};
  for (int i = 0; i < 3; ++i) {
    m_pBoxes[static_cast<std::size_t>(i)] = new QGroupBox(Str(boxTexts[i]), this);
    m_pBoxes[static_cast<std::size_t>(i)]->setObjectName(QString("group%1").arg(i + 1));
  }
  // The index given to a list is its slot number. Axis combo i belongs to slot i, but item combo k
  // belongs to slot k + 2, because the first two slots show their items in lists.
  for (int i = 0; i < 2; ++i) m_pLists[static_cast<std::size_t>(i)] = new CTableItemList(i, this, this);
  for (int i = 0; i < 4; ++i) m_pAxes[static_cast<std::size_t>(i)] = NewCombo(this, QString("axisCombo%1").arg(900 + i));
  for (int i = 0; i < 2; ++i) m_pItems[static_cast<std::size_t>(i)] = NewCombo(this, QString("itemCombo%1").arg(800 + i));
  // The boxes lie under the controls they frame.
  for (QGroupBox* box : m_pBoxes) box->lower();
  // Names for screen readers: each control by the box that frames it.
  m_pTables->setAccessibleName(Str(61545));
  // The two fixed slots share the third box, so they get a number: slot 2 reads as its text with "
  // 1" and slot 3 with " 2".
  for (int i = 0; i < 4; ++i)
    m_pAxes[static_cast<std::size_t>(i)]->setAccessibleName(Str(boxTexts[std::min(i, 2)]) +
                                                            (i >= 2 ? QString(" %1").arg(i - 1) : QString()));
  for (int i = 0; i < 2; ++i) {
    m_pLists[static_cast<std::size_t>(i)]->setAccessibleName(Str(boxTexts[i]));
    m_pItems[static_cast<std::size_t>(i)]->setAccessibleName(Str(boxTexts[2]) + QString(" %1").arg(i + 1));
  }

  // The ratio is kept in the profile between sessions: it is read here, with 50 as the default,
  // and written back by the destructor.
  m_nRatio = StoredRatio(Workbench().Settings().GetProfileInt("TableDlg", "Ratio", 50));
  m_pSlider->setValue(m_nRatio);

  // QComboBox emits activated for a choice by the user and not for setCurrentIndex. Code that sets
  // an index itself must therefore call the handler if it wants the effect, as SelectTable does.
  connect(m_pTables, &QComboBox::activated, this, [this] { OnSelectTable(); });
  for (int i = 0; i < 4; ++i)
    connect(m_pAxes[static_cast<std::size_t>(i)], &QComboBox::activated, this, [this, i] { OnAxisChanged(i); });
  for (int k = 0; k < 2; ++k)
    connect(m_pItems[static_cast<std::size_t>(k)], &QComboBox::activated, this, [this, k] { OnItemComboChanged(k); });
  connect(m_pSlider, &QSlider::sliderReleased, this, &CLeftTableDlg::OnRatioReleased);
  connect(m_pShow, &QPushButton::clicked, this, &CLeftTableDlg::OnShowData);
  m_slots.Reset(0);
  LayoutControls();
}

// The generation page was handed a pointer to this selector by TakeSelection, so it has to be told
// before the selector goes.
CLeftTableDlg::~CLeftTableDlg() {
  Workbench().Settings().WriteProfileInt("TableDlg", "Ratio", m_nRatio);
  if (m_pGeneration && m_pGenerationWidget) m_pGeneration->SelectorGone();
}

// ---------------------------------------------------------------- tables

void CLeftTableDlg::AddTable(CVariable* table) {
  if (!table) return;
  const QString name = Q(table->GetName());
  // A combo box chooses its first entry by itself; the selector keeps no
  // choice until a table is loaded, so that showing its tab loads the
  // first table instead of naming one whose items are not shown.
  const bool none = !m_view.variable;
  // Adding the first entry makes the combo change its current index. The blocker keeps that
  // passing change from being signalled before the index is put back to -1.
  const QSignalBlocker block(m_pTables);
  m_pTables->addItem(name);
  if (none) m_pTables->setCurrentIndex(-1);
  m_names.insert(name, table);
}

// Finds the name without regard to case and removes the first match. The name of the shown
// variable is read for the comparison, so that variable must still exist when this is called.
void CLeftTableDlg::RemoveTable(const QString& name) {
  for (int i = 0; i < m_pTables->count(); ++i) {
    if (m_pTables->itemText(i).compare(name, Qt::CaseInsensitive) != 0) continue;
    // The entry's own spelling is kept before the entry goes, because m_names is keyed by it and
    // the name passed in may differ in case.
    const QString text = m_pTables->itemText(i);
    const bool current = m_view.variable && Q(m_view.variable->GetName()).compare(name, Qt::CaseInsensitive) == 0;
    m_pTables->removeItem(i);
    m_names.remove(text);
    // A table that goes leaves the selector when it was shown; another
    // table's removal keeps what is shown.
    if (current || !m_view.variable) ResetControls(false);
    return;
  }
}

// Takes out a combo entry whose text matches exactly, including case. Unlike RemoveTable it leaves
// m_names as it is.
void CLeftTableDlg::DeleteComboEntry(const QString& text) {
  const int i = m_pTables->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (i < 0) return;
  // The reset comes before the removal: it sets the index to -1, so the combo does not move on to
  // a neighbouring table when its current entry goes.
  if (m_pTables->currentIndex() == i) ResetControls(false);
  m_pTables->removeItem(i);
}

// Returns the selector to the state without a table. The view is emptied first because
// LayoutControls takes the number of fixed combos from it and then hides both pairs.
void CLeftTableDlg::ResetControls(bool emptyTableCombo) {
  m_view = TableView();
  if (emptyTableCombo) m_pTables->clear();
  m_pTables->setCurrentIndex(-1);
  for (QComboBox* combo : m_pAxes) combo->clear();
  for (QComboBox* combo : m_pItems) combo->clear();
  for (CTableItemList* list : m_pLists) list->FillItems({}, nullptr);
  m_slots.Reset(0);
  LayoutControls();
}

// Drops everything that refers to tables. The page pointers are cleared too, so the next
// OnGenerateVariables asks the workbench for the page again.
void CLeftTableDlg::ForgetTables() {
  ResetControls(true);
  m_names.clear();
  m_createdMatrices.clear();
  if (m_pGeneration && m_pGenerationWidget) m_pGeneration->SelectorGone();
  m_pGeneration = nullptr;
  m_pGenerationWidget = nullptr;
}

// Saves the tables that have a value, in combo order. With none to save it returns 1 and writes no
// file; otherwise the result is that of SaveBinaryDataFile.
int CLeftTableDlg::SaveAllTables(const QString& path) {
  std::vector<CVariable*> tables;
  for (int i = 0; i < m_pTables->count(); ++i)
    if (CVariable* v = m_names.value(m_pTables->itemText(i)); v && v->HasValue()) tables.push_back(v);
  if (tables.empty()) return 1;
  return SaveBinaryDataFile(path.toStdString(), tables, 0);
}

QStringList CLeftTableDlg::TableNames() const {
  QStringList names;
  for (int i = 0; i < m_pTables->count(); ++i) names << m_pTables->itemText(i);
  return names;
}

// The name is matched without regard to case, and an unknown name changes nothing.
void CLeftTableDlg::SelectTable(const QString& name) {
  const int i = m_pTables->findText(name, Qt::MatchFixedString);
  if (i < 0) return;
  m_pTables->setCurrentIndex(i);
  OnSelectTable();
}

// Loads the first table when nothing is chosen yet. A choice already made stays, so switching tabs
// back and forth does not lose the axes and selections.
void CLeftTableDlg::OnTabShown() {
  if (isVisible() && m_pTables->count() > 0 && m_pTables->currentIndex() < 0) {
    m_pTables->setCurrentIndex(0);
    OnSelectTable();
  }
}

// ---------------------------------------------------------------- choosing

void CLeftTableDlg::OnSelectTable() {
  const QString text = m_pTables->currentText();
  CVariable* v = text.isEmpty() ? nullptr : m_names.value(text);
  m_view = ViewOfTable(v);
  if (!m_view.variable) {
    m_view = TableView();
    return;
  }
  // The layout depends on the new table's fixedCount, so it runs as soon as the view is known and
  // shows just the fixed combos this table needs.
  LayoutControls();
  FillAxisCombos();
  // A table needs two slots for the lists and one for each fixed axis: a fixedCount of 1 gives 3
  // slots, and 2 gives 4.
  m_slots.Reset(m_view.fixedCount + 2);
  // OnAxisChanged reads the axis from the combo text, so the axis combos must be filled before
  // this loop. It loads the items of each slot in turn.
  for (int i = 0; i < m_view.fixedCount + 2; ++i) OnAxisChanged(i);
  // Selections are cleared last, after the slots have been filled, so a newly loaded table starts
  // without flags from the filling.
  m_slots.ClearSelections();
}

// Each used combo offers the names of all axes, and slot i starts on axis i. Combos beyond the
// table's slots are left empty.
void CLeftTableDlg::FillAxisCombos() {
  const int slotCount = m_view.fixedCount + 2;
  QStringList names;
  for (const std::string& name : m_view.axisNames) names << Q(name);
  for (int i = 0; i < 4; ++i) {
    QComboBox* combo = m_pAxes[static_cast<std::size_t>(i)];
    combo->clear();
    if (i >= slotCount) continue;
    combo->addItems(names);
    combo->setCurrentIndex(i);
  }
}

// Gives a slot the axis named in its combo. If another slot held that axis, the two swap, so an
// axis is not shown twice. With axis 0 in slot 0 and axis 1 in slot 1, choosing axis 1 in slot 0
// returns otherSlot 1 and oldAxis 0: slot 0 is filled with axis 1, slot 1 with axis 0.
void CLeftTableDlg::OnAxisChanged(int slot) {
  if (!m_view.variable || slot < 0 || slot >= m_view.fixedCount + 2) return;
  const QString name = m_pAxes[static_cast<std::size_t>(slot)]->currentText();
  if (name.isEmpty()) return;
  const int axis = AxisOfName(m_view, name.toStdString());
  const SlotChange change = m_slots.Choose(slot, axis);
  if (change.slot < 0) return;
  PutAxisIntoSlot(slot, axis);
  if (change.otherSlot >= 0 && change.oldAxis >= 0) {
    PutAxisIntoSlot(change.otherSlot, change.oldAxis);
    QComboBox* other = m_pAxes[static_cast<std::size_t>(change.otherSlot)];
    const QSignalBlocker block(other);
    // The axis number serves as combo index, which holds because FillAxisCombos adds the names in
    // axis order. Sorting the combo would break this.
    other->setCurrentIndex(change.oldAxis);
  }
  if (change.otherSlot < 0) return;
  // The selections moved with their axes (TableSlots): the controls show them.
  for (int s : {slot, change.otherSlot}) {
    const SelectionFlags& flags = m_slots.Flags(s);
    if (s < 2) {
      m_pLists[static_cast<std::size_t>(s)]->SelectFromFlags(flags);
    } else if (!flags.empty()) {
      QComboBox* items = m_pItems[static_cast<std::size_t>(s - 2)];
      // Four entries are the least a combo with the two extra entries can have: two items, "-ALL-"
      // and "-Selected-". The last index is then "-Selected-", which makes the display use the
      // flags that came with the axis.
      if (items->count() >= 4) items->setCurrentIndex(items->count() - 1);
    }
  }
}

// Loads an axis's items into the slot's list or item combo; an axis outside the view is ignored.
// Selections are not restored here, so OnAxisChanged does that after a swap.
void CLeftTableDlg::PutAxisIntoSlot(int slot, int axis) {
  if (axis < 0 || axis >= static_cast<int>(m_view.items.size())) return;
  const std::vector<std::string>& items = m_view.items[static_cast<std::size_t>(axis)];
  if (slot < 2) {
    m_pLists[static_cast<std::size_t>(slot)]->FillItems(items, nullptr);
    return;
  }
  QComboBox* combo = m_pItems[static_cast<std::size_t>(slot - 2)];
  const QSignalBlocker block(combo);
  combo->clear();
  for (const std::string& item : items) combo->addItem(Q(item));
  combo->setCurrentIndex(0);
  // The extra entries stand at the end, so "-ALL-" is at count - 2 and "-Selected-" at count - 1.
  // Other methods find them by position. One item gives a count of 1, two give 4 and three give 5,
  // so a count of 3 or more means the extras are there.
  if (items.size() >= 2) combo->addItems({Str(kAllEntry), Str(kSelectedEntry)});
}

// Handles a choice in the item combo of a fixed axis. A plain item needs nothing more, since
// ShowTableData reads the combo's index; the two extra entries open the item chooser.
void CLeftTableDlg::OnItemComboChanged(int fixed) {
  if (fixed < 0 || fixed > 1) return;
  QComboBox* combo = m_pItems[static_cast<std::size_t>(fixed)];
  const int count = combo->count();
  const int chosen = combo->currentIndex();
  if (count < 3 || chosen < count - 2) return;
  const int n = count - 2;
  ItemChoice choice;
  choice.fixed = fixed;
  for (int i = 0; i < n; ++i) choice.items.push_back(combo->itemText(i).toStdString());
  // This is a reference into m_slots, so the slot changes at the assignment after the chooser is
  // accepted. Cancelling leaves the flags, page break and separator as they were.
  SelectionFlags& stored = m_slots.Flags(fixed + 2);
  // "-ALL-" opens the chooser with every item set, and "-Selected-" with the flags last stored for
  // this slot.
  choice.flags = chosen == count - 2 ? SelectionFlags(static_cast<std::size_t>(n), 1) : stored;
  choice.pageBreak = m_bPageBreak[static_cast<std::size_t>(fixed)] != 0;
  choice.separator = m_bSeparator[static_cast<std::size_t>(fixed)] != 0;
  bool ok;
  if (itemChooserHook) {
    ok = itemChooserHook(choice);
  } else {
    CSelectItemsDlg dialog(this);
    dialog.m_pSource = combo;
    dialog.m_arrSelection.assign(choice.flags.begin(), choice.flags.end());
    dialog.m_bPageBreak = choice.pageBreak;
    dialog.m_bSeparatorLine = choice.separator;
    ok = dialog.exec() == QDialog::Accepted;
    if (ok) {
      choice.flags.assign(dialog.m_arrSelection.begin(), dialog.m_arrSelection.end());
      choice.pageBreak = dialog.m_bPageBreak;
      choice.separator = dialog.m_bSeparatorLine;
    }
  }
  if (!ok) return;
  m_bPageBreak[static_cast<std::size_t>(fixed)] = choice.pageBreak ? 1 : 0;
  m_bSeparator[static_cast<std::size_t>(fixed)] = choice.separator ? 1 : 0;
  stored = choice.flags;
  const int set = CountSet(stored);
  // A true part of the items puts the combo on "-Selected-"; none or all of them puts it on
  // "-ALL-". With 3 items, 2 chosen give index 4, while 0 or 3 chosen give index 3 and the display
  // then walks all three.
  combo->setCurrentIndex(set >= 1 && set < n ? count - 1 : count - 2);
}

// Stores flags for a slot from outside; slot numbers other than 0 to 3 are ignored.
void CLeftTableDlg::SetSlotFlags(int slot, const SelectionFlags& flags) {
  if (slot < 0 || slot >= 4) return;
  m_slots.Flags(slot) = flags;
}

// The pattern of the left list comes first, then a slash and that of the right list. ShowTableData
// stores it with the history entry.
std::string CLeftTableDlg::GetSelectionPattern() const {
  return m_pLists[0]->GetSelectionPattern() + "/" + m_pLists[1]->GetSelectionPattern();
}

// ---------------------------------------------------------------- layout

void CLeftTableDlg::OnRatioReleased() {
  if (width() < 33) return;
  const int bounded = BoundedRatio(m_pSlider->value(), width());
  if (bounded != m_pSlider->value()) m_pSlider->setValue(bounded);
  m_nRatio = bounded;
  LayoutControls();
}

// Places the controls for the current size, ratio and number of fixed axes. It can run at any time
// after the constructor has made them, also without a table, when the number of fixed axes counts
// as 0.
void CLeftTableDlg::LayoutControls() {
  const int F = m_view.variable ? m_view.fixedCount : 0;
  const SelectorLayout l = LayoutSelector(width(), height(), m_nRatio, F);
  const int row = std::max(20, m_pTables->sizeHint().height());
  // Painting is held back while many controls move, which avoids flicker. It must be switched on
  // again at the end or the pane would stay unpainted.
  setUpdatesEnabled(false);
  Place(m_pSlider, l.slider, 18);
  Place(m_pTables, l.tableCombo, row);
  Place(m_pShow, l.showButton, 20);
  Place(m_pBoxes[0], l.leftBox, l.leftBox.h);
  Place(m_pBoxes[1], l.rightBox, l.rightBox.h);
  Place(m_pAxes[0], l.leftAxis, row);
  Place(m_pAxes[1], l.rightAxis, row);
  Place(m_pLists[0], l.leftList, l.leftList.h);
  Place(m_pLists[1], l.rightList, l.rightList.h);
  Place(m_pBoxes[2], l.fixedBox, l.fixedBox.h);
  // Place has just shown the box, so it is hidden here when the table has no fixed axis. Doing
  // this before Place would have no effect.
  m_pBoxes[2]->setVisible(F > 0);
  for (int k = 0; k < 2; ++k) {
    QComboBox* axis = m_pAxes[static_cast<std::size_t>(k + 2)];
    QComboBox* items = m_pItems[static_cast<std::size_t>(k)];
    if (k < F) {
      Place(axis, l.fixedAxis[static_cast<std::size_t>(k)], row);
      Place(items, l.fixedItems[static_cast<std::size_t>(k)], row);
    } else {
      axis->hide();
      items->hide();
    }
  }
  setUpdatesEnabled(true);
}

void CLeftTableDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutControls();
}

void CLeftTableDlg::keyPressEvent(QKeyEvent* event) {
  // While this flag is set, Enter and the arrow keys go to the base class, so they neither show
  // data nor move the focus away.
  if (m_bEditing) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnShowData();
      event->accept();
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Left and Right hand the focus to the active child frame. Without one the key goes on to
      // the base class.
      if (QWidget* frame = Workbench().ActiveChildFrame()) {
        frame->setFocus();
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- item commands

int CLeftTableDlg::ListAxis() const { return m_slots.Axis(m_nCurrentList == 1 ? 1 : 0); }

std::vector<std::string> CLeftTableDlg::ListItemTexts(int list) const {
  std::vector<std::string> texts;
  const CTableItemList* l = m_pLists[static_cast<std::size_t>(list == 1 ? 1 : 0)];
  for (int i = 0; i < l->topLevelItemCount(); ++i) texts.push_back(l->ItemText(i).toStdString());
  return texts;
}

// Callers must have checked that a table is loaded. The given flags go to the list alone, so a
// caller that changes the selection also has to update m_slots.
void CLeftTableDlg::RefillList(int list, const SelectionFlags* flags) {
  // The table's items changed: the view is read again.
  CVariable* v = m_view.variable;
  const int F = m_view.fixedCount;
  m_view = ViewOfTable(v);
  // The number of fixed axes is carried over, because the slots and the visible combos were set up
  // for it.
  m_view.fixedCount = F;
  const int axis = m_slots.Axis(list);
  if (axis >= 0 && axis < static_cast<int>(m_view.items.size()))
    m_pLists[static_cast<std::size_t>(list)]->FillItems(m_view.items[static_cast<std::size_t>(axis)], flags);
}

void CLeftTableDlg::FocusList() { m_pLists[static_cast<std::size_t>(m_nCurrentList == 1 ? 1 : 0)]->setFocus(); }

// Moves the flagged items of the current list one way. The work is done on a copy of the flags,
// which goes back to the slot after the refill, so slot and list end with the same selection and a
// failed move leaves the slot's flags untouched.
void CLeftTableDlg::MoveSelectedItems(bool up) {
  if (!m_view.variable) return;
  const int list = m_nCurrentList == 1 ? 1 : 0;
  SelectionFlags flags = m_slots.Flags(list);
  if (MoveTableItems(m_view.variable, ListAxis(), flags, up)) {
    RefillList(list, &flags);
    m_slots.Flags(list) = flags;
  }
  FocusList();
}

bool CLeftTableDlg::Confirm(int captionId, const QString& statements) {
  return ShowMessageBox(Str(captionId) + "\n" + statements, kBoxYesNo | kIconQuestion, this) == kAnswerYes;
}

void CLeftTableDlg::OnDeleteItems() {
  if (!m_view.variable) return;
  const int list = m_nCurrentList == 1 ? 1 : 0;
  SelectionFlags flags = m_slots.Flags(list);
  const QString question = Str(kChangeQuestion);
  if (ShowMessageBox(QString("%1\n\n%2 items?").arg(question).arg(CountSet(flags)), kBoxYesNo | kIconQuestion, this) !=
      kAnswerYes)
    return;
  if (DeleteTableItems(m_view.variable, ListAxis(), flags)) {
    // Flags are kept one per item, so the old ones no longer fit the shortened axis. They are
    // cleared before the list is filled without a selection.
    m_slots.Flags(list).clear();
    RefillList(list, nullptr);
  }
  FocusList();
}

// Copies the flagged items or, with blank set, inserts empty ones, once the user has agreed to the
// count.
void CLeftTableDlg::OnCopyOrInsertItems(bool blank) {
  if (!m_view.variable) return;
  const int list = m_nCurrentList == 1 ? 1 : 0;
  SelectionFlags& live = m_slots.Flags(list);
  const QString question = Str(blank ? kBlankQuestion : kCopyQuestion);
  if (ShowMessageBox(QString("%1\n\n%2 items?").arg(question).arg(CountSet(live)), kBoxYesNo | kIconQuestion, this) !=
      kAnswerYes)
    return;
  CopyTableItems(m_view.variable, ListAxis(), live, blank);
  // The copy is taken after CopyTableItems, so the refilled list gets the slot's flags as they
  // stand after that call.
  const SelectionFlags flags = live;
  RefillList(list, &flags);
  FocusList();
}

// Renames an item on the axis of the current list. A result of 0 means the name was not taken and
// the user has been told; without a table it returns 1 and says nothing.
int CLeftTableDlg::RenameItem(const QString& text, int item) {
  if (!m_view.variable) return 1;
  const int list = m_nCurrentList == 1 ? 1 : 0;
  const int result = RenameTableItem(m_view.variable, m_slots.Axis(list), item, text.toStdString());
  if (!result) {
    ShowMessageBox(Str(kCancelled), kIconExclamation, this);
  } else {
    // The view holds the item names that fill the lists and combos, so it is read again; otherwise
    // the old name would come back at the next change of axis. The list itself is not refilled
    // here.
    CVariable* v = m_view.variable;
    const int F = m_view.fixedCount;
    m_view = ViewOfTable(v);
    m_view.fixedCount = F;
  }
  return result;
}

void CLeftTableDlg::ReportOutcome(int outcome) {
  switch (static_cast<CalcOutcome>(outcome)) {
    case CalcOutcome::kZeroDivision: ShowMessageBox(Str(kZeroDivision), kIconExclamation, this); break;
    case CalcOutcome::kFailed: ShowMessageBox(Str(kCalcFailed), kIconExclamation, this); break;
    default: break;
  }
}

// Calculates with the flagged items of the current list. Kind 0 uses a number, kind 1 puts the
// result into item B, and kind 2 takes item B as the source. Operator, kind and number are
// remembered for the next time once the choice is accepted.
void CLeftTableDlg::OnCalculate() {
  if (!m_view.variable) return;
  const int list = m_nCurrentList == 1 ? 1 : 0;
  const SelectionFlags flags = m_slots.Flags(list);
  CalculationChoice choice{m_nOperator, m_nCalcKind, -1, m_dNumber, true};
  bool ok;
  if (calculationHook) {
    ok = calculationHook(choice, false);
  } else {
    CTableCalculationDlg dialog(ListItemTexts(list), flags, m_nOperator, m_nCalcKind, m_dNumber, true, this);
    ok = dialog.exec() == QDialog::Accepted;
    choice = {dialog.m_nOperator, dialog.m_nKind, dialog.m_nItemB, dialog.m_dNumber, true};
  }
  if (!ok) {
    FocusList();
    return;
  }
  m_nOperator = choice.op;
  m_nCalcKind = choice.kind;
  m_dNumber = choice.number;
  CalcOutcome outcome = CalcOutcome::kNothing;
  const int axis = m_slots.Axis(list);
  switch (choice.kind) {
    case 0: outcome = CalculateWithNumber(m_view.variable, axis, flags, choice.op, choice.number); break;
    case 1: outcome = CalculateIntoItem(m_view.variable, axis, flags, choice.op, choice.itemB); break;
    case 2: outcome = CalculateFromItem(m_view.variable, axis, flags, choice.op, choice.itemB); break;
    default: break;
  }
  ReportOutcome(static_cast<int>(outcome));
  FocusList();
}

// Runs a calculation whose direction and second item are coded in the command id. It asks for the
// operator, shows the resulting statements and calculates after a yes. Operator and number are
// remembered even when the statements are then declined.
void CLeftTableDlg::OnOperatorCommand(int id) {
  if (!m_view.variable) return;
  const int list = m_nCurrentList == 1 ? 1 : 0;
  const SelectionFlags flags = m_slots.Flags(list);
  const bool withNumber = id == kItemWithNumber;
  // The item number is the distance from the start of its id range: kAssignFromItemFirst + 3 means
  // item 3. The test relies on the assign range lying above the calculate range. For a plain
  // number there is no item, hence -1.
  const int n = withNumber ? -1
                : id >= kAssignFromItemFirst ? id - kAssignFromItemFirst
                                             : id - kCalculateWithItemFirst;
  CalculationChoice choice{m_nOperator, m_nCalcKind, n, m_dNumber, withNumber};
  bool ok;
  if (calculationHook) {
    ok = calculationHook(choice, true);
  } else {
    CTableOperatorDlg dialog(m_nOperator, m_dNumber, withNumber, this);
    ok = dialog.exec() == QDialog::Accepted;
    choice.op = dialog.m_nOperator;
    choice.number = dialog.m_dNumber;
  }
  if (!ok) {
    FocusList();
    return;
  }
  m_nOperator = choice.op;
  m_dNumber = choice.number;
  const std::vector<std::string> items = ListItemTexts(list);
  QString statements;
  if (id >= kCalculateWithItemFirst && id <= kCalculateWithItemLast) {
    // Item n takes the result: the statements say so.
    for (int i = 0; i < static_cast<int>(flags.size()); ++i)
      if (flags[static_cast<std::size_t>(i)])
        statements += "\n" + Q(items.size() > static_cast<std::size_t>(n) ? items[static_cast<std::size_t>(n)] : "") +
                      " " + Q(OperatorText(choice.op)) + " " + Q(items[static_cast<std::size_t>(i)]) + " ;";
  } else {
    statements = Q(OperatorStatements(items, flags, choice.op, choice.number, n));
  }
  if (!Confirm(kCalcQuestion, statements)) return;
  const int axis = m_slots.Axis(list);
  CalcOutcome outcome;
  // These tests follow the same order as those that worked out n, so the item number and the
  // direction of the calculation belong together.
  if (withNumber)
    outcome = CalculateWithNumber(m_view.variable, axis, flags, choice.op, choice.number);
  else if (id >= kAssignFromItemFirst)
    outcome = CalculateFromItem(m_view.variable, axis, flags, choice.op, n);
  else
    outcome = CalculateIntoItem(m_view.variable, axis, flags, choice.op, n);
  ReportOutcome(static_cast<int>(outcome));
  FocusList();
}

// Builds the menu and decides which item commands fit the selection of the current list. With
// flags 1, 0, 1 both moves are off because the first and last items are selected, Rename is off
// because two are, and Delete is on because one item would remain.
std::vector<PaneMenuItem> CLeftTableDlg::MenuItems() const {
  std::vector<PaneMenuItem> items = {
      {kItemUp, PaneMenuText(kItemUp)},     {kItemDown, PaneMenuText(kItemDown)},
      {kItemRename, PaneMenuText(kItemRename)}, {kDelete, PaneMenuText(kDelete)},
      {kItemCopy, PaneMenuText(kItemCopy)}, {kItemBlank, PaneMenuText(kItemBlank)},
      {kItemCalculate, PaneMenuText(kItemCalculate)}, {0},
      {kShowData, PaneMenuText(kShowData)}, {kGenerateVariables, PaneMenuText(kGenerateVariables)}};
  if (!m_view.variable) return items;
  const SelectionFlags& flags = m_slots.Flags(m_nCurrentList == 1 ? 1 : 0);
  const int s = CountSet(flags);
  for (PaneMenuItem& item : items) {
    switch (item.id) {
      case kItemUp: item.enabled = !flags.empty() && !flags.front(); break;
      case kItemDown: item.enabled = !flags.empty() && !flags.back(); break;
      case kItemCopy:
      case kItemBlank:
      case kItemCalculate: item.enabled = s > 0; break;
      case kItemRename: item.enabled = s == 1; break;
      case kDelete: item.enabled = s > 0 && s < static_cast<int>(flags.size()); break;
      default: break;
    }
  }
  return items;
}

void CLeftTableDlg::ShowContextMenu(int list, const QPoint& globalPos) {
  // The clicked list becomes the current one before the menu is built, since both the enabling and
  // the commands work on m_nCurrentList.
  m_nCurrentList = list == 1 ? 1 : 0;
  const int id = RunPaneMenu(MenuItems(), globalPos, this);
  if (id > 0) handleCommand(id);
}

// Takes the state from the same list as the context menu, so the two agree. Ids that are handled
// but not in that menu, such as kItemWithNumber, return false here.
bool CLeftTableDlg::updateCommand(int id, CommandState& state) {
  std::vector<PaneMenuItem> items = MenuItems();
  if (PaneMenuItem* item = FindMenuItem(items, id)) {
    state.enabled = item->enabled;
    return true;
  }
  return false;
}

// Returns true for every id it knows, even when no table is loaded and the command does nothing.
// The two ranges behind the switch carry an item number in the id.
bool CLeftTableDlg::handleCommand(int id) {
  switch (id) {
    case kItemUp: MoveSelectedItems(true); return true;
    case kItemDown: MoveSelectedItems(false); return true;
    case kItemRename:
      if (m_view.variable) m_pLists[static_cast<std::size_t>(m_nCurrentList == 1 ? 1 : 0)]->BeginRename();
      return true;
    case kDelete: OnDeleteItems(); return true;
    case kItemCopy: OnCopyOrInsertItems(false); return true;
    case kItemBlank: OnCopyOrInsertItems(true); return true;
    case kItemCalculate: OnCalculate(); return true;
    case kItemWithNumber: OnOperatorCommand(id); return true;
    // These two differ in their target: kTableShowData uses the selector's own targets where it
    // has them, and kShowData goes to the main sheet.
    case kTableShowData: OnShowData(); return true;
    case kShowData: OnShowDataInMainSheet(); return true;
    case kGenerateVariables: OnGenerateVariables(); return true;
    default: break;
  }
  if ((id >= kCalculateWithItemFirst && id <= kCalculateWithItemLast) ||
      (id >= kAssignFromItemFirst && id <= kAssignFromItemLast)) {
    OnOperatorCommand(id);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- data display

void CLeftTableDlg::OnShowData() {
  try {
    ShowTableData(0);
  } catch (const CalcError&) {
    // The error routine has said what went wrong.
  }
}

void CLeftTableDlg::OnShowDataInMainSheet() {
  try {
    ShowTableData(1);
  } catch (const CalcError&) {
  }
}

// Chooses where data goes. For option 0 the generation page comes first, then the grid or chart
// set for this selector, one of which may be null. Option 1, or option 0 without such targets,
// uses the main sheet and its chart.
void CLeftTableDlg::GetTargets(int option, QWidget*& grid, QWidget*& chart) {
  grid = chart = nullptr;
  if (option == 0 && m_pGeneration && m_pGenerationWidget) {
    grid = m_pGeneration->Grid();
    chart = m_pGeneration->Chart();
    return;
  }
  if (option == 0 && (m_pTargetGrid || m_pTargetChart)) {
    grid = m_pTargetGrid;
    chart = m_pTargetChart;
    return;
  }
  grid = DataWindows::MainSheet(true);
  chart = DataWindows::ChartOfSheet(grid);
}

// Shows the selected part of the table, one block for each combination of fixed items. Returns 1
// if at least one block was shown and 0 if none was, if the user declined, or if there is no
// table.
int CLeftTableDlg::ShowTableData(int option) {
  WaitCursor wait;
  // Matrices of the previous display are dropped first. ShowSlice passes their count on when it
  // builds variables, so the count starts again at 0 with each display.
  m_createdMatrices.clear();
  // An open generation page gets the present selection before ShowSlice asks it for the variable
  // names.
  if (m_pGeneration && m_pGenerationWidget) OnGenerateVariables();
  if (!m_view.variable) {
    QApplication::beep();
    return 0;
  }
  struct Dimension {
    int current = -1, count = 0, n = 0;
    bool all = false, selected = false;
  };
  std::array<Dimension, 2> dims;
  for (int k = 0; k < 2; ++k) {
    QComboBox* combo = m_pItems[static_cast<std::size_t>(k)];
    Dimension& d = dims[static_cast<std::size_t>(k)];
    if (k >= m_view.fixedCount || combo->count() < 1) continue;
    d.current = combo->currentIndex();
    d.count = combo->count();
    // For three items the combo has 5 entries: index 3 is "-ALL-" with n = 3, and index 4 is
    // "-Selected-" with n as the number of flags set. A plain item leaves n at 0, which counts as
    // one block further down.
    if (d.current != -1 && d.count >= 3 && d.current == d.count - 2) {
      d.all = true;
      d.n = d.count - 2;
    } else if (d.current != -1 && d.count >= 3 && d.current == d.count - 1) {
      d.selected = true;
      d.n = CountSet(m_slots.Flags(k + 2));
    }
  }
  QWidget* grid = nullptr;
  QWidget* chart = nullptr;
  GetTargets(option, grid, chart);
  // "-Selected-" with no item set would show nothing, so the user is told which axis lacks a
  // choice and the display stops.
  for (int k = 0; k < 2; ++k)
    if (dims[static_cast<std::size_t>(k)].selected && dims[static_cast<std::size_t>(k)].n == 0) {
      ShowMessageBox(m_pAxes[static_cast<std::size_t>(k + 2)]->currentText() + Str(kNoItemChosen), kIconExclamation, this);
      return 0;
    }
  DataWindows::ClearCellBorders(grid);
  bool single = true;
  for (const Dimension& d : dims)
    if (d.all || (d.selected && d.n > 1)) single = false;
  if (!single && grid && chart) {
    grid = DataWindows::MainSheet(true);
    chart = nullptr;
  }
  const bool blocks = dims[0].all || dims[0].selected || dims[1].all || dims[1].selected;
  // An axis with a plain item or an unused one counts as 1: n of 3 and 0 make 3 blocks, n of 4 and
  // 30 make 120, which is over 100 and asks first. Exactly 100 blocks are not asked about but do
  // get the progress dialog.
  const int total = std::max(dims[0].n, 1) * std::max(dims[1].n, 1);
  if (total > 100 &&
      ShowMessageBox(Str(kManyBlocks) + QString::number(total), kBoxYesNo | kIconQuestion, this) != kAnswerYes)
    return 0;
  // For the two extra entries the walk covers the real items, 0 to count - 3, so 5 entries give 0
  // to 2. A plain item gives just its own index, and an unused axis gives 0 to 0, so its loop
  // still runs once.
  auto range = [&](int k, int& from, int& to) {
    const Dimension& d = dims[static_cast<std::size_t>(k)];
    if (d.all || d.selected) {
      from = 0;
      to = d.count - 3;
    } else {
      from = to = std::max(0, d.current);
    }
  };
  int from0, to0, from1, to1;
  range(0, from0, to0);
  range(1, from1, to1);
  const int a0 = m_slots.Axis(0), a1 = m_slots.Axis(1), a2 = m_slots.Axis(2), a3 = m_slots.Axis(3);
  int shown = 0, block = 0, k1 = 0;
  IProgress* progress = total >= 100 ? Workbench().Progress() : nullptr;
  if (progress) progress->ShowProgressDialog();
  // The dialog closes however the walk ends: a sheet that cannot be read
  // returns early and a raised error leaves by an exception.
  struct DialogCloser {
    IProgress* progress;
    ~DialogCloser() {
      if (progress) progress->CloseProgressDialog();
    }
  } closeDialog{progress};
  bool cancelled = false;
  // The second fixed axis is the outer loop and the first the inner one, so blocks that share an
  // item of the second axis stand together.
  for (int j = from1; j <= to1 && !cancelled; ++j) {
    const SelectionFlags& f1 = m_slots.Flags(3);
    if (dims[1].selected && !f1.empty() && (j >= static_cast<int>(f1.size()) || !f1[static_cast<std::size_t>(j)])) continue;
    ++k1;
    // The mark goes on the last row written so far, from the second group on. It therefore
    // separates groups and does not appear above the first.
    if (k1 >= 2 && grid && (m_bPageBreak[1] || m_bSeparator[1]))
      DataWindows::MarkLastRow(grid, true, m_bPageBreak[1] != 0);
    int k0 = 0;
    for (int i = from0; i <= to0; ++i) {
      const SelectionFlags& f0 = m_slots.Flags(2);
      if (dims[0].selected && !f0.empty() && (i >= static_cast<int>(f0.size()) || !f0[static_cast<std::size_t>(i)]))
        continue;
      ++k0;
      if (k0 >= 2 && grid && (m_bPageBreak[0] || m_bSeparator[0]))
        DataWindows::MarkLastRow(grid, false, m_bPageBreak[0] != 0);
      C2DTable* slice = nullptr;
      int code = -1;
      CVariable* v = m_view.variable;
      if (v->m_nKind == tok::C4DTABLE_NAME) {
        // The code names the child table by how the axes lie on the slots and by the fixed items:
        // i is the item in slot 2 and j the one in slot 3.
        code = ChildCode4D(a0, a1, a2, a3, i, j);
        auto* group = v->GetValueAs<C4DTable>();
        slice = group->GetChildByCode(code);
        if (slice && slice->m_strGroupName.empty()) slice->m_strGroupName = group->m_strName;
      } else if (v->m_nKind == tok::C3DTABLE_NAME) {
        code = ChildCode3D(a0, a1, a2, i);
        auto* book = v->GetValueAs<C3DTable>();
        slice = book->GetChildByCode(code);
        if (slice) slice->m_strBookName = book->m_strName;
      } else {
        auto* sheet = v->GetValueAs<C2DTable>();
        // The table is stored with axis 0 in slot 0 and axis 1 in slot 1. If the user has swapped
        // them, the transposed table is shown instead.
        slice = a0 == 0 && a1 == 1 ? sheet : sheet->GetTransposed();
      }
      if (!slice) {
        RaiseResourceErrorWithText(kReadFailed, v->GetName());
        return shown > 0;
      }
      ++block;
      if (total > 1) Workbench().SetStatusText(QString("Getting %1/%2 ...").arg(block).arg(total));
      if (progress && progress->CheckCancel()) {
        // The flag ends the outer loop as well, as break leaves the inner one alone. Blocks shown
        // before the cancel stay and still count for the result.
        cancelled = true;
        break;
      }
      // From the second block on, the sheet is told to continue below before the next slice is
      // written, so that blocks follow one another.
      if (block >= 2 && blocks && grid) DataWindows::ContinueBelow(grid);
      if (!ShowSlice(*slice, option, single, grid, chart)) continue;
      ++shown;
      if (CLeftListCtrl* recent = CLeftListCtrl::RecentList()) {
        // A two-dimensional table is recorded by its own full name, with code -1 and no slice
        // name. A three-dimensional one gives its full name, the child code and the slice's name,
        // and a four-dimensional one leaves the first name empty.
        const QString name = v->m_nKind == tok::C4DTABLE_NAME ? QString() : Q(v->m_nKind == tok::C2DTABLE_NAME
                                                                                   ? v->GetValueAs<C2DTable>()->GetFullName()
                                                                                   : v->GetValueAs<C3DTable>()->GetFullName());
        recent->AddHistoryEntry(v, name, code, Q(GetSelectionPattern()),
                                v->m_nKind == tok::C2DTABLE_NAME ? QString() : Q(slice->GetFullName()));
      }
    }
  }
  if (blocks && grid) DataWindows::EndBlocks(grid);
  if (!shown) QApplication::beep();
  return shown > 0 ? 1 : 0;
}

// Shows one slice in the grid and, for a single block, in the chart. Slot 0 selects columns and
// slot 1 rows; a slice without a matrix counts as 0 by 0.
int CLeftTableDlg::ShowSlice(C2DTable& slice, int option, bool single, QWidget* grid, QWidget* chart) {
  const int columns = slice.m_pMatrix ? slice.m_pMatrix->cols() : 0;
  const int rows = slice.m_pMatrix ? slice.m_pMatrix->rows() : 0;
  const SelectionFlags columnFlags = FlagsOrAll(m_slots.Flags(0), columns);
  const SelectionFlags rowFlags = FlagsOrAll(m_slots.Flags(1), rows);
  GetTargets(option, grid, chart);
  Matrix* matrix = nullptr;
  std::unique_ptr<Matrix> joined;
  if (option == 0 && m_pGeneration && m_pGenerationWidget) {
    std::vector<std::unique_ptr<Matrix>> built;
    // The number of matrices already made in this display goes in with the names: if the first
    // block built 2, the second one passes 2.
    BuildSelectionVariables(slice, columnFlags, rowFlags, m_pGeneration->VariableNames(),
                            static_cast<int>(m_createdMatrices.size()), built);
    // Several built variables are joined into one matrix for showing, owned by joined until the
    // method ends. If none was built, matrix stays null and the slice itself is shown.
    if (built.size() >= 2) {
      joined = DataWindows::JoinColumns(built);
      matrix = joined.get();
    } else if (built.size() == 1) {
      matrix = built.front().get();
    }
    // Moving a unique_ptr does not move the matrix it owns, so the pointer taken from
    // built.front() stays valid for the calls below.
    for (auto& m : built) m_createdMatrices.push_back(std::move(m));
  }
  // Starts at 1 so that a target with a chart and no grid still counts as shown. With a grid, a
  // failed write also keeps the chart from being drawn.
  int result = 1;
  if (grid) {
    result = matrix ? DataWindows::ShowMatrixInSheet(*matrix, grid)
                    : DataWindows::ShowTableInSheet(slice, {columnFlags, rowFlags}, grid);
  }
  if (result && single && chart && DataWindows::HasSize(chart)) {
    if (matrix)
      DataWindows::ShowMatrixInChart(*matrix, chart);
    else
      DataWindows::ShowTableInChart(slice, {columnFlags, rowFlags}, chart);
  }
  return result;
}

// Hands the present selection to the generation page, opening that page if needed. ShowTableData
// also calls it at each display while the page is there, to keep the page up to date.
void CLeftTableDlg::OnGenerateVariables() {
  if (!m_view.variable) return;
  if (!m_pGeneration || !m_pGenerationWidget) {
    QWidget* page = Workbench().GetOrOpenPane(16);
    // If the pane opened is not a generation page, or there is none, the cast gives null and
    // nothing is handed over.
    m_pGeneration = dynamic_cast<VariableGenerationPage*>(page);
    m_pGenerationWidget = page;
    if (!m_pGeneration) return;
  }
  std::vector<VariableGenerationPage::Axis> axes;
  for (int k = 0; k < 2; ++k) {
    VariableGenerationPage::Axis axis;
    axis.name = m_pAxes[static_cast<std::size_t>(k)]->currentText();
    const int a = m_slots.Axis(k);
    if (a >= 0 && a < static_cast<int>(m_view.itemTexts.size())) axis.items = m_view.itemTexts[static_cast<std::size_t>(a)];
    axis.flags = FlagsOrAll(m_slots.Flags(k), static_cast<int>(axis.items.size()));
    axes.push_back(std::move(axis));
  }
  // The fixed axes follow the two list axes. Their combo state is turned into flags: "-ALL-" sets
  // every one, "-Selected-" takes those of the slot, and a plain item sets its own, so index 1 of
  // 3 items gives 0, 1, 0.
  for (int k = 0; k < m_view.fixedCount; ++k) {
    VariableGenerationPage::Axis axis;
    axis.name = m_pAxes[static_cast<std::size_t>(k + 2)]->currentText();
    const int a = m_slots.Axis(k + 2);
    if (a >= 0 && a < static_cast<int>(m_view.itemTexts.size())) axis.items = m_view.itemTexts[static_cast<std::size_t>(a)];
    QComboBox* combo = m_pItems[static_cast<std::size_t>(k)];
    const int n = static_cast<int>(axis.items.size());
    if (combo->count() >= 3 && combo->currentIndex() == combo->count() - 2) {
      axis.flags.assign(static_cast<std::size_t>(n), 1);
    } else if (combo->count() >= 3 && combo->currentIndex() == combo->count() - 1) {
      axis.flags = m_slots.Flags(k + 2);
    } else {
      axis.flags.assign(static_cast<std::size_t>(n), 0);
      if (combo->currentIndex() >= 0 && combo->currentIndex() < n) axis.flags[static_cast<std::size_t>(combo->currentIndex())] = 1;
    }
    axes.push_back(std::move(axis));
  }
  // The page receives a pointer to this selector, which is why SelectorGone is called when the
  // tables are forgotten or the selector is destroyed.
  m_pGeneration->TakeSelection(this, m_nCurrentList, axes);
}
