#pragma once
// Cutting program text by character positions, as the scanner counts them.
#include <string>
#include <string_view>

// The characters from position start to position end, both included, of a
// UTF-8 text. A multi-byte character counts as one position and a carriage
// return counts none. Empty when the text ends before either position.
std::string ExtractCharacterSpan(std::string_view text, int start, int end);
