#pragma once
// The cells of a grid: typed values (numbers and texts), number formats,
// colours, fonts and borders, row heights and column widths, frozen rows and
// columns, the selected blocks and the active cell. Rows and columns count
// from 1, as the user and the stored sheets count them.
//
// Values are kept per column in one array of doubles (a text is a tagged
// index into a pool of texts), formats as runs of rows per column, so a
// million-row matrix costs its numbers and a handful of runs, never an
// object or a stored string per cell. Texts shown for numbers are made on
// demand (SheetDisplayText).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/TimePeriod.h"

using SheetColor = std::uint32_t;  // 0x00BBGGRR
inline constexpr SheetColor kAutoColor = 0xFFFFFFFFu;

// The cell types of the grid: a text cell shows its value as it stands, a
// number cell with its decimals and thousands separator.
enum class CellType : std::uint8_t { kText = 1, kNumber = 2 };

// Border sides, combinable.
enum BorderSide : std::uint8_t { kBorderLeft = 1, kBorderRight = 2, kBorderTop = 4, kBorderBottom = 8 };
// Border styles: thin solid, dashed, thick.
enum BorderStyle : std::uint8_t { kBorderNone = 0, kBorderSolid = 1, kBorderDash = 2, kBorderThick = 3 };

struct CellFormat {
  CellType type = CellType::kText;
  std::uint8_t decimals = 2;
  bool separator = false;
  char separatorChar = ',';
  // What a layout typed the cell as: 1 a value of a layout, 3 a printed text.
  std::uint8_t use = 0;
  SheetColor fore = kAutoColor;
  SheetColor back = kAutoColor;
  std::uint16_t font = 0;  // index into the sheet's fonts; 0 the sheet font
  std::uint8_t borderSides = 0;
  std::uint8_t borderStyle = kBorderNone;
  SheetColor borderColor = 0;

  bool operator==(const CellFormat&) const = default;
};

struct SheetFont {
  std::string face;
  float size = 10.0f;
  std::uint8_t charSet = 0;
  bool operator==(const SheetFont&) const = default;
};

// A block of cells, bounds inclusive. -1 as a bound means the last row or
// column of the sheet (Resolve turns it into a number).
struct CellBlock {
  int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
  bool operator==(const CellBlock&) const = default;
};

struct CellValue {
  enum Kind : std::uint8_t { kEmpty, kNumber, kText };
  Kind kind = kEmpty;
  double number = 0.0;
  std::string text;

  static CellValue Number(double v) { return {kNumber, v, {}}; }
  static CellValue Text(std::string t) { return {kText, 0.0, std::move(t)}; }
  bool operator==(const CellValue&) const = default;
};

// Format ids of one column by rows: the id of a run holds from its start
// row to the row before the next run's start; rows before the first run
// have id 0 (the default format).
class FormatRuns {
 public:
  std::uint32_t At(int row) const;
  void Assign(int row1, int row2, std::uint32_t id);
  // The runs over rows row1..row2 as (first, last, id) triples.
  void ForEach(int row1, int row2, const std::function<void(int, int, std::uint32_t)>& visit) const;
  // n new rows with id fill before row `at`; the rows from `at` on move down.
  void Insert(int at, int n, std::uint32_t fill);
  // Rows at..at+n-1 go; the rows below move up.
  void Remove(int at, int n);
  // Drops every run past row `last` (the rows after it get the default).
  void CutAfter(int last);
  void Clear() { m_runs.clear(); }
  const std::map<int, std::uint32_t>& Runs() const { return m_runs; }
  void SetRuns(std::map<int, std::uint32_t> runs) { m_runs = std::move(runs); }

 private:
  void CompactAt(int row);
  std::map<int, std::uint32_t> m_runs;  // start row -> id
};

class SheetCells {
 public:
  SheetCells();

  // --- size
  int RowCount() const { return m_nRows; }
  int ColumnCount() const { return m_nCols; }
  // Growing adds empty rows or columns; cutting drops the cells beyond.
  void SetRowCount(int rows);
  void SetColumnCount(int cols);
  // Bounds of -1 become the last row or column; the block is normalised.
  CellBlock Resolve(CellBlock block) const;
  // Everything back to an empty sheet of the same size with default formats.
  void Reset();

  // --- values
  CellValue::Kind KindAt(int col, int row) const;
  CellValue Value(int col, int row) const;
  bool HasValue(int col, int row) const { return KindAt(col, row) != CellValue::kEmpty; }
  // The number of a number cell (0 for others).
  double Number(int col, int row) const;
  // The text of a text cell (empty for others).
  // (A time label is made from its period when it is asked for.)
  std::string Text(int col, int row) const;
  // Cells outside the sheet are not written; SetText with an empty text
  // empties the cell.
  void SetNumber(int col, int row, double value);
  void SetText(int col, int row, std::string_view text);
  void SetValue(int col, int row, const CellValue& value);
  void ClearCell(int col, int row);
  // n numbers down a column from row, read with a stride (a matrix column:
  // stride 1; a matrix row of a column-major matrix: stride = its rows).
  void SetNumbers(int col, int row, const double* values, int n, int stride = 1);
  // Time labels of points 1..n of period down a column from row, or one
  // label of point n: text cells whose text ("1990.03") is made from the
  // period when asked for, so a long series keeps no string per row.
  void SetTimeLabels(int col, int row, const TimePeriod& period, int n);
  void SetTimeLabel(int col, int row, const TimePeriod& period, int n);
  // Room for rows in a column and for texts, before a layout writes many.
  void ReserveRows(int col, int rows);
  void ReserveTexts(int count);
  // Empties the values of a block (formats and borders stay).
  void ClearBlock(CellBlock block);
  // The last column and row that hold a value (0, 0 for an empty sheet).
  void LastDataCell(int& col, int& row) const;

