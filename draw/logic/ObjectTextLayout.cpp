/*
 * Computes where each piece of an object's text is painted, without painting anything. The
 * object's rectangle is shrunk by the pen and scaled by the zoom; the text then goes one of two
 * ways, as name and format when there is at most one row, or as a table when there are more. Both
 * ways leave out lines that would cross the bottom edge, and names and table fields are shortened
 * through the caller's width function.
 */
#include "draw/logic/ObjectTextLayout.h"

#include <algorithm>
#include <cmath>

#include "datafile/workbook/Utf16Text.h"
#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"

namespace {

// The first n characters (UTF-16 units) of a text.
std::string Prefix(const std::string& text, long long n) {
  if (n <= 0) return {};
  std::u16string wide = Utf8ToUtf16(text);
  if (static_cast<std::size_t>(n) < wide.size()) wide.resize(static_cast<std::size_t>(n));
  return Utf16ToUtf8(wide);
}

long long Length(const std::string& text) { return static_cast<long long>(Utf8ToUtf16(text).size()); }

// The text as it fits a width: whole when narrower, else cut to
// length x width / its width - 1 characters and "*".
bool FitText(const std::string& text, int available, const ObjectTextInput& in, std::string& out) {
  // Ten characters 100 wide in a space of 55 give 10 x 55 / 100 - 1 = 4 characters and the star. A
  // text exactly as wide as the space is cut too, since only a narrower one counts as fitting.
  // False means that nothing is to be drawn.
  const int width = in.width(text);
  if (width < available) {
    out = text;
    return true;
  }
  if (available <= 0 || width <= 0) return false;
  out = Prefix(text, Length(text) * available / width - 1) + "*";
  return true;
}

}  // namespace

int ObjectFontHeight(int pointSize, double zoom) { return static_cast<int>(2.0 * pointSize * zoom); }

int ObjectTextMargin(double zoom) { return zoom <= 0.25 ? 0 : zoom <= 0.5 ? 1 : 2; }

int TableHeaderRows(int level, int titleCount) { return std::min(std::max(level, 2) + 1, std::max(titleCount, 0)); }

// Equals the largest skipRows that LayoutObjectText accepts: 20 rows with 3 header rows give 15 in
// both places, so the two must change together.
int LastTableStartRow(int rowCount, int headerRows) { return std::max(0, rowCount - headerRows - 2); }

ObjectTextLayout LayoutObjectText(const ObjectTextInput& in) {
  ObjectTextLayout out;
  const double z = in.zoom;
  const int w = std::max(1, static_cast<int>(in.penWidth * z));
  // The position with y up: top the larger y.
  const DrawRect& p = in.position;
  DrawRect a(std::min(p.left, p.right) + w, std::max(p.top, p.bottom) - w, std::max(p.left, p.right) - w,
             std::min(p.top, p.bottom) + w);
  // Nothing is left inside the outline; drawn stays false and there are no pieces.
  if (a.left >= a.right || a.top <= a.bottom) return out;
  a = DrawRect(static_cast<int>(a.left * z), static_cast<int>(a.top * z), static_cast<int>(a.right * z),
               static_cast<int>(a.bottom * z));
  out.drawn = true;
  out.area = a;
  const int h = in.lineHeight;
  const int m = ObjectTextMargin(z);
  const int x0 = a.left + m;
  const int W = a.right - a.left - 2 * m;
  const std::size_t rowCount = in.rows ? in.rows->size() : 0;

  if (rowCount == 0 && !in.name.empty()) {
    std::size_t start = 0;
    // The test admits start equal to the size, so an empty line after a final line break still
    // takes its turn; the step to end + 1 then ends the loop.
    for (int i = 0; start <= in.name.size(); ++i) {
      std::size_t end = in.name.find('\n', start);
      if (end == std::string::npos) end = in.name.size();
      std::string line = in.name.substr(start, end - start);
      std::replace(line.begin(), line.end(), '\t', ' ');
      line = TrimTrailingWhiteSpace(line);
      const int y = a.top - i * h - m;
      std::string fitted;
      // A line that does not fit is left out but keeps its place, because y comes from the line
      // number.
      if (y - h > a.bottom && FitText(line, W, in, fitted)) out.pieces.push_back({fitted, x0, y});
      start = end + 1;
    }
  }
  if (rowCount <= 1) {
    if (!in.format.empty()) {
      const int width = in.width(in.format);
      const int y = a.top - h - 15;
      // Unlike the name, the format is never shortened: it is shown whole or not at all.
      if (y - h > a.bottom && width <= W) out.pieces.push_back({in.format, x0 + (std::abs(a.right - a.left) - width) / 2, y});
    }
    return out;
  }

  const std::vector<std::string>& rows = *in.rows;
  const int H = in.headerRows;
  const int n = static_cast<int>(rowCount);
  // Scrolling applies only without a format and while at least two rows remain after the header
  // and the skipped ones; any other value shows the table from its top.
  const int S = in.format.empty() && in.skipRows >= 1 && in.skipRows < n - H - 1 ? in.skipRows : 0;
  // Too low for two lines: only the first row is shown, as one line of text, and the page step is
  // 1.
  if (a.top - a.bottom < 2 * h) {
    std::string first = rows[0];
    std::replace(first.begin(), first.end(), '\n', ' ');
    first = TrimWhiteSpace(first);
    if (a.top - h - 5 > a.bottom && in.width(first) + 3 <= std::abs(a.right - a.left))
      out.pieces.push_back({first, x0, a.top - 5});
    out.rowsShown = 1;
    return out;
  }
  // A first row without a line break is one column; its field count
  // divides the width and the count of drawn fields.
  const int C = static_cast<int>(std::count(rows[0].begin(), rows[0].end(), '\n'));
  const int columns = std::max(C, 1);
  const int cw = W / columns;
  int shown = 0;
  int k = 0;
  for (int r = 0; r < n; ++r) {
    // Header rows stay in place and the skipped rows after them are passed over. With H 3 and S 4
    // the rows drawn are 0, 1, 2, 7, 8 and so on; k counts drawn rows, so no gap appears.
    if (r >= H && r < H + S) continue;
    const int y = a.top - k * h - 5;
    ++k;
    if (y - h <= a.bottom) break;
    for (int c = 0; c < columns; ++c) {
      const std::string field = GetArrayField(rows, r, c);
      std::string fitted;
      if (!FitText(field, cw, in, fitted)) continue;
      out.pieces.push_back({fitted, x0 + c * cw, y});
      ++shown;
    }
  }
  // Forty fields drawn in 4 columns with 3 header rows give 40 / 4 - 3 - 1 = 6, one less than the
  // 7 data rows in view, so a page step keeps one row on screen.
  out.rowsShown = shown / columns - H - 1;
  return out;
}
