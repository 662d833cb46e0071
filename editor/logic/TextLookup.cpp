/*
 * Works out words, captions and tables as plain strings, leaving the views and the lookup itself
 * to the caller. The functions share no state and can be called in any order; the two file-local
 * constants set the length limits for names and expression captions.
 */
#include "editor/logic/TextLookup.h"

#include <algorithm>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/TimePointText.h"
#include "util/StringArrayFields.h"
#include "windows/logic/DisplayNumberText.h"

namespace {

constexpr int kMaxNameLength = 259;
constexpr std::size_t kExpressionCaptionLength = 30;

std::string RightTrimmed(std::string line) {
  const std::size_t end = line.find_last_not_of(" \t\r\n");
  line.erase(end == std::string::npos ? 0 : end + 1);
  return line;
}

}  // namespace

// Walks outwards from the position until a delimiter or the end of the given text on each side. A
// delimiter on both sides gives an empty word with left and right 0; otherwise their sum is the
// word's length.
std::u16string WordAround(std::u16string_view before, std::u16string_view after, int& left, int& right) {
  std::size_t from = before.size();
  while (from > 0 && !IsWordDelimiter(before[from - 1])) --from;
  std::size_t to = 0;
  while (to < after.size() && !IsWordDelimiter(after[to])) ++to;
  left = static_cast<int>(before.size() - from);
  right = static_cast<int>(to);
  std::u16string word(before.substr(from));
  word.append(after.substr(0, to));
  return word;
}

// c may equal b, so the place just behind the last selected character still counts; an empty or
// reversed selection never does.
bool SelectionIsHoverText(int a, int b, int c, int selectionLines, bool wordOnly, bool ctrlAndShift) {
  return a <= c && c <= b && a < b && selectionLines < 40 && !wordOnly && !ctrlAndShift;
}

bool IsHoverNameText(std::u16string_view text) {
  if (text.empty() || text.size() > kMaxNameLength) return false;
  return text.find(u'=') == std::u16string_view::npos && text.find(u'(') == std::u16string_view::npos;
}

std::string DataCommandCaption(const std::string& baseCaption, const std::string& variableName) {
  return "\"" + variableName + "\" " + baseCaption;
}

// The text is cut before its blanks are removed, so blanks use up part of the 30 characters. The
// marker loses its blank as well and shows as six dots.
std::string DataCommandExpressionCaption(const std::string& baseCaption, const std::string& text) {
  std::string t = CutToCharacters(text, static_cast<int>(kExpressionCaptionLength));
  if (t.size() < text.size()) t += "... ...";
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }),
          t.end());
  return "\"" + t + "\"=?... " + baseCaption;
}

std::string MatrixTextForView(const Matrix& m, int digits, int floatNumOption) {
  if (!m.IsValid() || !m.labels()) return {};
  const MatrixLabels& labels = *m.labels();
  const int rows = m.rows();
  const int cols = m.cols();
  auto value = [&](int r, int c) {
    // Values lie column by column; the index is widened to 64 bits before multiplying so that a
    // large matrix does not overflow int.
    return FormatSignificantDigits(m.data()[static_cast<std::int64_t>(c) * rows + r], digits);
  };
  std::string out;
  // Trimming also drops the tabs of empty fields at the end of a line, so lines may hold different
  // numbers of tabs.
  auto emit = [&](std::string line) { out += RightTrimmed(std::move(line)) + "\n"; };
  const TimePeriod& period = labels.m_TimePeriod;
  if (period.frequency >= 1) {
    if (!m.GetName().empty() && cols >= 2) {
      out += "\n";
      emit("\t" + m.GetName());
    }
    const int headerLines = floatNumOption > 2 ? 3 : 2;
    for (int k = 1; k <= headerLines; ++k) {
      std::string line;
      bool any = false;
      for (int c = 0; c < cols; ++c) {
        const std::string field = GetArrayField(labels.m_ColumnTexts, c, k - 1);
        any = any || !field.empty();
        line += "\t" + field;
      }
      // A header line whose fields are all empty is left out rather than written blank.
      if (any) emit(line);
    }
    for (int r = 0; r < rows; ++r) {
      std::string line = ShiftTimePeriod(period, r).FormatStart() + "\t";
      for (int c = 0; c < cols; ++c) line += value(r, c) + "\t";
      emit(line);
    }
    return out;
  }
  std::string header = m.GetName() + "\t";
  for (int c = 0; c < cols; ++c) {
    std::string name = GetArrayField(labels.m_ColumnTexts, c, 0);
    // An unnamed column shows its own index: with a lower bound of 1, the third column is headed
    // 3.
    if (name.empty()) name = std::to_string(m.col_lower_bound() + c);
    header += name + "\t";
  }
  emit(header);
  for (int r = 0; r < rows; ++r) {
    std::string name = GetArrayField(labels.m_RowNames, r, 0);
    if (name.empty()) name = std::to_string(m.row_lower_bound() + r);
    std::string line = name + "\t";
    for (int c = 0; c < cols; ++c) line += value(r, c) + "\t";
    emit(line);
  }
  return out;
}

// The leading line break keeps the row of slashes off the end of whatever text comes before it.
std::string BookmarkHeadingText(const std::string& title, int n, const std::string& text) {
  const std::string slashes(60, '/');
  return "\n" + slashes + "\n!!" + title + " " + std::to_string(n) + " " + text + "\n" + slashes + "\n";
}
