#pragma once
// Cells as tab-separated text, the way spreadsheet programs put blocks on
// the clipboard and take them back: rows end with a line break, cells are
// separated by tabs, a cell holding a tab, a line break or a double quote
// is quoted with its quotes doubled. Numbers are written in their shortest
// exact form so that a block pasted back holds the same values.
#include <string>
#include <string_view>
#include <vector>

#include "windows/logic/SheetCells.h"

// The text of a block of cells (rows ended by "\r\n" when crlf, else "\n").
std::string CopyCellsAsText(const SheetCells& cells, CellBlock block, bool crlf = true);

// The fields of a tab-separated text, row by row; a last empty line is no row.
std::vector<std::vector<std::string>> SplitTabText(std::string_view text);

// A field as a cell value: a number when the whole field (blanks around it
// allowed) reads as one, empty when it is empty, else the text.
CellValue ParseCellField(std::string_view field);

// Pastes text with its first cell at (col, row); the sheet grows to hold
// it. Returns the block written (rows and columns from 1).
CellBlock PasteCellsText(SheetCells& cells, int col, int row, std::string_view text);

// The same block with each cell's type: every field that is not empty
// starts with 'N' (a number) or 'T' (a text), so that a block copied
// between grids of the system keeps texts that look like numbers
// ("1990.10") as texts.
std::string CopyCellsTyped(const SheetCells& cells, CellBlock block);
CellBlock PasteCellsTyped(SheetCells& cells, int col, int row, std::string_view text);
