#pragma once
// The runner of string expressions (node type 70): literals, string
// variables and members of string arrays, concatenation, the Str( )
// conversions, the text built-ins and one cell read from a workbook.
//
// A literal's and a string variable's text are returned as they are; every
// text computed here is a new copy kept in the environment's heap texts.
#include <string>

#include "lang/RunValue.h"

class CEnvironment;
class CSymbolHouse;
struct ProgramNode;

// Runs a string node; the text field of the result holds the text, every
// other field is empty. A null node gives the default run value.
RunValue RunStringExpress(CEnvironment& env, ProgramNode* node);

// --- one cell of a workbook ------------------------------------------------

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
