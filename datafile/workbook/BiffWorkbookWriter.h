#pragma once
// Encodes a book as an Excel 97 workbook file: a compound file holding one
// "Workbook" stream of BIFF8 records (globals with fonts, formats, the sheet
// list and the shared string table, then one substream per sheet with its
// number and text cells).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "datafile/workbook/WorkbookBook.h"

// The whole file's bytes.
std::string EncodeWorkbookFile(const WorkbookBook& book);

// A compound file holding `stream` as its stream of that name, laid out as
// EncodeWorkbookFile lays out a book's (in the mini stream when smaller
// than kWorkbookMiniStreamCutoff).
std::string EncodeWorkbookStreamFile(const std::string& stream, std::u16string_view name = u"Workbook");
inline constexpr std::size_t kWorkbookMiniStreamCutoff = 4096;

// Whether a compound file's root class id is the mark the writer puts into
// every book it writes.
bool IsSystemWorkbookMark(const std::array<unsigned char, 16>& rootClassId);
