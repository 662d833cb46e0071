/*
 * Finds the sheet a save should offer: ProbeWorkbookForSaving rules out files that cannot be
 * written, then FindFirstEmptySheet opens the book and walks its sheets.
 */
#include "services/WorkbookSheetProbe.h"

#include <filesystem>
#include <fstream>

#include "datafile/workbook/WorkbookKit.h"

int FindFirstEmptySheet(const std::string& path) {
  if (!XlsReadBook(path)) return 0;
  constexpr int kLastSheet = 256;
  int found = -1;
  std::string text;
  for (int sheet = 0; sheet <= kLastSheet; ++sheet) {
    XlsSheetNo(sheet);
    if (!XlsGetStr(text, 250, "A2")) {
      found = sheet;
      break;
    }
  }
  XlsCloseBook(1);
  return found;
}

int ProbeWorkbookForSaving(const std::string& path) {
  if (path.empty()) return 0;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Any failure to read the status, not just a missing file, counts as a book that does not exist
  // yet.
  if (error || !std::filesystem::exists(status)) return 0;
  if (!std::filesystem::is_regular_file(status)) return -1;
  const auto permissions = status.permissions();
  if ((permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none) return -1;
  if (CurrentWorkbookStore().HeldByOtherProgram(path)) return -1;
  std::ifstream probe(path, std::ios::binary);
  if (!probe) return -1;
  // Closed first, so this handle is not still open when the book is read.
  probe.close();
  return FindFirstEmptySheet(path);
}
