/*
 * Walks the text from line feed to line feed, keeping the longest line's number and length; a
 * carriage return counts in the length.
 */
#include "editor/logic/LongestLine.h"

LongestLine LongestLineOf(std::string_view text) {
  LongestLine longest;
  long long line = 1;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const auto length = static_cast<long long>(end - start);
    if (length > longest.length) longest = {line, length};
    if (end == text.size()) break;
    start = end + 1;
    ++line;
  }
  return longest;
}
