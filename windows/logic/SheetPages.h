#pragma once
// How a grid is printed: its used cells cut into pages (down, then across)
// by the sizes of rows and columns, and the header text of the print
// options with its codes: "/l", "/c", "/r" start the left, centred and
// right parts of a line, "/n" starts a new line, "/p" is the page number.
#include <string>
#include <vector>

struct SheetPage {
  int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
  bool operator==(const SheetPage&) const = default;
};

// Pages of columns 1..widths.size() and rows 1..heights.size() (device
// units) on pages of the given size; a row or column larger than a page
// takes a page of its own. Down the rows first, then across.
std::vector<SheetPage> PaginateSheet(const std::vector<int>& widths, const std::vector<int>& heights, int pageWidth,
                                     int pageHeight);

struct PrintHeaderLine {
  std::string left, center, right;
  bool operator==(const PrintHeaderLine&) const = default;
};

// The lines of a header text for a page.
std::vector<PrintHeaderLine> ExpandPrintHeader(const std::string& header, int page);

// The header of the print options: page numbers and date
// "/n/n/l%s, %s/c-/p-", date only "/n/n/l%s, %s", page numbers only
// "/n/n/c-/p-", neither empty.
std::string BuildPrintHeader(bool pageNumbers, bool dateAndTime, const std::string& date, const std::string& time);
