#pragma once
// A workbook held in memory: its sheets and their number and text cells.
// The kit reads files into one, lets the readers and writers work on it,
// and writes it out whole; tests build books directly.
#include <cstdint>
#include <map>
#include <string>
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
};

class WorkbookSheet {
 public:
  explicit WorkbookSheet(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The cell at row, column (from 0); an empty cell for any position
  // without a value, inside the grid or not.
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
  std::string name_;
  std::map<std::uint32_t, WorkbookCell> cells_;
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
