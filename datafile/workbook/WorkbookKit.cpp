/*
 * Offers the workbook calls of the program on one open book, held in a single Kit for the process.
 * Creating, opening or reading closes the book before it, loads or makes the new one through the
 * current store and sets the mode; cell and sheet calls then work on the book in memory. Nothing
 * reaches the store until XlsCloseBook saves a created or opened book. Calls that fail return 0,
 * null or an empty result, and many leave a reason for XlsLastError. The store can be swapped, so
 * the same calls work on files or on books in memory.
 */
#include "datafile/workbook/WorkbookKit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "util/FormatText.h"
#include "datafile/workbook/BiffWorkbookWriter.h"
#include "datafile/workbook/WorkbookFileReader.h"
#include "datafile/workbook/WorkbookFileWrite.h"
#include "host/Host.h"
#include "host/ProcessState.h"

namespace {

// kRead refuses changes and is not saved; kCreate and kUpdate accept them and are saved on
// closing, but only kUpdate may keep a copy of the old file first.
enum class Mode { kNone, kRead, kCreate, kUpdate };

struct Kit {
  Mode mode = Mode::kNone;
  std::string path;
  WorkbookBook book;
  // Counted from 0 and set unchecked by XlsSheetNo; CurrentSheet tests it at each use.
  int sheet = 0;
  std::string lastError;
  // Null stands for the file store. The kit does not delete the store, so it must live as long as
  // it is set.
  WorkbookStore* store = nullptr;
};

// Made on first use, so it is ready even when a call arrives during static initialisation.
Kit& State() {
  static Kit kit;
  return kit;
}

// The pointer goes into the book's vector: adding sheets or closing the book may leave it
// dangling, so fetch it anew for each call.
WorkbookSheet* CurrentSheet() {
  Kit& kit = State();
  if (kit.mode == Mode::kNone || kit.sheet < 0 ||
      kit.sheet >= static_cast<int>(kit.book.sheets.size())) {
    return nullptr;
  }
  return &kit.book.sheets[kit.sheet];
}

// Returns 0 so that a call can report and leave in one statement.
int Fail(std::string reason) {
  State().lastError = std::move(reason);
  return 0;
}

// RaiseError closes the open book through this hook on every error.
const bool kHookInstalled = [] {
  // Installed during static initialisation, before main. The 1 means that a book being written is
  // saved on an error too, not dropped.
  Process().hooks.closeOpenWorkbook = [] { XlsCloseBook(1); };
  return true;
}();

std::string NumberText(double value) {
  std::string text = FormatText("%f", value);
  // Zeros are cut only after a point, or 100 would become 1. So 2.500000 gives 2.5, and 3.000000
  // gives 3 once the bare point is gone as well.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

// Cuts UTF-8 text to at most limit bytes without splitting a character.
void CutText(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  // text[end] is the first byte to be cut; while it is a continuation byte, the cut would split a
  // character. For "aé" (3 bytes) and a limit of 2 the end moves back to 1, leaving "a".
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

}  // namespace

// ---- stores -------------------------------------------------------------------

namespace {

class FileStore : public WorkbookStore {
 public:
  bool Exists(const std::string& path) override {
    // The overload with an error code does not throw for a path that cannot be examined; it
    // returns false.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
  }
  bool Load(const std::string& path, WorkbookBook& book, std::string& reason) override {
    return ReadWorkbookFile(path, book, reason);
  }
  bool Save(const std::string& path, const WorkbookBook& book, std::string& reason) override {
    return ReplaceFileContents(path, EncodeWorkbookFile(book), reason);
  }
  bool Keep(const std::string& path, const std::string& copyPath, std::string& reason) override {
    std::error_code error;
    // An existing file at copyPath is replaced, so just the latest copy is kept.
    std::filesystem::copy_file(path, copyPath, std::filesystem::copy_options::overwrite_existing, error);
    if (error) reason = "Cannot keep " + path + " as " + copyPath + ": " + error.message();
    return !error;
  }
  // A lock on the file (spreadsheet programs of this platform take one, or
  // leave a lock file ".~lock.NAME#" beside it) means another program has it open.
  bool HeldByOtherProgram(const std::string& path) override {
    const std::filesystem::path file(path);
    std::error_code error;
    // For prices.xls this is .~lock.prices.xls# in the same folder.
    const std::filesystem::path lockFile =
        file.parent_path() / (".~lock." + file.filename().string() + "#");
    if (std::filesystem::exists(lockFile, error)) return true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened, such as one that does not exist yet, counts as not held.
    if (fd < 0) return false;
    struct flock lock {};
    // F_GETLK takes no lock: it asks whether this one could be set. A write lock conflicts with
    // both read and write locks, and the zeroed length covers the whole file. Without a conflict
    // l_type comes back as F_UNLCK. Locks of this process itself do not show.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
  }
};

}  // namespace

WorkbookStore& FileWorkbookStore() {
  static FileStore store;
  return store;
}

bool MemoryWorkbookStore::Exists(const std::string& path) { return books.count(path) != 0; }
bool MemoryWorkbookStore::Load(const std::string& path, WorkbookBook& book, std::string& reason) {
  auto it = books.find(path);
  if (it == books.end()) {
    reason = "Cannot read workbook " + path + ": the file does not exist or cannot be opened";
    return false;
  }
  // Gives out a copy, so changes to the open book reach the stored one only through Save.
  book = it->second;
  return true;
}
bool MemoryWorkbookStore::Save(const std::string& path, const WorkbookBook& book, std::string&) {
  books[path] = book;
  // Marked as the reader marks a file of the system's own, so a later update of it makes no .bak
  // copy.
  books[path].writtenBySystem = true;
  return true;
}
bool MemoryWorkbookStore::Keep(const std::string& path, const std::string& copyPath, std::string&) {
  books[copyPath] = books[path];
  return true;
}

// Returns the store set before, so that a caller can put it back when done.
WorkbookStore* SetWorkbookStore(WorkbookStore* store) {
  WorkbookStore* previous = State().store;
  State().store = store;
  return previous;
}

WorkbookStore& CurrentWorkbookStore() { return State().store ? *State().store : FileWorkbookStore(); }

// ---- the calls ----------------------------------------------------------------

int XlsCreateBook(const std::string& path, int, int sheetCount, void** handle) {
  // Saves and closes a book still open, before its path and cells are replaced.
  XlsCloseBook(1);
  Kit& kit = State();
  if (path.empty()) return Fail("No workbook path given");
  if (sheetCount < 1 || sheetCount > kWorkbookMaxSheets) {
    return Fail("A workbook holds 1 to 255 sheets, not " + std::to_string(sheetCount));
  }
  kit.book = WorkbookBook();
  kit.book.EnsureSheets(sheetCount);
  kit.book.writtenBySystem = true;
  kit.path = path;
  kit.sheet = 0;
  kit.mode = Mode::kCreate;
  // The handle is the shared Kit itself; the caller must not free it.
  if (handle) *handle = &kit;
  return 1;
}

int XlsOpenBook(const std::string& path, const char*, void** handle) {
  XlsCloseBook(1);
  Kit& kit = State();
  std::string reason;
  // The mode is set only after a successful load; until then it is kNone from the close above, so
  // a failed load leaves no book open.
  if (!CurrentWorkbookStore().Load(path, kit.book, reason)) return Fail(reason);
  kit.path = path;
  kit.sheet = 0;
  kit.mode = Mode::kUpdate;
  if (handle) *handle = &kit;
  return 1;
}

int XlsReadBook(const std::string& path) {
  XlsCloseBook(1);
  Kit& kit = State();
  std::string reason;
  if (!CurrentWorkbookStore().Load(path, kit.book, reason)) return Fail(reason);
  kit.path = path;
  kit.sheet = 0;
  // The difference from XlsOpenBook: closing a book in this mode writes nothing back.
  kit.mode = Mode::kRead;
  return 1;
}

int XlsCloseBook(int save) {
  Kit& kit = State();
  const Mode mode = kit.mode;
  // Cleared before any saving, so that a call coming back through the error hook meanwhile finds
  // no open book and does not save a second time.
  kit.mode = Mode::kNone;
  int result = 1;
  if (save && (mode == Mode::kCreate || mode == Mode::kUpdate)) {
    WorkbookStore& store = CurrentWorkbookStore();
    std::string reason;
    // The rewrite keeps only values: a book of another program is kept
    // beside it first, so its formulas, formats and charts are not lost.
    if (mode == Mode::kUpdate && !kit.book.writtenBySystem) {
      const std::string copy = kit.path + ".bak";
      // Without the copy the save is not tried: the original stays as it was and the changes in
      // memory are dropped.
      if (!store.Keep(kit.path, copy, reason)) {
        kit.book = WorkbookBook();
        return Fail(reason);
      }
      Host().AppendMessageText(0, "Workbook " + kit.path +
                                      " was not written by Corbelline: its cell values were rewritten, "
                                      "formulas, formats and charts are not kept; the file as it was is kept as " +
                                      copy + "\r\n");
    }
    // A failed save still closes the book; the caller learns of it from the result of 0.
    if (!store.Save(kit.path, kit.book, reason)) result = Fail(reason);
  }
  kit.book = WorkbookBook();
  return result;
}

int XlsAddSheet(int count) {
  Kit& kit = State();
  if (kit.mode != Mode::kCreate && kit.mode != Mode::kUpdate) return Fail("No workbook is open for writing");
  const int total = static_cast<int>(kit.book.sheets.size()) + count;
  // Tested before adding, so a refused call adds nothing: 254 sheets and a count of 2 make 256 and
  // fail, with none appended.
  if (count < 1 || total > kWorkbookMaxSheets) {
    return Fail("A workbook holds at most 255 sheets");
  }
  kit.book.EnsureSheets(total);
  return 1;
}

int XlsSheetNo(int sheet) {
  Kit& kit = State();
  if (kit.mode == Mode::kNone) return Fail("No workbook is open");
  // A number without a sheet is accepted here; the next call that needs the current sheet fails
  // instead.
  kit.sheet = sheet;
  return 1;
}

int XlsPutSheetName(std::string_view name) {
  WorkbookSheet* sheet = CurrentSheet();
  if (!sheet || State().mode == Mode::kRead) return Fail("No sheet to name");
  sheet->SetName(std::string(name));
  return 1;
}

int XlsPutStr(std::string_view text, std::string_view position) {
  int column = 0, row = 0;
  WorkbookSheet* sheet = CurrentSheet();
  if (!sheet || State().mode == Mode::kRead || !ParseCellPosition(position, column, row)) {
    return Fail("Cannot write cell " + std::string(position));
  }
  // The position may be well formed yet outside the grid, such as IW1, one column past IV; PutText
  // then returns false and the call 0.
  return sheet->PutText(row, column, std::string(text)) ? 1 : 0;
}

int XlsPutDouble(double value, std::string_view position) {
  int column = 0, row = 0;
  WorkbookSheet* sheet = CurrentSheet();
  if (!sheet || State().mode == Mode::kRead || !ParseCellPosition(position, column, row)) {
    return Fail("Cannot write cell " + std::string(position));
  }
  return sheet->PutNumber(row, column, value) ? 1 : 0;
}

int XlsGetStr(std::string& text, int size, std::string_view position) {
  text.clear();
  int column = 0, row = 0;
  // Reading works in each mode with an open book, also on cells just put and not yet saved.
  const WorkbookSheet* sheet = CurrentSheet();
  if (!sheet || !ParseCellPosition(position, column, row)) return Fail("Cannot read cell " + std::string(position));
  const WorkbookCell& cell = sheet->Cell(row, column);
  switch (cell.kind) {
    case WorkbookCell::kNumber:
      // A date reads as the text it is shown as.
      text = cell.format == WorkbookCell::kPlain || cell.text.empty() ? NumberText(cell.number) : cell.text;
      break;
    case WorkbookCell::kBoolean: text = cell.number != 0 ? "1" : "0"; break;
    case WorkbookCell::kText:
    case WorkbookCell::kError: text = cell.text; break;
    default: break;
  }
  // size counts a closing zero byte as a C buffer would: 10 leaves at most 9 bytes of text. With 0
  // or less the text is not cut.
  if (size > 0) CutText(text, static_cast<std::size_t>(size - 1));
  return 1;
}

int XlsGetDouble(double& value, std::string_view position) {
  value = 0.0;
  int column = 0, row = 0;
  const WorkbookSheet* sheet = CurrentSheet();
  if (!sheet || !ParseCellPosition(position, column, row)) return Fail("Cannot read cell " + std::string(position));
  const WorkbookCell& cell = sheet->Cell(row, column);
  // A date gives its day count, a boolean 1 or 0. An empty cell keeps the 0.0 set above and still
  // counts as read.
  if (cell.kind == WorkbookCell::kNumber || cell.kind == WorkbookCell::kBoolean) value = cell.number;
  // atof reads the number a text starts with: "12 pcs" gives 12, and a text that does not start
  // with one gives 0.
  if (cell.kind == WorkbookCell::kText) value = std::atof(cell.text.c_str());
  // An error has no number: the reason names it.
  if (cell.kind == WorkbookCell::kError)
    return Fail("Cell " + std::string(position) + " holds the error " + cell.text + ", not a number");
  return 1;
}

const char* POS(int column, int row, int, int) {
  // Shared by all calls: the returned pointer holds the result until the next call of POS, so copy
  // it before then.
  static std::string buffer;
  buffer.clear();
  if (column < 0) column = 0;
  std::string letters;
  // Letters count from A = 1 without a zero, hence the c - 1. Column 27 starts as c = 28: 27 % 26
  // gives B, then 27 / 26 leaves 1, which gives A, so the result is AB.
  for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  buffer = letters + std::to_string(row + 1);
  return buffer.c_str();
}

// The reverse of POS: AB5 gives 1 * 26 + 2 = 28, so column 27, and row 4. Lower-case letters work
// too. column and row are set only on success, and the grid's edges are left to the sheet to
// check.
bool ParseCellPosition(std::string_view position, int& column, int& row) {
  std::size_t i = 0;
  long c = 0;
  while (i < position.size() && std::isalpha(static_cast<unsigned char>(position[i]))) {
    c = c * 26 + (std::toupper(static_cast<unsigned char>(position[i])) - 'A' + 1);
    // Stops long before c could overflow on a long run of letters; the limit on r below does the
    // same for digits.
    if (c > 100000) return false;
    ++i;
  }
  // Both parts are needed: "5" has no letters and "AB" no digits.
  if (i == 0 || i == position.size()) return false;
  long r = 0;
  for (; i < position.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(position[i]))) return false;
    r = r * 10 + (position[i] - '0');
    if (r > 10000000) return false;
  }
  if (r < 1) return false;
  column = static_cast<int>(c - 1);
  row = static_cast<int>(r - 1);
  return true;
}

