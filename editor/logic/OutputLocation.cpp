/*
 * Takes lines of the output windows apart by plain text searches: which file, position or data
 * list entry a line names, which words a find heading asked for, and what a definition line holds.
 * StepThroughLocations knows nothing of these formats; it hands line numbers to a callback until
 * that returns 1. The functions keep no state between calls, and a line that does not match gives
 * an empty or kNone result.
 */
#include "editor/logic/OutputLocation.h"

#include <cstdlib>

namespace {

using Text = std::u16string;
using View = std::u16string_view;
constexpr auto npos = Text::npos;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

Text Trim(View s) {
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return Text(s.substr(a, b - a));
}

// The integer a text starts with (after blanks), as atoi reads it.
int ToInt(View s) {
  // Only a leading sign and digits are copied, so atoi never sees other characters; a text that
  // starts with neither gives 0.
  std::string digits;
  for (char16_t c : Trim(s)) {
    if ((c >= u'0' && c <= u'9') || (digits.empty() && (c == u'-' || c == u'+')))
      digits += static_cast<char>(c);
    else
      break;
  }
  return digits.empty() ? 0 : std::atoi(digits.c_str());
}

}  // namespace

OutputLocation ParseOutputLocation(std::u16string_view line) {
  OutputLocation out;
  if (line.find(u"(Data List,") != npos) {
    out.kind = OutputLocation::kDataList;
    const std::size_t no = line.find(u", No=");
    if (no == npos) return out;
    const std::size_t close = line.find(u')', no);
    if (close == npos) return out;
    // The marker is 5 characters long, so the number is what lies between it and the parenthesis:
    // ", No=12)" gives 12.
    out.number = ToInt(line.substr(no + 5, close - no - 5));
    return out;
  }
  const std::size_t file = line.find(u"File=");
  if (file == npos) return out;
  // "File=" and the blank after it.
  if (file + 6 <= line.size()) out.file = Trim(line.substr(file + 6));
  // A position alone makes no location: without a file text the kind stays kNone, even if the line
  // has "Pos=".
  if (out.file.empty()) return out;
  out.kind = OutputLocation::kFile;
  const std::size_t pos = line.find(u"Pos=");
  if (pos == npos) return out;
  const std::size_t from = pos + 4;
  const std::size_t dash = line.find(u'-', from);
  const std::size_t close = line.find(u')', from);
  out.hasPosition = true;
  // A dash means a range only when it comes before the closing parenthesis: "Pos=12-20)" gives 12
  // and 20, while a dash after "Pos=12)" leaves end at -1.
  if (dash != npos && (close == npos || dash < close)) {
    out.start = ToInt(line.substr(from, dash - from));
    out.end = ToInt(line.substr(dash + 1, close == npos ? npos : close - dash - 1));
  } else {
    const std::size_t comma = line.find(u',', from);
    out.start = ToInt(line.substr(from, comma == npos ? npos : comma - from));
  }
  return out;
}

std::vector<std::u16string> SearchedTerms(std::u16string_view heading) {
  std::vector<Text> terms;
  const std::size_t at = heading.find(u"... \"");
  if (at == npos) return terms;
  Text rest(heading.substr(at + 5));
  if (!rest.empty()) rest.pop_back();
  // Upper-casing changes no lengths, so positions found in the copy also cut the original, and the
  // terms keep their letter case. For "gdp or cpi" the cut is at 3 and the next piece starts at 3
  // + 4 = 7.
  Text upper = rest;
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  std::size_t from = 0;
  while (from <= rest.size()) {
    const std::size_t orAt = upper.find(u" OR ", from);
    const std::size_t andAt = upper.find(u" AND ", from);
    std::size_t cut = std::min(orAt, andAt);
    const std::size_t width = cut == npos ? 0 : (cut == orAt ? 4 : 5);
    Text piece = rest.substr(from, cut == npos ? npos : cut - from);
    if (!piece.empty()) terms.push_back(std::move(piece));
    if (cut == npos) break;
    from = cut + width;
  }
  return terms;
}

int StepThroughLocations(int caretLine, int lineCount, bool forward, const std::function<int(int)>& open) {
  int line = forward ? caretLine + 1 : caretLine - 1;
  if (forward && caretLine >= lineCount - 1) line = 0;
  if (!forward && caretLine <= 0) line = lineCount - 1;
  int result = 0;
  while (true) {
    result = open(line);
    if (result == 1) return result;
    if (forward) {
      if (line > lineCount) return result;
      ++line;
    } else {
      if (line <= 0) return result;
      --line;
    }
  }
}

std::u16string DefinitionLineEntry(std::u16string_view line) {
  // The marker has 10 characters, so an entry cut at 7 still begins with "-->".
  // DefinitionLineFileText drops those three and the blank after them.
  const std::size_t at = line.find(u"     ---->");
  if (at == npos || at + 7 > line.size()) return {};
  return Text(line.substr(at + 7));
}

std::u16string DefinitionLineFileText(std::u16string_view line) {
  Text entry = DefinitionLineEntry(line);
  if (std::size_t semicolon = entry.find(u';'); semicolon != npos) entry.resize(semicolon);
  return entry.size() > 4 ? entry.substr(4) : Text();
}
