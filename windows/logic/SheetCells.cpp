/*
 * Stores a sheet as one array of tagged doubles per column, with texts in a shared pool and
 * formats as ids in row runs. Writes of single cells go through Store, which frees the text a cell
 * held; the bulk writers do the same themselves before they overwrite. Reads start with KindAt,
 * which decodes the tag and treats rows past a column's array as empty. Formats are interned in
 * m_formats and changed run by run, so columns share them by id. Whatever drops cells must first
 * pass them to FreeCell, or their pool entries are never reused.
 */
#include "windows/logic/SheetCells.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "matrix/TimePointText.h"
#include "windows/logic/DisplayNumberText.h"

namespace {

// Values are doubles; two NaN patterns that arithmetic never produces (a
// negative signalling NaN with a tag) stand for an empty cell and for a
// text, whose pool index is in the low 32 bits. Every NaN number is kept as
// the one quiet NaN.
constexpr std::uint64_t kEmptyBits = 0xFFF4000000000000ull;
constexpr std::uint64_t kTextTag = 0xFFF5000000000000ull;
constexpr std::uint64_t kQuietNaN = 0x7FF8000000000000ull;
// A time label: the index of its period in bits 47-32, its point in 31-0.
constexpr std::uint64_t kLabelTag = 0xFFF6000000000000ull;

inline std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }
inline double FromBits(std::uint64_t b) { return std::bit_cast<double>(b); }
// Compared as bits, because these patterns are NaNs and a NaN does not equal even itself.
inline bool IsEmptyBits(double d) { return Bits(d) == kEmptyBits; }
inline bool IsTextBits(double d) { return (Bits(d) >> 32) == (kTextTag >> 32); }
// Only the top 16 bits are tag here, since the period index fills the next 16. A text keeps those
// at zero, so its test covers 32 bits.
inline bool IsLabelBits(double d) { return (Bits(d) >> 48) == (kLabelTag >> 48); }
inline std::uint32_t TextIndex(double d) { return static_cast<std::uint32_t>(Bits(d) & 0xFFFFFFFFu); }

const double kEmpty = FromBits(kEmptyBits);
const std::string kNoText;

// Equal formats must hash alike. Different ones may collide, because InternFormat compares the
// candidates in full.
std::uint64_t HashFormat(const CellFormat& f) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(static_cast<std::uint64_t>(f.type));
  mix(f.decimals);
  mix(f.separator);
  mix(static_cast<unsigned char>(f.separatorChar));
  mix(f.use);
  mix(f.fore);
  mix(f.back);
  mix(f.font);
  mix(f.borderSides);
  mix(f.borderStyle);
  mix(f.borderColor);
  return h;
}

}  // namespace

// ------------------------------------------------------------ FormatRuns

std::uint32_t FormatRuns::At(int row) const {
  // The run before the first later start covers the row. With runs {5:2, 9:0}, row 7 finds 9 and
  // steps back to id 2; row 3 has nothing before it and gets 0.
  auto it = m_runs.upper_bound(row);
  if (it == m_runs.begin()) return 0;
  return std::prev(it)->second;
}

// Drops a run start that repeats the id above it, so neighbouring runs differ. A first run with id
// 0 is redundant too.
void FormatRuns::CompactAt(int row) {
  auto it = m_runs.find(row);
  if (it == m_runs.end()) return;
  const std::uint32_t before = it == m_runs.begin() ? 0 : std::prev(it)->second;
  if (before == it->second) m_runs.erase(it);
}

void FormatRuns::Assign(int row1, int row2, std::uint32_t id) {
  if (row2 < row1) return;
  const bool open = row2 == INT_MAX;
  // The id below the block is read before the erase, which may remove the run that supplies it.
  // With {5:2}, assigning id 1 to rows 3..6 reads 2 for row 7 and leaves {3:1, 7:2}. An open end
  // has no row after it, and row2 + 1 would overflow.
  const std::uint32_t after = open ? 0 : At(row2 + 1);
  m_runs.erase(m_runs.lower_bound(row1), open ? m_runs.end() : m_runs.upper_bound(row2 + 1));
  m_runs[row1] = id;
  if (!open) m_runs[row2 + 1] = after;
  if (!open) CompactAt(row2 + 1);
  CompactAt(row1);
}

