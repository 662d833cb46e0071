/*
 * Turns a sheet's cells into one byte string and back, and moves that string to and from disk. The
 * encoder and the decoder walk the same fields in the same order with no tags between them, so a
 * change to one needs the matching change in the other. Writer appends to a buffer; Reader keeps a
 * position and the reason of the first failure. The decoder fills a local sheet and hands it over
 * only after the last check, so a failed load leaves the caller's cells as they were.
 */
#include "windows/logic/SheetFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>

#include "datafile/AtomicFileWriter.h"
#include "host/RegularFile.h"

namespace {

// Eight characters with no terminating zero, so sizeof gives 8 and the comparison must be memcmp
// rather than a string compare.
constexpr char kMagic[8] = {'C', 'B', 'S', 'H', 'E', 'E', 'T', '1'};
constexpr std::uint32_t kVersion = 1;
constexpr int kFormatBytes = 22;
// Sizes a sheet may have; a larger count is a damaged file.
constexpr std::int64_t kMaxRows = 100'000'000;
constexpr std::int64_t kMaxColumns = 1'000'000;

class Writer {
 public:
  void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { Raw(&v, 2); }
  void U32(std::uint32_t v) { Raw(&v, 4); }
  void I32(std::int32_t v) { Raw(&v, 4); }
  void F32(float v) { Raw(&v, 4); }
  void F64(double v) { Raw(&v, 8); }
  // The length goes first and no terminator follows, so a text may itself contain zero bytes.
  void Text(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out.append(s.data(), s.size());
  }
  void Raw(const void* p, std::size_t n) {
    // The file is little-endian; so are the machines the system runs on.
    static_assert(std::endian::native == std::endian::little);
    out.append(static_cast<const char*>(p), n);
  }
  std::string out;
};

// Reads from a view, so the bytes must outlive the reader. The read methods return false on
// failure, which lets callers chain them with && and stop at the first field that cannot be read.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
  std::size_t Left() const { return m_bytes.size() - m_pos; }
  bool Raw(void* p, std::size_t n) {
    // Checked before copying, so a failed read leaves both the target and the position unchanged.
    if (Left() < n) return Fail("the file ends early");
    std::memcpy(p, m_bytes.data() + m_pos, n);
    m_pos += n;
    return true;
  }
  bool U8(std::uint8_t& v) { return Raw(&v, 1); }
  bool U16(std::uint16_t& v) { return Raw(&v, 2); }
  bool U32(std::uint32_t& v) { return Raw(&v, 4); }
  bool I32(std::int32_t& v) { return Raw(&v, 4); }
  bool F32(float& v) { return Raw(&v, 4); }
  bool F64(double& v) { return Raw(&v, 8); }
  bool Text(std::string& s) {
    std::uint32_t n = 0;
    if (!U32(n)) return false;
    // The length comes from the file, so it is compared with the bytes left before anything is
    // allocated or copied.
    if (n > Left()) return Fail("a text is longer than the bytes left");
    s.assign(m_bytes.data() + m_pos, n);
    m_pos += n;
    return true;
  }
  // A count of records of at least `each` bytes that must fit in the bytes left.
  bool Count(std::uint32_t& n, std::size_t each, const char* what) {
    if (!U32(n)) return false;
    // The product is taken in 64 bits: 0x10000000 records of 16 bytes would wrap to 0 in 32 bits
    // and pass the test. Checking here also keeps a damaged count from driving a long loop or a
    // huge allocation.
    if (static_cast<std::uint64_t>(n) * each > Left()) return Fail(std::string("the count of ") + what + " exceeds the file");
    return true;
  }
  bool Fail(std::string why) {
    // The first reason is kept, since later failures tend to be consequences of it.
    if (reason.empty()) reason = std::move(why);
    return false;
  }
  std::string reason;

 private:
  std::string_view m_bytes;
  std::size_t m_pos = 0;
};

}  // namespace

