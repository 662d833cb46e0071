/*
 * Turns a workbook file into a book by joining two sources: the FreeXL library and a scan of the
 * workbook stream itself. The bytes are read and checked first, and for a compound file the stream
 * is laid out again in a scratch file, which is what the library opens. Each sheet is then filled
 * from the library's cells, with date numbers looked up in the scan, and the scan's own cells are
 * put over them last. A failure at any stage ends the read with a reason and an empty book.
 */
#include "datafile/workbook/WorkbookFileReader.h"

#include <freexl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "datafile/workbook/BiffCellScan.h"
#include "datafile/workbook/BiffWorkbookWriter.h"
#include "datafile/workbook/CompoundFileCheck.h"
#include "host/RegularFile.h"

namespace {

// Each text completes the sentence "Cannot read workbook PATH: ", so it starts in lower case and
// has no full stop. Codes not listed here still show their number.
std::string ErrorText(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND: return "the file does not exist or cannot be opened";
    case FREEXL_INSUFFICIENT_MEMORY: return "not enough memory to read it";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE: return "it is not an Excel 97 workbook (no compound file header)";
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR: return "the file is truncated";
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return "its compound file header names an invalid sector size";
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM: return "its sector chains are broken";
    case FREEXL_BIFF_INVALID_BOF: return "its workbook records are damaged (invalid BOF)";
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return "its shared string table is damaged";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "it holds no workbook stream";
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return "its texts are in an unknown character set";
    case FREEXL_ILLEGAL_RK_VALUE: return "it holds a damaged number record";
    case FREEXL_CRAFTED_FILE: return "it is severely damaged";
    default: return "it cannot be read (error " + std::to_string(code) + ")";
  }
}

// Closes the library's handle on every way out.
struct Handle {
  // Stays null until freexl_open sets it, and a null handle is not closed.
  const void* handle = nullptr;
  ~Handle() {
    if (handle) freexl_close(handle);
  }
};

// A file of the process's own in the temporary folder, removed with it.
struct ScratchFile {
  // Empty until mkstemp has made the file, so the destructor unlinks only a file created here. It
  // is set before the writing starts, so a half-written file is removed as well.
  std::string path;
  bool Write(const std::string& bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "cb-workbook-XXXXXX").string();
    // mkstemp replaces the X's in place with the name it chose, hence the writable string.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    path = pattern;
    std::size_t done = 0;
    while (done < bytes.size()) {
      // write may take fewer bytes than asked, so the loop goes on from done until the whole text
      // is out.
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        ::close(fd);
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    // A write error may show up only at close, so its result counts too.
    return ::close(fd) == 0;
  }
  ~ScratchFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

// The scanned cells of the library's sheet s (named name): the sheet of the
// same place in the book's list when its name agrees, else the first one of
// that name (byName); null when none.
const BiffSheetCells* ScannedSheet(const BiffBookCells& scan, const std::map<std::string, std::size_t>& byName,
                                   unsigned s, unsigned sheets, const std::string& name) {
  // Place is tried first, as long as both lists have the same length; a scanned sheet without a
  // name is accepted by its place alone. Otherwise the name decides.
  if (scan.sheets.size() == sheets && s < sheets &&
      (scan.sheets[s].name.empty() || scan.sheets[s].name == name))
    return &scan.sheets[s];
  const auto it = byName.find(name);
  return it == byName.end() ? nullptr : &scan.sheets[it->second];
}

WorkbookCell::Format DateFormatOf(unsigned type) {
  switch (type) {
    case FREEXL_CELL_DATE: return WorkbookCell::kDate;
    case FREEXL_CELL_TIME: return WorkbookCell::kTime;
    default: return WorkbookCell::kDateTime;
  }
}

}  // namespace