void FormatRuns::ForEach(int row1, int row2, const std::function<void(int, int, std::uint32_t)>& visit) const {
  if (row2 < row1) return;
  // With runs {5:2, 9:0}, rows 3..10 are visited as (3,4,0), (5,8,2), (9,10,0). The iterator stays
  // live during the calls, so visit must not change these runs.
  std::uint32_t id = At(row1);
  auto it = m_runs.upper_bound(row1);
  int cur = row1;
  while (cur <= row2) {
    const int next = it == m_runs.end() ? INT_MAX : it->first;
    const int last = std::min(row2, next == INT_MAX ? INT_MAX : next - 1);
    visit(cur, last, id);
    if (it == m_runs.end() || last == row2) break;
    cur = next;
    id = it->second;
    ++it;
  }
}

void FormatRuns::Insert(int at, int n, std::uint32_t fill) {
  if (n <= 0) return;
  // Read before the runs move, so that a run split by the new rows can resume below them. With
  // {5:2}, two rows of id 0 inserted at 7 give {5:2, 7:0, 9:2}.
  const std::uint32_t continuing = At(at);
  std::map<int, std::uint32_t> moved;
  for (auto it = m_runs.lower_bound(at); it != m_runs.end();) {
    // Shifted runs wait in a second map, so the loop does not meet them again further down.
    moved.emplace(it->first + n, it->second);
    it = m_runs.erase(it);
  }
  m_runs.merge(moved);
  // The run that covered `at` continues after the new rows.
  m_runs.emplace(at + n, continuing);
  Assign(at, at + n - 1, fill);
  CompactAt(at + n);
}

void FormatRuns::Remove(int at, int n) {
  if (n <= 0) return;
  // The id of the first row that survives below the gap, taken before its run start may be erased.
  // With {5:2, 9:1}, removing rows 4..6 gives {4:2, 6:1}.
  const std::uint32_t after = At(at + n);
  m_runs.erase(m_runs.lower_bound(at), m_runs.upper_bound(at + n));
  std::map<int, std::uint32_t> moved;
  for (auto it = m_runs.upper_bound(at + n); it != m_runs.end();) {
    moved.emplace(it->first - n, it->second);
    it = m_runs.erase(it);
  }
  m_runs.merge(moved);
  m_runs[at] = after;
  CompactAt(at);
  auto next = m_runs.upper_bound(at);
  if (next != m_runs.end()) CompactAt(next->first);
}

void FormatRuns::CutAfter(int last) {
  m_runs.erase(m_runs.upper_bound(last), m_runs.end());
  // Ends a run that reaches across the cut. Without it, rows added later would take over that
  // run's format.
  m_runs[last + 1] = 0;
  CompactAt(last + 1);
}

// ------------------------------------------------------------ SheetCells

SheetCells::SheetCells() {
  // Id 0 has to be the default format, because rows without a run resolve to it. Font 0 must exist
  // as well, as Font falls back to it.
  m_formats.push_back(CellFormat{});
  m_formatIndex[HashFormat(m_formats[0])].push_back(0);
  m_fonts.push_back(SheetFont{"Sans Serif", 10.0f, 0});
  m_columns.resize(static_cast<std::size_t>(m_nCols));
}

SheetCells::Column* SheetCells::ColumnAt(int col) {
  if (col < 1 || col > m_nCols) return nullptr;
  return &m_columns[static_cast<std::size_t>(col - 1)];
}

const SheetCells::Column* SheetCells::ColumnAt(int col) const {
  if (col < 1 || col > m_nCols) return nullptr;
  return &m_columns[static_cast<std::size_t>(col - 1)];
}

