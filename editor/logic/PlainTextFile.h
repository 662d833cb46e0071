#pragma once
// The text of a plain-text file as the editor holds it, and back: UTF-8
// (with or without a byte-order mark) or else GB18030 on reading, UTF-8 on
// writing, and the file's line ends kept for the save.
#include <string>
#include <string_view>

enum class LineEnding { kCrLf, kLf, kCr };

struct PlainTextFile {
  std::string text;            // UTF-8, lines separated by '\n'
  LineEnding lineEnding = LineEnding::kCrLf;
  bool byteOrderMark = false;  // the file began with the UTF-8 mark
  bool fromGb18030 = false;    // the bytes were not UTF-8 and were read as GB18030
};

// The first line end of the bytes gives the file's line ends; a file
// without one keeps CR LF, the system's own.
PlainTextFile DecodePlainTextFile(std::string_view bytes);

// The bytes to write: UTF-8, '\n' turned into the file's line end, and the
// byte-order mark when the file had one.
std::string EncodePlainTextFile(std::string_view text, LineEnding lineEnding, bool byteOrderMark);
