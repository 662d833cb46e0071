/*
 * Turns tab-separated text into a grid of numbers with optional labels. The text is first cut into
 * a table of fields. The header row, the label column and the width are then settled in that
 * order, since each test starts from the offsets found before it. The numbers are filled in last,
 * and a failure leaves both dimensions at 0 with the reason in the error text.
 */
#include "app/logic/CopiedCells.h"

#include <charconv>
#include <cstdio>

#include "util/WhiteSpaceTrim.h"

namespace {

// Empty fields are kept so that columns stay aligned: a leading tab gives an empty first part, and
// an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(separator, from);
    parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return parts;
}

// True only when the whole trimmed field is one number; an empty field fails too. "12%" fails
// after 12 has been stored, so the value counts only on success.
bool ReadNumber(const std::string& field, double& value) {
  const std::string text = TrimWhiteSpace(field);
  if (text.empty()) return false;
  const char* begin = text.data();
  // std::from_chars accepts a minus sign but no leading plus.
  if (*begin == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

CopiedCells ReadCopiedCells(std::string_view text) {
  CopiedCells cells;
  std::string normalised(text);
  // A "\r\n" pair becomes two line ends; the blank line between them is dropped below.
  for (std::size_t i = 0; i < normalised.size(); ++i)
    if (normalised[i] == '\r') normalised[i] = '\n';
  std::vector<std::vector<std::string>> table;
  for (const std::string& line : Split(normalised, '\n'))
    if (!TrimWhiteSpace(line).empty()) table.push_back(Split(line, '\t'));

  double number = 0;
  // Column 0 is left out at first because text there may be a row label. A lone column becomes a
  // header only if its first cell is not a number and more rows follow.
  const bool headerRow = !table.empty() && [&] {
    for (std::size_t c = 1; c < table[0].size(); ++c)
      if (!ReadNumber(table[0][c], number)) return true;
    return table[0].size() == 1 && !ReadNumber(table[0][0], number) && table.size() > 1 ? true : false;
  }();
  const std::size_t firstDataRow = headerRow ? 1 : 0;
  // An empty corner above the first column makes that column the row
  // labels (years copied beside their series); so does text in it.
  bool labelColumn = headerRow && table[0].size() > 1 && TrimWhiteSpace(table[0][0]).empty();
  for (std::size_t r = firstDataRow; r < table.size(); ++r)
    if (!table[r].empty() && !ReadNumber(table[r][0], number)) labelColumn = true;

  const std::size_t firstDataCol = labelColumn ? 1 : 0;
  std::size_t width = 0;
  // The header is not measured, so header fields beyond the widest data row get no column.
  for (std::size_t r = firstDataRow; r < table.size(); ++r)
    width = std::max(width, table[r].size() > firstDataCol ? table[r].size() - firstDataCol : 0);
  cells.rows = static_cast<int>(table.size() - std::min(table.size(), firstDataRow));
  cells.cols = static_cast<int>(width);
  if (cells.rows <= 0 || cells.cols <= 0) {
    char message[120];
    std::snprintf(message, sizeof message,
                  "Rows and cols should be greater than 0, current rows = %d, cols =%d", cells.rows,
                  cells.cols);
    cells.error = message;
    cells.rows = cells.cols = 0;
    return cells;
  }
  if (headerRow)
    for (std::size_t c = firstDataCol; c < firstDataCol + width; ++c)
      cells.columnLabels.push_back(c < table[0].size() ? TrimWhiteSpace(table[0][c]) : std::string());
  cells.values.assign(static_cast<std::size_t>(cells.rows * cells.cols), 0.0);
  for (std::size_t r = firstDataRow; r < table.size(); ++r) {
    const std::vector<std::string>& row = table[r];
    if (labelColumn) cells.rowLabels.push_back(row.empty() ? std::string() : TrimWhiteSpace(row[0]));
    for (std::size_t c = firstDataCol; c < row.size(); ++c) {
      if (TrimWhiteSpace(row[c]).empty()) continue;  // an empty cell reads 0
      if (!ReadNumber(row[c], number)) {
        // Starting afresh discards the labels and numbers gathered so far.
        cells = CopiedCells{};
        cells.error = "The copied cells hold text where a number is expected.";
        return cells;
      }
      // With a header, a label column and width 2, the field at r = 2, c = 1 goes to index 2.
      cells.values[(r - firstDataRow) * width + (c - firstDataCol)] = number;
    }
  }
  return cells;
}
