#pragma once
// Bytes of an RTF file's 8-bit text in a Windows code page, as UTF-16. The
// code page comes from \ansicpg or from a font's \fcharset.
#include <string>
#include <string_view>

namespace rtf {

// The Windows code page of a font character set (\fcharset); 0 for the
// symbol set (its bytes are glyph numbers, not characters) and -1 for the
// default set (the document's code page applies).
int CodePageOfCharSet(int charSet);

// Decodes bytes of code page codePage. A byte sequence that is not a
// character of the code page becomes U+FFFD and sets *lost (when given).
// Code page 0 (symbol fonts) maps each byte to U+F000 + byte, as rich-text
// controls show symbol glyphs.
std::u16string DecodeCodePage(int codePage, std::string_view bytes, bool* lost = nullptr);

}  // namespace rtf
