/*
 * Shows a row per item and keeps the row selection in step with flags held by the owner dialog, to
 * which keys and mouse actions are passed on. Changes made by code run with m_bFilling raised, so
 * the signals they set off do not write back to the owner. A rename runs in stages: BeginRename
 * records the old text and the row, the item-changed signal offers the new text to the owner, and
 * closeEditor ends the editing state.
 */
#include "panes/CTableItemList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/ui/Str.h"
#include "panes/CLeftTableDlg.h"
#include "panes/PaneCommands.h"

namespace {
constexpr int kAcrossHeading = 10213;
constexpr int kDownHeading = 10214;
}  // namespace

CTableItemList::CTableItemList(int index, CLeftTableDlg* owner, QWidget* parent)
    : QTreeWidget(parent), m_nIndex(index), m_pOwner(owner) {
  // Index 0 becomes itemList700 with the across heading, index 1 itemList701 with the down
  // heading.
  setObjectName(QString("itemList%1").arg(700 + index));
  setColumnCount(1);
  setHeaderLabels({Str(index == 0 ? kAcrossHeading : kDownHeading)});
  header()->setStretchLastSection(true);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &CTableItemList::OnSelectionChanged);
  connect(this, &QTreeWidget::itemChanged, this, &CTableItemList::OnItemEdited);
}

void CTableItemList::FillItems(const std::vector<std::string>& items, const SelectionFlags* flags) {
  // clear() and setSelected() change the selection step by step; with the flag raised,
  // OnSelectionChanged does not send these half-finished states to the owner.
  m_bFilling = true;
  clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<int>(items.size()));
  for (const std::string& text : items) {
    auto* row = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    // Edit triggers are off for the whole list, but editItem() still needs the row itself to be
    // editable.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    rows.push_back(row);
  }
  // The rows must be in the tree before the loop below, because an item outside a tree has no
  // selection to set.
  addTopLevelItems(rows);
  QTreeWidgetItem* last = nullptr;
  // Flags and rows may differ in number; the surplus of either is ignored. Flags 0,1,1,0 select
  // rows 1 and 2 and scroll to row 2.
  if (flags)
    for (int i = 0; i < static_cast<int>(flags->size()) && i < rows.size(); ++i)
      if ((*flags)[static_cast<std::size_t>(i)]) {
        rows[i]->setSelected(true);
        last = rows[i];
      }
  if (last) scrollToItem(last);
  m_bFilling = false;
}

void CTableItemList::SelectFromFlags(const SelectionFlags& flags) {
  // The earlier value is put back at the end instead of false, so a call before the first fill
  // leaves the signals muted.
  const bool filling = m_bFilling;
  m_bFilling = true;
  clearSelection();
  QTreeWidgetItem* last = nullptr;
  for (int i = 0; i < static_cast<int>(flags.size()) && i < topLevelItemCount(); ++i)
    if (flags[static_cast<std::size_t>(i)]) {
      topLevelItem(i)->setSelected(true);
      last = topLevelItem(i);
    }
  if (last) scrollToItem(last);
  m_bFilling = filling;
}

std::string CTableItemList::GetSelectionPattern() const {
  SelectionFlags flags;
  for (int i = 0; i < topLevelItemCount(); ++i) flags.push_back(topLevelItem(i)->isSelected() ? 1 : 0);
  return ListSelectionPattern(flags, topLevelItemCount());
}

// An index outside the rows, such as -1, counts as not selected.
bool CTableItemList::IsItemSelected(int item) const {
  return item >= 0 && item < topLevelItemCount() && topLevelItem(item)->isSelected();
}

QString CTableItemList::ItemText(int item) const {
  return item >= 0 && item < topLevelItemCount() ? topLevelItem(item)->text(0) : QString();
}

