#pragma once
// A workbook held in memory: its sheets and their number and text cells.
// The kit reads files into one, lets the readers and writers work on it,
// and writes it out whole; tests build books directly.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The cell grid of the file format: 65536 rows, 256 columns (A..IV).
inline constexpr int kWorkbookRows = 65536;
inline constexpr int kWorkbookColumns = 256;
// The most sheets a book of the system holds.
inline constexpr int kWorkbookMaxSheets = 255;

struct WorkbookCell {
  // A boolean and an error come from other programs' books (a formula's
  // result, or a cell of their own kind); the system writes them back so.
  enum Kind : std::uint8_t { kEmpty, kNumber, kText, kBoolean, kError };
  // How a number is shown: plain, or as a date, a time of day or both (the
  // number is then the day count of the book's date system).
  enum Format : std::uint8_t { kPlain, kDate, kTime, kDateTime };
  Kind kind = kEmpty;
  Format format = kPlain;
  double number = 0.0;  // a number; 1 or 0 for a boolean; an error's code
  std::string text;     // UTF-8: a text; a date's text; an error's ("#DIV/0!")
  // Set by a data load on each filled cell a reader looked at, so that the
  // filled cells no block took can be named after it; not part of the value.
  mutable bool looked = false;
};

class WorkbookSheet {
 public:
  explicit WorkbookSheet(std::string name = {}) : name_(std::move(name)) {}
  // A copy or a moved sheet starts without the lookup hint of the source.
  WorkbookSheet(const WorkbookSheet& other) : name_(other.name_), cells_(other.cells_) {}
  WorkbookSheet(WorkbookSheet&& other) noexcept : name_(std::move(other.name_)), cells_(std::move(other.cells_)) {
    other.Changed();
  }
  WorkbookSheet& operator=(const WorkbookSheet& other);
  WorkbookSheet& operator=(WorkbookSheet&& other) noexcept;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The cell at row, column (from 0); an empty cell for any position
  // without a value, inside the grid or not. Readers go through a block
  // cell by cell, down a column as often as along a row: once a sheet has
  // been looked into often enough since its last change, lookups go through
  // a flat index of its cells and start from the cell found last when the
  // one asked for lies a little after it (a sheet is not read from two
  // threads at once).
  const WorkbookCell& Cell(int row, int column) const;
  // False for a position outside the grid. An empty text empties the cell.
  bool PutNumber(int row, int column, double value);
  bool PutText(int row, int column, std::string text);
  // Any cell as it stands (an empty one empties the position).
  bool Put(int row, int column, WorkbookCell cell);
  void Clear(int row, int column);
  // Empties the block that starts at (row, column): the cells joined to it
  // through cells that touch (across, down or diagonally), and every cell
  // inside the rectangle they span, until the rectangle grows no more.
  void ClearBlockAt(int row, int column);
  // Whether every cell with a value holds a text that does not begin like a
  // number (after blanks: a digit, a sign or a point): notes rather than
  // data, which a text may carry as its digits.
  bool HoldsOnlyNotes() const;

  // Cells with a value, ordered by row, then column.
  const std::map<std::uint32_t, WorkbookCell>& Cells() const { return cells_; }
  static std::uint32_t Key(int row, int column) {
    return (static_cast<std::uint32_t>(row) << 8) | static_cast<std::uint32_t>(column);
  }
  static int RowOf(std::uint32_t key) { return static_cast<int>(key >> 8); }
  static int ColumnOf(std::uint32_t key) { return static_cast<int>(key & 0xFF); }
  static bool Inside(int row, int column) {
    return row >= 0 && row < kWorkbookRows && column >= 0 && column < kWorkbookColumns;
  }

 private:
  using CellMap = std::map<std::uint32_t, WorkbookCell>;
  // The cell at key, made empty when new; a key after every other (cells
  // put in order, as a file holds them) is added at the end without a search.
  WorkbookCell& Slot(std::uint32_t key);
  void Erase(std::uint32_t key);
  // Drops the index after a change of the cells.
  void Changed() const;

  std::string name_;
  CellMap cells_;
  // The cells by key, made after enough lookups without a change; where
  // the last lookup through it ended; lookups since the last change.
  mutable std::vector<std::pair<std::uint32_t, const WorkbookCell*>> index_;
  mutable std::size_t hint_ = 0;
  mutable std::size_t lookups_ = 0;
};

struct WorkbookBook {
  std::vector<WorkbookSheet> sheets;
  // Dates count days from 1904 rather than 1900 (a book's own setting).
  bool date1904 = false;
  // Set on books this system wrote (the files carry a mark of ours).
  bool writtenBySystem = false;

  // Appends empty sheets named "Sheet%d" by their place until there are count.
  void EnsureSheets(int count);
};