  // --- formats
  const CellFormat& FormatAt(int col, int row) const;
  // Applies change to the format of every cell of the block.
  void ModifyFormat(CellBlock block, const std::function<void(CellFormat&)>& change);
  void SetFormat(CellBlock block, const CellFormat& format);
  void SetCellType(CellBlock block, CellType type);
  // Number cells with the given decimals and separator.
  void SetNumberFormat(CellBlock block, int decimals, bool separator, int use = 1);
  void SetBorder(CellBlock block, int sides, int style, SheetColor color);
  // The sheet font (index 0) and further fonts of cells.
  const SheetFont& Font(int index) const;
  void SetSheetFont(const SheetFont& font);
  std::uint16_t AddFont(const SheetFont& font);
  int FontCount() const { return static_cast<int>(m_fonts.size()); }
  const std::vector<CellFormat>& Formats() const { return m_formats; }

  // --- rows and columns
  void InsertRows(int at, int n);
  void DeleteRows(int at, int n);
  void InsertColumns(int at, int n);
  void DeleteColumns(int at, int n);
  // Widths in characters, heights in points; 0 means the default.
  double ColumnWidth(int col) const;
  double RowHeight(int row) const;
  void SetColumnWidth(int col, double width);
  void SetRowHeight(int row, double height);
  const std::map<int, double>& ColumnWidths() const { return m_widths; }
  const std::map<int, double>& RowHeights() const { return m_heights; }
  static constexpr double kDefaultWidth = 9.0;
  static constexpr double kDefaultHeight = 12.75;

  int m_nFrozenRows = 0;
  int m_nFrozenCols = 0;

  // --- selection
  int ActiveColumn() const { return m_nActiveCol; }
  int ActiveRow() const { return m_nActiveRow; }
  void SetActiveCell(int col, int row);
  // The selected blocks; none means only the active cell.
  const std::vector<CellBlock>& Selection() const { return m_selection; }
  void SetSelection(std::vector<CellBlock> blocks) { m_selection = std::move(blocks); }
  void Select(CellBlock block) { m_selection = {block}; }
  void AddSelection(CellBlock block) { m_selection.push_back(block); }
  void ClearSelection() { m_selection.clear(); }
  // The selected blocks resolved, or the active cell when none is selected.
  std::vector<CellBlock> SelectionWalk() const;

  // --- direct access for codecs
  // Growing a column leaves the new cells unwritten until a caller writes
  // them (a long column is touched once, not filled and then written).
  template <class T>
  struct UnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using CellVector = std::vector<double, UnfilledAllocator<double>>;
  struct Column {
    CellVector cells;  // tagged values, empty past the end
    FormatRuns formats;
  };
  const std::vector<Column>& Columns() const { return m_columns; }
  std::uint32_t InternFormat(const CellFormat& format);
  void AssignFormatId(int col, int row1, int row2, std::uint32_t id);
  // Reads a stored column (codecs); formats must be interned already.
  void RestoreColumn(int col, std::map<int, std::uint32_t> runs);
  // Replaces the fonts as stored (the first is the sheet font).
  void RestoreFonts(std::vector<SheetFont> fonts);

 private:
  Column* ColumnAt(int col);
  const Column* ColumnAt(int col) const;
  double Encode(double number) const;
  void Store(int col, int row, double bits);
  void FreeCell(double bits);
  double NewText(std::string_view text);

  int m_nRows = 50;
  int m_nCols = 26;
  std::vector<Column> m_columns;
  std::vector<std::string> m_texts;
  std::vector<TimePeriod> m_labelPeriods;  // periods of the time-label cells
  double LabelBits(const TimePeriod& period, int n);
  std::vector<std::uint32_t> m_freeTexts;
  std::vector<CellFormat> m_formats;
  std::map<std::uint64_t, std::vector<std::uint32_t>> m_formatIndex;
  std::vector<SheetFont> m_fonts;
  std::map<int, double> m_widths;
  std::map<int, double> m_heights;
  std::vector<CellBlock> m_selection;
  int m_nActiveCol = 1;
  int m_nActiveRow = 1;
};

// The text a cell shows: a number cell its number with the cell's decimals
// (halves away from zero) and thousands separator, a number in a text cell
// its shortest exact form, a text as it stands.
std::string SheetDisplayText(const SheetCells& cells, int col, int row);
// A number in fixed decimals with an optional thousands separator.
std::string FormatSheetNumber(double value, int decimals, bool separator, char separatorChar = ',');
// The shortest text that reads back as the same double ("0.1", "1e+300").
std::string ExactNumberText(double value);
