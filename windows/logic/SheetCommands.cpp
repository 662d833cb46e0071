#include "windows/logic/SheetCommands.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "datafile/workbook/WorkbookPeriodLabels.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/TimePointText.h"

FigureOperation FigureOperationForKeys(bool control, bool shift) {
  if (control && shift) return FigureOperation::kDifference;
  if (control) return FigureOperation::kProduct;
  if (shift) return FigureOperation::kQuotient;
  return FigureOperation::kSum;
}

std::string GetSelectionFigure(const SheetCells& cells, FigureOperation op) {
  if (cells.Selection().empty()) return {};
  double acc = op == FigureOperation::kSum ? 0.0 : 1.0;
  bool first = true;
  for (const CellBlock& b : cells.SelectionWalk()) {
    for (int row = b.row1; row <= b.row2; ++row)
      for (int col = b.col1; col <= b.col2; ++col) {
        if (cells.FormatAt(col, row).type != CellType::kNumber || cells.KindAt(col, row) == CellValue::kText)
          return {};
        const double v = cells.Number(col, row);
        switch (op) {
          case FigureOperation::kSum: acc += v; break;
          case FigureOperation::kProduct: acc *= v; break;
          case FigureOperation::kQuotient: acc = first ? v : acc / v; break;
          case FigureOperation::kDifference: acc = first ? v : acc - v; break;
        }
        first = false;
      }
  }
  const char* format = "[+]= %f";
  if (op == FigureOperation::kProduct) format = "[*]= %f";
  if (op == FigureOperation::kQuotient) format = "[/]= %f";
  if (op == FigureOperation::kDifference) format = "[-]= %f";
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, acc);
  return buffer;
}

namespace {

// The blocks to act on, lowest first rows last, so that changing one does
// not move the rows of those still to come.
std::vector<CellBlock> BlocksBottomUp(const SheetCells& cells) {
  std::vector<CellBlock> blocks = cells.SelectionWalk();
  std::sort(blocks.begin(), blocks.end(), [](const CellBlock& a, const CellBlock& b) { return a.row1 > b.row1; });
  return blocks;
}

}  // namespace

void InsertRowsAtSelection(SheetCells& cells, bool before) {
  for (const CellBlock& b : BlocksBottomUp(cells)) {
    const int k = b.row2 - b.row1 + 1;
    std::vector<CellFormat> model;
    for (int col = 1; col <= cells.ColumnCount(); ++col) model.push_back(cells.FormatAt(col, b.row1));
    const int at = before ? b.row1 : b.row2 + 1;
    cells.InsertRows(at, k);
    for (int col = 1; col <= cells.ColumnCount(); ++col) {
      const CellFormat& from = model[static_cast<std::size_t>(col - 1)];
      cells.ModifyFormat({col, at, col, at + k - 1}, [&from](CellFormat& f) {
        f.type = from.type;
        if (from.type == CellType::kNumber) {
          f.separator = from.separator;
          f.separatorChar = from.separatorChar;
          f.decimals = from.decimals;
          f.use = from.use;
        }
      });
    }
  }
}

void DeleteRowsAtSelection(SheetCells& cells) {
  for (const CellBlock& b : BlocksBottomUp(cells)) cells.DeleteRows(b.row1, b.row2 - b.row1 + 1);
  cells.ClearSelection();
}

void GetDataExtent(const SheetCells& cells, int& firstRow, int& firstCol, int& rows, int& cols) {
  rows = cells.RowCount();
  cols = cells.ColumnCount();
  firstCol = cols + 1;
  for (int c = 1; c <= cols; ++c)
    if (cells.KindAt(c, rows) == CellValue::kNumber) {
      firstCol = c;
      break;
    }
  firstRow = rows + 1;
  for (int r = 1; r <= rows; ++r)
    if (cells.KindAt(cols, r) == CellValue::kNumber) {
      firstRow = r;
      break;
    }
}

