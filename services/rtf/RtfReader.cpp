/*
 * Turns RTF bytes into a Document of paragraphs, runs, objects and notes in one forward pass.
 * ReadRtf runs a Reader, whose Parse loop splits the input into braces, control words, control
 * symbols and text bytes. A stack of State, one per open group, carries the formatting, and the
 * destination in the top State decides what a byte or word means. 8-bit text waits in
 * m_pendingBytes and must be flushed before the font, format or group changes, because it is
 * decoded with the state on top at that moment. Font, colour and list tables have to be read
 * before the text that refers to them.
 */
#include "services/rtf/RtfReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "services/rtf/CodePages.h"

namespace rtf {

// The five characters after leading blanks are compared, so the version number is not looked at.
// The index stops at the size at the latest, so substr cannot throw, and empty or shorter input
// gives false.
bool LooksLikeRtf(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' ||
                              bytes[i] == '\n'))
    ++i;
  return bytes.substr(i, 5) == "{\\rtf";
}

const char* ReadErrorName(ReadError error) {
  switch (error) {
    case ReadError::kNone: return "none";
    case ReadError::kNotRtf: return "not RTF";
    case ReadError::kUnbalanced: return "unbalanced groups";
    case ReadError::kTooDeep: return "groups nested too deeply";
    case ReadError::kBadControlWord: return "malformed control word";
    case ReadError::kBadBinary: return "malformed binary data";
    case ReadError::kObjectTooLarge: return "object too large";
  }
  // Reached by a value that none of the cases names, such as a number cast to ReadError.
  return "unknown";
}

