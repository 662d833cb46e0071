/*
 * Turns blocks of sheet cells into tab-separated text and back. The plain and typed copies both
 * run through CopyCells, and the two pastes through Paste, with a flag saying whether fields carry
 * an N or T mark. Paste splits the whole text first, grows the sheet to fit, then parses and
 * stores field by field. Nothing is kept between calls.
 */
#include "windows/logic/SheetClipboard.h"

#include <algorithm>
#include <charconv>

namespace {

bool NeedsQuotes(std::string_view text) { return text.find_first_of("\t\r\n\"") != std::string_view::npos; }

void AppendField(std::string& out, const std::string& text) {
  if (!NeedsQuotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

namespace {

std::string CopyCells(const SheetCells& cells, CellBlock block, bool crlf, bool typed) {
  const CellBlock b = cells.Resolve(block);
  std::string out;
  // An empty block ends here, which also keeps a negative count out of the size cast below.
  if (b.col1 > b.col2 || b.row1 > b.row2) return out;
  out.reserve(static_cast<std::size_t>(b.row2 - b.row1 + 1) * static_cast<std::size_t>(b.col2 - b.col1 + 1) * 8);
  char buffer[64];
  for (int row = b.row1; row <= b.row2; ++row) {
    for (int col = b.col1; col <= b.col2; ++col) {
      if (col > b.col1) out += '\t';
      switch (cells.KindAt(col, row)) {
        case CellValue::kNumber: {
          if (typed) out += 'N';
          // Without a format argument to_chars writes the shortest digits that read back as the
          // same double, at most 24 characters, so the buffer cannot overflow.
          auto r = std::to_chars(buffer, buffer + sizeof buffer, cells.Number(col, row));
          out.append(buffer, r.ptr);
          break;
        }
        // The mark goes inside the quotes: a"b becomes "Ta""b", and it is the first character
        // again once SplitTabText has unquoted the field. An empty text becomes a lone T, which
        // tells it from an empty cell.
        case CellValue::kText: AppendField(out, typed ? "T" + cells.Text(col, row) : cells.Text(col, row)); break;
        default: break;
      }
    }
    out += crlf ? "\r\n" : "\n";
  }
  return out;
}

// T1990.10 stays the text 1990.10. An N counts as a mark only when a number follows, so North is
// parsed whole and stays a text.
CellValue ParseTypedField(const std::string& field) {
  if (field.empty()) return {};
  if (field[0] == 'T') return CellValue::Text(field.substr(1));
  if (field[0] == 'N') {
    const CellValue v = ParseCellField(std::string_view(field).substr(1));
    if (v.kind == CellValue::kNumber) return v;
  }
  return ParseCellField(field);
}

CellBlock Paste(SheetCells& cells, int col, int row, std::string_view text, bool typed) {
  const auto rows = SplitTabText(text);
  int width = 0;
  for (const auto& r : rows) width = std::max(width, static_cast<int>(r.size()));
  const int height = static_cast<int>(rows.size());
  if (width == 0 || height == 0) return {col, row, col, row};
  // Three fields pasted at column 4 need 4 + 3 - 1 = 6 columns. A sheet already large enough keeps
  // its size.
  if (cells.ColumnCount() < col + width - 1) cells.SetColumnCount(col + width - 1);
  if (cells.RowCount() < row + height - 1) cells.SetRowCount(row + height - 1);
  for (int i = 0; i < height; ++i) {
    const auto& fields = rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < width; ++j) {
      // Rows may differ in length; clearing the rest of a short one leaves no old values inside
      // the returned block.
      if (j >= static_cast<int>(fields.size())) {
        cells.ClearCell(col + j, row + i);
        continue;
      }
      const std::string& field = fields[static_cast<std::size_t>(j)];
      cells.SetValue(col + j, row + i, typed ? ParseTypedField(field) : ParseCellField(field));
    }
  }
  return {col, row, col + width - 1, row + height - 1};
}

}  // namespace

std::string CopyCellsAsText(const SheetCells& cells, CellBlock block, bool crlf) {
  return CopyCells(cells, block, crlf, false);
}

std::string CopyCellsTyped(const SheetCells& cells, CellBlock block) { return CopyCells(cells, block, true, true); }

CellBlock PasteCellsTyped(SheetCells& cells, int col, int row, std::string_view text) {
  return Paste(cells, col, row, text, true);
}

std::vector<std::vector<std::string>> SplitTabText(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  bool fieldStarted = false;
  auto endRow = [&]() {
    row.push_back(std::move(field));
    // A moved-from string has an unspecified value, so it is cleared before reuse.
    field.clear();
    rows.push_back(std::move(row));
    row.clear();
    fieldStarted = false;
  };
  while (i < text.size()) {
    const char c = text[i];
    // A quote opens a quoted field only at its start; in 5"x it is an ordinary character.
    if (c == '"' && !fieldStarted) {
      // A quoted field: up to the lone closing quote.
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      // Set even for an empty quoted field, so that "" at the end of the text still makes a row.
      // Characters after the closing quote are appended as they are.
      fieldStarted = true;
      continue;
    }
    if (c == '\t') {
      row.push_back(std::move(field));
      field.clear();
      fieldStarted = false;
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      endRow();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      continue;
    }
    field += c;
    fieldStarted = true;
    ++i;
  }
  // Adds a last row that has no line break; after a final break all three are empty and no row is
  // added.
  if (fieldStarted || !field.empty() || !row.empty()) endRow();
  return rows;
}

CellValue ParseCellField(std::string_view field) {
  const std::string_view t = Trimmed(field);
  if (t.empty()) return field.empty() ? CellValue{} : CellValue::Text(std::string(field));
  double value = 0;
  const char* first = t.data();
  // from_chars does not accept a leading plus sign.
  if (*first == '+') ++first;
  // Only digits make a number ("nan" and "inf" stay texts).
  const char* digits = first != t.data() + t.size() && *first == '-' ? first + 1 : first;
  if (digits == t.data() + t.size() || !((*digits >= '0' && *digits <= '9') || *digits == '.'))
    return CellValue::Text(std::string(field));
  auto r = std::from_chars(first, t.data() + t.size(), value);
  // The number must use up the whole trimmed field: 12 kg stops after 12 and stays a text, as does
  // 1e999, which is out of range.
  if (r.ec == std::errc() && r.ptr == t.data() + t.size() && first != t.data() + t.size()) return CellValue::Number(value);
  return CellValue::Text(std::string(field));
}

CellBlock PasteCellsText(SheetCells& cells, int col, int row, std::string_view text) {
  return Paste(cells, col, row, text, false);
}
