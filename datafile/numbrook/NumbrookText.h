#pragma once
// Small text operations that the readers and converters of the earlier
// product's files share.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every occurrence of what (not empty) replaced by with, left to right; the
// replacement itself is not searched again.
void ReplaceAllText(std::string& text, std::string_view what, std::string_view with);

// The fields between commas (one field when there is none).
std::vector<std::string> SplitAtCommas(std::string_view text);

// The text after the n-th comma; empty when there are fewer commas.
std::string TextAfterComma(std::string_view text, int n);

// The integer at the start of text as the C library's atoi reads it (blanks,
// a sign, digits), held to the range of int32 instead of overflowing.
std::int32_t LeadingInteger(std::string_view text);

// The text's lines without their line ends (LF, CR LF or CR CR LF).
std::vector<std::string> SplitTextLines(std::string_view text);

// The lines of at most the first limit bytes of a file, as UTF-8; false when
// the file cannot be read.
bool ReadTextFileLines(const std::string& path, std::size_t limit, std::vector<std::string>& lines);