// Growing only raises the count: the column arrays stay short and their missing rows read as
// empty. Selection bounds of -1 pass the cuts unchanged and keep meaning the last row.
void SheetCells::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  if (rows < m_nRows) {
    for (Column& c : m_columns) {
      if (static_cast<int>(c.cells.size()) > rows) {
        for (std::size_t i = static_cast<std::size_t>(rows); i < c.cells.size(); ++i) FreeCell(c.cells[i]);
        c.cells.resize(static_cast<std::size_t>(rows));
      }
      // Needed for short columns too, since formats can reach further down than values.
      c.formats.CutAfter(rows);
    }
    m_heights.erase(m_heights.upper_bound(rows), m_heights.end());
    for (CellBlock& b : m_selection) {
      if (b.row1 > rows) b.row1 = rows;
      if (b.row2 > rows) b.row2 = rows;
    }
    // The active cell stays at 1 or above even when no rows are left.
    if (m_nActiveRow > rows) m_nActiveRow = std::max(rows, 1);
    if (m_nFrozenRows > rows) m_nFrozenRows = rows;
  }
  m_nRows = rows;
}

void SheetCells::SetColumnCount(int cols) {
  cols = std::max(cols, 0);
  if (cols < m_nCols) {
    // Texts go back to the pool before the resize destroys the columns that refer to them.
    for (std::size_t c = static_cast<std::size_t>(cols); c < m_columns.size(); ++c)
      for (double v : m_columns[c].cells) FreeCell(v);
    m_widths.erase(m_widths.upper_bound(cols), m_widths.end());
    for (CellBlock& b : m_selection) {
      if (b.col1 > cols) b.col1 = cols;
      if (b.col2 > cols) b.col2 = cols;
    }
    if (m_nActiveCol > cols) m_nActiveCol = std::max(cols, 1);
    if (m_nFrozenCols > cols) m_nFrozenCols = cols;
  }
  m_columns.resize(static_cast<std::size_t>(cols));
  m_nCols = cols;
}

CellBlock SheetCells::Resolve(CellBlock b) const {
  // Negative bounds are replaced before the swap, which would otherwise sort them first. On a
  // sheet of 26 columns and 50 rows, columns 2..-1 and rows 10..3 become 2..26 and 3..10. A block
  // wholly outside ends with its first bound above its last, which callers treat as empty.
  if (b.col1 < 0) b.col1 = m_nCols;
  if (b.col2 < 0) b.col2 = m_nCols;
  if (b.row1 < 0) b.row1 = m_nRows;
  if (b.row2 < 0) b.row2 = m_nRows;
  if (b.col1 > b.col2) std::swap(b.col1, b.col2);
  if (b.row1 > b.row2) std::swap(b.row1, b.row2);
  b.col1 = std::max(b.col1, 1);
  b.row1 = std::max(b.row1, 1);
  b.col2 = std::min(b.col2, m_nCols);
  b.row2 = std::min(b.row2, m_nRows);
  return b;
}

void SheetCells::Reset() {
  const int rows = m_nRows, cols = m_nCols;
  // The sheet font outlives the reset. Selection, sizes of rows and columns, frozen counts and
  // further fonts do not.
  const SheetFont font = m_fonts[0];
  *this = SheetCells();
  m_fonts[0] = font;
  SetColumnCount(cols);
  SetRowCount(rows);
}

// An incoming NaN may happen to carry one of the tag patterns and would then be read as a text or
// an empty cell.
double SheetCells::Encode(double number) const {
  return std::isnan(number) ? FromBits(kQuietNaN) : number;
}

// Takes any cell bits and ignores those that are not a text. Call it once per dropped text: a
// second call would list the index twice, and two later cells would share one entry.
void SheetCells::FreeCell(double bits) {
  if (!IsTextBits(bits)) return;
  const std::uint32_t index = TextIndex(bits);
  if (index < m_texts.size()) {
    // The swap gives up the string's memory, which clear() may keep.
    std::string().swap(m_texts[index]);
    m_freeTexts.push_back(index);
  }
}

// The returned bits own their pool entry, so the caller has to store them in a cell or pass them
// to FreeCell. Index 3 gives 0xFFF5000000000003.
double SheetCells::NewText(std::string_view text) {
  std::uint32_t index;
  if (!m_freeTexts.empty()) {
    index = m_freeTexts.back();
    m_freeTexts.pop_back();
    m_texts[index].assign(text);
  } else {
    index = static_cast<std::uint32_t>(m_texts.size());
    m_texts.emplace_back(text);
  }
  return FromBits(kTextTag | index);
}

