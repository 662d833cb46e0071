#pragma once
// Reads a workbook file (Excel 97 and the older formats the reading library
// knows) into a book in memory: every sheet's name and its cells. Formula
// cells come as the results they keep (of Excel 5 books and later), dates
// and times as their numbers with the text the library shows for them.
#include <string>

#include "datafile/workbook/WorkbookBook.h"

// False with reason set (a clear sentence naming the fault) when the file
// cannot be opened or is damaged; book is then left empty.
bool ReadWorkbookFile(const std::string& path, WorkbookBook& book, std::string& reason);