bool ReadWorkbookFile(const std::string& path, WorkbookBook& book, std::string& reason) {
  book = WorkbookBook();
  std::string bytes;
  if (!ReadRegularFile(path, bytes)) {
    reason = "Cannot read workbook " + path + ": the file does not exist or cannot be opened";
    return false;
  }
  // Sheets may already be partly filled when a library call fails, so the book is emptied again
  // before returning.
  auto fail = [&](int code) {
    reason = "Cannot read workbook " + path + ": " + ErrorText(code);
    book = WorkbookBook();
    return false;
  };
  // The newer books are zip packages: the reader knows them, not their cells.
  if (bytes.rfind("PK\x03\x04", 0) == 0) {
    reason = "Cannot read workbook " + path +
             ": it is an Office Open XML (.xlsx) or OpenDocument (.ods) book; only Excel 97-2003 books (.xls) are "
             "read: save it in that format";
    return false;
  }
  // The check runs before the library sees anything, so damage it finds is reported here and the
  // library is not called.
  const WorkbookFileCheck check = CheckWorkbookFile(bytes);
  switch (check.damage) {
    case WorkbookFileDamage::kNone: break;
    case WorkbookFileDamage::kDirectory:
      reason = "Cannot read workbook " + path + ": its compound file is damaged (" + check.problem + ")";
      return false;
    case WorkbookFileDamage::kStream:
      reason = "Cannot read workbook " + path + ": its workbook stream is damaged";
      return false;
    case WorkbookFileDamage::kRecords:
      reason = "Cannot read workbook " + path + ": its workbook records are damaged";
      return false;
  }
  // A compound file in which the check found no workbook stream is refused, as there is nothing to
  // lay out for the library.
  if (check.compound && check.streamName.empty()) return fail(FREEXL_BIFF_WORKBOOK_NOT_FOUND);
  // The library reads a compound file of the book's stream alone, laid out
  // here, never the sectors and directory of the file as it came.
  ScratchFile library;
  if (check.compound && !library.Write(EncodeWorkbookStreamFile(check.stream, check.streamName))) {
    reason = "Cannot read workbook " + path + ": no room for a scratch copy of its workbook stream";
    return false;
  }
  // What the library leaves out (formula results, booleans, errors) or
  // gives only as text (the numbers of dates) comes from the stream itself.
  const BiffBookCells scan = check.compound ? ScanBiffCells(check.stream) : BiffBookCells();
  book.date1904 = scan.date1904;
  std::map<std::string, std::size_t> scannedByName;
  // emplace leaves an entry that exists alone, so of two sheets with one name the first is found.
  for (std::size_t i = 0; i < scan.sheets.size(); ++i)
    if (!scan.sheets[i].name.empty()) scannedByName.emplace(scan.sheets[i].name, i);
  Handle xls;
  int code = freexl_open(check.compound ? library.path.c_str() : path.c_str(), &xls.handle);
  if (code != FREEXL_OK) return fail(code);
  unsigned int sheets = 0;
  code = freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
  if (code != FREEXL_OK) return fail(code);
  // The library takes sheet numbers as unsigned short, so the loop stops before the cast could
  // wrap.
  for (unsigned int s = 0; s < sheets && s < 0xFFFF; ++s) {
    const char* name = nullptr;
    code = freexl_get_worksheet_name(xls.handle, static_cast<unsigned short>(s), &name);
    if (code != FREEXL_OK) return fail(code);
    book.sheets.emplace_back(name ? name : "");
    WorkbookSheet& sheet = book.sheets.back();
    code = freexl_select_active_worksheet(xls.handle, static_cast<unsigned short>(s));
    if (code != FREEXL_OK) return fail(code);
    unsigned int rows = 0;
    unsigned short columns = 0;
    code = freexl_worksheet_dimensions(xls.handle, &rows, &columns);
    if (code != FREEXL_OK) return fail(code);
    const BiffSheetCells* scanned = ScannedSheet(scan, scannedByName, s, sheets, sheet.Name());
    // The dimensions come from the file; both loops also stop at the edge of the grid.
    for (unsigned int r = 0; r < rows && r < static_cast<unsigned>(kWorkbookRows); ++r) {
      for (unsigned int c = 0; c < columns && c < static_cast<unsigned>(kWorkbookColumns); ++c) {
        FreeXL_CellValue value;
        // A single cell that cannot be read is left empty and does not fail the file.
        if (freexl_get_cell_value(xls.handle, r, static_cast<unsigned short>(c), &value) != FREEXL_OK) continue;
        switch (value.type) {
          case FREEXL_CELL_INT: sheet.PutNumber(r, c, value.value.int_value); break;
          case FREEXL_CELL_DOUBLE: sheet.PutNumber(r, c, value.value.double_value); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            if (value.value.text_value) sheet.PutText(r, c, value.value.text_value);
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: {
            if (!value.value.text_value) break;
            // A date is its number, shown as the library's text.
            WorkbookCell cell;
            double number = 0.0;
            // The library gives a date as text alone. With its number from the scan the cell
            // becomes a number carrying format and text; without it, a plain text cell.
            if (scanned && scanned->NumberAt(WorkbookSheet::Key(static_cast<int>(r), static_cast<int>(c)), number)) {
              cell.kind = WorkbookCell::kNumber;
              cell.format = DateFormatOf(value.type);
              cell.number = number;
            } else {
              cell.kind = WorkbookCell::kText;
            }
            // Copied into the cell's own string, so the book does not depend on the library's
            // memory after the handle closes.
            cell.text = value.value.text_value;
            sheet.Put(static_cast<int>(r), static_cast<int>(c), std::move(cell));
            break;
          }
          default: break;
        }
      }
    }
    // Put after the library's cells, so that where both have a value at a position the scanned one
    // stays.
    if (scanned)
      for (const auto& [key, cell] : scanned->cells)
        sheet.Put(WorkbookSheet::RowOf(key), WorkbookSheet::ColumnOf(key), cell);
  }
  // XlsCloseBook reads this flag to decide whether a copy of the file is kept before it is
  // rewritten.
  book.writtenBySystem = check.systemMark;
  return true;
}
