#pragma once
// How a window family joins the workbench without the application knowing
// it: the family defines one static WindowInstaller in its folder, and the
// application runs every installer once its main frame exists, before the
// files of the command line open. An installer gives the document templates
// of its window kinds their factories (CDocTemplate::SetFactory), registers
// its pane factories (IWorkbench::SetPaneFactory) and installs the host
// interfaces it answers. cbgui is linked whole, so no installer is dropped.
#include <functional>

class CDocManager;
class IWorkbench;

class WindowInstaller {
 public:
  using Install = std::function<void(IWorkbench& workbench, CDocManager& documents)>;
  // name: the family, for the start-up log; order: families with a lower
  // order install first (a family whose windows others build on).
  WindowInstaller(const char* name, int order, Install install);

  // Runs every installer in order.
  static void InstallAll(IWorkbench& workbench, CDocManager& documents);
};
