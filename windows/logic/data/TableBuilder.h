#pragma once
// The table builder's bookkeeping: the names a selected block of a workbook
// gives (book, sheet or the block's first cell), how many label rows and
// columns precede its numbers, the list entry that records the block, the
// checks that the entries make one table, and the table references and
// load statements written for them.
#include <functional>
#include <string>
#include <vector>

// The dialog's settings common to all entries.
struct TableBuilderSettings {
  int labelRows = 1;
  int labelColumns = 1;
  bool firstRowIsName = false;
  bool fourDimensional = false;
  std::string groupName, bookName, sheetName;  // 4-D, 3-D and 2-D name edits
  std::string axisX = "Column", axisY = "Row", axisZ = "Sheet", axisZ2 = "Book";
};

// One cell of a selected block as the builder sees it.
struct BlockCell {
  enum Kind { kEmpty, kNumber, kText } kind = kEmpty;
  std::string text;
};

// A block of cells selected in a sheet of a workbook.
struct SelectedBlock {
  std::string bookName;  // the file name with its extension
  std::string bookPath;  // the full path
  std::string sheetName;
  int sheetPosition = 1;  // among the book's sheets, from 1
  int firstRow = 1, firstColumn = 1, lastRow = 1, lastColumn = 1;  // sheet rows and columns from 1
  // Cell (r, c) of the block, both from 1.
  std::function<BlockCell(int r, int c)> cell;
  int Rows() const { return lastRow - firstRow + 1; }
  int Columns() const { return lastColumn - firstColumn + 1; }
};

// The names of a block joined by "." (empty when the block has fewer than
// two rows or columns); updates the first-row flag, the label counts and
// the four-dimensional mode in settings as the block asks.
std::string BlockNames(const SelectedBlock& block, TableBuilderSettings& settings);
// Puts names (split at ".") into the name edits of settings.
void ShowNames(const std::string& names, TableBuilderSettings& settings);

// The list entry of a block: "[book]sheet!R1C1:R9C4#names", 100 blanks,
// the quoted path, a comma and the sheet position.
std::string BlockEntry(const SelectedBlock& block, const std::string& names);

struct ParsedEntry {
  bool ok = false;
  std::string names;   // between "#" and the blanks
  std::string source;  // "\"path\",position"
  std::string path;
  int sheetPosition = 0;
  int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
  // The first name component (before the first "." of the names).
  std::string FirstName() const;
};
ParsedEntry ParseEntry(const std::string& entry);
// Gives the entry new names; false when it is not an entry.
bool RenameEntry(std::string& entry, const std::string& names);

// The first failed check of the entries (message 5421 to 5425 and the two
// entries it names, from 1), or message 0 when they make one table.
struct EntryCheck {
  int message = 0;
  int first = 1;
  int other = 0;
};
EntryCheck CheckEntries(const std::vector<std::string>& entries, const TableBuilderSettings& settings);
// The text of a failed check, with the message's own text.
std::string EntryCheckText(const EntryCheck& check, const std::string& messageText);

struct EntryReference {
  int labelRow = 0, labelColumn = 0;  // sheet row and column from 1
  std::string dataRange;              // "R%dC%d:R%dC%d"
  std::string axes;
  std::string reference;              // "Table#names#axes#range"
};
EntryReference ReferenceOf(const ParsedEntry& entry, const TableBuilderSettings& settings);

// Loads the entries' tables into house through the workbook reader, in
// list order, each block read at its label cell with its reference; stops
// at the first load that fails. The number of entries loaded.
class CSymbolHouse;
int LoadTableEntries(CSymbolHouse& house, const std::vector<std::string>& entries,
                     const TableBuilderSettings& settings);

// The load statements of the entries, one a line.
std::string LoadProgramText(const std::vector<std::string>& entries, const TableBuilderSettings& settings);
