// A case file of Numbrook: one setting per line, "kind,
// variable, from, to, value[, more values]" after a line number, "'" before
// the kind for a setting that is switched off.
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
#include "datafile/numbrook/NumbrookConversion.h"
#include "datafile/numbrook/NumbrookText.h"

namespace {

constexpr std::size_t kMostCaseBytes = 10'000'000;
constexpr std::size_t kFieldsOfSetting = 5;

std::string PeriodPoint(std::string text) {
  for (char& c : text)
    if (c == ':') c = '.';
  return text;
}

// The assignment of one setting by its kind; empty for a kind that has none.
std::string Assignment(const std::string& kind, const std::string& variable, const std::string& value,
                       const std::string& rest) {
  auto is = [&kind](const char* a, const char* b = nullptr) {
    return EqualIgnoringCase(kind, a) || (b && EqualIgnoringCase(kind, b));
  };
  if (is("EXOR", "CONR")) return "DotFreq(" + variable + ") = " + value;
  if (is("EXOI", "CONI")) return "DeltFreq(" + variable + ") = " + value;
  if (is("EXOADD")) {
    // An added amount written without a sign is added.
    const bool signed_ = !value.empty() && (value[0] == '+' || value[0] == '-');
    return variable + " = " + variable + (signed_ ? "" : "+") + value;
  }
  if (is("EXOL", "CONL")) return variable + " = |" + rest + "|";
  if (is("EXOC", "CONC")) return variable + " = " + value;
  return {};
}

}  // namespace

std::string ConvertNumbrookCase(const std::string& path, int, const std::vector<std::string>&) {
  std::vector<std::string> lines;
  if (!ReadTextFileLines(path, kMostCaseBytes, lines)) return {};
  std::string statements;
  for (const std::string& raw : lines) {
    const std::size_t blank = raw.find(' ');
    const std::string line = TrimTrailingWhiteSpace(blank == std::string::npos ? raw : raw.substr(blank + 1));
    const std::vector<std::string> fields = SplitAtCommas(line);
    if (fields.size() < kFieldsOfSetting) continue;
    std::string kind = fields[0];
    std::string prefix;
    if (line.starts_with("'")) {
      kind.erase(0, 1);
      prefix = "// ";
    }
    const std::string assignment = Assignment(kind, fields[1], fields[4], TextAfterComma(line, 4));
    if (assignment.empty()) continue;
    const std::string period = "[" + PeriodPoint(fields[2]) + " To " + PeriodPoint(fields[3]) + "] ";
    const bool constant = kind.size() >= 3 && EqualIgnoringCase(std::string_view(kind).substr(0, 3), "Con");
    statements += prefix + (constant ? "Const + " : "") + period + assignment + ";\r\n";
  }
  if (statements.empty()) return {};
  return "Sub Case" + LastTwoCharacters(path) + "( )\n\n" + statements + "\nEnd Sub;\n\n";
}
