/*
 * Builds the records of a search as strings, from the header to the totals, and leaves writing
 * them to the caller. The wording comes mostly from the string table, but field names such as
 * "Pos=" and "File= " are literals, because ParseFindLocation looks for exactly these. Long texts
 * are shortened through CharacterStart, which moves a cut back so that it does not split a UTF-8
 * character.
 */
#include "draw/logic/find/FindRecords.h"

#include "host/StringTable.h"

namespace find_records {

namespace {

constexpr int kFindString = 62008;        // "查找"
constexpr int kTotalString = 62042;       // "查找到的个数:"
constexpr int kReplacedString = 5400;     // "被替换了."
constexpr int kInterruptedString = 61475; // "运行被中断了。"
constexpr int kCannotReplaceString = 64330;
constexpr int kReplacementsHeadingString = 64349;  // "置换成 \"%s\" 的记录:"
constexpr int kReplacedTotalString = 64350;        // "被置换的个数:"

// Lines up to this many bytes are shown whole; longer ones around the match.
constexpr std::size_t kWholeLineBytes = 1000;
constexpr std::size_t kContextBytes = 200;

std::string Number(long long n) { return std::to_string(n); }

// The start of the character that holds byte at.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  // Continuation bytes (10xxxxxx) are stepped over backwards: in the bytes 61 C3 A9, position 2
  // becomes 1. A position at or past the end comes back unchanged.
  return at;
}

}  // namespace

std::string Header(std::string_view text) {
  return LoadResourceString(kFindString) + "... \"" + std::string(text) + "\"\r\n";
}

std::string Hit(int line, long long start, long long end, std::string_view lineText, std::string_view file) {
  return "  (Line=" + Number(line) + ", Pos=" + Number(start) + "-" + Number(end) + "): " + std::string(lineText) +
         "     File= " + std::string(file) + "\r\n";
}

// Keeps the field layout of Hit, so ParseFindLocation reads the place of the last replacement from
// it in the same way.
std::string Replaced(int line, long long start, long long end, long long count, std::string_view file) {
  return "  (Line=" + Number(line) + ", Pos=" + Number(start) + "-" + Number(end) + "): " + Number(count) + " " +
         LoadResourceString(kReplacedString) + "     File= " + std::string(file) + "\r\n";
}

// There is no "Pos=" field here, so reading the record back gives the file but leaves both
// positions at -1, unless the cell's own text holds "Pos=".
std::string WorkbookHit(int sheet, int row, int column, std::string_view cellText, std::string_view file) {
  return "  (Sheet=" + Number(sheet) + ", Row/Col=" + Number(row) + "/" + Number(column) +
         "): " + std::string(CutAtCharacter(cellText, 50)) + "     File= " + std::string(file) + "\r\n";
}

std::string CannotOpen(std::string_view path) { return "  Can't open " + std::string(path) + "\r\n\r\n"; }

std::string CannotReplace(std::string_view reason, std::string_view file) {
  std::string text = LoadResourceString(kCannotReplaceString);
  // With no text in the string table the record still says what happened.
  if (text.empty()) text = "Cannot replace";
  return "  (" + text + ": " + std::string(reason) + ")     File= " + std::string(file) + "\r\n";
}

std::string Total(long long found) { return LoadResourceString(kTotalString) + " " + Number(found) + "\r\n"; }

std::string ReplacementsHeading(std::string_view replacement) {
  const std::string pattern = LoadResourceString(kReplacementsHeadingString);
  const std::size_t at = pattern.find("%s");
  // A pattern without the placeholder is written as it stands, and the replacement text is then
  // not named.
  if (at == std::string::npos) return pattern + "\r\n";
  // The replacement is spliced in and not passed through a format function, so a "%" typed by the
  // user stays an ordinary character.
  return pattern.substr(0, at) + std::string(replacement) + pattern.substr(at + 2) + "\r\n";
}

std::string ReplacementsTotal(long long replaced) {
  return LoadResourceString(kReplacedTotalString) + " " + Number(replaced) + "\r\n";
}

std::string Interrupted() { return LoadResourceString(kInterruptedString) + "\r\n"; }

std::string_view CutAtCharacter(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text;
  return text.substr(0, CharacterStart(text, max));
}

std::string LineForRecord(std::string_view line, std::size_t matchBegin, std::size_t matchEnd) {
  std::string shown;
  std::size_t from = 0, to = line.size();
  if (line.size() > kWholeLineBytes) {
    // In a 5000-byte ASCII line with a match at [2000, 2010), from becomes 1800 and to becomes
    // 2210, and both ends get "...". Near the start or end of the line that side is kept whole and
    // has no mark.
    from = matchBegin > kContextBytes ? CharacterStart(line, matchBegin - kContextBytes) : 0;
    to = matchEnd + kContextBytes < line.size() ? CharacterStart(line, matchEnd + kContextBytes) : line.size();
  }
  if (from > 0) shown += "...";
  // The 6 extra bytes are room for the two "..." marks.
  shown.reserve(to - from + 6);
  for (std::size_t i = from; i < to; ++i) {
    // U+2028 (a line break inside a paragraph) and U+2029 show as blanks.
    if (i + 2 < to && line[i] == '\xE2' && line[i + 1] == '\x80' && (line[i + 2] == '\xA8' || line[i + 2] == '\xA9')) {
      shown += ' ';
      // Together with the loop's own step this passes all three bytes of the separator, which
      // leave a single blank.
      i += 2;
      continue;
    }
    shown += line[i] == '\0' ? ' ' : line[i];
  }
  if (to < line.size()) shown += "...";
  return shown;
}

}  // namespace find_records
