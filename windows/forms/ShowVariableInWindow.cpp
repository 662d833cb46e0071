#include "windows/forms/ShowVariableInWindow.h"

#include "app/frame/SheetAndGraph.h"
#include "app/shell/Workbench.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/PaneSeams.h"
#include "windows/chart/CRightGraph.h"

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
      bench.GetOrOpenPane(kSheetPane);
      auto* chart = dynamic_cast<CRightGraph*>(bench.GetPane(kChartPane));
      return chart && chart->ShowVariables({variable});
    }
    case tok::REGRESS_EQ_NAME: {
      // An estimated equation is shown in the current regression window,
      // opened when there is none.
      if (!variable->HasValue()) return false;
      auto* form = dynamic_cast<RegressionFormAccess*>(bench.GetOrOpenPane(kRegressionPane));
      if (!form) return false;
      form->ShowEquationRecord(variable);
      return true;
    }
    default:
      return false;
  }
}
