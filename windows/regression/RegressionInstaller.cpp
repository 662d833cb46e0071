// The regression windows join the workbench: the regression template opens
// them (new ones and ".reg" files), and the panes reach the current one's
// form by its pane kind.
#include "app/shell/DocumentManager.h"
#include "app/shell/WindowInstaller.h"
#include "windows/regression/RegressionWindows.h"

namespace {

const WindowInstaller kRegressionInstaller("regression windows", 45, [](IWorkbench&, CDocManager& documents) {
  if (CDocTemplate* tpl = documents.GetTemplate(kSlotRegression))
    tpl->SetFactory([tpl](const QString& path) -> Document* { return OpenRegressionDocument(tpl, path); });
});

}  // namespace
