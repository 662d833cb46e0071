/*
 * Finds terms in UTF-8 text by comparing bytes, and turns byte offsets into lines and editor
 * positions. SearchableText folds the text once, TextMatcher folds its term the same way, and Find
 * reports offsets that hold for the original text as well. That works because folding never
 * changes the length of a character. TextPositions then counts lines and units up to such an
 * offset, keeping its place between calls. IsUtf8Text is a separate check of whether bytes are
 * well-formed.
 */
#include "draw/logic/find/TextMatcher.h"

#include <cstring>

namespace {

// The small letter of a capital of the two-byte UTF-8 range, else c.
char32_t LowerOfTwoByte(char32_t c) {
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;          // Latin-1
  if (c >= 0x100 && c <= 0x17F) {                                       // Latin Extended-A
    // These have no small letter of two bytes to go to: U+0130 would become the one-byte "i", and
    // the others are small letters already.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (c == 0x178) return 0xFF;
    // In these two stretches the capitals have odd code points, as 0x139 with 0x13A; elsewhere in
    // the block they are even, as 0x100 with 0x101.
    const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddCapitals) return (c & 1) ? c + 1 : c;
    return (c & 1) ? c : c + 1;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;          // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                        // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

struct AsciiFold {
  unsigned char table[256];
  constexpr AsciiFold() : table() {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  }
};
constexpr AsciiFold kAsciiFold;

// The character that ends just before byte at (its start in *start).
char32_t CharacterBefore(std::string_view text, std::size_t at) {
  std::size_t i = at;
  if (i == 0) return 0;
  // Steps back over continuation bytes to the lead byte. The result is 0 at the start of the text,
  // which IsWordCharacter does not count as part of a word.
  do {
    --i;
  } while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80);
  char32_t c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F;
  for (std::size_t k = i + 1; k < at && extra > 0; ++k, --extra)
    c = (c << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
  return c;
}

char32_t CharacterAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  char32_t c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F;
  for (std::size_t k = at + 1; k < text.size() && extra > 0; ++k, --extra)
    c = (c << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
  return c;
}

}  // namespace

void FoldCase(std::string& text) {
  unsigned char* p = reinterpret_cast<unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      p[i] = kAsciiFold.table[b];
    } else if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      const char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) | (p[i + 1] & 0x3F);
      const char32_t lower = LowerOfTwoByte(c);
      if (lower != c) {
        p[i] = static_cast<unsigned char>(0xC0 | (lower >> 6));
        p[i + 1] = static_cast<unsigned char>(0x80 | (lower & 0x3F));
      }
      ++i;
    }
  }
}

std::string FoldedCopy(std::string_view text) {
  std::string copy(text);
  FoldCase(copy);
  return copy;
}

bool IsWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  // Of the Latin-1 signs from 0xA1 to 0xBF, three are letters and stay word characters: 0xAA, 0xB5
  // and 0xBA.
  if (c == 0xA0 || c == 0xAD || (c >= 0xA1 && c <= 0xBF && c != 0xAA && c != 0xB5 && c != 0xBA)) return false;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;   // punctuation, symbols, arrows, boxes
  if (c >= 0x2E80 && c <= 0xA4CF) return false;   // CJK radicals, kana, ideographs, Yi
  if (c >= 0xAC00 && c <= 0xD7AF) return false;   // hangul syllables
  if (c >= 0xF900 && c <= 0xFAFF) return false;   // compatibility ideographs
  if (c >= 0xFE30 && c <= 0xFE4F) return false;   // CJK compatibility forms
  // The gaps between this range and the next three leave full-width digits and letters as word
  // characters.
  if (c >= 0xFF00 && c <= 0xFF0F) return false;   // full-width punctuation
  if (c >= 0xFF1A && c <= 0xFF20) return false;
  if (c >= 0xFF3B && c <= 0xFF40) return false;
  if (c >= 0xFF5B && c <= 0xFF65) return false;
  if (c == 0x3000 || c == 0xFEFF || c == 0xFFFC || c == 0xFFFD) return false;
  if (c >= 0x20000 && c <= 0x3FFFF) return false; // supplementary ideographs
  return true;
}

// The original is kept as a view, so the caller's text must outlive this object.
SearchableText::SearchableText(std::string_view text, bool matchCase)
    : m_original(text), m_matchCase(matchCase) {
  if (!matchCase) m_folded = FoldedCopy(text);
}

// matchCase must agree with the one the SearchableText was made with; a folded term would miss
// capitals in an unfolded text.
TextMatcher::TextMatcher(std::string_view term, const MatchOptions& options)
    : m_term(options.matchCase ? std::string(term) : FoldedCopy(term)), m_options(options) {}

