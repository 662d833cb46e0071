#pragma once
// UTF-8 <-> UTF-16 conversion for the workbook format, whose texts are
// UTF-16 (or Latin-1 when every character fits a byte).
#include <string>
#include <string_view>

// Malformed UTF-8 bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
