/*
 * Copies a workbook sheet into grid cells and presents single cells of a block to the table
 * builder. The sheet's keys count rows and columns from 0 and the grid from 1, so both functions
 * convert between them.
 */
#include "windows/logic/data/WorkbookGrid.h"

#include <algorithm>

void LayWorkbookSheet(const WorkbookSheet& sheet, SheetCells& cells) {
  int lastRow = 0, lastColumn = 0;
  // The used area is measured first because the grid must have its size before the second pass
  // fills it.
  for (const auto& [key, cell] : sheet.Cells()) {
    lastRow = std::max(lastRow, WorkbookSheet::RowOf(key) + 1);
    lastColumn = std::max(lastColumn, WorkbookSheet::ColumnOf(key) + 1);
  }
  cells.Reset();
  cells.SetRowCount(std::max(lastRow, 50));
  cells.SetColumnCount(std::max(lastColumn, 26));
  for (const auto& [key, cell] : sheet.Cells()) {
    const int row = WorkbookSheet::RowOf(key) + 1;
    const int col = WorkbookSheet::ColumnOf(key) + 1;
    switch (cell.kind) {
      case WorkbookCell::kNumber:
        // A date shows as the book shows it, not as its day count.
        if (cell.format != WorkbookCell::kPlain && !cell.text.empty())
          cells.SetText(col, row, cell.text);
        else
          cells.SetNumber(col, row, cell.number);
        break;
      case WorkbookCell::kBoolean:
        cells.SetNumber(col, row, cell.number);
        break;
      case WorkbookCell::kText:
      case WorkbookCell::kError:
        cells.SetText(col, row, cell.text);
        break;
      case WorkbookCell::kEmpty:
        break;
    }
  }
}

BlockCell WorkbookBlockCell(const WorkbookSheet& sheet, const CellBlock& block, int r, int c) {
  BlockCell out;
  // Two counts from 1 are added and the sheet counts from 0, hence the 2: row1 = 5 with r = 1
  // reads sheet row 4.
  const WorkbookCell& cell = sheet.Cell(block.row1 + r - 2, block.col1 + c - 2);
  switch (cell.kind) {
    case WorkbookCell::kNumber:
    case WorkbookCell::kBoolean: out.kind = BlockCell::kNumber; break;
    case WorkbookCell::kText:
      out.kind = BlockCell::kText;
      out.text = cell.text;
      break;
    // The text stays empty, so BlockNames does not take an error value for a title.
    case WorkbookCell::kError: out.kind = BlockCell::kText; break;
    case WorkbookCell::kEmpty: break;
  }
  return out;
}
