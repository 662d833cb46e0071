// A model file of Numbrook: numbered equation lines, "'"
// comments, lags written as X(1), and lines without "=" continuing the
// equation before them.
#include <cctype>
#include <string_view>

#include "util/WhiteSpaceTrim.h"
#include "datafile/numbrook/NumbrookConversion.h"
#include "datafile/numbrook/NumbrookText.h"
#include "lang/KeyWords.h"

namespace {

constexpr std::size_t kMostModelBytes = 100000;

bool IsNameByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || c == '_' || byte >= 0x80;
}

bool IsLineNumber(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  return true;
}

// The line without its line number: the first word goes only when it is a
// number, so a line without one keeps its first word.
std::string WithoutLineNumber(const std::string& line) {
  const std::size_t blank = line.find_first_of(" \t");
  if (blank == std::string::npos || !IsLineNumber(std::string_view(line).substr(0, blank))) return line;
  return line.substr(blank);
}

// Numbrook marks a lag k (1 to 4) as name(k); this language as
// name(-k). "(k)" after a key word or a function (LOG(1)) is an argument
// and stays.
std::string WithLagSigns(const std::string& code) {
  std::string out;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const bool mark = code[i] == '(' && i + 2 < code.size() && code[i + 1] >= '1' && code[i + 1] <= '4' &&
                      code[i + 2] == ')';
    if (mark) {
      std::size_t end = i;
      while (end > 0 && (code[end - 1] == ' ' || code[end - 1] == '\t')) --end;
      std::size_t start = end;
      while (start > 0 && IsNameByte(code[start - 1])) --start;
      const std::string_view word = std::string_view(code).substr(start, end - start);
      const bool isName = !word.empty() && !std::isdigit(static_cast<unsigned char>(word[0]));
      if (isName && FindKeyWordEntry(word) == nullptr) {
        out += "(-";
        continue;
      }
    }
    out += code[i];
  }
  return out;
}

// One converted line: a comment line, or a statement with its code and an
// optional trailing comment.
struct ModelLine {
  bool commentOnly = false;
  std::string code;
  std::string comment;
};

}  // namespace

std::string ConvertNumbrookModel(const std::string& path, int number, const std::vector<std::string>&) {
  std::vector<std::string> lines;
  if (!ReadTextFileLines(path, kMostModelBytes, lines)) return {};
  std::vector<ModelLine> converted;
  for (const std::string& raw : lines) {
    std::string line = WithoutLineNumber(TrimWhiteSpace(raw));
    ReplaceAllText(line, "'", "//");
    line = TrimWhiteSpace(line);
    if (line.empty()) continue;
    if (line.starts_with("//")) {
      converted.push_back({true, line, {}});
      continue;
    }
    const std::size_t slashes = line.find("//");
    ModelLine statement;
    statement.code = WithLagSigns(TrimTrailingWhiteSpace(line.substr(0, slashes)));
    if (slashes != std::string::npos) statement.comment = line.substr(slashes);
    // A line without "=" (and not a "#" line) continues the statement before it.
    const bool continues = statement.code.find('=') == std::string::npos && !statement.code.starts_with("#");
    if (continues && !converted.empty() && !converted.back().commentOnly) {
      ModelLine& previous = converted.back();
      previous.code += statement.code;
      if (!statement.comment.empty())
        previous.comment += (previous.comment.empty() ? "" : " ") + statement.comment;
      continue;
    }
    converted.push_back(std::move(statement));
  }
  if (converted.empty()) return {};

  std::string body;
  for (const ModelLine& line : converted) {
    if (line.commentOnly) {
      body += line.code + "\n";
    } else {
      // The ";" goes before a trailing comment, which would otherwise hide it.
      body += line.code + ";" + (line.comment.empty() ? "" : " " + line.comment) + "\n";
    }
  }
  const std::string name = "Model" + std::to_string(number);
  std::string text = "Model " + name + "\n\n" + body + "\nEnd Model;\n\n";
  const std::string run = "\n\n//Run " + name;
  text += run + "([StartYear? To EndYear?], CBS_PARTIAL);\n";
  text += run + "([StartYear? To EndYear?], CBS_TOTAL);\n";
  text += run + "([StartYear? To EndYear?], CBS_FINAL);\n";
  text += run + "([StartYear? To EndYear?], CaseName?, CBS_FORECAST? + CBS_AUTO_CONST? + CBS_USE_ACTUAL_Y? + "
                "CBS_USE_ACTUAL_X?);";
  return text;
}
