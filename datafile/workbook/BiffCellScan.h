#pragma once
// The cells of an Excel 5-2003 workbook stream (BIFF5 and BIFF8) that the
// reading library leaves out or gives only as text: the results that formula
// cells keep (a number, a text, a boolean or an error), boolean and error
// cells, and the numbers of number cells, which the library turns into text
// when they are shown as dates. Every field is held to its record's bytes:
// a record that runs past the stream ends the scan of its sheet, a record
// too short for its fields is passed over.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datafile/workbook/WorkbookBook.h"

struct BiffSheetCells {
  std::string name;  // UTF-8; empty when the stream's name cannot be decoded
  // Formula results, booleans and errors by WorkbookSheet::Key.
  std::map<std::uint32_t, WorkbookCell> cells;
  // The numbers of NUMBER, RK and MULRK cells, sorted by key.
  std::vector<std::pair<std::uint32_t, double>> numbers;

  // The number stored in the cell at key; false when it holds none.
  bool NumberAt(std::uint32_t key, double& value) const;
};

struct BiffBookCells {
  bool date1904 = false;
  // One entry per sheet of the book's sheet list, in its order.
  std::vector<BiffSheetCells> sheets;
};

BiffBookCells ScanBiffCells(std::string_view stream);

// The text a spreadsheet shows for an error code ("#DIV/0!").
std::string BiffErrorText(unsigned code);
