/*
 * Trims by moving indexes over a view and copies just the part that remains, using a fixed
 * character list instead of the locale.
 */
#include "util/WhiteSpaceTrim.h"

#include <cstddef>

bool IsWhiteSpaceChar(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string TrimWhiteSpace(std::string_view text) {
  std::size_t begin = 0;
  // In a text of nothing but white space begin reaches end, so the result is empty.
  std::size_t end = text.size();
  while (begin < end && IsWhiteSpaceChar(text[begin])) ++begin;
  while (end > begin && IsWhiteSpaceChar(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string TrimTrailingWhiteSpace(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsWhiteSpaceChar(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}
