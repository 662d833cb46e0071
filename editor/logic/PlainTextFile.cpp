/*
 * Turns the bytes of a text file into UTF-8 with '\n' line ends and back into bytes. Decoding
 * records the line end, the byte-order mark and the encoding, which the caller passes to
 * EncodePlainTextFile on saving.
 */
#include "editor/logic/PlainTextFile.h"

#include "datafile/TextEncoding.h"

PlainTextFile DecodePlainTextFile(std::string_view bytes) {
  PlainTextFile file;
  file.byteOrderMark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  const std::string_view body = file.byteOrderMark ? bytes.substr(3) : bytes;
  // The mark is taken off first, so the body alone decides between UTF-8 and GB18030.
  file.fromGb18030 = !IsValidUtf8(body);
  const std::string utf8 = file.fromGb18030 ? Gb18030ToUtf8(body) : std::string(body);
  const std::size_t end = utf8.find_first_of("\r\n");
  if (end != std::string::npos) {
    if (utf8[end] == '\n')
      file.lineEnding = LineEnding::kLf;
    else if (end + 1 < utf8.size() && utf8[end + 1] == '\n')
      file.lineEnding = LineEnding::kCrLf;
    else
      file.lineEnding = LineEnding::kCr;
  }
  file.text = NormalizeLineEnds(utf8);
  return file;
}

std::string FirstCharacterOutsideGb18030(std::string_view text) {
  // A text fits when converting it to GB18030 and back changes nothing.
  if (Gb18030ToUtf8(Utf8ToGb18030(text)) == text) return {};
  // Character by character only for the refusal's message.
  for (std::size_t i = 0; i < text.size();) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are added to its first byte.
    std::size_t length = 1;
    while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
    const std::string_view character = text.substr(i, length);
    if (Gb18030ToUtf8(Utf8ToGb18030(character)) != character) return std::string(character);
    i += length;
  }
  return "?";
}

std::string EncodePlainTextFile(std::string_view text, LineEnding lineEnding, bool byteOrderMark, bool gb18030) {
  // Line ends are replaced while the text is still UTF-8; the byte-order mark is left out for
  // GB18030.
  if (gb18030) return Utf8ToGb18030(EncodePlainTextFile(text, lineEnding, false));
  const char* end = lineEnding == LineEnding::kCrLf ? "\r\n" : lineEnding == LineEnding::kLf ? "\n" : "\r";
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 3);
  if (byteOrderMark) out += "\xEF\xBB\xBF";
  for (char c : text) {
    if (c == '\n')
      out += end;
    else
      out += c;
  }
  return out;
}