void CTableItemList::OnSelectionChanged() {
  if (m_bFilling || !m_pOwner) return;
  // The flags are rebuilt in full on each change, one per row: with rows 0 and 2 of four selected,
  // the owner gets 1,0,1,0.
  SelectionFlags flags(static_cast<std::size_t>(topLevelItemCount()), 0);
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) flags[static_cast<std::size_t>(i)] = 1;
  m_pOwner->SetSlotFlags(m_nIndex, flags);
}

bool CTableItemList::BeginRename() {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  if (selected.size() != 1) {
    QApplication::beep();
    return false;
  }
  QTreeWidgetItem* item = selected.front();
  // The editing state, old text and row must be set before editItem(), since OnItemEdited ignores
  // a change without them.
  m_bEditing = true;
  if (m_pOwner) m_pOwner->m_bEditing = true;
  m_strEditOld = item->text(0);
  m_nEditItem = indexOfTopLevelItem(item);
  setFocus();
  setCurrentItem(item);
  editItem(item, 0);
  return true;
}

void CTableItemList::OnItemEdited(QTreeWidgetItem* item, int) {
  if (!m_bEditing || m_bFilling || indexOfTopLevelItem(item) != m_nEditItem) return;
  const QString text = item->text(0).trimmed();
  // Only a real change reaches the table; a change of letter case is one.
  if (text != m_strEditOld && m_pOwner) {
    // Writing the text back below fires itemChanged again; the raised flag makes that nested call
    // return at once. A refused name puts the old text back.
    m_bFilling = true;
    if (!m_pOwner->RenameItem(text, m_nEditItem)) {
      item->setText(0, m_strEditOld);
    } else {
      item->setText(0, text);
    }
    m_bFilling = false;
  }
}

// Runs after a committed and a cancelled edit alike. The view commits the text before closing the
// editor, so OnItemEdited still finds the row that is reset here.
void CTableItemList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeWidget::closeEditor(editor, hint);
  m_bEditing = false;
  if (m_pOwner) m_pOwner->m_bEditing = false;
  m_nEditItem = -1;
  setFocus();
}

void CTableItemList::keyPressEvent(QKeyEvent* event) {
  // During a rename, keys that reach the list must not run commands, or Delete would act on the
  // item being edited.
  if (m_bEditing) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_F2:
      // When the rename cannot start, F2 goes on to the base class, which opens no editor because
      // the edit triggers are off.
      if (BeginRename()) {
        event->accept();
        return;
      }
      break;
    case Qt::Key_Up:
      if (ctrl && m_pOwner) {
        m_pOwner->handleCommand(pane_cmd::kItemUp);
        event->accept();
        return;
      }
      break;
    case Qt::Key_Down:
      if (ctrl && m_pOwner) {
        m_pOwner->handleCommand(pane_cmd::kItemDown);
        event->accept();
        return;
      }
      break;
    case Qt::Key_Delete:
      if (m_pOwner) {
        m_pOwner->handleCommand(pane_cmd::kDelete);
        event->accept();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_pOwner) {
        m_pOwner->OnShowData();
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  QTreeWidget::keyPressEvent(event);
}

void CTableItemList::focusInEvent(QFocusEvent* event) {
  if (m_pOwner) m_pOwner->m_nCurrentList = m_nIndex;
  QTreeWidget::focusInEvent(event);
}

void CTableItemList::mousePressEvent(QMouseEvent* event) {
  // The base class goes first so that a right click has updated the selection before the menu
  // opens.
  QTreeWidget::mousePressEvent(event);
  if (event->button() == Qt::RightButton && m_pOwner) {
    m_pOwner->m_nCurrentList = m_nIndex;
    m_pOwner->ShowContextMenu(m_nIndex, event->globalPosition().toPoint());
  }
}

void CTableItemList::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on the empty area below the rows is left to the base class.
  if (m_pOwner && itemAt(event->position().toPoint())) {
    m_pOwner->OnShowData();
    event->accept();
    return;
  }
  QTreeWidget::mouseDoubleClickEvent(event);
}

void CTableItemList::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  setColumnWidth(0, viewport()->width());
}
