#pragma once
// printf-style formatting into a string of whatever length the text needs.
#include <string>

// The format is always a literal of the code, never a name or other
// outside text (which go in as %s arguments).
[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);
