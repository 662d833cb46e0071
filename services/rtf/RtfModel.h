#pragma once
// The document model between RTF files and the editor: paragraphs of runs,
// each run one stretch of text in one character format, each paragraph with
// its alignment, indents, spacing, tab stops and numbering. Objects that
// the editor does not draw itself (embedded objects, pictures) are kept as
// the bytes of their RTF group, so a save writes them back unchanged.
//
// Lengths are twips (1/1440 inch); font sizes half-points, as RTF has them.
// Text is UTF-16, so positions count characters as the editor does.
#include <cstdint>
#include <string>
#include <vector>

namespace rtf {

// 0x00RRGGBB
using Rgb = std::uint32_t;

struct CharFormat {
  std::string fontName;        // UTF-8; empty: the document's default font
  int charSet = -1;            // \fcharset of the font; -1 when none was given
  int pitchAndFamily = 0;
  int sizeHalfPoints = 24;     // \fs
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  enum Script : std::uint8_t { kNormal, kSuperscript, kSubscript } script = kNormal;
  bool hasColor = false;       // false: automatic (window-text) colour
  Rgb color = 0;
  bool hasBackground = false;
  Rgb background = 0;

  bool operator==(const CharFormat&) const = default;
};

enum class Alignment : std::uint8_t { kLeft, kRight, kCenter, kJustify };

struct TabStop {
  int position = 0;            // twips from the left margin
  enum Kind : std::uint8_t { kLeft, kCenter, kRight, kDecimal } kind = kLeft;
  enum Leader : std::uint8_t { kNone, kDots, kHyphens, kUnderline, kThick, kEquals } leader = kNone;
  bool operator==(const TabStop&) const = default;
};

enum class Numbering : std::uint8_t {
  kNone, kDecimal, kBullet, kLowerLetter, kUpperLetter, kLowerRoman, kUpperRoman
};

struct ParaFormat {
  Alignment alignment = Alignment::kLeft;
  int leftIndent = 0;          // \li
  int rightIndent = 0;         // \ri
  int firstLineIndent = 0;     // \fi, relative to the left indent
  int spaceBefore = 0;         // \sb
  int spaceAfter = 0;          // \sa
  int lineSpacing = 0;         // \sl; 0 automatic, negative exact
  bool lineSpacingMultiple = false;  // \slmult1: \sl is 240ths of a line
  std::vector<TabStop> tabs;   // ascending positions
  Numbering numbering = Numbering::kNone;
  int numberingStart = 1;
  bool pageBreakBefore = false;

  bool operator==(const ParaFormat&) const = default;
};

// One object of the text: an embedded object group ({\object ...}) or a
// picture ({\pict ...}). group holds the whole group, braces included.
struct EmbeddedObject {
  enum Kind : std::uint8_t { kObject, kPicture } kind = kObject;
  std::string group;
  std::string className;       // \objclass of an object
  std::string data;            // \objdata of an object, decoded from hex or \bin
  std::string pictureFormat;   // "png", "jpeg", "emf", "wmf", "dib", "bmp" or empty
  std::string pictureData;     // the picture's bytes
  int widthTwips = 0;          // \objw or \picwgoal (scaled)
  int heightTwips = 0;

  bool operator==(const EmbeddedObject&) const = default;
};

// The character that stands for an object in the text.
inline constexpr char16_t kObjectCharacter = 0xFFFC;
// The characters the text keeps for RTF's breaks: \line and \page.
inline constexpr char16_t kLineBreak = 0x2028;
inline constexpr char16_t kPageBreak = 0x000C;

struct Run {
  std::u16string text;
  CharFormat format;
  int object = -1;             // index into Document::objects for an object run (text is one U+FFFC)

  bool operator==(const Run&) const = default;
};

struct Paragraph {
  ParaFormat format;
  std::vector<Run> runs;

  bool operator==(const Paragraph&) const = default;
};

struct Document {
  std::vector<Paragraph> paragraphs;   // at least one after a read
  std::vector<EmbeddedObject> objects;
  std::string defaultFontName;         // \deff's font, UTF-8
  int defaultCharSet = -1;
  int defaultTabWidth = 720;           // \deftab
  // What the reader could not keep exactly (texts for the user); empty for
  // files it read completely.
  std::vector<std::string> notes;
};

}  // namespace rtf