// Takes over bits: a text that lands outside the sheet is freed here, not left in the pool.
void SheetCells::Store(int col, int row, double bits) {
  Column* c = ColumnAt(col);
  if (!c || row < 1 || row > m_nRows) {
    FreeCell(bits);
    return;
  }
  const std::size_t i = static_cast<std::size_t>(row - 1);
  if (i >= c->cells.size()) {
    // Rows past the array are empty already, so clearing one does not lengthen it.
    if (IsEmptyBits(bits)) return;
    // The fill value is required, because the column's allocator leaves cells unwritten without
    // one. Writing row 6 of a column with 3 cells makes rows 4 and 5 empty.
    c->cells.resize(i + 1, kEmpty);
  }
  FreeCell(c->cells[i]);
  c->cells[i] = bits;
}

CellValue::Kind SheetCells::KindAt(int col, int row) const {
  const Column* c = ColumnAt(col);
  if (!c || row < 1 || static_cast<std::size_t>(row) > c->cells.size()) return CellValue::kEmpty;
  const double v = c->cells[static_cast<std::size_t>(row - 1)];
  if (IsEmptyBits(v)) return CellValue::kEmpty;
  // A time label counts as a text, while a stored quiet NaN is still a number.
  return IsTextBits(v) || IsLabelBits(v) ? CellValue::kText : CellValue::kNumber;
}

double SheetCells::Number(int col, int row) const {
  // KindAt has also checked the column and the row, so the direct indexing below stays in range.
  if (KindAt(col, row) != CellValue::kNumber) return 0.0;
  return m_columns[static_cast<std::size_t>(col - 1)].cells[static_cast<std::size_t>(row - 1)];
}

std::string SheetCells::Text(int col, int row) const {
  if (KindAt(col, row) != CellValue::kText) return kNoText;
  const double v = m_columns[static_cast<std::size_t>(col - 1)].cells[static_cast<std::size_t>(row - 1)];
  if (IsLabelBits(v)) {
    // Point 3 of period index 2 is held as 0xFFF6000200000003.
    const std::size_t period = static_cast<std::size_t>((Bits(v) >> 32) & 0xFFFFu);
    return period < m_labelPeriods.size() ? FormatTimePoint(m_labelPeriods[period], static_cast<int>(TextIndex(v)))
                                          : kNoText;
  }
  return m_texts[TextIndex(v)];
}

// Finds or adds the period and packs its index with the point. Entries stay when their labels go,
// because other cells may hold the same index.
double SheetCells::LabelBits(const TimePeriod& period, int n) {
  std::size_t index = 0;
  while (index < m_labelPeriods.size() && !(m_labelPeriods[index] == period)) ++index;
  if (index == m_labelPeriods.size()) {
    // A larger index would spill into the tag bits. The result is then a pool text that the caller
    // owns, so callers must test which kind they got.
    if (index > 0xFFFF) return NewText(FormatTimePoint(period, n));
    m_labelPeriods.push_back(period);
  }
  return FromBits(kLabelTag | (static_cast<std::uint64_t>(index) << 32) | static_cast<std::uint32_t>(n));
}

void SheetCells::SetTimeLabel(int col, int row, const TimePeriod& period, int n) {
  if (!ColumnAt(col) || row < 1 || row > m_nRows || n < 1) return;
  Store(col, row, LabelBits(period, n));
}

void SheetCells::SetTimeLabels(int col, int row, const TimePeriod& period, int n) {
  Column* c = ColumnAt(col);
  if (!c || row < 1 || n <= 0) return;
  // Clips to the sheet: from row 48 of 50, ten labels become 50 - 48 + 1 = 3.
  n = std::min(n, m_nRows - row + 1);
  if (n <= 0) return;
  // The label of point 1 finds the period once for the whole column and shows whether it fitted
  // the tag.
  const std::uint64_t first = Bits(LabelBits(period, 1));
  if (!IsLabelBits(FromBits(first))) {
    // More periods than the tag holds: the labels are kept as texts.
    FreeCell(FromBits(first));
    for (int i = 1; i <= n; ++i) SetText(col, row + i - 1, FormatTimePoint(period, i));
    return;
  }
  // The low 32 bits are cleared so that each cell can put in its own point number.
  const std::uint64_t base = first & ~0xFFFFFFFFull;
  CellVector& cells = c->cells;
  const std::size_t start = static_cast<std::size_t>(row - 1);
  const std::size_t end = start + static_cast<std::size_t>(n);
  // The new cells get kEmpty first, because the loop below passes the old content of each one to
  // FreeCell.
  if (cells.size() < end) cells.resize(end, kEmpty);
  for (std::size_t i = start; i < end; ++i) {
    FreeCell(cells[i]);
    cells[i] = FromBits(base | static_cast<std::uint32_t>(i - start + 1));
  }
}

