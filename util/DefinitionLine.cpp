/*
 * Turns the place of a definition into one line of text and reads path and position back from it,
 * so the literals in the writer and the parser must agree. The remaining functions work on names:
 * one cuts a name out of edit text by whole UTF-8 characters, one reduces an equation to its left
 * side, and one tests the first byte. They share no state.
 */
#include "util/DefinitionLine.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "util/WhiteSpaceTrim.h"
#include "util/WordDelimiter.h"

std::string FormatDefinitionLine(std::string_view equation, std::string_view file,
                                 std::string_view path, int line, int position) {
  std::string text(equation);
  text += ";          ----> File= ";
  text += file;
  text += " ; Path= ";
  text += path;
  text += " ; Line=" + std::to_string(line) + " ; Pos=" + std::to_string(position);
  return text;
}

bool ParseDefinitionLineEntry(std::string_view entry, std::string& path, int& position) {
  const std::string_view pathKey = "Path= ";
  const std::string_view lineKey = " ; Line=";
  const std::string_view posKey = "Pos=";
  // The last occurrence is taken, so the same words inside the equation in front do not mislead
  // the search.
  std::size_t p = entry.rfind(pathKey);
  std::size_t q = entry.rfind(posKey);
  if (p == std::string_view::npos || q == std::string_view::npos || q < p) return false;
  std::size_t pathStart = p + pathKey.size();
  std::size_t pathEnd = entry.find(lineKey, pathStart);
  // An entry without a line part still parses: its path then ends at the next " ;".
  if (pathEnd == std::string_view::npos) pathEnd = entry.find(" ;", pathStart);
  if (pathEnd == std::string_view::npos) return false;
  path = std::string(entry.substr(pathStart, pathEnd - pathStart));
  std::string digits(entry.substr(q + posKey.size()));
  // atoi stops at the first character that is no digit and gives 0 when there is none. Both
  // outputs stay untouched on every false return.
  position = std::atoi(digits.c_str());
  return true;
}

namespace {

// Byte offsets of each character start, plus the end.
std::vector<std::size_t> CharStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  // Continuation bytes have the form 10xxxxxx and are skipped: bytes 61 C3 A9 give 0, 1 and the
  // end 3.
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// The code point of the UTF-8 character at byte offset i (a damaged
// sequence reads as its first byte).
char32_t CodePointAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (i + more >= text.size()) return lead;
  char32_t c = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
  for (int k = 1; k <= more; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return lead;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x02 over 0x82 to 0x20AC.
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  return c;
}

}  // namespace

std::string NameAroundCaret(std::string_view text, int caret) {
  std::vector<std::size_t> starts = CharStarts(text);
  // The extra end entry makes starts[count] valid, so a caret after the last character needs no
  // special case.
  int count = static_cast<int>(starts.size()) - 1;
  if (caret < 0) caret = 0;
  if (caret > count) caret = count;
  int from = caret;
  while (from > 0 && caret - from < 20 && !IsWordDelimiter(CodePointAt(text, starts[from - 1])))
    --from;
  int to = caret;
  while (to < count && to - caret < 20 && !IsWordDelimiter(CodePointAt(text, starts[to])))
    ++to;
  return TrimWhiteSpace(std::string(text.substr(starts[from], starts[to] - starts[from])));
}

std::string DefinitionLookupName(std::string_view name) {
  std::size_t eq = name.find('=');
  // "C=2" gives "C", while "=2" stays whole.
  if (eq != std::string_view::npos && eq >= 1) name = name.substr(0, eq);
  return TrimWhiteSpace(std::string(name));
}

bool CanBeDefinedName(std::string_view name) {
  if (name.empty()) return false;
  unsigned char c = static_cast<unsigned char>(name[0]);
  return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}
