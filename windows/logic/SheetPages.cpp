/*
 * Page cutting and header text are two independent jobs here, and neither keeps state between
 * calls. Pagination splits columns and rows separately into greedy runs, then pairs every column
 * run with every row run. The header is built as coded text first and expanded afterwards with a
 * page number, so one text can serve all pages.
 */
#include "windows/logic/SheetPages.h"

#include "util/FormatText.h"

namespace {

// Starts of the runs that fit a page length; each entry is the first index
// (from 1) of a run, closed by the next start or the end.
std::vector<int> Runs(const std::vector<int>& sizes, int length) {
  std::vector<int> starts;
  int used = 0;
  for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
    const int size = sizes[static_cast<std::size_t>(i)];
    // The first entry opens a run whatever its size, so an oversized one still gets a page. Sizes
    // 40, 40, 40 with length 100 give starts 1 and 3.
    if (starts.empty() || used + size > length) {
      starts.push_back(i + 1);
      used = 0;
    }
    used += size;
  }
  return starts;
}

}  // namespace

std::vector<SheetPage> PaginateSheet(const std::vector<int>& widths, const std::vector<int>& heights, int pageWidth,
                                     int pageHeight) {
  std::vector<SheetPage> pages;
  if (widths.empty() || heights.empty()) return pages;
  const std::vector<int> cols = Runs(widths, pageWidth);
  const std::vector<int> rows = Runs(heights, pageHeight);
  for (std::size_t c = 0; c < cols.size(); ++c) {
    const int col2 = c + 1 < cols.size() ? cols[c + 1] - 1 : static_cast<int>(widths.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const int row2 = r + 1 < rows.size() ? rows[r + 1] - 1 : static_cast<int>(heights.size());
      pages.push_back({cols[c], rows[r], col2, row2});
    }
  }
  return pages;
}

std::vector<PrintHeaderLine> ExpandPrintHeader(const std::string& header, int page) {
  std::vector<PrintHeaderLine> lines;
  if (header.empty()) return lines;
  lines.emplace_back();
  std::string* part = &lines.back().left;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == '/' && i + 1 < header.size()) {
      const char code = header[i + 1];
      bool known = true;
      switch (code) {
        case 'n':
          lines.emplace_back();
          // Adding a line may move the vector's storage, so the pointer must be taken again.
          part = &lines.back().left;
          break;
        case 'l': part = &lines.back().left; break;
        case 'c': part = &lines.back().center; break;
        case 'r': part = &lines.back().right; break;
        case 'p': *part += std::to_string(page); break;
        // An unknown code keeps its slash, so a date such as 1/2 passes through unchanged.
        default: known = false; break;
      }
      if (known) {
        ++i;
        continue;
      }
    }
    *part += header[i];
  }
  return lines;
}

std::string BuildPrintHeader(bool pageNumbers, bool dateAndTime, const std::string& date, const std::string& time) {
  // Expansion already begins with one line, so the two leading codes leave two empty lines above
  // the text.
  if (pageNumbers && dateAndTime) return FormatText("/n/n/l%s, %s/c-/p-", date.c_str(), time.c_str());
  if (dateAndTime) return FormatText("/n/n/l%s, %s", date.c_str(), time.c_str());
  if (pageNumbers) return "/n/n/c-/p-";
  return {};
}
