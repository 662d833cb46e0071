#pragma once
// The workbook kit: one current book at a time, created, opened for update
// or read, addressed by sheet number and by position texts such as "B7".
// Each call but POS returns nonzero on success and 0 on failure. Books are
// loaded into memory whole and written out whole when closed.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "datafile/workbook/WorkbookBook.h"

// Where books come from and go to: the file system, or memory in tests.
class WorkbookStore {
 public:
  virtual ~WorkbookStore() = default;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool Load(const std::string& path, WorkbookBook& book, std::string& reason) = 0;
  // Replaces the stored book as a whole; a failure keeps the old one.
  virtual bool Save(const std::string& path, const WorkbookBook& book, std::string& reason) = 0;
  // Keeps the stored book under a second path ("NAME.bak").
  virtual bool Keep(const std::string& path, const std::string& copyPath, std::string& reason) = 0;
  // Whether another program holds the file open for writing.
  virtual bool HeldByOtherProgram(const std::string& path) = 0;
};

// The files of the file system (the default).
WorkbookStore& FileWorkbookStore();
// Books kept in memory by path, for tests.
class MemoryWorkbookStore : public WorkbookStore {
 public:
  bool Exists(const std::string& path) override;
  bool Load(const std::string& path, WorkbookBook& book, std::string& reason) override;
  bool Save(const std::string& path, const WorkbookBook& book, std::string& reason) override;
  bool Keep(const std::string& path, const std::string& copyPath, std::string& reason) override;
  bool HeldByOtherProgram(const std::string& path) override { return held.count(path) != 0; }
  std::map<std::string, WorkbookBook> books;
  std::map<std::string, int> held;
};
// Installs a store (null: the file system again); returns the previous one.
WorkbookStore* SetWorkbookStore(WorkbookStore* store);
WorkbookStore& CurrentWorkbookStore();

// ---- the kit calls ----
int XlsCreateBook(const std::string& path, int version, int sheetCount, void** handle = nullptr);
int XlsOpenBook(const std::string& path, const char* templatePath = nullptr, void** handle = nullptr);
int XlsReadBook(const std::string& path);
// Writes out a created or opened book, releases a read one; 1 when no book
// is open. 0 when the book could not be written (the old file is kept).
int XlsCloseBook(int save = 1);
int XlsAddSheet(int count);
// Selects a sheet (from 0); succeeds whenever a book is open.
int XlsSheetNo(int sheet);
int XlsPutSheetName(std::string_view name);
int XlsPutStr(std::string_view text, std::string_view position);
int XlsPutDouble(double value, std::string_view position);
// The cell's text (a number as "%f" less trailing zeros and point, a date as
// the text it is shown as, a boolean as 1 or 0, an error as "#DIV/0!"), cut
// to size - 1 bytes at a character boundary; "" for an empty cell. Fails on
// a sheet past the last.
int XlsGetStr(std::string& text, int size, std::string_view position);
// The cell's number (a date's day count, a boolean's 1 or 0); a text yields
// the number it begins with, an empty cell 0. An error cell fails, with the
// reason naming it.
int XlsGetDouble(double& value, std::string_view position);
// The position text of a cell: column letters, then row + 1. The text lives
// in one buffer that the next call overwrites.
const char* POS(int column, int row, int = -1, int = -1);

// ---- what the readers need beyond the calls ----
// The current sheet's cell, or null when no book is open or the sheet is
// past the last.
const WorkbookCell* XlsCurrentCell(int row, int column);
// Whether sheet s of the current book exists and holds no cell.
bool XlsSheetIsEmpty(int sheet);
// Whether sheet s exists and holds cells, all of them texts that do not
// begin like a number (WorkbookSheet::HoldsOnlyNotes).
bool XlsSheetHoldsOnlyNotes(int sheet);
// The cells of sheet s of the current book, or null when there is none.
const WorkbookSheet* XlsSheetCells(int sheet);
// The name of sheet s ("" when there is none).
std::string XlsSheetName(int sheet);
// Empties the block that starts at the cell of the current sheet (the
// cells it reaches through touching cells and the rectangle they span), so
// that a block written there in its place keeps nothing of the old one.
int XlsClearBlock(int row, int column);
// Number of sheets of the current book (0 when none is open).
int XlsSheetCount();
// Whether the open book carries this system's mark.
bool XlsBookWrittenBySystem();
// Why the last failed call failed (empty when it gave no reason).
const std::string& XlsLastError();
// A position text as column and row (from 0); false when malformed.
bool ParseCellPosition(std::string_view position, int& column, int& row);
