#include "windows/logic/SheetCommands.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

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

// The first numeric row of a column: scanning up from `last`, the row of a
// number under a text; `floor` when there is none.
int FirstNumericRow(const SheetCells& cells, int col, int last, int floor) {
  for (int r = last; r > floor; --r)
    if (IsNumber(cells, col, r) && IsText(cells, col, r - 1)) return r;
  return floor;
}

int FirstNumericColumn(const SheetCells& cells, int row, int last, int floor) {
  for (int c = last; c > floor; --c)
    if (IsNumber(cells, c, row) && IsText(cells, c - 1, row)) return c;
  return floor;
}

// Texts of consecutive text cells walking from (col, row) by (dc, dr),
// nearest last: fields of a column text or a row name.
std::string JoinedTexts(const SheetCells& cells, int col, int row, int dc, int dr) {
  std::vector<std::string> parts;
  while (col >= 1 && row >= 1 && IsText(cells, col, row)) {
    parts.push_back(cells.Text(col, row));
    col += dc;
    row += dr;
  }
  std::string text;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) text += *it + "\n";
  return text;
}

std::string FirstField(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::unique_ptr<Matrix> MakeSelectionMatrix(const SheetCells& cells) {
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
      for (int i = byColumns ? b.col1 : b.row1; i <= (byColumns ? b.col2 : b.row2); ++i) picked.insert(i);
    }
    series.assign(picked.begin(), picked.end());
    if (series.empty()) return nullptr;
    if (byColumns) {
      first = std::max(FirstNumericRow(cells, series.front(), lastRow, 1), FirstNumericRow(cells, series.back(), lastRow, 1));
      last = lastRow;
    } else {
      first = std::max(FirstNumericColumn(cells, series.front(), lastCol, 1), FirstNumericColumn(cells, series.back(), lastCol, 1));
      last = lastCol;
    }
  } else {
    if (selection.size() != 1) return nullptr;
    const CellBlock b = cells.Resolve(selection[0]);
    const int row1 = std::max(FirstNumericRow(cells, b.col1, b.row2, b.row1), FirstNumericRow(cells, b.col2, b.row2, b.row1));
    const int col1 = std::max(FirstNumericColumn(cells, b.row2, b.col2, b.col1), FirstNumericColumn(cells, row1, b.col2, b.col1));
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
  const int points = last - first + 1;
  const int count = static_cast<int>(series.size());
  if (points < 1 || static_cast<long long>(points) * count < 2) return nullptr;

  auto m = std::make_unique<Matrix>(points, count);
  MatrixLabels* labels = m->labels();
  labels->m_ColumnTexts.clear();
  for (int s = 0; s < count; ++s) {
    const int at = series[static_cast<std::size_t>(s)];
    labels->m_ColumnTexts.push_back(byColumns ? JoinedTexts(cells, at, first - 1, 0, -1) : JoinedTexts(cells, first - 1, at, -1, 0));
    for (int p = 0; p < points; ++p) {
      const int col = byColumns ? at : first + p, row = byColumns ? first + p : at;
      m->data()[static_cast<std::ptrdiff_t>(s) * points + p] = cells.Number(col, row);
    }
  }
  // Labels beside the points: left of the first series' cells, or above.
  const int labelAt = byColumns ? FirstNumericColumn(cells, first, series.front(), 1) - 1
                                : FirstNumericRow(cells, series.front(), first, 1) - 1;
  for (int p = 0; p < points; ++p) {
    const int point = first + p;
    labels->m_RowNames.push_back(labelAt >= 1 ? (byColumns ? JoinedTexts(cells, labelAt, point, -1, 0)
                                                           : JoinedTexts(cells, point, labelAt, 0, -1))
                                              : std::string());
  }
  if (!labels->m_RowNames.empty()) {
    const TimePeriod period = ParseTimePeriod(FirstField(labels->m_RowNames.front()), FirstField(labels->m_RowNames.back()));
    if (period.frequency >= 1 && period.startYear > 0 && period.GetPointCount64() == points) labels->m_TimePeriod = period;
  }
  return m;
}
