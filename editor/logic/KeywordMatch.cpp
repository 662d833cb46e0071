/*
 * Cuts the word being typed out of the text before the caret and finds the popup entry to select
 * for it. Folding goes to upper case, so '_' sorts after the letters; the entries must be sorted
 * by this same comparison.
 */
#include "editor/logic/KeywordMatch.h"

#include <algorithm>

bool IsKeywordDelimiter(char16_t c) {
  constexpr std::u16string_view kDelimiters = u" \n\r\t!\"%&'()=-~\\{[}]*+><,:/;@";
  return kDelimiters.find(c) != std::u16string_view::npos;
}

std::u16string WordBeforeCaret(std::u16string_view before) {
  if (before.size() > static_cast<std::size_t>(kWordBeforeCaretLimit))
    before = before.substr(before.size() - kWordBeforeCaretLimit);
  // A delimiter right before the caret leaves start at the end, which gives an empty word.
  std::size_t start = before.size();
  while (start > 0 && !IsKeywordDelimiter(before[start - 1])) --start;
  return std::u16string(before.substr(start));
}

namespace {
char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }
}  // namespace

int CompareKeywordsNoCase(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// For AND, COS the word "b" gives 1; an empty word gives 0.
int MatchingKeywordIndex(const std::vector<std::u16string>& entries, std::u16string_view word) {
  if (entries.empty()) return -1;
  if (CompareKeywordsNoCase(word, entries.front()) <= 0) return 0;
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (CompareKeywordsNoCase(entries[i], word) >= 0) return static_cast<int>(i);
  return -1;
}
