/*
 * Rewrites selected program text line by line into model, scenario or report rows.
 * ConvertProgramText cuts out comment blocks, trims the text and passes it to one of three
 * converters, which split it with Lines and build their output as one string. Model and report
 * text first has its comment signs turned into apostrophes, whereas the scenario converter handles
 * them itself. In all three an empty line becomes a lone apostrophe, so it survives as an empty
 * comment.
 */
#include "editor/logic/ProgramConversions.h"

#include <vector>

namespace {

using Text = std::u16string;
using View = std::u16string_view;
constexpr auto npos = Text::npos;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

Text Trim(View s) {
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return Text(s.substr(a, b - a));
}

Text TrimRight(View s) {
  std::size_t b = s.size();
  while (b > 0 && IsBlank(s[b - 1])) --b;
  return Text(s.substr(0, b));
}

// The search goes on behind the inserted text, so a replacement is not scanned again and the loop
// ends even when `to` contains `from`.
void ReplaceAll(Text& s, View from, View to) {
  if (from.empty()) return;
  std::size_t at = 0;
  while ((at = s.find(from, at)) != npos) {
    s.replace(at, from.size(), to);
    at += to.size();
  }
}

void RemoveAll(Text& s, char16_t c) { std::erase(s, c); }

Text Upper(View s) {
  Text out(s);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

bool StartsWith(View s, View head) { return s.substr(0, head.size()) == head; }

// The lines between carriage returns; the piece after the last one is no line.
std::vector<Text> Lines(View text) {
  std::vector<Text> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t cr = text.find(u'\r', at);
    if (cr == npos) {
      lines.emplace_back(text.substr(at));
      break;
    }
    lines.emplace_back(text.substr(at, cr - at));
    at = cr + 1;
  }
  return lines;
}

// Comments become apostrophes, doubled ones one; semicolons go.
Text CommentsToApostrophes(View text) {
  Text s(text);
  // A single pass can leave neighbours: "////" becomes two apostrophes, hence the repeated
  // replacement until no pair is left. Semicolons go from comments as well as from code.
  ReplaceAll(s, u"//", u"'");
  ReplaceAll(s, u"!!", u"'");
  while (s.find(u"''") != npos) ReplaceAll(s, u"''", u"'");
  RemoveAll(s, u';');
  s += u'\r';
  return s;
}

// Cuts the line before its first apostrophe when that stands at `from` or later.
void CutAtApostrophe(Text& line, std::size_t from) {
  std::size_t at = line.find(u'\'');
  if (at != npos && at >= from) line.resize(at);
}

// Digits are not counted here, which is what lets FindWordTo accept a TO that touches a year.
bool IsNameChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'.' || c == u'$' ||
         c == u'#';
}

// "TO" as a word (no letter or name character on either side; digits may
// touch it, as in [1990TO1995]) at or after `from`.
std::size_t FindWordTo(View upper, std::size_t from) {
  // The TO inside STOCK is passed over because a letter stands before it, and the search resumes
  // one character further on.
  for (std::size_t at = upper.find(u"TO", from); at != npos; at = upper.find(u"TO", at + 1)) {
    const bool before = at == 0 || !IsNameChar(upper[at - 1]);
    const bool after = at + 2 >= upper.size() || !IsNameChar(upper[at + 2]);
    if (before && after) return at;
  }
  return npos;
}

// Position of "Report" in any letter case.
std::size_t FindReport(View line) {
  const Text upper = Upper(line);
  return upper.find(u"REPORT");
}

}  // namespace

std::u16string ConvertDummyLine(std::u16string_view input) {
  Text line(input);
  CutAtApostrophe(line, 1);
  Text upper = Upper(line);
  if (upper.find(u"DUMMY") == npos) return line;
  // The years keep their last two digits, whatever their century.
  for (View century : {u"19", u"20"}) {
    // For DUMMY[1999 TO 2003] the pass for 19 gives DUM99 TO 2003], the pass for 20 gives
    // DUM9903], and removing the bracket leaves DUM9903. The whole line comes back in upper case,
    // and every closing bracket in it is gone.
    ReplaceAll(upper, Text(u"DUMMY[") + Text(century), u"DUM");
    ReplaceAll(upper, Text(u" TO ") + Text(century), u"");
  }
  RemoveAll(upper, u']');
  return upper;
}

std::u16string ConvertModelText(std::u16string_view text) {
  Text out;
  for (Text line : Lines(CommentsToApostrophes(text))) {
    line = Trim(line);
    if (line.empty()) {
      out += u"'\r\n";
      continue;
    }
    if (line.front() == u'\'') {
      out += line + u"\r\n";
      continue;
    }
    // An apostrophe among the first 10 characters is kept here; for lines under 100 characters
    // ConvertDummyLine then cuts at any apostrophe but one in first place.
    CutAtApostrophe(line, 10);
    if (line.size() < 100) {
      out += ConvertDummyLine(line) + u"\r\n";
      continue;
    }
    // A long line is broken once, at the first blank from its middle on.
    const std::size_t half = line.size() / 2;
    // A line of 120 characters with its first blank from 60 on at 64 becomes pieces of 64 and 56,
    // the second beginning with that blank. Without a blank it is cut at the middle.
    std::size_t at = line.find(u' ', half);
    if (at == npos) at = half;
    out += line.substr(0, at) + u"\r\n" + line.substr(at) + u"\r\n";
  }
  return out;
}