std::string EncodeSheetFile(const SheetCells& cells) {
  Writer w;
  w.Raw(kMagic, sizeof kMagic);
  w.U32(kVersion);
  w.I32(cells.RowCount());
  w.I32(cells.ColumnCount());
  w.I32(cells.m_nFrozenRows);
  w.I32(cells.m_nFrozenCols);
  w.I32(cells.ActiveColumn());
  w.I32(cells.ActiveRow());
  w.U32(static_cast<std::uint32_t>(cells.FontCount()));
  for (int i = 0; i < cells.FontCount(); ++i) {
    const SheetFont& f = cells.Font(i);
    w.Text(f.face);
    w.F32(f.size);
    w.U8(f.charSet);
  }
  w.U32(static_cast<std::uint32_t>(cells.Formats().size()));
  for (const CellFormat& f : cells.Formats()) {
    w.U8(static_cast<std::uint8_t>(f.type));
    w.U8(f.decimals);
    w.U8(f.separator ? 1 : 0);
    w.U8(static_cast<std::uint8_t>(f.separatorChar));
    w.U8(f.use);
    w.U32(f.fore);
    w.U32(f.back);
    w.U16(f.font);
    w.U8(f.borderSides);
    w.U8(f.borderStyle);
    w.U32(f.borderColor);
  }
  // Widths and heights share one record shape, so one loop writes both. The decoder tells them
  // apart by order alone, widths first.
  for (const auto* sizes : {&cells.ColumnWidths(), &cells.RowHeights()}) {
    w.U32(static_cast<std::uint32_t>(sizes->size()));
    for (const auto& [index, size] : *sizes) {
      w.I32(index);
      w.F64(size);
    }
  }
  w.U32(static_cast<std::uint32_t>(cells.ColumnCount()));
  for (int col = 1; col <= cells.ColumnCount(); ++col) {
    const SheetCells::Column& c = cells.Columns()[static_cast<std::size_t>(col - 1)];
    w.U32(static_cast<std::uint32_t>(c.formats.Runs().size()));
    for (const auto& [start, id] : c.formats.Runs()) {
      w.I32(start);
      w.U32(id);
    }
    int count = 0;
    // Searches upwards for the last row with a value, so trailing empty cells are not stored. With
    // values in rows 1 and 3 of five stored rows the count is 3, and row 2 is written as an empty
    // cell to keep the positions right.
    for (int row = static_cast<int>(c.cells.size()); row >= 1; --row)
      if (cells.HasValue(col, row)) {
        count = row;
        break;
      }
    w.U32(static_cast<std::uint32_t>(count));
    for (int row = 1; row <= count; ++row) {
      switch (cells.KindAt(col, row)) {
        case CellValue::kNumber:
          w.U8(1);
          w.F64(cells.Number(col, row));
          break;
        case CellValue::kText:
          w.U8(2);
          w.Text(cells.Text(col, row));
          break;
        default: w.U8(0); break;
      }
    }
  }
  w.U32(static_cast<std::uint32_t>(cells.Selection().size()));
  for (const CellBlock& b : cells.Selection()) {
    w.I32(b.col1);
    w.I32(b.row1);
    w.I32(b.col2);
    w.I32(b.row2);
  }
  // A member of a local is not moved implicitly; without std::move the whole buffer would be
  // copied.
  return std::move(w.out);
}