CellValue SheetCells::Value(int col, int row) const {
  switch (KindAt(col, row)) {
    case CellValue::kNumber: return CellValue::Number(Number(col, row));
    case CellValue::kText: return CellValue::Text(Text(col, row));
    default: return {};
  }
}

void SheetCells::SetNumber(int col, int row, double value) { Store(col, row, Encode(value)); }

void SheetCells::SetText(int col, int row, std::string_view text) {
  if (text.empty()) {
    ClearCell(col, row);
    return;
  }
  // Checked before NewText, so a write outside the sheet does not touch the pool.
  if (!ColumnAt(col) || row < 1 || row > m_nRows) return;
  Store(col, row, NewText(text));
}

void SheetCells::SetValue(int col, int row, const CellValue& value) {
  switch (value.kind) {
    case CellValue::kNumber: SetNumber(col, row, value.number); break;
    case CellValue::kText: SetText(col, row, value.text); break;
    default: ClearCell(col, row); break;
  }
}

void SheetCells::ClearCell(int col, int row) { Store(col, row, kEmpty); }

void SheetCells::SetNumbers(int col, int row, const double* values, int n, int stride) {
  Column* c = ColumnAt(col);
  if (!c || row < 1 || n <= 0) return;
  n = std::min(n, m_nRows - row + 1);
  if (n <= 0) return;
  const std::size_t first = static_cast<std::size_t>(row - 1);
  const std::size_t end = first + static_cast<std::size_t>(n);
  CellVector& cells = c->cells;
  // Cells past the column's end are appended in one pass; cells that exist
  // are replaced (freeing their texts).
  const std::size_t existing = std::min(cells.size(), end);
  // Runs before the array grows, while each cell up to existing holds a defined value. A column
  // that ends above the first row has nothing to free.
  for (std::size_t i = first; i < existing; ++i) FreeCell(cells[i]);
  if (cells.size() < end) {
    // Only the gap before the new cells is filled; the new cells are
    // written below.
    const std::size_t old = cells.size();
    // The new cells are left unwritten. With 2 cells stored and 3 numbers from row 5, the array
    // grows to 7, the fill empties rows 3 and 4, and the copy writes rows 5 to 7.
    cells.resize(end);
    if (old < first) std::fill(cells.begin() + static_cast<std::ptrdiff_t>(old), cells.begin() + static_cast<std::ptrdiff_t>(first), kEmpty);
  }
  double* out = cells.data() + first;
  if (stride == 1) {
    // A block copy, then the rare NaN made the one quiet NaN.
    std::memcpy(out, values, static_cast<std::size_t>(n) * sizeof(double));
    for (int i = 0; i < n; ++i)
      if (std::isnan(out[i])) [[unlikely]] out[i] = FromBits(kQuietNaN);
  } else {
    for (int i = 0; i < n; ++i) {
      // The stride counts doubles: in a column-major matrix of 3 rows, stride 3 reads elements 0,
      // 3, 6 of the first row.
      const double v = values[static_cast<std::ptrdiff_t>(i) * stride];
      out[i] = std::isnan(v) ? FromBits(kQuietNaN) : v;
    }
  }
}

void SheetCells::ReserveRows(int col, int rows) {
  if (Column* c = ColumnAt(col)) c->cells.reserve(static_cast<std::size_t>(std::max(rows, 0)));
}

// count comes on top of the texts already held, whereas ReserveRows takes a column's total.
void SheetCells::ReserveTexts(int count) { m_texts.reserve(m_texts.size() + static_cast<std::size_t>(std::max(count, 0))); }