bool ParseScenarioLine(std::u16string_view line, ScenarioLine& out) {
  const Text upper = Upper(line);
  const std::size_t a = upper.find(u'[');
  const std::size_t b = upper.find(u']');
  // Both refusals come before the first write to `out`, so a line without a period leaves it as it
  // was.
  if (a == npos || b == npos || b < a) return false;
  const std::size_t c = FindWordTo(upper, a + 1);
  if (c == npos || c > b) return false;
  const std::size_t d = upper.find(u'=');
  // The fields are cut from the upper-case copy: "[1990 to 1995] gdp = 1,2" gives 1990, 1995, GDP,
  // the values 1 and 2 with a tab between them, and the code EXOL.
  out.start = upper.substr(a + 1, c - a - 1);
  out.end = upper.substr(c + 2, b - c - 2);
  out.values = d == npos ? upper : upper.substr(d + 1);
  // A name in parentheses wins; otherwise it is the text between the bracket and the equals sign,
  // or all that follows the bracket.
  const std::size_t open = upper.find(u'(');
  const std::size_t close = upper.find(u')');
  if (open != npos && close != npos && close > open)
    out.name = upper.substr(open + 1, close - open - 1);
  else if (d != npos && d > b)
    out.name = upper.substr(b + 1, d - b - 1);
  else
    out.name = upper.substr(b + 1);
  RemoveAll(out.values, u'|');
  for (char16_t& ch : out.values)
    if (ch == u',') ch = u'\t';
  // DOT outranks the other tests, and DELT matters only without CONST. `several` relies on the
  // commas having become tabs just before.
  const bool dot = upper.find(u"DOT") != npos;
  const bool several = out.values.find(u'\t') != npos;
  if (upper.find(u"CONST") != npos)
    out.code = dot ? u"CONR" : several ? u"CONL" : u"CONC";
  else
    out.code = dot ? u"EXOR" : upper.find(u"DELT") != npos ? u"EXOI" : several ? u"EXOL" : u"EXOC";
  out.start = Trim(out.start);
  out.end = Trim(out.end);
  out.name = Trim(out.name);
  out.values = Trim(out.values);
  return true;
}

std::u16string ConvertScenarioText(std::u16string_view text) {
  Text out;
  for (Text line : Lines(Trim(text) + u"\r")) {
    line = Trim(line);
    if (line.empty()) {
      out += u"'\r\n";
      continue;
    }
    // The cut comes before the comment test, so a comment also ends at its first semicolon.
    if (std::size_t semicolon = line.find(u';'); semicolon != npos) line.resize(semicolon);
    if (StartsWith(line, u"//") || StartsWith(line, u"!!")) {
      out += u"'" + line.substr(2) + u"\r\n";
      continue;
    }
    ScenarioLine parsed;
    // A line without a period is left out of the result, with no message.
    if (!ParseScenarioLine(line, parsed)) continue;
    out += parsed.code + u"\t" + parsed.name + u"\t" + parsed.start + u"\t" + parsed.end + u"\t" + parsed.values +
           u"\r\n";
  }
  return out;
}

std::u16string ConvertReportText(std::u16string_view text) {
  Text s = CommentsToApostrophes(text);
  // With the opening parenthesis gone and the closing one a comma, "report(gdp, 2)" becomes
  // "reportgdp, 2,", and the arguments can be split at commas alone.
  RemoveAll(s, u'(');
  for (char16_t& c : s)
    if (c == u')') c = u',';
  Text out;
  for (Text line : Lines(s)) {
    line = Trim(line);
    if (line.empty()) {
      out += u"'\r\n";
      continue;
    }
    if (line.front() == u'\'') {
      out += line + u"\r\n";
      continue;
    }
    const std::size_t at = FindReport(line);
    if (at == npos) continue;
    const Text head = line.substr(0, at);
    const Text arguments = line.substr(at + 6);
    std::vector<Text> pieces;
    std::size_t from = 0;
    while (true) {
      std::size_t comma = arguments.find(u',', from);
      Text piece = Trim(View(arguments).substr(from, comma == npos ? npos : comma - from));
      // An empty piece ends the list, be it the one after the closing comma or one in the middle:
      // "gdp,,3" yields only gdp.
      if (piece.empty()) break;
      pieces.push_back(std::move(piece));
      if (comma == npos) break;
      from = comma + 1;
    }
    const std::size_t headComma = head.find(u',');
    const bool extraColumn = headComma != npos && headComma >= 1;
    Text row;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // The second column is empty unless a comma stands before the word Report, beyond the line's
      // first character; then the second argument is written twice. So gdp and 2 give gdp, an
      // empty column and 2, or else gdp, 2 and 2.
      if (i == 1) row += extraColumn ? pieces[i] + u"\t" : Text(u"\t");
      row += pieces[i] + u"\t";
    }
    RemoveAll(row, u'"');
    out += TrimRight(row) + u"\r\n";
  }
  return out;
}

ConversionResult ConvertProgramText(std::u16string_view selection, ProgramConversion kind) {
  Text text(selection);
  // Comment blocks whose markers each end a line go first.
  while (true) {
    // The carriage return belongs to both markers, so a comment that opens and closes within a
    // line stays, as does a block without an end. The 3 below removes the closing marker with its
    // carriage return.
    const std::size_t open = text.find(u"/*\r");
    if (open == npos) break;
    const std::size_t close = text.find(u"*/\r", open);
    if (close == npos) break;
    text.erase(open, close + 3 - open);
  }
  text = Trim(text);
  ConversionResult result;
  if (text.empty()) {
    result.nothingSelected = true;
    return result;
  }
  switch (kind) {
    case ProgramConversion::kModel:
      // This replacement is case-sensitive and must come before the conversion, which may put a
      // line in upper case.
      ReplaceAll(text, u"Delt(", u"Del(");
      result.text = ConvertModelText(text);
      break;
    case ProgramConversion::kScenario: result.text = ConvertScenarioText(text); break;
    case ProgramConversion::kReport: result.text = ConvertReportText(text); break;
  }
  result.text = Trim(result.text);
  return result;
}
