#pragma once
// Texts of the data-file window: the workbook name proposed for a save, the
// column letters of a sheet and the cell range of a grid's data as a
// spreadsheet names it.
#include <string>
#include <string_view>

// Column letters as a spreadsheet counts them: 1 A, 26 Z, 27 AA, 28 AB,
// ..., 702 ZZ, 703 AAA. Empty for a column below 1.
std::string ColumnLetters(int column);

// The cell name of a column and a row, both from 1 ("AB12").
std::string CellName(int column, int row);

// The workbook a save proposes for a document title: the title cut before
// its first character out of "#%;/\", with ".xls" appended.
std::string ProposedWorkbookName(std::string_view title);

// The range of a grid's data in the sheet it was written to: t is 2 when
// the grid's first cell holds a title (the data start a row, or transposed
// a column, further on), rows and cols the grid's size.
std::string GridDataRange(int t, int rows, int cols, bool transposed);
