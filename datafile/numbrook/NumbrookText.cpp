/*
 * Splits, searches and replaces text and reads whole text files as UTF-8 lines. File bytes are
 * decoded before they are split, and the line splitter normalizes line ends first, so it needs to
 * look for LF only.
 */
#include "datafile/numbrook/NumbrookText.h"

#include <climits>
#include <fstream>

#include "util/WhiteSpaceTrim.h"
#include "datafile/TextEncoding.h"

void ReplaceAllText(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  // The search resumes behind the inserted text; otherwise replacing CR LF by CR LF and a tab
  // would find its own result forever.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::vector<std::string> SplitAtCommas(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    fields.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string TextAfterComma(std::string_view text, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = text.find(',', at);
    if (at == std::string_view::npos) return {};
    ++at;
  }
  return std::string(text.substr(at));
}

std::int32_t LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpaceChar(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping here keeps value far below the int64 limit however many digits follow. The text
    // "-2147483648" also leaves here, with INT_MIN as its exact value.
    if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  const std::string normal = NormalizeLineEnds(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < normal.size()) {
    const std::size_t end = normal.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(normal.substr(start));
      break;
    }
    lines.push_back(normal.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool ReadTextFileLines(const std::string& path, std::size_t limit, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes;
  char chunk[65536];
  // A short last read sets the stream's fail and end flags, yet gcount still tells how many bytes
  // arrived; hence only bad() counts as an error below. A file longer than limit is cut there,
  // possibly inside a line.
  while (bytes.size() < limit && in) {
    in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, limit - bytes.size())));
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return false;
  lines = SplitTextLines(FileTextToUtf8(bytes));
  return true;
}