void SheetCells::ClearBlock(CellBlock block) {
  const CellBlock b = Resolve(block);
  for (int col = b.col1; col <= b.col2; ++col) {
    Column* c = ColumnAt(col);
    // Rows past the array are empty already, so the walk stops at its end.
    const int end = std::min(b.row2, static_cast<int>(c->cells.size()));
    for (int row = b.row1; row <= end; ++row) {
      double& v = c->cells[static_cast<std::size_t>(row - 1)];
      FreeCell(v);
      v = kEmpty;
    }
    // Keep the array short when its end was cleared.
    while (!c->cells.empty() && IsEmptyBits(c->cells.back())) c->cells.pop_back();
  }
}

// Column and row are found independently, so the cell where they meet may be empty. Values at
// column 2, row 9 and column 5, row 3 give 5 and 9.
void SheetCells::LastDataCell(int& col, int& row) const {
  col = 0;
  row = 0;
  for (int c = 1; c <= m_nCols; ++c) {
    const CellVector& cells = m_columns[static_cast<std::size_t>(c - 1)].cells;
    for (std::size_t i = cells.size(); i > 0; --i) {
      if (!IsEmptyBits(cells[i - 1])) {
        col = c;
        row = std::max(row, static_cast<int>(i));
        break;
      }
    }
  }
}

// ------------------------------------------------------------ formats

std::uint32_t SheetCells::InternFormat(const CellFormat& format) {
  // Formats are only appended, so ids held in runs stay valid. A reference from FormatAt, however,
  // may dangle once a new format is added.
  std::vector<std::uint32_t>& ids = m_formatIndex[HashFormat(format)];
  for (std::uint32_t id : ids)
    if (m_formats[id] == format) return id;
  const auto id = static_cast<std::uint32_t>(m_formats.size());
  m_formats.push_back(format);
  ids.push_back(id);
  return id;
}

const CellFormat& SheetCells::FormatAt(int col, int row) const {
  const Column* c = ColumnAt(col);
  if (!c) return m_formats[0];
  return m_formats[c->formats.At(row)];
}

void SheetCells::AssignFormatId(int col, int row1, int row2, std::uint32_t id) {
  // An unknown id becomes the default format, which keeps FormatAt's lookup in range.
  if (Column* c = ColumnAt(col)) c->formats.Assign(row1, row2, id < m_formats.size() ? id : 0);
}

void SheetCells::RestoreColumn(int col, std::map<int, std::uint32_t> runs) {
  if (Column* c = ColumnAt(col)) c->formats.SetRuns(std::move(runs));
}

void SheetCells::RestoreFonts(std::vector<SheetFont> fonts) {
  if (!fonts.empty()) m_fonts = std::move(fonts);
}

void SheetCells::ModifyFormat(CellBlock block, const std::function<void(CellFormat&)>& change) {
  const CellBlock b = Resolve(block);
  if (b.col1 > b.col2 || b.row1 > b.row2) return;
  // Maps old id to new id, so change runs once per distinct format in the block, not per cell. It
  // must therefore depend on the format alone.
  std::unordered_map<std::uint32_t, std::uint32_t> changed;
  struct Piece {
    int first, last;
    std::uint32_t id;
  };
  std::vector<Piece> pieces;
  for (int col = b.col1; col <= b.col2; ++col) {
    Column* c = ColumnAt(col);
    pieces.clear();
    // Pieces are collected first, because Assign below alters the map that ForEach walks.
    c->formats.ForEach(b.row1, b.row2, [&](int first, int last, std::uint32_t id) { pieces.push_back({first, last, id}); });
    for (const Piece& p : pieces) {
      auto it = changed.find(p.id);
      if (it == changed.end()) {
        // Works on a copy: the stored format is shared by other cells, and InternFormat may move
        // the vector.
        CellFormat f = m_formats[p.id];
        change(f);
        it = changed.emplace(p.id, InternFormat(f)).first;
      }
      if (it->second != p.id) c->formats.Assign(p.first, p.last, it->second);
    }
  }
}

void SheetCells::SetFormat(CellBlock block, const CellFormat& format) {
  const CellBlock b = Resolve(block);
  const std::uint32_t id = InternFormat(format);
  for (int col = b.col1; col <= b.col2; ++col) AssignFormatId(col, b.row1, b.row2, id);
}

