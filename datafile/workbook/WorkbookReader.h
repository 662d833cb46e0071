#pragma once
// Loading the variables of a data workbook into a symbol house: its sheets
// are walked block by block (time series, scalars, plain matrices and
// tables), following more_data directives; and single cells are read for
// the interpreter.
#include <string>

#include "datafile/workbook/WorkbookInsert.h"

class CSymbolHouse;

// Loads into house. sheet, row and column count from 0 (-1: not given);
// with a row or column given only the block at that cell is read. type, when
// not empty, stands in for the corner text of the blocks read. 1 when the
// load ran to its end, 0 when the book cannot be read or an error ended it.
int LoadExcelDataFile(CSymbolHouse& house, const std::string& path, WorkbookSameNameFlags& flags,
                      int sheet = -1, int row = -1, int column = -1, const std::string& type = {});

// Reads one cell (positions from 0; -1 counts as 0): its number (asNumber)
// or its text. 0 when the book or the cell cannot be read; the reason is then
// left in the running environment's message buffer when the book is damaged.
int ReadWorkbookCell(CSymbolHouse& house, bool asNumber, double& number, std::string& text,
                     const std::string& path, int sheet, int row, int column);
