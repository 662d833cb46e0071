// The browser panes join the workbench: the left pane's tab control takes
// over the main frame's left tabs, the project tree, the variable list
// and the table selector are made there, the core's pane calls reach them,
// and they follow the project document (new, opened, renamed, released).
#include <QTabWidget>

#include "app/docs/CSetDoc.h"
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "host/HostTypes.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/PaneHost.h"

namespace {

PaneHost& ThePaneHost() {
  static PaneHost host;
  return host;
}

CLeftTreeCtrl* Tree() { return qobject_cast<CLeftTreeCtrl*>(Workbench().GetPane(kPaneProjectTree)); }
CLeftListCtrl* List() { return qobject_cast<CLeftListCtrl*>(Workbench().GetPane(kPaneVariableList)); }

int TreeKindOfList(int list) {
  switch (list) {
    case 1: return kTreeDataFile;
    case 2: return kTreeProgramFile;
    case 3: return kTreeResultFile;
    default: return 0;
  }
}

void FollowProject(CSetDoc* project, QObject* context) {
  if (!project) return;
  // The panes hold the house's variables by pointer: they let go before
  // the house does.
  QObject::connect(project, &CSetDoc::projectReleasing, context, [] {
    if (CLeftListCtrl* list = List()) list->ResetList();
    if (CLeftTreeCtrl* tree = Tree()) tree->InitProjectTree();
  });
  // An emptied project starts the tree anew; a project that was opened or
  // saved keeps the files and variables its loading put there.
  QObject::connect(project, &CSetDoc::projectChanged, context, [project] {
    CLeftTreeCtrl* tree = Tree();
    if (!tree) return;
    if (project->IsProjectOpen())
      tree->RefreshProjectTitles();
    else
      tree->InitProjectTree();
  });
  QObject::connect(project, &Document::titleChanged, context, [] {
    if (CLeftTreeCtrl* tree = Tree()) tree->RefreshProjectTitles();
  });
  QObject::connect(project, &CSetDoc::fileListChanged, context, [](int list, const QString& path, bool added) {
    CLeftTreeCtrl* tree = Tree();
    const int kind = TreeKindOfList(list);
    if (!tree || !kind) return;
    if (added) {
      tree->InsertFileItem(path, kind);
    } else if (const TreeNodeId node = tree->FindFileItem(path)) {
      tree->tree().DeleteNode(node);
    }
  });
}

const WindowInstaller kPanesInstaller("browser panes", 10, [](IWorkbench& workbench, CDocManager&) {
  auto* tabs = qobject_cast<QTabWidget*>(workbench.GetPane(0));
  if (!tabs) return;
  auto* control = new CLeftTabCtrl(tabs, CLeftTabCtrl::kLeftPaneId);
  for (int kind : {kPaneProjectTree, kPaneVariableList, kPaneTableSelector}) {
    workbench.SetPaneFactory(kind, [kind]() -> QWidget* {
      CLeftTabCtrl* left = CLeftTabCtrl::LeftPane();
      return left ? left->CreatePane(kind) : nullptr;
    });
  }
  workbench.InstallPaneHost(&ThePaneHost());
  // All three pages at once, so their tabs keep one order.
  for (int kind : {kPaneProjectTree, kPaneVariableList, kPaneTableSelector}) workbench.GetOrOpenPane(kind);
  control->SelectTab(0);
  FollowProject(workbench.Project(), control);
  if (CLeftTreeCtrl* tree = Tree()) tree->InitProjectTree();
});

}  // namespace