void SheetCells::SetCellType(CellBlock block, CellType type) {
  ModifyFormat(block, [type](CellFormat& f) { f.type = type; });
}

void SheetCells::SetNumberFormat(CellBlock block, int decimals, bool separator, int use) {
  ModifyFormat(block, [&](CellFormat& f) {
    f.type = CellType::kNumber;
    f.decimals = static_cast<std::uint8_t>(std::clamp(decimals, 0, 15));
    f.separator = separator;
    f.separatorChar = ',';
    f.use = static_cast<std::uint8_t>(use);
  });
}

void SheetCells::SetBorder(CellBlock block, int sides, int style, SheetColor color) {
  ModifyFormat(block, [&](CellFormat& f) {
    f.borderSides = static_cast<std::uint8_t>(sides);
    // Without sides the style is stored as none, whatever was passed.
    f.borderStyle = static_cast<std::uint8_t>(sides ? style : kBorderNone);
    f.borderColor = color;
  });
}

const SheetFont& SheetCells::Font(int index) const {
  return index >= 0 && index < static_cast<int>(m_fonts.size()) ? m_fonts[static_cast<std::size_t>(index)] : m_fonts[0];
}

// Cells with font index 0 follow at once, with no change to their formats.
void SheetCells::SetSheetFont(const SheetFont& font) { m_fonts[0] = font; }

std::uint16_t SheetCells::AddFont(const SheetFont& font) {
  // An equal font gets its existing index. That can be 0, and the cells then follow later changes
  // of the sheet font.
  for (std::size_t i = 0; i < m_fonts.size(); ++i)
    if (m_fonts[i] == font) return static_cast<std::uint16_t>(i);
  // Indexes must fit the 16 bits of CellFormat::font, so a full list falls back to the sheet font.
  if (m_fonts.size() >= 0xFFFF) return 0;
  m_fonts.push_back(font);
  return static_cast<std::uint16_t>(m_fonts.size() - 1);
}

// ------------------------------------------------------------ rows, columns

namespace {

// Moves sizes from at on by n; a negative n deletes. With at 5 and n -3, keys 5 to 7 are dropped
// and 8 becomes 5.
void ShiftKeys(std::map<int, double>& sizes, int at, int n) {
  std::map<int, double> moved;
  for (auto it = sizes.lower_bound(at); it != sizes.end();) {
    if (n < 0 && it->first < at - n) {
      it = sizes.erase(it);
      continue;
    }
    moved.emplace(it->first + n, it->second);
    it = sizes.erase(it);
  }
  sizes.merge(moved);
}

}  // namespace

void SheetCells::InsertRows(int at, int n) {
  if (n <= 0 || at < 1) return;
  m_nRows += n;
  for (Column& c : m_columns) {
    // A column that ends above the new rows needs no cells, but its formats still have to shift.
    if (static_cast<std::size_t>(at - 1) < c.cells.size())
      c.cells.insert(c.cells.begin() + (at - 1), static_cast<std::size_t>(n), kEmpty);
    c.formats.Insert(at, n, 0);
  }
  ShiftKeys(m_heights, at, n);
}

void SheetCells::DeleteRows(int at, int n) {
  if (at < 1 || at > m_nRows || n <= 0) return;
  // Clipped so that the cells, the runs and the row count all shrink by the same n.
  n = std::min(n, m_nRows - at + 1);
  for (Column& c : m_columns) {
    const std::size_t first = static_cast<std::size_t>(at - 1);
    if (first < c.cells.size()) {
      const std::size_t last = std::min(c.cells.size(), first + static_cast<std::size_t>(n));
      for (std::size_t i = first; i < last; ++i) FreeCell(c.cells[i]);
      c.cells.erase(c.cells.begin() + static_cast<std::ptrdiff_t>(first), c.cells.begin() + static_cast<std::ptrdiff_t>(last));
    }
    c.formats.Remove(at, n);
  }
  ShiftKeys(m_heights, at, -n);
  m_nRows -= n;
  if (m_nActiveRow > m_nRows) m_nActiveRow = std::max(m_nRows, 1);
}

