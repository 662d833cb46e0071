/*
 * Copies the cells up to the last data cell into an open book one at a time, with running offsets
 * that turn grid positions into sheet positions. The book is opened or created first and the
 * requested sheet made current; each break then moves on to the next sheet before the offsets
 * change. A failed write leaves through one exit that closes the book unsaved, and the close at
 * the end saves it.
 */
#include "windows/logic/SheetWorkbook.h"

#include "datafile/workbook/WorkbookKit.h"
#include "matrix/RaiseError.h"
#include "util/FormatText.h"

namespace {

constexpr int kSheetColumns = 250;

class BookWriter {
 public:
  BookWriter(const SheetCells& cells, const std::string& path, const SheetWorkbookHooks& hooks)
      : m_cells(cells), m_path(path), m_hooks(hooks) {}

  void Status(int sheet) {
    if (m_hooks.status) m_hooks.status(FormatText("Saving...%s, Sheet No. %d", m_path.c_str(), sheet + 1));
  }
  void ClearStatus() {
    if (m_hooks.status) m_hooks.status(std::string());
  }
  // A failed write: the book is dropped unwritten, so the file keeps what
  // it held.
  int Fail() {
    XlsCloseBook(0);
    ClearStatus();
    return 0;
  }

  // Grid positions count from 1, sheet positions from 0. A cell that is neither number nor text
  // writes nothing and counts as success, so what an existing sheet holds there stays.
  bool Put(int col, int row, int sheetCol, int sheetRow) {
    const char* pos = POS(sheetCol, sheetRow);
    switch (m_cells.KindAt(col, row)) {
      case CellValue::kNumber: return XlsPutDouble(m_cells.Number(col, row), pos) != 0;
      case CellValue::kText: {
        const std::string& text = m_cells.Text(col, row);
        if (!XlsPutStr(text, pos)) return false;
        // Text landing in A1 also names the sheet; the result of the naming is not checked, so it
        // cannot fail the save.
        if (sheetCol == 0 && sheetRow == 0) XlsPutSheetName(text);
        return true;
      }
      default: return true;
    }
  }

  // Moves on to the next sheet (adding it when the book has none): -1 on
  // failure, 1 when cell A1 holds a title, else 2 after repeating column 1
  // of the grid in column A.
  int NextSheet(int& sheetCount, int& sheetNo, int lastRow) {
    if (sheetCount >= 255) {
      RaiseError("Too many (>255) sheets to save %s", m_path.c_str());
      return -1;
    }
    ++sheetNo;
    // Sheet numbers count from 0, so a number equal to the count is one past the last sheet.
    if (sheetNo >= XlsSheetCount()) {
      if (!XlsAddSheet(1)) return -1;
      ++sheetCount;
    }
    XlsSheetNo(sheetNo);
    Status(sheetNo);
    if (m_cells.KindAt(1, 1) == CellValue::kText && !m_cells.Text(1, 1).empty()) return 1;
    // With lastRow 0 nothing is repeated: the breaks at thick marks use that, since they start a
    // new block of rows.
    for (int r = 1; r <= lastRow; ++r)
      if (!Put(1, r, 0, r - 1)) return -1;
    return 2;
  }

  // Looks at the last data column only, so each band of columns breaks at the same rows.
  bool ThickMarkUnder(int row, int lastCol) const {
    const CellFormat& f = m_cells.FormatAt(lastCol, row);
    return (f.borderSides & kBorderBottom) && f.borderStyle == kBorderThick;
  }

 private:
  const SheetCells& m_cells;
  const std::string& m_path;
  const SheetWorkbookHooks& m_hooks;
};

}  // namespace

int SaveSheetToWorkbook(const SheetCells& cells, const std::string& path, bool transpose, int sheet,
                        const SheetWorkbookHooks& hooks) {
  BookWriter book(cells, path, hooks);
  int lastCol = 0, lastRow = 0;
  cells.LastDataCell(lastCol, lastRow);
  if (sheet < 0) sheet = 0;

  int opened = 0;
  if (XlsReadBook(path)) {
    XlsCloseBook(1);
    opened = XlsOpenBook(path);
    if (opened && CurrentWorkbookStore().HeldByOtherProgram(path)) {
      if (hooks.message) hooks.message(FormatText("Data saving failed. \"%s\" is in use.", path.c_str()));
      return book.Fail();
    }
    // Fills the gap up to the requested sheet: sheet 4 in a book of 3 sheets adds 2.
    if (opened && sheet >= XlsSheetCount() && !XlsAddSheet(sheet + 1 - XlsSheetCount())) return book.Fail();
  } else {
    opened = XlsCreateBook(path, 97, sheet + 1);
  }
  if (!opened) return book.Fail();

  int sheetNo = sheet;
  int sheetCount = XlsSheetCount();
  XlsSheetNo(sheetNo);
  book.Status(sheetNo);

  if (!transpose) {
    // Bands of 250 columns; a band after the first goes to sheets of its
    // own, column 1 repeated in column A unless A1 holds a title.
    for (int band = 0; band * kSheetColumns < std::max(lastCol, 1); ++band) {
      int firstCol = band * kSheetColumns + 1;
      int shift = band * kSheetColumns;  // sheet column = grid column - 1 - shift
      if (band > 0) {
        const int next = book.NextSheet(sheetCount, sheetNo, lastRow);
        if (next < 0) return book.Fail();
        // Leaves column A to the repeated column: in the second band shift becomes 249, so grid
        // column 251 goes to sheet column 1, which is B.
        if (next == 2) shift -= 1;
      }
      const int lastBandCol = std::min(lastCol, (band + 1) * kSheetColumns);
      int rowBase = 0;
      for (int r = 1; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastBandCol; ++c)
          if (!book.Put(c, r, c - 1 - shift, r - rowBase - 1)) return book.Fail();
        if (r < lastRow && book.ThickMarkUnder(r, lastCol)) {
          const int next = book.NextSheet(sheetCount, sheetNo, 0);
          if (next < 0) return book.Fail();
          rowBase = r;
        }
      }
    }
  } else {
    int rowBase = 0, colBase = 0;
    for (int r = 1; r <= lastRow; ++r) {
      if (r - rowBase - colBase > kSheetColumns) {
        const int next = book.NextSheet(sheetCount, sheetNo, lastRow);
        if (next < 0) return book.Fail();
        // With column A taken, only 249 columns remain: at row 251 colBase becomes 249 and the row
        // goes to column B. With a title in A1 it becomes 250 and the row goes to column A.
        colBase += next == 2 ? kSheetColumns - 1 : kSheetColumns;
      }
      for (int c = 1; c <= lastCol; ++c)
        if (!book.Put(c, r, (r - rowBase - colBase - 1) % kSheetColumns, c - 1)) return book.Fail();
      if (r < lastRow && book.ThickMarkUnder(r, lastCol)) {
        const int next = book.NextSheet(sheetCount, sheetNo, 0);
        if (next < 0) return book.Fail();
        rowBase = r;
        // The offset within the old block no longer applies; the next row starts again in column
        // A.
        colBase = 0;
      }
    }
  }
  book.ClearStatus();
  return XlsCloseBook(1) ? opened : 0;
}
