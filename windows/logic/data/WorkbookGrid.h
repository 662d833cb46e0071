#pragma once
// A sheet of a workbook laid into a grid's cells as it stands (numbers,
// dates and booleans as numbers, texts and error values as texts, each in
// the row and column it has in the sheet), and a block of a sheet as the
// table builder reads it.
#include "datafile/workbook/WorkbookBook.h"
#include "windows/logic/SheetCells.h"
#include "windows/logic/data/TableBuilder.h"

// Replaces the grid's values by the sheet's; the grid grows to hold the
// sheet's used area (at least 50 rows and 26 columns).
void LayWorkbookSheet(const WorkbookSheet& sheet, SheetCells& cells);

// Cell (r, c) of a block of the sheet (sheet rows and columns from 1),
// counted from the block's first row and column (from 1): numbers and
// booleans count as numbers, texts as texts, an error value as a cell
// that holds no text.
BlockCell WorkbookBlockCell(const WorkbookSheet& sheet, const CellBlock& block, int r, int c);
