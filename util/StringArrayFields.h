#pragma once
// Records kept in arrays of texts: each element is one record, its fields are
// the lines of the text (field 0 the item's name). Every field written here
// ends with a line feed; a written field keeps at most 260 characters.
//
// Indexes count from 0. A negative index reads as past the end and is never
// written.
#include <cstdint>
#include <string>
#include <vector>

// Field f of element i, trimmed of white space at both ends; empty when the
// element or the field does not exist. The text behind the last line feed
// counts as one more field.
std::string GetArrayField(const std::vector<std::string>& array, int i, int f);

// Makes text (cut to 260 characters) field f of element i, growing the array
// with empty elements and the record with empty fields as needed. The other
// fields keep their text and order.
void SetArrayField(std::vector<std::string>& array, int i, int f, std::string text);

// Element i of source (empty when past its end) becomes element j of target;
// a shorter target is first grown with elements holding one blank each.
void CopyArrayString(std::vector<std::string>& target, int j,
                     const std::vector<std::string>& source, int i);

// All elements joined in order with nothing between them.
std::string JoinArrayStrings(const std::vector<std::string>& array);

// Element i on one line: line feeds become blanks, trailing white space is cut.
std::string GetArrayStringOneLine(const std::vector<std::string>& array, int i);

// Element i without its first line; the other line feeds become tabs and
// trailing white space is cut. An element without a line feed stays whole.
std::string GetArrayStringTail(const std::vector<std::string>& array, int i);

// Word arrays whose unset elements read as 2.
inline constexpr std::uint16_t kDefaultWord = 2;

// Grows the array with 2 until element n exists, then sets it to value.
void SetWordAtGrow(std::vector<std::uint16_t>& array, int n, std::uint16_t value);

// Element n, or 2 when n is past the end.
std::uint16_t GetWordAtOrDefault(const std::vector<std::uint16_t>& array, int n);
