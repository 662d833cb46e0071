// The charts, graph forms and information tips join the workbench: charts
// embedded in rich text are read and written through the chart's object
// kind, and the main window gets its two information tips.
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "editor/tips/CInfoTipCtrl.h"
#include "editor/tips/InfoTips.h"
#include "windows/chart/ChartObjectKind.h"
#include "windows/forms/ShowVariableInWindow.h"

namespace {

const WindowInstaller kChartsInstaller("charts, graph forms and tips", 20, [](IWorkbench& workbench, CDocManager&) {
  RegisterChartObjectKind();
  InfoTips& tips = InfoTips::Instance();
  workbench.SetInfoTips(tips.TextTip(), tips.ChartTip());
  workbench.SetVariableShower(ShowVariableInWindow);
});

}  // namespace
