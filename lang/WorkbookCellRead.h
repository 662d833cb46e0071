#pragma once
// One cell of a workbook read by a program: the scalar and string LOADDATA
// forms. The reading itself belongs to the data-file readers, which
// install it at start-up; the language only calls it.
#include <string>

class CEnvironment;
class CSymbolHouse;

// Reads one cell of a workbook through the house: sheet, row and column
// count from 0. With asNumber the cell is read as a number into number,
// else as a text (at most 2500 characters) into text. Returns false when
// the book cannot be read, the sheet cannot be selected or the cell holds
// no value of that kind; the reader may leave its reason in the current
// environment's message buffer. Installed by the data-file readers.
using WorkbookCellReader = bool (*)(CSymbolHouse& house, const std::string& path, int sheet,
                                    int row, int column, bool asNumber, double& number,
                                    std::string& text);
void SetWorkbookCellReader(WorkbookCellReader reader);

// The cell read of the scalar and string LOADDATA forms, counted from 1 as
// the program writes them. Raises "don't load data while silent" in a
// silent environment and the load failure when the cell cannot be read;
// returns whether a value was read.
bool ReadWorkbookCellFromProgram(CEnvironment& env, const std::string& path, int sheet, int row,
                                 int column, bool asNumber, double& number, std::string& text);