const WorkbookCell* XlsCurrentCell(int row, int column) {
  const WorkbookSheet* sheet = CurrentSheet();
  // Null means no current sheet; a position without a value gives a pointer to an empty cell
  // instead.
  return sheet ? &sheet->Cell(row, column) : nullptr;
}

int XlsClearBlock(int row, int column) {
  WorkbookSheet* sheet = CurrentSheet();
  if (!sheet || State().mode == Mode::kRead) return Fail("No sheet to write");
  sheet->ClearBlockAt(row, column);
  return 1;
}

bool XlsSheetHoldsOnlyNotes(int sheet) {
  const Kit& kit = State();
  // The test for cells comes first because HoldsOnlyNotes is true for a sheet without any; here
  // such a sheet gives false.
  return kit.mode != Mode::kNone && sheet >= 0 && sheet < static_cast<int>(kit.book.sheets.size()) &&
         !kit.book.sheets[sheet].Cells().empty() && kit.book.sheets[sheet].HoldsOnlyNotes();
}

const WorkbookSheet* XlsSheetCells(int sheet) {
  const Kit& kit = State();
  if (kit.mode == Mode::kNone || sheet < 0 || sheet >= static_cast<int>(kit.book.sheets.size())) return nullptr;
  // Valid until the book is closed or sheets are added.
  return &kit.book.sheets[sheet];
}

std::string XlsSheetName(int sheet) {
  const Kit& kit = State();
  if (kit.mode == Mode::kNone || sheet < 0 || sheet >= static_cast<int>(kit.book.sheets.size())) return {};
  return kit.book.sheets[sheet].Name();
}

bool XlsSheetIsEmpty(int sheet) {
  const Kit& kit = State();
  // False also when no book is open or the sheet does not exist, so false alone does not mean that
  // there are cells.
  return kit.mode != Mode::kNone && sheet >= 0 && sheet < static_cast<int>(kit.book.sheets.size()) &&
         kit.book.sheets[sheet].Cells().empty();
}

int XlsSheetCount() {
  const Kit& kit = State();
  return kit.mode == Mode::kNone ? 0 : static_cast<int>(kit.book.sheets.size());
}

// The mode is tested as well, so a closed book gives false.
bool XlsBookWrittenBySystem() { return State().mode != Mode::kNone && State().book.writtenBySystem; }

// Only Fail writes it and success does not clear it, so read it right after a call that returned
// 0.
const std::string& XlsLastError() { return State().lastError; }
