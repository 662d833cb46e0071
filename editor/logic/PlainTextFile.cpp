#include "editor/logic/PlainTextFile.h"

#include "datafile/TextEncoding.h"

PlainTextFile DecodePlainTextFile(std::string_view bytes) {
  PlainTextFile file;
  file.byteOrderMark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  const std::string_view body = file.byteOrderMark ? bytes.substr(3) : bytes;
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

std::string EncodePlainTextFile(std::string_view text, LineEnding lineEnding, bool byteOrderMark) {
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
