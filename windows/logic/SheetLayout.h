#pragma once
// The layouts of the grid: a matrix down the columns or across the rows
// with its field rows, time labels, mark and growth columns; variables,
// scalars, a covariance object and the cells of PRINT statements; a
// two-dimensional table with selections and growth rows; a report format;
// the rows of a list. They write into SheetCells; the grid window shows
// the result, brings its data window forward and redraws.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "matrix/TimePeriod.h"
#include "windows/logic/SheetCells.h"

class C2DTable;
class CEnvironmentCore;
class CovarianceCorrelation;
class CSymbolHouse;
class CVariable;
class Matrix;

// What the layouts read of the application's settings.
struct SheetSettings {
  int decimals = 0;             // decimal places of number cells (0-12)
  bool separator = false;       // thousands separator
  int growOption = 0;           // growth notation option, 0 off
  bool rowWise = false;         // data direction: time across the columns
  int levelIndex = 0;           // label level of the report format
  bool commonPeriodOn = false;  // the main frame's common time period
  TimePeriod commonPeriod;
};

// Row of a time point (year and sub-period) in a period: 1 for the start;
// frequency and start sub-period count as at least 1.
std::int64_t TimePointRow(const TimePeriod& period, int year, int sub);

// Selections of table rows or columns: a zero byte leaves one out; an
// empty selection keeps all.
using TableSelection = std::vector<std::uint8_t>;

class SheetLayout {
 public:
  explicit SheetLayout(SheetCells& cells) : m_cells(cells) {}
  SheetCells& Cells() { return m_cells; }

  SheetSettings settings;

  // --- state of the grid's layouts
  int m_iReportFormat = -1;    // report format chosen for the grid, -1 none
  int m_nOutputRow = 0;        // rows of the next layout count from here + 1
  int m_nOutputCol = 0;        // PRINT output column (from 0)
  bool m_bFresh = true;        // set by ResetSheet, cleared by the first output
  bool m_bStandalone = true;   // each show sizes the sheet exactly
  CEnvironmentCore* m_pEnvironment = nullptr;  // of the variables shown last
  CSymbolHouse* m_pHouse = nullptr;
  std::vector<const void*> m_aTraceNodes;      // program nodes shown by the trace
  // While variables are shown side by side: per column of the matrix shown,
  // the first and last of its rows that hold the variable's own values
  // (from 1); the cells outside stay empty, as the variable has no value
  // there. Empty: every row holds a value.
  std::vector<std::pair<int, int>> m_valueSpans;

  // --- what the grid window does around a layout
  struct Hooks {
    // A layout ended in a standalone grid: the data window comes forward.
    std::function<void()> broughtForward;
    // The active cell changed to show it (scroll there).
    std::function<void()> showActiveCell;
    // The form shows the active cell's content (command 51976).
    std::function<void()> activeCellChanged;
    // Variables shown go to the top of the recent names.
    std::function<void(const std::vector<CVariable*>&)> recentNames;
    // A report point outside a matrix's period: true to go on (a run
    // reports it as a run error), false to stop the display (after a beep).
    std::function<bool(const std::string& message)> outOfRange;
    // The attribute titles of the project's data (when a caller gives none).
    std::function<const std::vector<std::string>*()> projectTitles;
  } hooks;

  // --- the layouts
  void ResetSheet();
  // Sets the column count to n when standalone or fresh, else to the larger
  // of n and the current count.
  void SetColumnCount(int n);
  // 0 for a null or invalid matrix. With a format text (and a dated matrix)
  // the report-format display; share is its share base (0 none).
  int ShowMatrix(const Matrix* m, const std::vector<std::string>* titles, const std::string* format = nullptr,
                 int share = 0);
  int ShowVariables(const std::vector<CVariable*>& vars, const std::vector<std::string>* titles, bool join,
                    const std::string* format = nullptr, int share = 0);
  // A matrix (cut to the common period) or a scalar; 0 for anything else.
  int ShowOneVariable(const std::vector<std::string>* titles, CVariable* var);
  int ShowScalars(const std::vector<CVariable*>& vars);
  void ShowScalar(const CVariable& var);
  void ShowCovariance(const CovarianceCorrelation& object);
  // Output cells of PRINT at (m_nOutputCol + 1, m_nOutputRow + 1).
  void PutOutputText(const std::string& text);
  void PutOutputNumber(double value);
  // The active cell's text when it holds text.
  std::string GetActiveCellText() const;

  // Tables and lists.
  int ShowTable(const C2DTable& table, const TableSelection* columns = nullptr, const TableSelection* rows = nullptr);
  void AddTableGrowth(int r1, int r2, int c1, int c2);
  // Headings in row 1 from column 2, then one row per item.
  int ShowListItems(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows);

  // Report format: one row per variable, one column per field.
  int ShowReportFormat(const Matrix& m, const std::vector<std::string>& titles, const std::string& format, int share);

  // Borders of marks.
  void ClearCellBorders();
  void MarkRow(int row, bool red, bool thick);
  void MarkColumn(int col, bool red, bool thick);

 private:
  // Sizes the sheet to end at an output cell's row (rows with data below
  // it are kept).
  void EndSheetAtOutputRow(int row);
  // The variables joined (over their common period, or the union of their
  // periods) and shown from m_nOutputRow; shown is the matrix laid out.
  int ShowJoined(const std::vector<CVariable*>& vars, const std::vector<std::string>* titles, bool join,
                 const std::string* format, int share, const Matrix*& shown);
  // Groups of one frequency each, one block below the other, a more_data
  // directive between two blocks.
  int ShowFrequencyBlocks(const std::vector<std::vector<CVariable*>>& groups, const std::vector<std::string>* titles,
                          bool join);
  // Empties the value cells of matrix column j (from 1) outside its rows
  // first..last (from 1), where m_valueSpans gives them.
  void ClearOutsideSpan(int j, int rows, int o, int H);
  int ShowColumnWise(const Matrix& m, const std::vector<std::string>& titles, bool dated, int nameRow, int H);
  int ShowRowWise(const Matrix& m, const std::vector<std::string>& titles, bool dated, int nameRow, int H);
  void AddGrowthColumns(const Matrix& m);
  void EndOfShow(bool formatPassed);
  const std::vector<std::string>& TitlesOr(const std::vector<std::string>* titles);
  void NumberFormat(CellBlock block, int extraDecimals = 0);

  SheetCells& m_cells;
  std::vector<std::string> m_noTitles;
};

// Text of a time label of point n (from 1): the shared form of time points
// ("1990", "1990.3", "1990.03"), the same in grids and charts.
std::string SheetTimeLabel(const TimePeriod& period, int n);
// Average growth of a report field: (b / a)^(1 / n) x 100 - 100.
double ReportGrowth(double a, double b, int n, bool& defined);
// The table growth figure by the growth option over n periods.
double TableGrowthFigure(int growOption, double earlier, double later, int n);
