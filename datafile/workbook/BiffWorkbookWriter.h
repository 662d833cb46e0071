#pragma once
// Encodes a book as an Excel 97 workbook file: a compound file holding one
// "Workbook" stream of BIFF8 records (globals with fonts, formats, the sheet
// list and the shared string table, then one substream per sheet with its
// number and text cells).
#include <string>
#include <string_view>

#include "datafile/workbook/WorkbookBook.h"

// The whole file's bytes.
std::string EncodeWorkbookFile(const WorkbookBook& book);

// A compound file holding `stream` as its "Workbook" stream, laid out as
// EncodeWorkbookFile lays out a book's (in the mini stream when small).
std::string EncodeWorkbookStreamFile(const std::string& stream);

// Whether a file's bytes carry the mark the writer puts into every book it
// writes (the class id of the compound file's root entry).
bool HasSystemWorkbookMark(std::string_view fileBytes);
