/*
 * Turns typed or remembered browser text into lookups. SplitBrowserNames cuts at separators first
 * and hands each piece to SplitAtBlanks, which cuts again at blanks and lets PickOf reduce each
 * part to a name and number. The other functions read an entry's column and row choice, take the
 * expression before "=", and shorten the recent list. No state is kept between calls.
 */
#include "panes/logic/RecentNames.h"

#include <algorithm>
#include <cstdlib>

#include "util/WhiteSpaceTrim.h"

namespace {

bool IsBlank(char c) { return c == ' '; }

// "tab (A[210])" gives name "tab" and number 210: the "(" decides where the name ends even when a
// "[" follows it. A "[" without digits behind it gives 0, not -1.
NamedPick PickOf(const std::string& piece) {
  NamedPick pick;
  std::string name = piece;
  const std::size_t bracket = piece.find('[');
  if (bracket != std::string::npos) {
    pick.number = std::atoi(piece.c_str() + bracket + 1);
    const std::size_t paren = piece.find('(');
    name = piece.substr(0, paren != std::string::npos ? paren : bracket);
  } else if (const std::size_t paren = piece.find('('); paren != std::string::npos) {
    name = piece.substr(0, paren);
  }
  pick.name = TrimWhiteSpace(name);
  // Only the first word is kept, so a pick's name never holds a space.
  if (const std::size_t blank = pick.name.find(' '); blank != std::string::npos) pick.name.resize(blank);
  return pick;
}

// Splits one piece (no commas, tabs or line ends) at blanks outside
// brackets that are not followed by "(".
void SplitAtBlanks(std::string_view piece, std::vector<NamedPick>& out) {
  std::string current;
  int depth = 0;
  auto flush = [&] {
    if (const std::string trimmed = TrimWhiteSpace(current); !trimmed.empty()) {
      NamedPick pick = PickOf(trimmed);
      if (!pick.name.empty()) out.push_back(pick);
    }
    current.clear();
  };
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    if (c == '(' || c == '[') ++depth;
    // A stray closing bracket is ignored; an unclosed one holds the rest of the piece together.
    if ((c == ')' || c == ']') && depth > 0) --depth;
    if (IsBlank(c) && depth == 0) {
      // Looks past the whole run of blanks, so "a b (x y) c" yields the names a, b and c, the note
      // staying with b.
      std::size_t next = i;
      while (next < piece.size() && IsBlank(piece[next])) ++next;
      if (next < piece.size() && piece[next] == '(') {
        current += c;
        continue;
      }
      flush();
      continue;
    }
    current += c;
  }
  flush();
}

}  // namespace

std::vector<NamedPick> SplitBrowserNames(std::string_view text) {
  std::vector<NamedPick> out;
  std::size_t start = 0;
  // Runs one step past the end so that the last piece, which has no separator behind it, is also
  // split.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ',' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') continue;
    SplitAtBlanks(text.substr(start, i - start), out);
    start = i + 1;
  }
  return out;
}

bool ChosenTableItems(std::string_view text, int columns, int rows, SelectionFlags& chosenColumns,
                      SelectionFlags& chosenRows) {
  // Everything starts as chosen, so both false returns leave a full selection.
  chosenColumns.assign(static_cast<std::size_t>(std::max(0, columns)), 1);
  chosenRows.assign(static_cast<std::size_t>(std::max(0, rows)), 1);
  const std::size_t marker = text.find("XYItem");
  // The 7 covers "XYItem" and the one character behind it, which is not checked.
  if (marker == std::string_view::npos || marker + 7 > text.size()) return false;
  const std::size_t slash = text.find('/', marker + 7);
  if (slash == std::string_view::npos) return false;
  const std::size_t close = text.find(')', slash + 1);
  const std::string_view across = text.substr(marker + 7, slash - marker - 7);
  const std::string_view down =
      text.substr(slash + 1, close == std::string_view::npos ? std::string_view::npos : close - slash - 1);
  auto choose = [](std::string_view pattern, SelectionFlags& flags) {
    // With 4 columns, "101" gives 1, 0, 1, 0.
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = i < pattern.size() && pattern[i] != '0' ? 1 : 0;
  };
  choose(across, chosenColumns);
  choose(down, chosenRows);
  return true;
}

std::string BrowserExpression(std::string_view text) {
  const std::size_t equals = text.find('=');
  // Without "=" the count is npos and the whole text is taken. A ";" behind the "=" has no effect,
  // as that part is already cut off.
  const std::string expression = TrimWhiteSpace(text.substr(0, equals));
  if (expression.find(';') != std::string::npos) return {};
  return expression;
}

void TrimRecentEntries(std::vector<std::string>& entries, int max) {
  // Drops entries from the back, the oldest ones; a negative max leaves the list alone.
  if (max >= 0 && static_cast<int>(entries.size()) > max) entries.resize(static_cast<std::size_t>(max));
}
