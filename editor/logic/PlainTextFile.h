#pragma once
// The text of a plain-text file as the editor holds it, and back: UTF-8
// (with or without a byte-order mark) or else GB18030 on reading; the save
// writes the encoding and the line ends the file was read with.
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

// The bytes to write: UTF-8 (with the byte-order mark when the file had
// one) or GB18030, '\n' turned into the file's line end.
std::string EncodePlainTextFile(std::string_view text, LineEnding lineEnding, bool byteOrderMark,
                                bool gb18030 = false);

// The first character of the UTF-8 text that GB18030 cannot hold (as
// UTF-8), or empty when it holds them all.
std::string FirstCharacterOutsideGb18030(std::string_view text);
