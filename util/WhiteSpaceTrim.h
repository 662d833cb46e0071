#pragma once
// Trimming as the field, name and time-point routines do it. White space is
// the C locale's: blank, tab, line feed, vertical tab, form feed, carriage return.
#include <string>
#include <string_view>

bool IsWhiteSpaceChar(char c);

// The text without white space at both ends / at its end.
std::string TrimWhiteSpace(std::string_view text);
std::string TrimTrailingWhiteSpace(std::string_view text);
