#pragma once
// A grid saved as a binary data file (.cbd): the variables the workbook
// reader finds in the grid's cells, laid out as a workbook sheet (the way
// the data window's register command takes them), written by the binary
// data writer. The sheet never touches a file, the project's data or its
// panes.
#include <string>

#include "windows/logic/SheetCells.h"

// False with a reason (an English sentence) when the cells hold no block
// the reader can read, or the file cannot be written.
bool SaveCellsAsBinaryData(const SheetCells& cells, const std::string& path, std::string& reason);
