#pragma once
// Texts of data files: names and texts of files written on Windows are in
// the Chinese code page (CP936/GBK, a subset of GB18030); files this system
// writes are UTF-8. Readers keep valid UTF-8 as it is and convert anything
// else from GB18030, so both kinds of file give the same internal text.
#include <string>
#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// GB18030 bytes as UTF-8. Bytes that are not GB18030 become U+FFFD, so the
// result is always valid UTF-8.
std::string Gb18030ToUtf8(std::string_view bytes);

// UTF-8 text as GB18030 (for files that must be read by older programs);
// characters without a GB18030 form become '?'.
std::string Utf8ToGb18030(std::string_view text);

// The bytes of a text read from a file as UTF-8: kept when valid UTF-8
// (a leading byte-order mark dropped), else converted from GB18030.
std::string FileTextToUtf8(std::string_view bytes);

// Line ends of text files as plain line feeds: CR CR LF (text-mode files
// whose writer already put CR LF), CR LF and a lone CR all become LF.
std::string NormalizeLineEnds(std::string_view text);
// The same in the text's own storage (it only shrinks), from byte `from`
// on (a byte-order mark before it is dropped): no second copy of the text.
void NormalizeLineEndsInPlace(std::string& text, std::size_t from = 0);
