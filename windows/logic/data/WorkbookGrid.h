#pragma once
// A sheet of a workbook laid into a grid's cells as it stands (numbers,
// dates and booleans as numbers, texts and error values as texts, each in
// the row and column it has in the sheet), and a block of the grid as the
// table builder reads it.
#include "datafile/workbook/WorkbookBook.h"
#include "windows/logic/SheetCells.h"
#include "windows/logic/data/TableBuilder.h"

// Replaces the grid's values by the sheet's; the grid grows to hold the
// sheet's used area (at least 50 rows and 26 columns).
void LayWorkbookSheet(const WorkbookSheet& sheet, SheetCells& cells);

// Cell (r, c) of a block counted from its first row and column (from 1).
BlockCell GridBlockCell(const SheetCells& cells, const CellBlock& block, int r, int c);
