// A report file of Numbrook: a format line, a line of column
// pairs, then title, table and ratio lines. A tab after "fmt" marks a format
// call that the next line completes: a ratio line as "fmt, 1", a title line
// or the end of the file as "fmt".
#include "util/WhiteSpaceTrim.h"
#include "datafile/numbrook/NumbrookConversion.h"
#include "datafile/numbrook/NumbrookText.h"

namespace {

constexpr std::size_t kMostReportBytes = 10'000'000;
constexpr char kStatementEnd[] = ";\r\n";

// The text after the n-th comma, trailing blanks trimmed.
std::string AfterComma(const std::string& text, int n) { return TrimTrailingWhiteSpace(TextAfterComma(text, n)); }

}  // namespace

std::string ConvertNumbrookReport(const std::string& path, int, const std::vector<std::string>&) {
  std::vector<std::string> lines;
  if (!ReadTextFileLines(path, kMostReportBytes, lines)) return {};
  std::string result;
  int lineNumber = 0;
  for (const std::string& raw : lines) {
    ++lineNumber;
    const std::string line = TrimTrailingWhiteSpace(raw);
    std::string piece;
    bool ends = true;
    if (lineNumber == 1) {
      piece = "Format fmt = \"" + AfterComma(line, 1);
      ends = false;
    } else if (lineNumber == 2) {
      const std::string pairs = AfterComma(line, 1);
      const std::vector<std::string> fields = SplitAtCommas(pairs);
      for (std::size_t i = 0; i + 1 < fields.size() && !fields[i].empty() && !fields[i + 1].empty(); i += 2)
        result += "," + fields[i] + "^" + fields[i + 1];
      piece = "\"";
    } else {
      const std::string rest = AfterComma(line, 2);
      if (line.find("TITL") != std::string::npos) {
        ReplaceAllText(result, "fmt\t", "fmt");
        piece = "Format(fmt\t) Report (\"" + rest + "\") ";
        ends = false;
      } else if (line.find("TABL") != std::string::npos) {
        // Consecutive table lines make one statement, joined by commas.
        if (result.ends_with(kStatementEnd)) {
          result = TrimTrailingWhiteSpace(result);
          result.pop_back();
          if (!rest.empty()) result += ",";
        }
        if (rest.empty() && !result.ends_with(kStatementEnd)) result += kStatementEnd;
        piece = rest;
      } else {
        ReplaceAllText(result, "fmt\t", "fmt, 1");
      }
    }
    if (!piece.empty()) result += "\t" + piece + (ends ? kStatementEnd : "");
  }
  std::erase(result, '\t');
  ReplaceAllText(result, "\r\n", "\r\n\t");
  ReplaceAllText(result, "Format fmt", "\tFormat fmt");
  if (result.empty()) return {};
  return "Sub Report" + LastTwoCharacters(path) + "( )\n\n" + result + "\nEnd Sub;\n\n";
}

std::string LastTwoCharacters(const std::string& path) {
  return path.size() <= 2 ? path : path.substr(path.size() - 2);
}
