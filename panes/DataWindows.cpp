/*
 * Brings variables, scalars, tables and matrices into a grid or a chart. The show calls first
 * settle on a window, either the caller's target or a workbench pane, then look for the grid or
 * chart widget in it and pass the data on, returning false when nothing was shown. Some sheet
 * calls fall back to ShowVariableInWindow when there is no sheet window at all. ContinueBelow and
 * EndBlocks change layout settings kept in the grid itself, so they frame a run of layouts placed
 * one under another.
 */
#include "panes/DataWindows.h"

#include <QWidget>

#include "app/shell/DataDisplayPane.h"
#include "app/shell/Workbench.h"
#include "app/ui/WaitCursor.h"
#include "estim/CovarianceCorrelation.h"
#include "eval/MatrixJoin.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/ShowVariableInWindow.h"
#include "windows/grid/CRightSheet.h"

namespace DataWindows {

namespace {

QWidget* Sheet(QWidget* target) { return target ? target : MainSheet(true); }

// Unlike the sheet, the chart pane is not opened on demand. A null pane passes through ChartOf as
// null, and the chart calls then return false.
QWidget* Chart(QWidget* target) { return target ? target : Workbench().GetPane(kChartPane); }

}  // namespace

// Takes the window itself if it is a grid, else the first grid found among its descendants. Null
// in gives null out, so calls can be nested without a check between them.
CRightSheet* SheetOf(QWidget* window) {
  if (!window) return nullptr;
  if (auto* sheet = qobject_cast<CRightSheet*>(window)) return sheet;
  return window->findChild<CRightSheet*>();
}

CRightGraph* ChartOf(QWidget* window) {
  if (!window) return nullptr;
  if (auto* chart = qobject_cast<CRightGraph*>(window)) return chart;
  return window->findChild<CRightGraph*>();
}

// If the pane holds no grid, the pane itself is returned. A non-null result is therefore not proof
// of a grid: callers run SheetOf on it again and read null as no sheet window at all.
QWidget* MainSheet(bool open) {
  QWidget* pane = open ? Workbench().GetOrOpenPane(kSheetPane) : Workbench().GetPane(kSheetPane);
  QWidget* sheet = SheetOf(pane);
  return sheet ? sheet : pane;
}

// The graph tied to the sheet wins over the chart pane; a null grid or a sheet without a graph
// leads to the pane.
QWidget* ChartOfSheet(QWidget* grid) {
  if (CRightSheet* sheet = SheetOf(grid); sheet && sheet->m_pGraph) return sheet->m_pGraph;
  return ChartOf(Workbench().GetPane(kChartPane));
}

bool HasSize(QWidget* window) { return window && window->width() > 0 && window->height() > 0; }

// There are three outcomes: a grid shows the whole list, a window without a grid gives false, and
// no window at all opens just the first variable.
bool ShowVariablesInSheet(const std::vector<CVariable*>& variables, bool commonPeriod, const std::string* format,
                          int base, QWidget* target) {
  if (variables.empty()) return false;
  QWidget* window = Sheet(target);
  if (CRightSheet* sheet = SheetOf(window))
    return sheet->ShowVariables(variables, nullptr, commonPeriod, format, base) != 0;
  // Without a data window the variable opens where the workbench shows
  // its kind.
  return !window && ShowVariableInWindow(variables.front());
}

bool ShowScalarsInSheet(const std::vector<CVariable*>& scalars, QWidget* target) {
  if (scalars.empty()) return false;
  QWidget* window = Sheet(target);
  // The grid inside the window is preferred; without one, the window itself may still be a
  // DataDisplayPane that can show scalars.
  if (auto* sheet = dynamic_cast<DataDisplayPane*>(SheetOf(window) ? static_cast<QWidget*>(SheetOf(window)) : window))
    return sheet->ShowScalars(scalars);
  return !window && ShowVariableInWindow(scalars.front());
}

bool ShowTableInSheet(const C2DTable& slice, const Selection& selection, QWidget* target) {
  CRightSheet* sheet = SheetOf(Sheet(target));
  if (!sheet) return false;
  // An empty flag list is passed as null, so that it means every column or row and not a selection
  // of none.
  return sheet->ShowTable(slice, selection.columns.empty() ? nullptr : &selection.columns,
                          selection.rows.empty() ? nullptr : &selection.rows) != 0;
}

bool ShowMatrixInSheet(const Matrix& matrix, QWidget* target) {
  CRightSheet* sheet = SheetOf(Sheet(target));
  return sheet && sheet->ShowMatrix(&matrix) != 0;
}

bool ShowListItems(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows) {
  CRightSheet* sheet = SheetOf(MainSheet(true));
  return sheet && sheet->ShowListItems(headings, rows) != 0;
}

bool ShowCovariance(const std::vector<CVariable*>& matrices) {
  CRightSheet* sheet = SheetOf(MainSheet(true));
  if (!sheet || matrices.empty()) return false;
  std::vector<Matrix*> columns;
  // Null entries and variables without a matrix are left out, so the joined matrix may have fewer
  // sources than the list.
  for (CVariable* v : matrices)
    if (v && v->GetMatrix()) columns.push_back(v->GetMatrix());
  try {
    // The joined value stays in scope until the sheet has been filled, as it may own the matrix
    // used here. A CalcError from the join or the computation ends as false and does not reach the
    // caller.
    RunValue joined = JoinMatricesByColumns(columns);
    if (!joined.GetMatrix()) return false;
    CovarianceCorrelation object(*joined.GetMatrix(), 0);
    if (!object.covariance || !object.correlation) return false;
    sheet->ShowCovariance(object);
    return true;
  } catch (const CalcError&) {
    return false;
  }
}

bool ShowVariablesInChart(const std::vector<CVariable*>& variables, bool commonPeriod, QWidget* target) {
  CRightGraph* chart = ChartOf(Chart(target));
  return chart && !variables.empty() && chart->ShowVariables(variables, commonPeriod);
}

bool ShowScalarsInChart(const std::vector<CVariable*>& scalars, QWidget* target) {
  CRightGraph* chart = ChartOf(Chart(target));
  return chart && !scalars.empty() && chart->ShowScalars(scalars);
}

bool ShowTableInChart(const C2DTable& slice, const Selection& selection, QWidget* target) {
  CRightGraph* chart = ChartOf(Chart(target));
  if (!chart) return false;
  return chart->ShowTable(&slice, selection.columns.empty() ? nullptr : &selection.columns,
                          selection.rows.empty() ? nullptr : &selection.rows);
}

bool ShowMatrixInChart(const Matrix& matrix, QWidget* target) {
  CRightGraph* chart = ChartOf(Chart(target));
  return chart && chart->ShowMatrix(&matrix, QString());
}

bool ShowRegressionOutputInChart(CVariable* equation, int command, QWidget* target) {
  // The target is used as it stands, with no fallback to the chart pane, so a null target gives
  // false.
  CRightGraph* chart = ChartOf(target);
  return chart && equation && chart->ShowRegressionOutput(equation, command);
}

bool ShowRegressionEquation(CVariable* equation, int command, QWidget* grid) {
  CRightSheet* sheet = SheetOf(grid);
  return sheet && equation && sheet->ShowRegressionOutput(equation, command);
}

bool ShowTableInSheetAndGraph(CVariable* table) {
  WaitCursor wait;
  if (!table || !table->HasValue()) return false;
  QWidget* window = MainSheet(true);
  auto* sheet = dynamic_cast<DataDisplayPane*>(SheetOf(window));
  if (!sheet) return !window && ShowVariableInWindow(table);
  // The sheet decides the result: if it refuses the table, the chart is left untouched, and once
  // it has accepted, the answer is true whatever the chart does.
  if (!sheet->ShowTable(*table)) return false;
  QWidget* chartWindow = ChartOfSheet(window);
  if (auto* chart = dynamic_cast<DataDisplayPane*>(chartWindow))
    if (HasSize(chartWindow)) chart->ShowTable(*table);
  return true;
}

bool ShowScalarsInSheetAndGraph(const std::vector<CVariable*>& scalars) {
  WaitCursor wait;
  if (scalars.empty()) return false;
  QWidget* window = MainSheet(true);
  auto* sheet = dynamic_cast<DataDisplayPane*>(SheetOf(window));
  if (!sheet) return !window && ShowVariableInWindow(scalars.front());
  if (!sheet->ShowScalars(scalars)) return false;
  // The chart's own answer is ignored here too; true means that the sheet shows the scalars.
  if (auto* chart = dynamic_cast<DataDisplayPane*>(ChartOfSheet(window))) chart->ShowScalars(scalars);
  return true;
}

void ClearCellBorders(QWidget* grid) {
  if (CRightSheet* sheet = SheetOf(grid)) sheet->ClearCellBorders();
}

void MarkLastRow(QWidget* grid, bool red, bool thick) {
  // The row count serves as the number of the last row: in a grid of 12 rows, row 12 is marked.
  if (CRightSheet* sheet = SheetOf(grid)) sheet->MarkRow(sheet->Cells().RowCount(), red, thick);
}

// Call this after a block has been laid out, because the row count is read at that moment: with 12
// rows in the grid, the output row becomes 12. The setting stays in the sheet until EndBlocks.
void ContinueBelow(QWidget* grid) {
  if (CRightSheet* sheet = SheetOf(grid)) {
    sheet->Layout().m_bStandalone = false;
    sheet->Layout().m_nOutputRow = sheet->Cells().RowCount();
  }
}

// Undoes ContinueBelow. Without this call the sheet would keep the old output row for later,
// unrelated layouts.
void EndBlocks(QWidget* grid) {
  if (CRightSheet* sheet = SheetOf(grid)) {
    sheet->Layout().m_bStandalone = true;
    sheet->Layout().m_nOutputRow = 0;
  }
}

std::unique_ptr<Matrix> JoinColumns(const std::vector<std::unique_ptr<Matrix>>& columns) {
  // These are borrowed pointers; the caller's list keeps ownership and must stay alive during the
  // join.
  std::vector<Matrix*> list;
  for (const auto& m : columns) list.push_back(m.get());
  RunValue joined = JoinVariablesByColumns(list);
  // A matrix owned by the result is moved out. One that the result merely points to is copied, so
  // the returned matrix does not depend on the lifetime of its source. No matrix gives null.
  if (joined.OwnsMatrix()) return joined.TakeMatrix();
  return joined.GetMatrix() ? std::make_unique<Matrix>(*joined.GetMatrix()) : nullptr;
}

}  // namespace DataWindows
