// The browser panes join the workbench: the left pane's tab control takes
// over the main frame's left tabs, the project tree, the variable list
// and the table selector are made there, the core's pane calls reach them,
// and they follow the project document (new, opened, renamed, released).
#include <QTabWidget>

#include "app/shell/ProjectDocument.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "host/HostTypes.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/CSymbFrame.h"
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

void FollowProject(ProjectDocument* project, QObject* context) {
  if (!project) return;
  // The panes hold the house's variables by pointer: they let go before
  // the house does.
  QObject::connect(project, &ProjectDocument::projectReleasing, context, [] {
    if (CSymbFrame* browser = CSymbFrame::Instance()) browser->list()->model().Clear();
    if (CLeftListCtrl* list = List()) list->ResetList();
    if (CLeftTreeCtrl* tree = Tree()) tree->InitProjectTree();
  });
  // A project that was opened or saved has its files in the tree already
  // (they arrive as they load): only its titles change. A new or closed
  // project starts an empty tree.
  QObject::connect(project, &ProjectDocument::projectChanged, context, [project] {
    // The browser's recent names are kept with the project.
    if (CSymbFrame* browser = CSymbFrame::Instance()) browser->LoadRecentNames();
    CLeftTreeCtrl* tree = Tree();
    if (!tree) return;
    bool anyFile = false;
    for (int list = 1; list <= 3 && !anyFile; ++list) anyFile = !project->FileList(list).isEmpty();
    if (anyFile)
      tree->RefreshProjectTitles();
    else
      tree->InitProjectTree();
  });
  QObject::connect(project, &Document::titleChanged, context, [] {
    if (CLeftTreeCtrl* tree = Tree()) tree->RefreshProjectTitles();
  });
  QObject::connect(project, &ProjectDocument::fileListChanged, context, [](int list, const QString& path, bool added) {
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
  // The variable browser, hidden until its command shows it; what the
  // project list shows goes to its recent names.
  auto* browser = new CSymbFrame(workbench.MainWindow());
  if (CLeftListCtrl* list = List())
    list->historyForwarder = [](CVariable* variable) {
      if (CSymbFrame* frame = CSymbFrame::Instance(); frame && variable) frame->list()->AddHistoryEntry(*variable);
    };
  if (workbench.Options().m_bSymbFrameVisible) browser->show();
  FollowProject(workbench.Project(), control);
  if (CLeftTreeCtrl* tree = Tree()) tree->InitProjectTree();
});

}  // namespace
