#pragma once
// Finding a text in a file's text, as the find-in-files search does it:
// UTF-8 text, matched with or without regard to case and as a whole word
// or anywhere. Positions are counted the way the editor counts them: a
// UTF-16 unit per character (two for a character beyond the BMP), a line
// break one (CR LF counts once, a lone CR ends a line too); lines count
// from 1.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct MatchOptions {
  bool matchCase = false;
  bool wholeWord = false;
};

// Folds letters to lower case in place: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals, each to a small letter of the same UTF-8
// length, so byte offsets of the folded text are those of the original.
void FoldCase(std::string& text);
std::string FoldedCopy(std::string_view text);

// Whether the character is part of a word for the whole-word rule: ASCII
// letters, digits and '_', and letters of other scripts. Ideographs, kana,
// hangul syllables, blanks and punctuation are not, so each ideograph is a
// word of its own.
bool IsWordCharacter(char32_t c);

// The text to search with its case-folded copy, made once for all terms.
class SearchableText {
 public:
  SearchableText(std::string_view text, bool matchCase);
  std::string_view Original() const { return m_original; }
  std::string_view Searched() const { return m_matchCase ? m_original : std::string_view(m_folded); }

 private:
  std::string_view m_original;
  bool m_matchCase;
  std::string m_folded;
};

// One prepared search term.
class TextMatcher {
 public:
  TextMatcher(std::string_view term, const MatchOptions& options);
  // The first match at or after byte from: its byte range [begin, end).
  // False when there is none (always for an empty term).
  bool Find(const SearchableText& text, std::size_t from, std::size_t& begin, std::size_t& end) const;
  std::size_t Length() const { return m_term.size(); }

 private:
  bool AtWordEdges(std::string_view text, std::size_t begin, std::size_t end) const;
  std::string m_term;  // folded unless the case counts
  MatchOptions m_options;
};

// Converts byte offsets of a text into lines and editor positions. Calls
// with growing offsets cost only the bytes between them.
class TextPositions {
 public:
  // start: where the text proper begins (after a byte-order mark).
  explicit TextPositions(std::string_view text, std::size_t start = 0);

  struct Place {
    int line = 1;              // from 1
    long long position = 0;    // editor position
    std::size_t lineBegin = 0; // bytes of the line, without its break
    std::size_t lineEnd = 0;
  };
  Place At(std::size_t offset);
  // The editor length of the bytes [begin, end).
  long long Length(std::size_t begin, std::size_t end) const;

 private:
  std::string_view m_text;
  std::size_t m_start;
  std::size_t m_offset;       // bytes counted so far
  int m_line = 1;
  long long m_position = 0;
  std::size_t m_lineBegin;
};

// Whether the bytes are well-formed UTF-8 (fast for long ASCII stretches).
bool IsUtf8Text(std::string_view bytes);
