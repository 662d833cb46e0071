#pragma once
// Where the panes show data: the data sheet (pane kind 6, the data
// window's grid, opened when needed) and its chart (pane kind 7, or the
// chart of the sheet's form), or a target grid and chart of a result page.
// Every show command of the lists, the tree, the variable browser and the
// table selector goes through here.
#include <memory>
#include <string>
#include <vector>

class CVariable;
class C2DTable;
class CRightGraph;
class CRightSheet;
class Matrix;
class QWidget;

namespace DataWindows {

constexpr int kSheetPane = 6;
constexpr int kChartPane = 7;
constexpr int kRegressionPane = 17;

struct Selection {
  // One flag per column and per row of a table (empty: every one).
  std::vector<unsigned char> columns, rows;
};

// The grid of a window (the window itself, or the grid inside it).
CRightSheet* SheetOf(QWidget* window);
CRightGraph* ChartOf(QWidget* window);
// The main data window's grid (opened when asked), and the chart that
// goes with a grid (its form's, else pane 7).
QWidget* MainSheet(bool open);
QWidget* ChartOfSheet(QWidget* grid);

// The sheet (target, else pane 6 opened); false when there is none.
bool ShowVariablesInSheet(const std::vector<CVariable*>& variables, bool commonPeriod, const std::string* format,
                          int base, QWidget* target = nullptr);
bool ShowScalarsInSheet(const std::vector<CVariable*>& scalars, QWidget* target = nullptr);
bool ShowTableInSheet(const C2DTable& slice, const Selection& selection, QWidget* target = nullptr);
bool ShowMatrixInSheet(const Matrix& matrix, QWidget* target);
bool ShowListItems(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows);
// The covariance and correlation matrices of the matrices' columns.
bool ShowCovariance(const std::vector<CVariable*>& matrices);

// The chart (target, else pane 7 when it exists); false when there is none.
bool ShowVariablesInChart(const std::vector<CVariable*>& variables, bool commonPeriod, QWidget* target = nullptr);
bool ShowScalarsInChart(const std::vector<CVariable*>& scalars, QWidget* target = nullptr);
bool ShowTableInChart(const C2DTable& slice, const Selection& selection, QWidget* target = nullptr);
bool ShowMatrixInChart(const Matrix& matrix, QWidget* target);
bool ShowRegressionOutputInChart(CVariable* equation, int command, QWidget* target);

// A regression equation's output in a target grid (the regression
// window's form shows the equation itself, PaneSeams).
bool ShowRegressionEquation(CVariable* equation, int command, QWidget* grid);

// A table, or scalars, in the sheet and the chart at once.
bool ShowTableInSheetAndGraph(CVariable* table);
bool ShowScalarsInSheetAndGraph(const std::vector<CVariable*>& scalars);

// Blocks one below another in a grid (the table selector's display).
void ClearCellBorders(QWidget* grid);
// A line under the grid's last row: red for the outer dimension, thick
// for a page break.
void MarkLastRow(QWidget* grid, bool red, bool thick);
// The next layout goes below what the grid shows.
void ContinueBelow(QWidget* grid);
// Each layout sizes the grid again.
void EndBlocks(QWidget* grid);

// One-column matrices side by side (union of their periods).
std::unique_ptr<Matrix> JoinColumns(const std::vector<std::unique_ptr<Matrix>>& columns);

// The window has a positive size (a chart of a collapsed pane is not
// drawn into).
bool HasSize(QWidget* window);

}  // namespace DataWindows