// An edge fails when the characters on both sides of it are word characters. "cat" fails in
// "concat" because of the "n" before it, while "C++" passes in "C++11" because "+" is not a word
// character.
bool TextMatcher::AtWordEdges(std::string_view text, std::size_t begin, std::size_t end) const {
  const char32_t first = CharacterAt(text, begin);
  const char32_t last = CharacterBefore(text, end);
  if (begin > 0 && IsWordCharacter(first) && IsWordCharacter(CharacterBefore(text, begin))) return false;
  if (end < text.size() && IsWordCharacter(last) && IsWordCharacter(CharacterAt(text, end))) return false;
  return true;
}

bool TextMatcher::Find(const SearchableText& text, std::size_t from, std::size_t& begin,
                       std::size_t& end) const {
  if (m_term.empty()) return false;
  const std::string_view searched = text.Searched();
  // Testing from against the size first keeps the unsigned subtraction from wrapping. For the
  // whole word "cat" in "concat cat", the hit at 3 is rejected, the search goes on from 4 and
  // returns [7, 10).
  while (from <= searched.size() && searched.size() - from >= m_term.size()) {
    const void* hit = ::memmem(searched.data() + from, searched.size() - from, m_term.data(), m_term.size());
    if (!hit) return false;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - searched.data());
    // A match must start on a character: a term that begins with a
    // continuation byte cannot occur in valid text, so this only guards
    // hostile bytes.
    if (!m_options.wholeWord || AtWordEdges(text.Original(), at, at + m_term.size())) {
      begin = at;
      end = at + m_term.size();
      return true;
    }
    // The next character after the rejected start.
    from = at + 1;
    while (from < searched.size() && (static_cast<unsigned char>(searched[from]) & 0xC0) == 0x80) ++from;
  }
  return false;
}

TextPositions::TextPositions(std::string_view text, std::size_t start)
    : m_text(text), m_start(start), m_offset(start), m_lineBegin(start) {}

namespace {

// Editor units of one byte, with the byte before it for CR LF.
inline int UnitsOfByte(unsigned char b, unsigned char previous) {
  // A character is counted at its lead byte: C3 A9 adds 1 + 0, F0 9F 98 80 adds 2 + 0 + 0 + 0, and
  // CR LF adds 1 + 0.
  if ((b & 0xC0) == 0x80) return 0;
  if (b >= 0xF0) return 2;
  if (b == '\n' && previous == '\r') return 0;
  return 1;
}

}  // namespace

TextPositions::Place TextPositions::At(std::size_t offset) {
  // The counters run forward only, so an earlier offset starts again from m_start. Asking in
  // ascending order avoids the recount.
  if (offset < m_offset) {
    m_offset = m_start;
    m_line = 1;
    m_position = 0;
    m_lineBegin = m_start;
  }
  if (offset > m_text.size()) offset = m_text.size();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(m_text.data());
  for (std::size_t i = m_offset; i < offset; ++i) {
    const unsigned char b = p[i];
    // Read from the text and not from the loop, so a CR LF split between two calls still counts as
    // one break.
    const unsigned char previous = i > 0 ? p[i - 1] : 0;
    m_position += UnitsOfByte(b, previous);
    if (b == '\n') {
      if (previous != '\r') ++m_line;
      m_lineBegin = i + 1;
    } else if (b == '\r') {
      ++m_line;
      m_lineBegin = i + 1;
    }
  }
  m_offset = offset;
  Place place;
  place.line = m_line;
  place.position = m_position;
  // A start between CR and LF belongs to the line the CR ended.
  place.lineBegin = m_lineBegin;
  // Only the returned copy moves past the LF; m_lineBegin is left for the next call to advance.
  if (place.lineBegin < m_text.size() && place.lineBegin > 0 && p[place.lineBegin - 1] == '\r' &&
      p[place.lineBegin] == '\n')
    ++place.lineBegin;
  std::size_t e = place.lineBegin;
  while (e < m_text.size() && p[e] != '\n' && p[e] != '\r') ++e;
  place.lineEnd = e;
  return place;
}

long long TextPositions::Length(std::size_t begin, std::size_t end) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(m_text.data());
  long long units = 0;
  // The byte before begin is not looked at, so a range that starts on the LF of a CR LF counts
  // that LF as one unit.
  for (std::size_t i = begin; i < end && i < m_text.size(); ++i) units += UnitsOfByte(p[i], i > begin ? p[i - 1] : 0);
  return units;
}

bool IsUtf8Text(std::string_view bytes) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Skip ASCII eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      // Copying into the word avoids an unaligned read; the mask then tests the top bit of all
      // eight bytes at once.
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra;
    char32_t c;
    // C0 and C1 could only start overlong forms of ASCII, so they fall through to the refusal, as
    // do stray continuation bytes and leads above F4.
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      c = b & 0x07;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF: E0 80 AF decodes to 0x2F, which
    // is below 0x800. Two-byte forms need no test, since a lead of C2 already gives at least 0x80.
    if ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}