namespace {

// Where the text of a group goes.
enum class Dest : std::uint8_t {
  kText,        // the document body (and field results)
  kSkip,        // read and dropped (headers, style sheet, unknown \* groups ...)
  kFontTable,
  kColorTable,
  kObject,      // inside {\object ...}: only its class, size and data count
  kObjClass,
  kObjData,
  kPicture,     // inside {\pict ...}: hex or binary picture bytes
  kNumbering,   // {\pn ...}: numbering of the paragraph
  kListTable,
  kList,
  kListLevel,
  kListOverrideTable,
  kListOverride,
  kUpr,         // {\upr{ansi text}{\*\ud{unicode text}}}: only the \ud part is read
};

// One font, created when \f gives its number and filled in by the words after it. charSet stays -1
// until \fcharset is read. pitchAndFamily holds the \fprq value in its low four bits and the
// family in its high four.
struct FontEntry {
  std::string name;
  int charSet = -1;
  int pitchAndFamily = 0;
};

// What is kept of a list: the numbering of its first level. The defaults, decimal from 1, also
// stand for a list that describes no level.
struct ListLevel {
  Numbering numbering = Numbering::kDecimal;
  int start = 1;
};

// Everything a closing brace must undo. OpenGroup copies the top State for the new group and
// CloseGroup drops it, so a change inside braces does not reach the text after them unless
// CloseGroup copies it out. Values that must outlive their group belong in Reader.
struct State {
  Dest dest = Dest::kText;
  int font = -1;               // index into the font table; -1 the default font
  CharFormat chars;            // fontName/charSet resolved when text is flushed
  int colorIndex = 0;          // 0: automatic
  int backgroundIndex = 0;
  ParaFormat para;
  TabStop pendingTab;          // kind and leader of the next \tx
  int unicodeSkip = 1;         // \uc
  bool uprChild = false;       // a group directly inside {\upr}: \ud makes it body text
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a character that is no hex digit, which TextByte uses to pass over line breaks and
// blanks within hex data.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Half a surrogate pair without its partner becomes U+FFFD, so the result is well-formed UTF-8
// whatever the input holds.
std::string Utf16ToUtf8(const std::u16string& text) {
  std::string utf8;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t ch = text[i];
    if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // D83D DE00, for example, gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second half is
      // consumed here, or the next turn would take it for a lone one.
      ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (ch >= 0xD800 && ch < 0xE000) {
      ch = 0xFFFD;
    }
    if (ch < 0x80) {
      utf8.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
      // U+00E9 becomes C3 A9: 0xC0 | 3 and 0x80 | 0x29.
      utf8.push_back(static_cast<char>(0xC0 | (ch >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
      utf8.push_back(static_cast<char>(0xE0 | (ch >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (ch >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
  }
  return utf8;
}

// Formats without a case of their own are shown as decimal numbers, so an unknown value still
// numbers the list.
Numbering NumberingOfLevelFormat(int nfc) {
  switch (nfc) {
    case 1: return Numbering::kUpperRoman;
    case 2: return Numbering::kLowerRoman;
    case 3: return Numbering::kUpperLetter;
    case 4: return Numbering::kLowerLetter;
    case 23: return Numbering::kBullet;
    case 255: return Numbering::kNone;
    default: return Numbering::kDecimal;
  }
}

// Serves a single Parse call, since position and tables start out empty only at construction.
// Top() needs an open group; Parse ensures this by starting at the first brace and stopping once
// the last group closes. The document, the limits and the bytes are referred to, not copied, and
// must outlive the Reader.
class Reader {
 public:
  Reader(std::string_view bytes, Document& doc, const ReadLimits& limits)
      : m_in(bytes), m_doc(doc), m_limits(limits) {}

  ReadResult Parse();

 private:
  // --- tokens
  ReadResult Fail(ReadError error) { return ReadResult{error, m_pos}; }
  // The token methods return nothing when reading can go on, or the failure that ends it together
  // with the offset reached.
  std::optional<ReadResult> ControlWord();
  std::optional<ReadResult> ControlSymbol(char c);
  std::optional<ReadResult> OpenGroup();
  std::optional<ReadResult> CloseGroup();
  std::optional<ReadResult> Binary(long long count);
  void TextByte(char c);
  void HexByte(int value);

  // --- text
  State& Top() { return m_states.back(); }
  void FlushBytes();
  void AppendChar(char16_t c);
  void AppendText(const std::u16string& text);
  CharFormat ResolvedFormat();
  void EndParagraph();
  void AddObjectRun(int objectIndex);
  int CodePageOfFont(int font) const;

  // --- control words
  void Apply(std::string_view word, bool hasParam, int param, std::size_t wordStart);
  bool ApplyCharacter(std::string_view word, bool hasParam, int param);
  bool ApplyParagraph(std::string_view word, bool hasParam, int param);
  void StartObject(EmbeddedObject::Kind kind, std::size_t wordStart);
  void FinishObject(const State& closing);
  void AddTab(int position);

  std::string_view m_in;
  std::size_t m_pos = 0;
  Document& m_doc;
  const ReadLimits& m_limits;

  std::vector<State> m_states;
  bool m_starPending = false;       // \* was just read: the next destination is optional
  int m_skipRemaining = 0;          // fallback bytes still to drop after \u
  int m_documentCodePage = 1252;
  int m_defaultFont = 0;

  // Filled only while the top destination is kText, and flushed before that destination can
  // change, so waiting bytes are body text.
  std::string m_pendingBytes;       // 8-bit text not yet decoded
  bool m_lostCharacters = false;

  std::unordered_map<int, FontEntry> m_fonts;
  // -1 when no entry is open; name bytes that arrive then are dropped.
  int m_fontEntry = -1;             // the font table entry being read
  std::string m_fontNameBytes;      // 8-bit bytes of the font name not yet decoded
  std::u16string m_fontName;
  void FinishFontName(bool atSemicolon);
  bool m_sawFirstColor = false;
  bool m_firstColorSet = false;
  // Set by TextByte, which has no result to return, and tested by Parse after each token.
  bool m_objectTooLarge = false;
  std::vector<Rgb> m_colors;        // index 0 is automatic
  // Tells an empty colour entry from black, as both leave 0 in m_colorPending.
  bool m_colorHasComponent = false;
  Rgb m_colorPending = 0;

  Paragraph m_paragraph;
  bool m_readTable = false;

  // Objects being read: the group depth of the group that holds them.
  struct OpenObject {
    EmbeddedObject object;
    std::size_t depth;
    std::size_t start;              // offset of the \object or \pict word
    int picScaleX = 100, picScaleY = 100;
    int picGoalW = 0, picGoalH = 0, picW = 0, picH = 0;
    // First digit of a hex pair that still waits for its second, or -1. It is kept per object
    // because the two digits come in separate TextByte calls.
    int hexHigh = -1;
  };
  std::vector<OpenObject> m_objects;

  // List table: list id -> level-0 numbering; override number -> list id.
  std::map<int, ListLevel> m_lists;
  std::map<int, int> m_overrides;
  ListLevel m_listLevel0;
  // Starts at -1 for each list and is raised by \listlevel, so 0 marks the first level.
  int m_listLevelIndex = -1;
  int m_listId = 0;
  int m_overrideListId = 0;
  int m_overrideNumber = 0;
};

ReadResult Reader::Parse() {
  if (!LooksLikeRtf(m_in)) return Fail(ReadError::kNotRtf);
  while (m_pos < m_in.size() && m_in[m_pos] != '{') ++m_pos;
  m_colors.push_back(0);
  bool finished = false;
  while (m_pos < m_in.size() && !finished) {
    const char c = m_in[m_pos];
    std::optional<ReadResult> failure;
    switch (c) {
      case '{':
        ++m_pos;
        failure = OpenGroup();
        break;
      case '}':
        ++m_pos;
        failure = CloseGroup();
        // Reading stops at the brace that closes the outermost group; bytes after it are ignored.
        if (!failure && m_states.empty()) finished = true;
        break;
      case '\\': {
        ++m_pos;
        // A backslash as the last byte means that the group around it was never closed.
        if (m_pos >= m_in.size()) return Fail(ReadError::kUnbalanced);
        const char next = m_in[m_pos];
        if (IsLetter(next))
          failure = ControlWord();
        else
          failure = ControlSymbol(next);
        break;
      }
      case '\r':
      case '\n':
        ++m_pos;
        break;
      default:
        ++m_pos;
        TextByte(c);
        break;
    }
    if (failure) return *failure;
    if (m_objectTooLarge) return Fail(ReadError::kObjectTooLarge);
  }
  // The input ran out while at least one group was still open.
  if (!finished) return Fail(ReadError::kUnbalanced);
  if (m_lostCharacters)
    m_doc.notes.push_back("Some characters could not be read in the file's code page and "
                          "are shown as U+FFFD.");
  if (m_readTable) m_doc.notes.push_back("Tables are read as lines of tab-separated cells.");
  // A document without text still gets one paragraph, with the format CloseGroup took from the
  // outermost group.
  if (m_doc.paragraphs.empty()) m_doc.paragraphs.push_back(std::move(m_paragraph));
  // Looked up after the loop because \deff usually stands before the font table that defines its
  // number.
  auto def = m_fonts.find(m_defaultFont);
  if (def != m_fonts.end()) {
    m_doc.defaultFontName = def->second.name;
    m_doc.defaultCharSet = def->second.charSet;
  }
  return ReadResult{};
}

std::optional<ReadResult> Reader::OpenGroup() {
  FlushBytes();
  m_skipRemaining = 0;
  // Tested before the push, so with a limit of 100 the 101st nested group is refused.
  if (static_cast<int>(m_states.size()) >= m_limits.maxGroupDepth) return Fail(ReadError::kTooDeep);
  if (m_states.empty()) {
    m_states.emplace_back();
  } else {
    State child = Top();
    child.uprChild = false;
    switch (child.dest) {
      case Dest::kUpr:                                            // the ANSI copy of the text
        child.dest = Dest::kSkip;
        child.uprChild = true;
        break;
      // Groups inside an object or picture name what they hold (\objclass,
      // \objdata, \result, \*\blipuid); the words decide.
      case Dest::kFontTable: break;                               // {\f0 ...;} entries
      default: break;
    }
    m_states.push_back(std::move(child));
  }
  return std::nullopt;
}

std::optional<ReadResult> Reader::CloseGroup() {
  if (m_states.empty()) return Fail(ReadError::kUnbalanced);
  // Must come before the pop: the waiting bytes need the font and format of the group that is
  // closing.
  FlushBytes();
  m_skipRemaining = 0;
  m_starPending = false;
  State closing = std::move(m_states.back());
  m_states.pop_back();
  const std::size_t depth = m_states.size();
  // StartObject stored the stack size outside the object's group. With a stored depth of 2,
  // closing an inner \objdata group leaves 3 states and does not match, while closing the object
  // itself leaves 2 and does.
  if (!m_objects.empty() && m_objects.back().depth == depth) FinishObject(closing);
  if (closing.dest == Dest::kFontTable) FinishFontName(false);
  if (m_states.empty()) {
    // The end of the document: text after the last \par is one more paragraph.
    if (!m_paragraph.runs.empty()) {
      // The stack is empty by now, so the paragraph format comes from the state just removed and
      // not from Top().
      m_paragraph.format = closing.para;
      m_doc.paragraphs.push_back(std::move(m_paragraph));
      m_paragraph = Paragraph{};
    } else if (m_doc.paragraphs.empty()) {
      m_paragraph.format = closing.para;
    }
    return std::nullopt;
  }
  State& parent = Top();
  // Groups nested in \pn inherit its destination. Only the outermost one has a parent with another
  // destination, so the values are handed out once, when they are complete.
  if (closing.dest == Dest::kNumbering && parent.dest != Dest::kNumbering) {
    // The numbering group sets the numbering of the paragraph around it.
    parent.para.numbering = closing.para.numbering;
    parent.para.numberingStart = closing.para.numberingStart;
  }
  if (closing.dest == Dest::kListLevel && parent.dest == Dest::kList) {
    // The level collected its values in the paragraph format of its own State, which goes away
    // here. Deeper levels are dropped.
    if (m_listLevelIndex == 0) m_listLevel0 = ListLevel{closing.para.numbering, closing.para.numberingStart};
  }
  if (closing.dest == Dest::kList && parent.dest == Dest::kListTable) {
    // Stored when the list closes and not when \listid is read, since the id may come after the
    // levels. A later list with the same id replaces the earlier one.
    m_lists[m_listId] = m_listLevel0;
  }
  if (closing.dest == Dest::kListOverride && parent.dest == Dest::kListOverrideTable) {
    // \listid and \ls may come in either order within the override, so the pair is stored only
    // when its group ends.
    m_overrides[m_overrideNumber] = m_overrideListId;
  }
  return std::nullopt;
}

std::optional<ReadResult> Reader::ControlWord() {
  // Offset of the backslash, so that FinishObject can copy the object's source text from its first
  // word on.
  const std::size_t wordStart = m_pos - 1;
  const std::size_t begin = m_pos;
  while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) {
    ++m_pos;
    // 32 letters are accepted and the 33rd ends the reading.
    if (m_pos - begin > 32) return Fail(ReadError::kBadControlWord);
  }
  const std::string_view word = m_in.substr(begin, m_pos - begin);
  bool hasParam = false;
  bool negative = false;
  long long value = 0;
  // A minus sign belongs to the word only when a digit follows; otherwise it is left in place as
  // text.
  if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() &&
      IsDigit(m_in[m_pos + 1])) {
    negative = true;
    ++m_pos;
  }
  const std::size_t digits = m_pos;
  while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
    // At most ten digits are taken, which keeps the value far from overflowing a long long. The
    // clamp below then brings it into int range: 9999999999 becomes 2147483647.
    if (m_pos - digits >= 10) return Fail(ReadError::kBadControlWord);
    value = value * 10 + (m_in[m_pos] - '0');
    hasParam = true;
    ++m_pos;
  }
  // One space ends the word and is not text; a second space is.
  if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
  if (negative) value = -value;
  value = std::clamp<long long>(value, INT_MIN, INT_MAX);
  const int param = static_cast<int>(value);

  // Handled here and not in Apply because raw bytes follow: a brace or backslash among them must
  // not reach the Parse loop as a token.
  if (word == "bin") {
    FlushBytes();
    if (m_skipRemaining > 0) {
      --m_skipRemaining;
    }
    return Binary(hasParam ? value : 0);
  }
  if (m_skipRemaining > 0) {
    // A control word ends the fallback text of \u.
    m_skipRemaining = 0;
  }
  Apply(word, hasParam, param, wordStart);
  return std::nullopt;
}

std::optional<ReadResult> Reader::ControlSymbol(char c) {
  ++m_pos;
  switch (c) {
    case '\'': {
      if (m_pos + 2 > m_in.size()) return Fail(ReadError::kUnbalanced);
      const int high = HexValue(m_in[m_pos]);
      const int low = HexValue(m_in[m_pos + 1]);
      // Both characters are consumed before they are judged, so a malformed pair leaves nothing
      // behind that would be read as text.
      m_pos += 2;
      if (high < 0 || low < 0) return std::nullopt;  // not a byte: dropped
      HexByte(high * 16 + low);
      return std::nullopt;
    }
    case '*':
      // The mark stays set until Apply takes it with the next control word, or until a group
      // closes.
      m_starPending = true;
      return std::nullopt;
    default:
      break;
  }
  m_skipRemaining = 0;
  State& s = Top();
  switch (c) {
    case '\\':
    case '{':
    case '}':
      // Sent through TextByte so that an escaped brace in body text joins the bytes around it and
      // is decoded with them.
      TextByte(c);
      break;
    case '~':
      if (s.dest == Dest::kText) AppendChar(0x00A0);
      break;
    case '_':
      if (s.dest == Dest::kText) AppendChar(0x2011);
      break;
    // A backslash before a line break ends the paragraph like \par, while a bare break means
    // nothing. After a backslash and CR LF, the CR ends the paragraph and Parse drops the LF, so
    // there is only one ending.
    case '\r':
    case '\n':
      if (s.dest == Dest::kText) EndParagraph();
      break;
    case '\t':
      if (s.dest == Dest::kText) AppendChar(u'\t');
      break;
    default:
      break;  // \- optional hyphen, \| \: formula and index marks
  }
  return std::nullopt;
}

std::optional<ReadResult> Reader::Binary(long long count) {
  // The position is never past the end, so the subtraction cannot wrap. Comparing with the bytes
  // left also keeps the later substr from returning fewer bytes than were asked for.
  if (count < 0 || static_cast<unsigned long long>(count) > m_in.size() - m_pos)
    return Fail(ReadError::kBadBinary);
  // The limit holds for every destination, also for data that would only be skipped.
  if (static_cast<unsigned long long>(count) > m_limits.maxObjectBytes)
    return Fail(ReadError::kObjectTooLarge);
  const std::string_view bytes = m_in.substr(m_pos, static_cast<std::size_t>(count));
  // Moves on before the destination is looked at, so binary data in a skipped group is passed over
  // and not parsed as RTF.
  m_pos += static_cast<std::size_t>(count);
  if (m_states.empty() || m_objects.empty()) return std::nullopt;
  OpenObject& open = m_objects.back();
  std::string* target = Top().dest == Dest::kObjData   ? &open.object.data
                        : Top().dest == Dest::kPicture ? &open.object.pictureData
                                                       : nullptr;
  if (target) {
    // One object may collect data from several \bin words and from hex digits, so the limit is
    // applied to the total.
    if (target->size() + bytes.size() > m_limits.maxObjectBytes) return Fail(ReadError::kObjectTooLarge);
    target->append(bytes);
  }
  return std::nullopt;
}

void Reader::TextByte(char c) {
  if (m_states.empty()) return;
  State& s = Top();
  switch (s.dest) {
    case Dest::kText:
      if (m_skipRemaining > 0) {
        --m_skipRemaining;
        return;
      }
      if (c == '\t') {
        AppendChar(u'\t');
        return;
      }
      // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative and
      // be dropped along with the control characters.
      if (static_cast<unsigned char>(c) < 0x20) return;
      m_pendingBytes.push_back(c);
      return;
    case Dest::kFontTable:
      if (c == ';') {
        FinishFontName(true);
      } else if (m_skipRemaining > 0) {
        --m_skipRemaining;
      } else if (static_cast<unsigned char>(c) >= 0x20 && m_fontNameBytes.size() < 256 && m_fontEntry >= 0) {
        m_fontNameBytes.push_back(c);
      }
      return;
    case Dest::kColorTable:
      if (c == ';') {
        // The first entry is index 0: usually empty, the automatic colour.
        if (!m_sawFirstColor) {
          m_colors[0] = m_colorPending;
          // With components in the first entry, \cf0 means that colour; without them it stays
          // automatic.
          m_firstColorSet = m_colorHasComponent;
          m_sawFirstColor = true;
        } else if (m_colors.size() < 4096) {
          // Entries beyond the cap are dropped. An index that points to one then fails the size
          // test in ResolvedFormat and sets no colour.
          m_colors.push_back(m_colorPending);
        }
        m_colorPending = 0;
        m_colorHasComponent = false;
      }
      return;
    case Dest::kObjClass:
      if (!m_objects.empty() && m_objects.back().object.className.size() < 256 &&
          static_cast<unsigned char>(c) >= 0x20)
        m_objects.back().object.className.push_back(c);
      return;
    case Dest::kObjData:
    case Dest::kPicture: {
      if (m_objects.empty()) return;
      const int v = HexValue(c);
      // Skipping a non-digit leaves a waiting first digit alone, so 4, a line break and D still
      // form the byte 0x4D.
      if (v < 0) return;
      OpenObject& open = m_objects.back();
      if (open.hexHigh < 0) {
        open.hexHigh = v;
        return;
      }
      std::string& target = s.dest == Dest::kObjData ? open.object.data : open.object.pictureData;
      // Growing past the limit only sets a flag here; Parse turns it into the failure as soon as
      // this call returns.
      if (target.size() < m_limits.maxObjectBytes)
        target.push_back(static_cast<char>(open.hexHigh * 16 + v));
      else
        m_objectTooLarge = true;
      open.hexHigh = -1;
      return;
    }
    default:
      return;
  }
}

// Serves body text and font names; in other destinations the byte is dropped. A semicolon written
// as \'3b becomes part of a font name and does not end it, unlike a plain one in TextByte.
void Reader::HexByte(int value) {
  if (m_skipRemaining > 0) {
    --m_skipRemaining;
    return;
  }
  State& s = Top();
  if (s.dest == Dest::kText) {
    m_pendingBytes.push_back(static_cast<char>(value));
  } else if (s.dest == Dest::kFontTable) {
    if (m_fontNameBytes.size() < 256 && m_fontEntry >= 0)
      m_fontNameBytes.push_back(static_cast<char>(value));
  }
}

// A negative font number means the default font. The document's code page is used when the font is
// not in the table or its character set yields no code page.
int Reader::CodePageOfFont(int font) const {
  auto it = m_fonts.find(font < 0 ? m_defaultFont : font);
  if (it != m_fonts.end()) {
    const int cp = CodePageOfCharSet(it->second.charSet);
    if (cp >= 0) return cp;
  }
  return m_documentCodePage;
}

// Works on a copy, so the State keeps plain indexes and the tables are consulted each time text is
// added. A font missing from the table leaves the font fields as they are in chars.
CharFormat Reader::ResolvedFormat() {
  State& s = Top();
  CharFormat f = s.chars;
  auto it = m_fonts.find(s.font < 0 ? m_defaultFont : s.font);
  if (it != m_fonts.end()) {
    f.fontName = it->second.name;
    f.charSet = it->second.charSet;
    f.pitchAndFamily = it->second.pitchAndFamily;
  }
  // For the table ;\red255\green0\blue0; the word \cf1 gives 0xFF0000, \cf0 stays automatic
  // because the first entry is empty, and \cf9 is out of range and sets nothing. A negative index
  // sets nothing either.
  if ((s.colorIndex > 0 || (s.colorIndex == 0 && m_firstColorSet)) &&
      static_cast<std::size_t>(s.colorIndex) < m_colors.size()) {
    f.hasColor = true;
    f.color = m_colors[static_cast<std::size_t>(s.colorIndex)];
  }
  if ((s.backgroundIndex > 0 || (s.backgroundIndex == 0 && m_firstColorSet)) &&
      static_cast<std::size_t>(s.backgroundIndex) < m_colors.size()) {
    f.hasBackground = true;
    f.background = m_colors[static_cast<std::size_t>(s.backgroundIndex)];
  }
  return f;
}

// Decoding a whole stretch at once, not byte by byte, lets a double-byte character that arrives as
// two \' escapes be decoded as one. Font and code page are those in force now, so callers flush
// before they change either.
void Reader::FlushBytes() {
  if (m_pendingBytes.empty() || m_states.empty()) return;
  bool lost = false;
  std::u16string text = DecodeCodePage(CodePageOfFont(Top().font), m_pendingBytes, &lost);
  m_pendingBytes.clear();
  if (lost) m_lostCharacters = true;
  AppendText(text);
}

void Reader::AppendText(const std::u16string& text) {
  if (text.empty()) return;
  CharFormat f = ResolvedFormat();
  // Equal formats share one run, so redundant control words do not split the text. An object run
  // is never extended, since it stands for exactly one object.
  if (!m_paragraph.runs.empty() && m_paragraph.runs.back().object < 0 &&
      m_paragraph.runs.back().format == f) {
    m_paragraph.runs.back().text += text;
  } else {
    m_paragraph.runs.push_back(Run{text, std::move(f), -1});
  }
}

void Reader::AppendChar(char16_t c) {
  // Bytes still waiting come earlier in the file, so they must enter the paragraph before this
  // character.
  FlushBytes();
  AppendText(std::u16string(1, c));
}

void Reader::EndParagraph() {
  FlushBytes();
  // The format in force at the end of the paragraph applies to all of it. It stays in the State,
  // so the next paragraph begins with the same one until \pard or other words change it.
  m_paragraph.format = Top().para;
  m_doc.paragraphs.push_back(std::move(m_paragraph));
  // A moved-from paragraph has no dependable content, so a fresh one is put in its place.
  m_paragraph = Paragraph{};
}

void Reader::AddObjectRun(int objectIndex) {
  m_paragraph.runs.push_back(Run{std::u16string(1, kObjectCharacter), ResolvedFormat(), objectIndex});
}

void Reader::AddTab(int position) {
  TabStop tab = Top().pendingTab;
  tab.position = position;
  std::vector<TabStop>& tabs = Top().para.tabs;
  // Kind and leader apply to a single tab stop and are used up even when the list below is already
  // full.
  Top().pendingTab = TabStop{};
  if (tabs.size() >= 64) return;
  // Keeps the stops sorted with one per position. With 720 and 1440 present, 1000 goes between
  // them, and a second 720 replaces the first.
  auto at = std::lower_bound(tabs.begin(), tabs.end(), position,
                             [](const TabStop& t, int p) { return t.position < p; });
  if (at != tabs.end() && at->position == position)
    *at = tab;
  else
    tabs.insert(at, tab);
}

void Reader::StartObject(EmbeddedObject::Kind kind, std::size_t wordStart) {
  OpenObject open;
  open.object.kind = kind;
  // The object's own group is already on the stack, so one less is the size that remains once it
  // has closed.
  open.depth = m_states.size() - 1;
  open.start = wordStart;
  m_objects.push_back(std::move(open));
}

void Reader::FinishObject(const State& closing) {
  // Taken off the stack before the test below, so that an object that gets dropped does not stay
  // behind as the current one.
  OpenObject open = std::move(m_objects.back());
  m_objects.pop_back();
  // Objects inside skipped groups (a header, the result of another
  // object) are part of that group, not of the text.
  if (m_states.empty() || Top().dest != Dest::kText) return;
  EmbeddedObject& object = open.object;
  // The copy starts at the object's word, so the brace is put back and anything between brace and
  // word, such as \*, is left out. CloseGroup runs after the closing brace was consumed, so that
  // brace is included.
  object.group = "{";
  object.group.append(m_in.substr(open.start, m_pos - open.start));
  if (object.kind == EmbeddedObject::kPicture) {
    // A goal size wins over the plain size. With \picw200, no goal and \picscalex50, the width is
    // 200 * 15 * 50 / 100 = 1500. The product is formed as long long because the largest allowed
    // size and scale exceed int.
    const int w = open.picGoalW > 0 ? open.picGoalW : open.picW * 15;
    const int h = open.picGoalH > 0 ? open.picGoalH : open.picH * 15;
    object.widthTwips = static_cast<int>(static_cast<long long>(w) * open.picScaleX / 100);
    object.heightTwips = static_cast<int>(static_cast<long long>(h) * open.picScaleY / 100);
  }
  while (!object.className.empty() && object.className.back() == ' ') object.className.pop_back();
  (void)closing;
  m_doc.objects.push_back(std::move(object));
  // The run refers to its object by index, so the object has to be stored first.
  AddObjectRun(static_cast<int>(m_doc.objects.size()) - 1);
}

bool Reader::ApplyCharacter(std::string_view w, bool hasParam, int param) {
  CharFormat& c = Top().chars;
  // A switch without a number turns its property on, and so does any number but 0: \b and \b1 set
  // bold, \b0 clears it.
  const bool on = !hasParam || param != 0;
  if (w == "plain") {
    // Font and colours live in the State beside chars, so they are reset separately. Paragraph
    // settings are left alone.
    c = CharFormat{};
    Top().font = -1;
    Top().colorIndex = 0;
    Top().backgroundIndex = 0;
  } else if (w == "b") {
    c.bold = on;
  } else if (w == "i") {
    c.italic = on;
  } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulwave" ||
             w == "uldash" || w == "uldashd" || w == "uldashdd" || w == "ulth" ||
             w == "ulhwave" || w == "ululdbwave" || w == "ulthd" || w == "ulthdash" ||
             w == "ulldash" || w == "ulthldash" || w == "ulthdashd" || w == "ulthdashdd") {
    // All these kinds of underline are kept as one flag, so the line style is lost.
    c.underline = on;
  } else if (w == "ulnone") {
    c.underline = false;
  } else if (w == "strike" || w == "striked") {
    c.strike = on;
  } else if (w == "super") {
    c.script = on ? CharFormat::kSuperscript : CharFormat::kNormal;
  } else if (w == "sub") {
    c.script = on ? CharFormat::kSubscript : CharFormat::kNormal;
  } else if (w == "nosupersub") {
    c.script = CharFormat::kNormal;
  } else if (w == "up") {
    c.script = (hasParam ? param : 6) > 0 ? CharFormat::kSuperscript : CharFormat::kNormal;
  } else if (w == "dn") {
    c.script = (hasParam ? param : 6) > 0 ? CharFormat::kSubscript : CharFormat::kNormal;
  } else if (w == "f") {
    Top().font = hasParam ? param : 0;
  } else if (w == "fs") {
    c.sizeHalfPoints = std::clamp(hasParam ? param : 24, 2, 3276);
  } else if (w == "cf") {
    Top().colorIndex = hasParam ? param : 0;
  } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
    Top().backgroundIndex = hasParam ? param : 0;
  } else {
    return false;
  }
  return true;
}

// Returns false for a word that is not a paragraph setting, so that Apply can try its own list.
// Most measures without a number count as 0, as ControlWord then passes 0.
bool Reader::ApplyParagraph(std::string_view w, bool hasParam, int param) {
  ParaFormat& p = Top().para;
  if (w == "pard") {
    // Also clears tabs and numbering, so \ls or \pn has effect only when it comes after \pard.
    p = ParaFormat{};
    Top().pendingTab = TabStop{};
  } else if (w == "ql") {
    p.alignment = Alignment::kLeft;
  } else if (w == "qr") {
    p.alignment = Alignment::kRight;
  } else if (w == "qc") {
    p.alignment = Alignment::kCenter;
  } else if (w == "qj" || w == "qd") {
    p.alignment = Alignment::kJustify;
  } else if (w == "li" || w == "lin") {
    p.leftIndent = std::clamp(param, -31680 * 2, 31680 * 2);
  } else if (w == "ri" || w == "rin") {
    p.rightIndent = std::clamp(param, -31680 * 2, 31680 * 2);
  } else if (w == "fi") {
    p.firstLineIndent = std::clamp(param, -31680 * 2, 31680 * 2);
  } else if (w == "sb") {
    p.spaceBefore = std::clamp(param, 0, 31680);
  } else if (w == "sa") {
    p.spaceAfter = std::clamp(param, 0, 31680);
  } else if (w == "sl") {
    // Unlike the spacing before and after, a negative value is accepted and kept with its sign.
    p.lineSpacing = std::clamp(param, -31680, 31680);
  } else if (w == "slmult") {
    p.lineSpacingMultiple = hasParam && param != 0;
  } else if (w == "tx" || w == "tb") {
    AddTab(std::clamp(param, 0, 31680 * 2));
  } else if (w == "tqr") {
    Top().pendingTab.kind = TabStop::kRight;
  } else if (w == "tqc") {
    Top().pendingTab.kind = TabStop::kCenter;
  } else if (w == "tqdec") {
    Top().pendingTab.kind = TabStop::kDecimal;
  } else if (w == "tldot") {
    Top().pendingTab.leader = TabStop::kDots;
  } else if (w == "tlhyph") {
    Top().pendingTab.leader = TabStop::kHyphens;
  } else if (w == "tlul") {
    Top().pendingTab.leader = TabStop::kUnderline;
  } else if (w == "tlth") {
    Top().pendingTab.leader = TabStop::kThick;
  } else if (w == "tleq") {
    Top().pendingTab.leader = TabStop::kEquals;
  } else if (w == "pagebb") {
    p.pageBreakBefore = !hasParam || param != 0;
  } else if (w == "ls") {
    // \ls2 with an override 2 that names list 77 takes the numbering of list 77. Without an
    // override, 2 itself is tried as a list id, and if that fails too the paragraph is numbered in
    // decimal from 1. The lookup happens now, so both list tables must already have been read.
    auto over = m_overrides.find(param);
    auto list = m_lists.find(over != m_overrides.end() ? over->second : param);
    if (list != m_lists.end()) {
      p.numbering = list->second.numbering;
      p.numberingStart = list->second.start;
    } else {
      p.numbering = Numbering::kDecimal;
      p.numberingStart = 1;
    }
  } else {
    return false;
  }
  return true;
}

void Reader::Apply(std::string_view w, bool hasParam, int param, std::size_t wordStart) {
  // Taken and cleared at once, so the mark affects exactly one word.
  const bool star = m_starPending;
  m_starPending = false;
  // Text read so far has the format from before this word.
  FlushBytes();
  if (w == "ud" && Top().uprChild) {
    Top().dest = Dest::kText;
    return;
  }
  const Dest dest = Top().dest;

  // Words that mean the same in every destination.
  if (w == "u") {
    FlushBytes();
    int code = param;
    // RTF writes the parameter as a signed 16-bit number, so characters from U+8000 up may appear
    // negative: -3913 stands for 61623, or U+F0B7.
    if (code < 0) code += 65536;
    if (dest == Dest::kText && code >= 0 && code <= 0xFFFF) {
      if (code == 0x0D || code == 0x0A) {
        EndParagraph();
      } else if (code == 0x09 || code >= 0x20 || code == 0x0C) {
        AppendText(std::u16string(1, static_cast<char16_t>(code)));
      }
    } else if (dest == Dest::kFontTable && code >= 0x20 && code <= 0xFFFF && m_fontEntry >= 0 &&
               m_fontName.size() < 256) {
      // Bytes gathered before this character are decoded first, or they would end up behind it in
      // the name.
      m_fontName += DecodeCodePage(CodePageOfFont(m_fontEntry), m_fontNameBytes);
      m_fontNameBytes.clear();
      m_fontName.push_back(static_cast<char16_t>(code));
    }
    m_skipRemaining = Top().unicodeSkip;
    return;
  }
  if (w == "uc") {
    Top().unicodeSkip = std::clamp(hasParam ? param : 1, 0, 16);
    return;
  }

  // The new groups inside a skipped one inherit the destination, so everything down to its closing
  // brace is dropped.
  if (dest == Dest::kSkip) return;

  switch (dest) {
    case Dest::kFontTable:
      if (w == "f") {
        m_fontEntry = hasParam ? param : 0;
        m_fontNameBytes.clear();
        m_fontName.clear();
        // The bare subscript creates the entry if it is new. Once the table is full only known
        // numbers are accepted, and -1 makes the words and name bytes that follow have no effect.
        if (m_fonts.size() < 4096 || m_fonts.count(m_fontEntry)) m_fonts[m_fontEntry];
        else m_fontEntry = -1;
      } else if (w == "fcharset") {
        if (m_fontEntry >= 0) m_fonts[m_fontEntry].charSet = std::clamp(param, 0, 255);
      } else if (w == "fnil" || w == "froman" || w == "fswiss" || w == "fmodern" ||
                 w == "fscript" || w == "fdecor" || w == "ftech" || w == "fbidi") {
        static const std::map<std::string_view, int> families = {
            {"fnil", 0x00},    {"froman", 0x10}, {"fswiss", 0x20}, {"fmodern", 0x30},
            {"fscript", 0x40}, {"fdecor", 0x50}, {"ftech", 0x00},  {"fbidi", 0x00}};
        if (m_fontEntry >= 0) {
          int& pf = m_fonts[m_fontEntry].pitchAndFamily;
          // Family and pitch each replace their own four bits, so their words may come in either
          // order: \froman and \fprq2 give 0x12.
          pf = (pf & 0x0F) | families.at(w);
        }
      } else if (w == "fprq") {
        if (m_fontEntry >= 0) {
          int& pf = m_fonts[m_fontEntry].pitchAndFamily;
          pf = (pf & 0xF0) | (param & 0x0F);
        }
      } else if (star || w == "panose" || w == "falt" || w == "fname" || w == "fontemb" ||
                 w == "fontfile") {
        // Only the current group is skipped. A {\*\panose ...} inside a font entry ends at its
        // brace, and the font name after it is still read.
        Top().dest = Dest::kSkip;
      }
      return;
    case Dest::kColorTable:
      if (w == "red") {
        // Each component replaces its own byte of 0xRRGGBB: \red255\green128\blue0 gives 0xFF8000.
        // The entry is stored by TextByte at the semicolon.
        m_colorPending = (m_colorPending & 0x00FFFF) | (static_cast<Rgb>(param & 0xFF) << 16);
        m_colorHasComponent = true;
      } else if (w == "green") {
        m_colorPending = (m_colorPending & 0xFF00FF) | (static_cast<Rgb>(param & 0xFF) << 8);
        m_colorHasComponent = true;
      } else if (w == "blue") {
        m_colorPending = (m_colorPending & 0xFFFF00) | static_cast<Rgb>(param & 0xFF);
        m_colorHasComponent = true;
      } else if (star) {
        Top().dest = Dest::kSkip;
      }
      return;
    case Dest::kObject:
      if (w == "objclass") {
        // The destination changes for this group only. Once it closes, the object's own group is
        // on top again, ready for the next part.
        Top().dest = Dest::kObjClass;
      } else if (w == "objdata") {
        Top().dest = Dest::kObjData;
      } else if (star || w == "result" || w == "objname" || w == "objtime" || w == "objalias" ||
                 w == "objsect" || w == "objitem" || w == "objtopic") {
        Top().dest = Dest::kSkip;
      } else if (w == "objw" && !m_objects.empty()) {
        m_objects.back().object.widthTwips = std::clamp(param, 0, 31680 * 4);
      } else if (w == "objh" && !m_objects.empty()) {
        m_objects.back().object.heightTwips = std::clamp(param, 0, 31680 * 4);
      }
      return;
    case Dest::kPicture: {
      if (m_objects.empty()) return;
      OpenObject& open = m_objects.back();
      if (w == "pngblip") open.object.pictureFormat = "png";
      else if (w == "jpegblip") open.object.pictureFormat = "jpeg";
      else if (w == "emfblip") open.object.pictureFormat = "emf";
      else if (w == "wmetafile") open.object.pictureFormat = "wmf";
      else if (w == "dibitmap") open.object.pictureFormat = "dib";
      else if (w == "wbitmap") open.object.pictureFormat = "bmp";
      else if (w == "picw") open.picW = std::clamp(param, 0, 1 << 20);
      else if (w == "pich") open.picH = std::clamp(param, 0, 1 << 20);
      else if (w == "picwgoal") open.picGoalW = std::clamp(param, 0, 31680 * 4);
      else if (w == "pichgoal") open.picGoalH = std::clamp(param, 0, 31680 * 4);
      else if (w == "picscalex") open.picScaleX = std::clamp(param, 1, 1000);
      else if (w == "picscaley") open.picScaleY = std::clamp(param, 1, 1000);
      else if (star || w == "picprop") Top().dest = Dest::kSkip;
      return;
    }
    case Dest::kNumbering:
      if (w == "pndec" || w == "pncard" || w == "pnord" || w == "pnordt")
        Top().para.numbering = Numbering::kDecimal;
      else if (w == "pnucltr") Top().para.numbering = Numbering::kUpperLetter;
      else if (w == "pnlcltr") Top().para.numbering = Numbering::kLowerLetter;
      else if (w == "pnucrm") Top().para.numbering = Numbering::kUpperRoman;
      else if (w == "pnlcrm") Top().para.numbering = Numbering::kLowerRoman;
      else if (w == "pnlvlblt") Top().para.numbering = Numbering::kBullet;
      else if (w == "pnstart") Top().para.numberingStart = std::clamp(param, 0, 32767);
      else if (w == "pntxta" || w == "pntxtb" || star) Top().dest = Dest::kSkip;
      return;
    case Dest::kListTable:
      if (w == "list") {
        Top().dest = Dest::kList;
        // The working values are shared by all lists, so each list must clear what the one before
        // it left behind.
        m_listId = 0;
        m_listLevelIndex = -1;
        m_listLevel0 = ListLevel{};
      } else if (star) {
        Top().dest = Dest::kSkip;
      }
      return;
    case Dest::kList:
      if (w == "listlevel") {
        Top().dest = Dest::kListLevel;
        ++m_listLevelIndex;
        // The new group inherited the paragraph format around it, so the level is set back to its
        // defaults before its own words are read.
        Top().para.numbering = Numbering::kDecimal;
        Top().para.numberingStart = 1;
      } else if (w == "listid") {
        m_listId = param;
      } else if (w == "listname" || star) {
        Top().dest = Dest::kSkip;
      }
      return;
    case Dest::kListLevel:
      if (w == "levelnfc" || w == "levelnfcn")
        Top().para.numbering = NumberingOfLevelFormat(param);
      else if (w == "levelstartat")
        Top().para.numberingStart = std::clamp(param, 0, 32767);
      else if (w == "leveltext" || w == "levelnumbers" || star)
        Top().dest = Dest::kSkip;
      return;
    case Dest::kListOverrideTable:
      if (w == "listoverride") {
        Top().dest = Dest::kListOverride;
        m_overrideListId = 0;
        m_overrideNumber = 0;
      } else if (star) {
        Top().dest = Dest::kSkip;
      }
      return;
    case Dest::kListOverride:
      if (w == "listid") m_overrideListId = param;
      else if (w == "ls") m_overrideNumber = param;
      else if (star || w == "lfolevel") Top().dest = Dest::kSkip;
      return;
    case Dest::kUpr:
      return;
    case Dest::kObjClass:
    case Dest::kObjData:
      return;
    case Dest::kText:
    case Dest::kSkip:
      break;
  }

  // The document body.
  if (ApplyCharacter(w, hasParam, param)) return;
  // Tried only for body text. Words such as \f and \ls mean something else inside the tables,
  // which is why each table case above returns by itself.
  if (ApplyParagraph(w, hasParam, param)) return;

  if (w == "par" || w == "sect") {
    EndParagraph();
  } else if (w == "row" || w == "nestrow") {
    m_readTable = true;
    // A row becomes one paragraph and each cell ends with a tab, so a row with cells A and B is
    // read as A, tab, B, tab.
    EndParagraph();
  } else if (w == "cell" || w == "nestcell") {
    m_readTable = true;
    AppendChar(u'\t');
  } else if (w == "tab") {
    AppendChar(u'\t');
  } else if (w == "line") {
    AppendChar(kLineBreak);
  } else if (w == "page") {
    AppendChar(kPageBreak);
  } else if (w == "emdash") {
    AppendChar(0x2014);
  } else if (w == "endash") {
    AppendChar(0x2013);
  } else if (w == "emspace") {
    AppendChar(0x2003);
  } else if (w == "enspace") {
    AppendChar(0x2002);
  } else if (w == "qmspace") {
    AppendChar(0x2005);
  } else if (w == "bullet") {
    AppendChar(0x2022);
  } else if (w == "lquote") {
    AppendChar(0x2018);
  } else if (w == "rquote") {
    AppendChar(0x2019);
  } else if (w == "ldblquote") {
    AppendChar(0x201C);
  } else if (w == "rdblquote") {
    AppendChar(0x201D);
  } else if (w == "zwj") {
    AppendChar(0x200D);
  } else if (w == "zwnj") {
    AppendChar(0x200C);
  } else if (w == "ansi") {
    m_documentCodePage = 1252;
  } else if (w == "mac") {
    m_documentCodePage = 10000;
  } else if (w == "pc") {
    m_documentCodePage = 437;
  } else if (w == "pca") {
    m_documentCodePage = 850;
  } else if (w == "ansicpg") {
    // Text whose font gives no code page of its own is decoded with this one.
    m_documentCodePage = hasParam && param > 0 ? param : 1252;
  } else if (w == "deff") {
    m_defaultFont = param;
  } else if (w == "deftab") {
    m_doc.defaultTabWidth = std::clamp(param, 1, 31680);
  } else if (w == "fonttbl") {
    Top().dest = Dest::kFontTable;
    m_fontEntry = -1;
  } else if (w == "colortbl") {
    Top().dest = Dest::kColorTable;
    // A new table replaces the colours of an earlier one. One element is kept so that TextByte can
    // assign index 0.
    m_colors.assign(1, 0);
    m_sawFirstColor = false;
  } else if (w == "object") {
    FlushBytes();
    Top().dest = Dest::kObject;
    StartObject(EmbeddedObject::kObject, wordStart);
  } else if (w == "pict") {
    FlushBytes();
    Top().dest = Dest::kPicture;
    StartObject(EmbeddedObject::kPicture, wordStart);
  } else if (w == "shppict" || w == "field" || w == "fldrslt") {
    // A picture for readers of shapes, a field's shown result: body text.
  } else if (w == "pn") {
    // Matched before the branch that skips unknown words after \*, so {\*\pn ...} is read. The
    // same goes for {\*\shppict ...} above.
    Top().dest = Dest::kNumbering;
    Top().para.numbering = Numbering::kDecimal;
    Top().para.numberingStart = 1;
  } else if (w == "listtable") {
    Top().dest = Dest::kListTable;
  } else if (w == "listoverridetable") {
    Top().dest = Dest::kListOverrideTable;
  } else if (w == "upr") {
    Top().dest = Dest::kUpr;
  } else if (star || w == "stylesheet" || w == "info" || w == "header" || w == "footer" ||
             w == "headerl" || w == "headerr" || w == "headerf" || w == "footerl" ||
             w == "footerr" || w == "footerf" || w == "footnote" || w == "annotation" ||
             w == "pntext" || w == "listtext" || w == "fldinst" || w == "nonshppict" ||
             w == "xe" || w == "tc" || w == "txe" || w == "rxe" || w == "template" ||
             w == "revtbl" || w == "rsidtbl" || w == "generator" || w == "shp" ||
             w == "shpinst" || w == "datafield" || w == "themedata" ||
             w == "colorschememapping" || w == "latentstyles" || w == "pgdsctbl" ||
             w == "bkmkstart" || w == "bkmkend" || w == "atnid" || w == "atnauthor") {
    // An unknown word without \* ends up in no branch, so the text of its group stays in the body.
    // \pntext and \listtext hold the written-out number that the paragraph's numbering already
    // describes, and \nonshppict repeats the picture given by \shppict.
    Top().dest = Dest::kSkip;
  }
}

// Decodes the collected bytes only now, when the entry's \fcharset has normally been read, so the
// name uses the right code page. Without an open entry nothing is stored and the buffers are just
// cleared.
void Reader::FinishFontName(bool atSemicolon) {
  if (m_fontEntry >= 0) {
    m_fontName += DecodeCodePage(CodePageOfFont(m_fontEntry), m_fontNameBytes);
    std::string name = Utf16ToUtf8(m_fontName);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    FontEntry& entry = m_fonts[m_fontEntry];
    // An entry whose ';' is missing still names its font when its group ends.
    if (atSemicolon || entry.name.empty()) entry.name = name;
  }
  m_fontNameBytes.clear();
  m_fontName.clear();
  // Closing the entry at the semicolon makes the later call from CloseGroup harmless: it finds no
  // entry and cannot touch the name.
  if (atSemicolon) m_fontEntry = -1;
}

}  // namespace

ReadResult ReadRtf(std::string_view bytes, Document& doc, const ReadLimits& limits) {
  // Anything the caller had in the document is discarded first, also when the input turns out not
  // to be RTF.
  doc = Document{};
  Reader reader(bytes, doc, limits);
  ReadResult result = reader.Parse();
  // Parse fills the document as it goes, so after a failure the part read so far is thrown away
  // and the caller gets an empty one.
  if (!result.ok()) doc = Document{};
  return result;
}

}  // namespace rtf