namespace {

bool IsText(const SheetCells& cells, int col, int row) { return cells.KindAt(col, row) == CellValue::kText; }
bool IsNumber(const SheetCells& cells, int col, int row) { return cells.KindAt(col, row) == CellValue::kNumber; }
bool TypedNumber(const SheetCells& cells, int col, int row) { return cells.FormatAt(col, row).type == CellType::kNumber; }

// A cell a layout made for a value: it holds a number, or it is typed
// number and stays empty (a point a series does not have).
bool IsValueCell(const SheetCells& cells, int col, int row) {
  return IsNumber(cells, col, row) || (cells.KindAt(col, row) == CellValue::kEmpty && TypedNumber(cells, col, row));
}

// A header cell: a text, or an empty cell typed text standing before a
// value cell of a layout (an attribute line the series leaves empty). A
// sheet as a workbook holds it types every cell text: its empty cells are
// gaps, never headers.
bool IsHeaderBefore(const SheetCells& cells, int col, int row, int valueCol, int valueRow) {
  if (IsText(cells, col, row)) return true;
  return cells.KindAt(col, row) == CellValue::kEmpty && !TypedNumber(cells, col, row) &&
         TypedNumber(cells, valueCol, valueRow);
}

// The first numeric row of a column: scanning up from `last`, the row of a
// value under a header; `floor` when there is none.
int FirstNumericRow(const SheetCells& cells, int col, int last, int floor) {
  for (int r = last; r > floor; --r)
    if (IsValueCell(cells, col, r) && IsHeaderBefore(cells, col, r - 1, col, r)) return r;
  return floor;
}

int FirstNumericColumn(const SheetCells& cells, int row, int last, int floor) {
  for (int c = last; c > floor; --c)
    if (IsValueCell(cells, c, row) && IsHeaderBefore(cells, c - 1, row, c, row)) return c;
  return floor;
}

// The header cells from (col, row) walking by (dc, dr) away from the value
// cell (valueCol, valueRow), as the fields of a column text or a row name:
// the farthest first, without the empty ones beyond the last text.
std::string JoinedTexts(const SheetCells& cells, int col, int row, int dc, int dr, int valueCol, int valueRow) {
  std::vector<std::string> parts;
  while (col >= 1 && row >= 1 && IsHeaderBefore(cells, col, row, valueCol, valueRow)) {
    parts.push_back(IsText(cells, col, row) ? cells.Text(col, row) : std::string());
    col += dc;
    row += dr;
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  std::string text;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) text += *it + "\n";
  return text;
}

// A number as a period label reads it: 1990, 1990.3.
std::string NumberText(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

// Whether a row (by columns) or column of numbers reads as consecutive
// periods, one per point: a column of years (or year.sub-period numbers)
// as a workbook holds them, which labels the points rather than being a
// series of its own.
bool IsPeriodLine(const SheetCells& cells, bool byColumns, int at, int first, int last) {
  if (at < 1 || last <= first) return false;
  for (int p = first; p <= last; ++p)
    if (!IsNumber(cells, byColumns ? at : p, byColumns ? p : at)) return false;
  const std::string start = NumberText(cells.Number(byColumns ? at : first, byColumns ? first : at));
  const std::string end = NumberText(cells.Number(byColumns ? at : last, byColumns ? last : at));
  const TimePeriod period = ParseTimePeriod(start, end);
  return period.frequency >= 1 && period.startYear >= 1000 && period.GetPointCount64() == last - first + 1;
}

// Whether a series line holds any number among its points.
bool HoldsNumbers(const SheetCells& cells, bool byColumns, int at, int first, int last) {
  for (int p = first; p <= last; ++p)
    if (IsNumber(cells, byColumns ? at : p, byColumns ? p : at)) return true;
  return false;
}

std::string FirstField(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::unique_ptr<Matrix> MakeSelectionMatrix(const SheetCells& cells, double emptyValue) {
  const std::vector<CellBlock>& selection = cells.Selection();
  if (selection.empty()) return nullptr;
  int lastCol = 0, lastRow = 0;
  cells.LastDataCell(lastCol, lastRow);
  if (!lastRow) return nullptr;

  bool byColumns = true;
  std::vector<int> series;  // columns (by columns) or rows
  int first = 0, last = 0;  // the numeric points: rows (by columns) or columns
  const bool wholeColumns = std::all_of(selection.begin(), selection.end(), [](const CellBlock& b) { return b.row2 == -1 && b.col2 != -1; });
  const bool wholeRows = std::all_of(selection.begin(), selection.end(), [](const CellBlock& b) { return b.col2 == -1 && b.row2 != -1; });
  if (wholeColumns || wholeRows) {
    byColumns = wholeColumns;
    std::set<int> picked;
    for (const CellBlock& raw : selection) {
      const CellBlock b = cells.Resolve(raw);
      // Lines past the last cell with data hold nothing to draw.
      for (int i = byColumns ? b.col1 : b.row1; i <= std::min(byColumns ? b.col2 : b.row2, byColumns ? lastCol : lastRow); ++i)
        picked.insert(i);
    }
    series.assign(picked.begin(), picked.end());
    if (series.empty()) return nullptr;
    first = 1;
    for (int at : series)
      first = std::max(first, byColumns ? FirstNumericRow(cells, at, lastRow, 1) : FirstNumericColumn(cells, at, lastCol, 1));
    last = byColumns ? lastRow : lastCol;
  } else {
    if (selection.size() != 1) return nullptr;
    CellBlock b = cells.Resolve(selection[0]);
    // The whole sheet (or a block reaching past the data) ends at the last
    // cell that holds something.
    b.col2 = std::min(b.col2, lastCol);
    b.row2 = std::min(b.row2, lastRow);
    if (b.col1 > b.col2 || b.row1 > b.row2) return nullptr;
    // The numeric part starts below the lowest header of the block's
    // columns: a series whose first years are empty (a gap in a sheet)
    // finds none and does not pull the headers in.
    int row1 = b.row1;
    for (int c = b.col1; c <= b.col2; ++c) row1 = std::max(row1, FirstNumericRow(cells, c, b.row2, b.row1));
    const int col1 = std::max(FirstNumericColumn(cells, b.row2, b.col2, b.col1), FirstNumericColumn(cells, row1, b.col2, b.col1));
    // A first column (or row) of period numbers says which way time runs;
    // otherwise the series run along the longer side.
    if (b.col2 > col1 && IsPeriodLine(cells, true, col1, row1, b.row2))
      byColumns = true;
    else if (b.row2 > row1 && IsPeriodLine(cells, false, row1, col1, b.col2))
      byColumns = false;
    else
      byColumns = (b.col2 - col1 + 1) < (b.row2 - row1 + 1);
    if (byColumns) {
      for (int c = col1; c <= b.col2; ++c) series.push_back(c);
      first = row1;
      last = b.row2;
    } else {
      for (int r = row1; r <= b.row2; ++r) series.push_back(r);
      first = col1;
      last = b.col2;
    }
  }
  // Labels beside the points: left of the first series' cells, or above.
  int labelAt = byColumns ? FirstNumericColumn(cells, first, series.front(), 1) - 1
                          : FirstNumericRow(cells, series.front(), first, 1) - 1;
  // Without text labels, a line of period numbers (the years a workbook
  // holds as numbers) labels the points: the first series of the
  // selection when others follow it, else the line before it.
  const bool textLabels = labelAt >= 1 && IsText(cells, byColumns ? labelAt : first, byColumns ? first : labelAt);
  if (!textLabels) {
    labelAt = 0;
    if (series.size() >= 2 && IsPeriodLine(cells, byColumns, series.front(), first, last)) {
      labelAt = series.front();
      series.erase(series.begin());
    } else if (IsPeriodLine(cells, byColumns, series.front() - 1, first, last)) {
      labelAt = series.front() - 1;
    }
  }
  // A selected line without a number among the points (an empty column
  // between two blocks), or the unnamed period numbers of a second block
  // beside the first, is no series.
  series.erase(std::remove_if(series.begin(), series.end(),
                              [&](int at) {
                                if (!HoldsNumbers(cells, byColumns, at, first, last)) return true;
                                const std::string header = byColumns ? JoinedTexts(cells, at, first - 1, 0, -1, at, first)
                                                                     : JoinedTexts(cells, first - 1, at, -1, 0, first, at);
                                return header.empty() && IsPeriodLine(cells, byColumns, at, first, last);
                              }),
               series.end());
  const int points = last - first + 1;
  const int count = static_cast<int>(series.size());
  if (points < 1 || count < 1 || static_cast<long long>(points) * count < 2) return nullptr;

  auto m = std::make_unique<Matrix>(points, count);
  MatrixLabels* labels = m->labels();
  labels->m_ColumnTexts.clear();
  for (int s = 0; s < count; ++s) {
    const int at = series[static_cast<std::size_t>(s)];
    labels->m_ColumnTexts.push_back(byColumns ? JoinedTexts(cells, at, first - 1, 0, -1, at, first)
                                              : JoinedTexts(cells, first - 1, at, -1, 0, first, at));
    for (int p = 0; p < points; ++p) {
      const int col = byColumns ? at : first + p, row = byColumns ? first + p : at;
      m->data()[static_cast<std::ptrdiff_t>(s) * points + p] =
          cells.KindAt(col, row) == CellValue::kEmpty ? emptyValue : cells.Number(col, row);
    }
  }
  for (int p = 0; p < points; ++p) {
    const int point = first + p;
    std::string name;
    if (labelAt >= 1) {
      const int col = byColumns ? labelAt : point, row = byColumns ? point : labelAt;
      name = IsNumber(cells, col, row) ? NumberText(cells.Number(col, row)) + "\n"
             : byColumns              ? JoinedTexts(cells, labelAt, point, -1, 0, labelAt + 1, point)
                                      : JoinedTexts(cells, point, labelAt, 0, -1, point, labelAt + 1);
    }
    labels->m_RowNames.push_back(name);
  }
  if (!labels->m_RowNames.empty()) {
    // Labels in the forms spreadsheets write ("1990Q1", date cells) read as
    // the periods they name.
    std::string start = FirstField(labels->m_RowNames.front()), end = FirstField(labels->m_RowNames.back());
    const int step = points >= 2 ? DateStep(start, FirstField(labels->m_RowNames[1])) : 0;
    const PeriodLabel from = ReadPeriodLabel(start, step), to = ReadPeriodLabel(end, step);
    TimePeriod period = ParseTimePeriod(from.text, to.text);
    // A month or quarter its form names keeps that frequency ("1990M08"
    // would read as the eighth of eight sub-periods).
    if (from.impliedFrequency > 0 && from.impliedFrequency == to.impliedFrequency && period.startYear > 0)
      period.frequency = from.impliedFrequency;
    if (period.frequency >= 1 && period.startYear > 0 && period.GetPointCount64() == points) labels->m_TimePeriod = period;
  }
  return m;
}
