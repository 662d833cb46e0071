/*
 * Sends a table or a list of scalars to the data sheet and then to the chart. The sheet decides
 * the result: if it is missing or refuses the data, the function returns 0 before the chart is
 * touched, and a chart that fails changes nothing.
 */
#include "app/frame/SheetAndGraph.h"

#include <QWidget>

#include "app/frame/CMainFrame.h"
#include "app/ui/WaitCursor.h"
#include "host/HostTypes.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {
constexpr int kSheetPane = 6;
constexpr int kChartPane = 7;

bool IsTableKind(int kind) {
  return kind == tok::C2DTABLE_NAME || kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME;
}
}  // namespace

int ShowTableInSheetAndGraph(CMainFrame& frame, CVariable* variable) {
  WaitCursor wait;
  if (!variable || !variable->HasValue() || !IsTableKind(variable->m_nKind)) return 0;
  auto* sheet = dynamic_cast<DataDisplayPane*>(frame.GetOrOpenPane(kSheetPane));
  if (!sheet || !sheet->ShowTable(*variable)) return 0;
  QWidget* chartWindow = frame.GetOrOpenPane(kChartPane);
  if (auto* chart = dynamic_cast<DataDisplayPane*>(chartWindow))
    if (chartWindow->width() > 0 && chartWindow->height() > 0) chart->ShowTable(*variable);
  if (auto* recent = dynamic_cast<RecentNamesList*>(frame.GetPane(kPaneVariableList)))
    recent->AddHistoryEntry(*variable);
  return 1;
}

int ShowScalarsInSheetAndGraph(CMainFrame& frame, const std::vector<CVariable*>& variables) {
  WaitCursor wait;
  if (variables.empty()) return 0;
  auto* sheet = dynamic_cast<DataDisplayPane*>(frame.GetOrOpenPane(kSheetPane));
  if (!sheet || !sheet->ShowScalars(variables)) return 0;
  // GetPane does not ask for a chart to be opened, unlike GetOrOpenPane in the table function.
  if (auto* chart = dynamic_cast<DataDisplayPane*>(frame.GetPane(kChartPane))) chart->ShowScalars(variables);
  return 1;
}