void SheetCells::InsertColumns(int at, int n) {
  if (n <= 0 || at < 1) return;
  // A position past the end appends: with 26 columns, at 40 becomes 27.
  at = std::min(at, m_nCols + 1);
  m_columns.insert(m_columns.begin() + (at - 1), static_cast<std::size_t>(n), Column{});
  m_nCols += n;
  ShiftKeys(m_widths, at, n);
}

void SheetCells::DeleteColumns(int at, int n) {
  if (at < 1 || at > m_nCols || n <= 0) return;
  n = std::min(n, m_nCols - at + 1);
  for (int i = 0; i < n; ++i)
    for (double v : m_columns[static_cast<std::size_t>(at - 1 + i)].cells) FreeCell(v);
  // Each column carries its own formats, so only the widths need shifting afterwards.
  m_columns.erase(m_columns.begin() + (at - 1), m_columns.begin() + (at - 1 + n));
  m_nCols -= n;
  ShiftKeys(m_widths, at, -n);
  if (m_nActiveCol > m_nCols) m_nActiveCol = std::max(m_nCols, 1);
}

double SheetCells::ColumnWidth(int col) const {
  auto it = m_widths.find(col);
  return it != m_widths.end() ? it->second : kDefaultWidth;
}

double SheetCells::RowHeight(int row) const {
  auto it = m_heights.find(row);
  return it != m_heights.end() ? it->second : kDefaultHeight;
}

void SheetCells::SetColumnWidth(int col, double width) {
  // Only sizes that were set are kept, so removing the key brings back the default.
  if (width <= 0) m_widths.erase(col);
  else m_widths[col] = width;
}

void SheetCells::SetRowHeight(int row, double height) {
  if (height <= 0) m_heights.erase(row);
  else m_heights[row] = height;
}

// ------------------------------------------------------------ selection

void SheetCells::SetActiveCell(int col, int row) {
  // The upper bound is at least 1, as std::clamp needs a range that is not reversed. An empty
  // sheet gives cell 1, 1.
  m_nActiveCol = std::clamp(col, 1, std::max(m_nCols, 1));
  m_nActiveRow = std::clamp(row, 1, std::max(m_nRows, 1));
}

// Blocks outside the sheet are left out. Overlapping ones are not merged, so a walk can meet a
// cell twice.
std::vector<CellBlock> SheetCells::SelectionWalk() const {
  std::vector<CellBlock> blocks;
  for (const CellBlock& b : m_selection) {
    const CellBlock r = Resolve(b);
    if (r.col1 <= r.col2 && r.row1 <= r.row2) blocks.push_back(r);
  }
  if (blocks.empty()) blocks.push_back({m_nActiveCol, m_nActiveRow, m_nActiveCol, m_nActiveRow});
  return blocks;
}

// ------------------------------------------------------------ texts

std::string ExactNumberText(double value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest form that reads back, which fits well within
  // 64 characters.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatSheetNumber(double value, int decimals, bool separator, char separatorChar) {
  std::string text = FormatDecimalPlaces(value, decimals);
  // Infinity and NaN have no digits to group.
  if (!separator || !std::isfinite(value)) return text;
  std::size_t start = text[0] == '-' ? 1 : 0;
  std::size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  // Works leftwards from the decimal point, so an insertion does not shift the positions still to
  // come. 1234567.89 becomes 1234,567.89 and then 1,234,567.89. Skipping the sign keeps -123 from
  // becoming -,123.
  for (std::size_t pos = end; pos > start + 3;) {
    pos -= 3;
    text.insert(pos, 1, separatorChar);
  }
  return text;
}

std::string SheetDisplayText(const SheetCells& cells, int col, int row) {
  switch (cells.KindAt(col, row)) {
    case CellValue::kText: return cells.Text(col, row);
    case CellValue::kNumber: {
      const CellFormat& f = cells.FormatAt(col, row);
      const double v = cells.Number(col, row);
      // 1234.5 with 2 decimals and a comma shows as 1,234.50 in a number cell and as 1234.5 in a
      // text cell.
      if (f.type == CellType::kNumber) return FormatSheetNumber(v, f.decimals, f.separator, f.separatorChar);
      return ExactNumberText(v);
    }
    default: return {};
  }
}
