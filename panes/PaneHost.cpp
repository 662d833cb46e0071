#include "panes/PaneHost.h"

#include <QApplication>
#include <QString>

#include "app/shell/Workbench.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "panes/CLeftTreeCtrl.h"

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

CLeftTableDlg* Selector() { return qobject_cast<CLeftTableDlg*>(Workbench().GetPane(kPaneTableSelector)); }

}  // namespace

HostHandle PaneHost::HandleOf(const QObject* object) {
  return reinterpret_cast<HostHandle>(const_cast<QObject*>(object));
}

CLeftListCtrl* PaneHost::ListOf(HostHandle handle) {
  // A handle names a list only while the list lives: it is looked up among
  // the live lists rather than cast blindly.
  if (!handle) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (CLeftListCtrl* list : top->findChildren<CLeftListCtrl*>())
      if (HandleOf(list) == handle) return list;
  return nullptr;
}

CLeftTreeCtrl* PaneHost::Tree(bool open) {
  QWidget* pane = open ? Workbench().GetOrOpenPane(kPaneProjectTree) : Workbench().GetPane(kPaneProjectTree);
  return qobject_cast<CLeftTreeCtrl*>(pane);
}

CLeftListCtrl* PaneHost::List(bool open) {
  QWidget* pane = open ? Workbench().GetOrOpenPane(kPaneVariableList) : Workbench().GetPane(kPaneVariableList);
  return qobject_cast<CLeftListCtrl*>(pane);
}

// The project's tree and list show the project's data only: a file read
// into a house of its own (a reload tries the file first in one) leaves
// them alone, so they never keep a variable that house takes along.
bool PaneHost::IsProjectVariable(const CVariable& variable) {
  CSymbolHouse* project = Workbench().ProjectData();
  return !project || !variable.m_pOwner || variable.m_pOwner == project;
}

HostHandle PaneHost::TreeInsertVariableItem(HostHandle parentNode, CVariable& variable, HostHandle& tree) {
  tree = 0;
  if (!IsProjectVariable(variable)) return 0;
  CLeftTreeCtrl* control = Tree(true);
  if (!control || !parentNode) return 0;
  const TreeNodeId node = control->InsertVariableItem(static_cast<TreeNodeId>(parentNode), &variable);
  if (!node) return 0;
  tree = HandleOf(control);
  return static_cast<HostHandle>(node);
}

void PaneHost::TreeDeleteItemAndEmptyParents(HostHandle node) {
  if (CLeftTreeCtrl* control = Tree(false)) control->DeleteItemAndEmptyParents(static_cast<TreeNodeId>(node));
}

HostHandle PaneHost::TreeInsertFileItem(std::string_view path, int category) {
  CLeftTreeCtrl* control = Tree(true);
  return control ? static_cast<HostHandle>(control->InsertFileItem(Q(path), category)) : 0;
}

HostHandle PaneHost::TreeFindFileItem(std::string_view path) {
  CLeftTreeCtrl* control = Tree(false);
  return control ? static_cast<HostHandle>(control->FindFileItem(Q(path))) : 0;
}

int PaneHost::ListInsertVariableItem(CVariable& variable, int, HostHandle& list) {
  list = 0;
  if (!IsProjectVariable(variable)) return -1;
  CLeftListCtrl* control = List(true);
  if (!control) return -1;
  const int row = control->InsertVariableItem(&variable);
  if (row < 0) return -1;
  list = HandleOf(control);
  return row + 1;
}

bool PaneHost::ListRemoveVariableItem(CVariable& variable) {
  // Every variable that goes passes here before it is deleted: the tree
  // lets go of its node too, so no node keeps a variable that is gone
  // (a reloaded file's old variables went without their nodes).
  if (CLeftTreeCtrl* tree = Tree(false)) tree->DeleteVariableNode(&variable);
  bool removed = false;
  if (CLeftListCtrl* control = List(false)) removed = control->RemoveVariableItem(&variable);
  // A result page's list may show the variable too.
  if (variable.m_hListWindow && (!List(false) || variable.m_hListWindow != HandleOf(List(false))))
    if (CLeftListCtrl* other = ListOf(variable.m_hListWindow)) removed = other->RemoveVariableItem(&variable) || removed;
  return removed;
}

void PaneHost::ListAddAttributeColumn(std::string_view title, int index) {
  if (CLeftListCtrl* control = List(true)) control->AddAttributeColumn(Q(title), index);
}

void PaneHost::ListInsertNamedItem(HostHandle list, std::string_view name, int number, int kind) {
  if (CLeftListCtrl* control = ListOf(list)) control->InsertNamedItem(Q(name), number, kind);
}

void PaneHost::ListDeleteAllItems(HostHandle list) {
  if (CLeftListCtrl* control = ListOf(list)) control->ResetList();
}

void PaneHost::ClearCurrentVariable() {
  if (CLeftListCtrl* control = List(false)) control->ClearCurrentVariable();
}

void PaneHost::TableSelectorAddTable(CVariable& table) {
  if (!Workbench().GetOrOpenPane(kPaneTableSelector)) return;
  if (CLeftTableDlg* selector = Selector()) selector->AddTable(&table);
}

void PaneHost::TableSelectorRemoveTable(std::string_view name) {
  if (CLeftTableDlg* selector = Selector()) selector->RemoveTable(Q(name));
}

void PaneHost::TableSelectorDeleteComboEntry(std::string_view text) {
  if (CLeftTableDlg* selector = Selector()) selector->DeleteComboEntry(Q(text));
}