// From the sheet size on, ok carries the state: once it is false the remaining steps and loops are
// skipped and control falls through to the single failure exit near the end.
bool DecodeSheetFile(std::string_view bytes, SheetCells& out, std::string& reason) {
  Reader r(bytes);
  char magic[8] = {};
  std::uint32_t version = 0;
  if (!r.Raw(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
    reason = "not a sheet file";
    return false;
  }
  if (!r.U32(version) || version != kVersion) {
    // An empty reader reason means the number was read but differs; otherwise the file ended
    // inside it.
    reason = r.reason.empty() ? "a sheet file of another version" : r.reason;
    return false;
  }
  std::int32_t rows = 0, cols = 0, frozenRows = 0, frozenCols = 0, activeCol = 1, activeRow = 1;
  bool ok = r.I32(rows) && r.I32(cols) && r.I32(frozenRows) && r.I32(frozenCols) && r.I32(activeCol) && r.I32(activeRow);
  // Must come before the sheet is sized, because these numbers decide how large it becomes.
  if (ok && (rows < 0 || cols < 0 || rows > kMaxRows || cols > kMaxColumns)) ok = r.Fail("the sheet size is out of range");
  SheetCells cells;
  if (ok) {
    cells.SetColumnCount(cols);
    cells.SetRowCount(rows);
  }
  std::uint32_t n = 0;
  if (ok) ok = r.Count(n, 9, "fonts");
  if (ok && (n < 1 || n > 0xFFFF)) ok = r.Fail("the font count is out of range");
  std::vector<SheetFont> fonts;
  for (std::uint32_t i = 0; ok && i < n; ++i) {
    SheetFont f;
    ok = r.Text(f.face) && r.F32(f.size) && r.U8(f.charSet);
    fonts.push_back(std::move(f));
  }
  // Fonts go in before the formats, whose font numbers are checked against FontCount below.
  if (ok) cells.RestoreFonts(std::move(fonts));
  std::uint32_t formatCount = 0;
  if (ok) ok = r.Count(formatCount, kFormatBytes, "formats") && formatCount >= 1;
  for (std::uint32_t i = 0; ok && i < formatCount; ++i) {
    CellFormat f;
    std::uint8_t type = 0, separator = 0, sepChar = 0;
    ok = r.U8(type) && r.U8(f.decimals) && r.U8(separator) && r.U8(sepChar) && r.U8(f.use) && r.U32(f.fore) &&
         r.U32(f.back) && r.U16(f.font) && r.U8(f.borderSides) && r.U8(f.borderStyle) && r.U32(f.borderColor);
    if (!ok) break;
    if (type != 1 && type != 2) ok = r.Fail("a cell type is unknown");
    if (f.font >= cells.FontCount()) ok = r.Fail("a format names a font that is not listed");
    f.type = static_cast<CellType>(type);
    f.separator = separator != 0;
    f.separatorChar = static_cast<char>(sepChar);
    // Format runs refer to formats by position in this list, so interning must give back that same
    // position. A repeated format would get the earlier number and shift the meaning of the ids
    // after it.
    if (ok && cells.InternFormat(f) != i) ok = r.Fail("a format is listed twice");
  }
  for (int list = 0; ok && list < 2; ++list) {
    ok = r.Count(n, 12, list == 0 ? "column widths" : "row heights");
    for (std::uint32_t i = 0; ok && i < n; ++i) {
      std::int32_t index = 0;
      double size = 0;
      ok = r.I32(index) && r.F64(size);
      if (ok && list == 0) cells.SetColumnWidth(index, size);
      if (ok && list == 1) cells.SetRowHeight(index, size);
    }
  }
  std::uint32_t columnBlocks = 0;
  if (ok) ok = r.Count(columnBlocks, 8, "columns");
  // The column count is stored twice, in the header and here; the loop below relies on the two
  // agreeing.
  if (ok && columnBlocks != static_cast<std::uint32_t>(cols)) ok = r.Fail("the column blocks do not match the column count");
  for (int col = 1; ok && col <= cols; ++col) {
    std::uint32_t runs = 0;
    ok = r.Count(runs, 8, "format runs");
    std::map<int, std::uint32_t> runMap;
    for (std::uint32_t i = 0; ok && i < runs; ++i) {
      std::int32_t start = 0;
      std::uint32_t id = 0;
      ok = r.I32(start) && r.U32(id);
      if (ok && (id >= formatCount || start < 1)) ok = r.Fail("a format run is out of range");
      // If two runs name the same start row, the later one replaces the earlier.
      if (ok) runMap[start] = id;
    }
    if (ok) cells.RestoreColumn(col, std::move(runMap));
    std::uint32_t values = 0;
    if (ok) ok = r.Count(values, 1, "cells");
    // The values have no row numbers of their own: value i belongs to row i + 1, so the count may
    // not pass the row count.
    if (ok && values > static_cast<std::uint32_t>(rows)) ok = r.Fail("a column holds more cells than the sheet has rows");
    for (std::uint32_t i = 0; ok && i < values; ++i) {
      std::uint8_t kind = 0;
      ok = r.U8(kind);
      if (!ok) break;
      const int row = static_cast<int>(i) + 1;
      if (kind == 1) {
        double v = 0;
        ok = r.F64(v);
        if (ok) cells.SetNumber(col, row, v);
      } else if (kind == 2) {
        std::string text;
        ok = r.Text(text);
        if (ok) cells.SetText(col, row, text);
      } else if (kind != 0) {
        ok = r.Fail("a cell kind is unknown");
      }
    }
  }
  if (ok) ok = r.Count(n, 16, "selected blocks");
  std::vector<CellBlock> selection;
  for (std::uint32_t i = 0; ok && i < n; ++i) {
    CellBlock b;
    ok = r.I32(b.col1) && r.I32(b.row1) && r.I32(b.col2) && r.I32(b.row2);
    selection.push_back(b);
  }
  // Leftover bytes mean the fields were not read as they were written, so the file is refused even
  // though every field was readable.
  if (ok && r.Left() != 0) ok = r.Fail("bytes follow the end of the sheet");
  if (!ok) {
    // Some checks fail without giving a reason, such as a format count of zero, and get the
    // general text.
    reason = r.reason.empty() ? "the sheet file is damaged" : r.reason;
    return false;
  }
  // Frozen counts are brought into range instead of refusing the file: with 10 rows, -3 becomes 0
  // and 15 becomes 10. The size check above guarantees that the upper limits are not negative, as
  // std::clamp needs.
  cells.m_nFrozenRows = std::clamp(frozenRows, 0, rows);
  cells.m_nFrozenCols = std::clamp(frozenCols, 0, cols);
  cells.SetActiveCell(activeCol, activeRow);
  cells.SetSelection(std::move(selection));
  out = std::move(cells);
  return true;
}

bool SaveSheetFile(const std::string& path, const SheetCells& cells, std::string& reason) {
  AtomicFileWriter writer(path);
  // The steps stop at the first one that fails, and Commit is reached only after a complete write.
  if (!writer.Open() || !writer.WriteText(EncodeSheetFile(cells)) || !writer.Commit()) {
    reason = writer.Error();
    return false;
  }
  return true;
}

bool LoadSheetFile(const std::string& path, SheetCells& cells, std::string& reason) {
  // The callback writes to the same reason string that is passed to DecodeDocumentFile, so a
  // decoding failure reaches the caller in its own words.
  return DecodeDocumentFile(path, DocumentFile::kGrid, reason, [&](std::string_view bytes) {
    return DecodeSheetFile(bytes, cells, reason);
  });
}
