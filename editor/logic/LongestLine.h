#pragma once
// The longest line of a text, for the text windows' refusal of lines they
// cannot lay out (a window lays each line out whole).
#include <string_view>

struct LongestLine {
  long long line = 1;    // 1-based; the first of equal ones
  long long length = 0;  // in bytes, without the '\n'
};
LongestLine LongestLineOf(std::string_view text);

// Lines longer than this are refused by the text windows.
constexpr long long kMaxLineLength = 1 << 20;
