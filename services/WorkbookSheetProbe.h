#pragma once
// How many sheets of a workbook are in use: the save dialog for data offers
// the first sheet after them as the sheet to write.
#include <string>

// Reads the book and probes cell A2 of sheet 0, 1, ... until a read fails;
// the number of the first sheet that cannot be read (the book is closed
// again). 0 when the book cannot be read; -1 when sheet 256 can still be
// read.
int FindFirstEmptySheet(const std::string& path);

// The sheet count the save dialog shows for a chosen workbook path: 0 for
// an empty path or a book that does not exist yet; -1 when the file cannot
// be written (not a plain writable file, or held open by another program);
// else FindFirstEmptySheet.
int ProbeWorkbookForSaving(const std::string& path);
