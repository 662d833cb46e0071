/*
 * Picks a window by the variable's kind and hands the variable to it. For scalars, tables and
 * matrices the grid decides the result, while the chart is merely looked up with GetPane and
 * skipped when that gives none. A null variable, a kind without a case or a missing main pane ends
 * in false.
 */
#include "windows/forms/ShowVariableInWindow.h"

#include "app/shell/DataDisplayPane.h"
#include "app/shell/Workbench.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "matrix/SymbolHouse.h"
#include "panes/PaneSeams.h"
#include "windows/chart/CRightGraph.h"
#include "windows/grid/CRightSheet.h"

namespace {

constexpr int kSheetPane = 6;
constexpr int kChartPane = 7;
constexpr int kRegressionPane = 17;

}  // namespace

bool ShowVariableInWindow(CVariable* variable) {
  if (!variable) return false;
  IWorkbench& bench = Workbench();
  switch (variable->m_nKind) {
    case tok::SCALAR_NAME: {
      auto* sheet = dynamic_cast<DataDisplayPane*>(bench.GetOrOpenPane(kSheetPane));
      // A pane that is null or no DataDisplayPane gives false here, yet the chart is still tried.
      const bool shown = sheet && sheet->ShowScalars({variable});
      if (auto* chart = dynamic_cast<DataDisplayPane*>(bench.GetPane(kChartPane))) chart->ShowScalars({variable});
      return shown;
    }
    case tok::C2DTABLE_NAME: {
      if (!variable->HasValue()) return false;
      auto* sheet = dynamic_cast<DataDisplayPane*>(bench.GetOrOpenPane(kSheetPane));
      const bool shown = sheet && sheet->ShowTable(*variable);
      if (auto* chart = dynamic_cast<DataDisplayPane*>(bench.GetPane(kChartPane))) chart->ShowTable(*variable);
      return shown;
    }
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: {
      if (!variable->HasValue()) return false;
      // The sheet shows the matrix with the project's attribute titles, and
      // when it did, the chart shows it too.
      QWidget* pane = bench.GetOrOpenPane(kSheetPane);
      // The pane may be the grid itself or a frame around it, so a failed cast is followed by a
      // search among its children; a null pane falls through both steps.
      auto* sheet = qobject_cast<CRightSheet*>(pane);
      if (!sheet && pane) sheet = pane->findChild<CRightSheet*>();
      if (!sheet) return false;
      CSymbolHouse* project = bench.ProjectData();
      const std::vector<std::string>* titles = project ? &project->m_aAttributeTitles : nullptr;
      if (!sheet->ShowVariables({variable}, titles)) return false;
      if (auto* chart = dynamic_cast<CRightGraph*>(bench.GetPane(kChartPane))) chart->ShowVariables({variable});
      return true;
    }
    case tok::REGRESS_EQ_NAME: {
      // An estimated equation is shown in the current regression window,
      // opened when there is none.
      if (!variable->HasValue()) return false;
      auto* form = dynamic_cast<RegressionFormAccess*>(bench.GetOrOpenPane(kRegressionPane));
      if (!form) return false;
      // ShowEquationRecord gives no result that is used here, so true means that the form was
      // found.
      form->ShowEquationRecord(variable);
      return true;
    }
    default:
      return false;
  }
}
