// Find in files joins the workbench: its commands, and the find panes'
// double-click.
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "draw/find/FindInFilesService.h"

namespace {

const WindowInstaller kFindInstaller("find in files", 60, [](IWorkbench& workbench, CDocManager&) {
  FindInFilesService& service = FindInFilesService::Instance();
  for (int pane : {1, 2}) service.WatchFindPane(workbench.OutputEdit(pane));
});

}  // namespace
