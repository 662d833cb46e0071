/*
 * Reads lines of a find pane back into data: a record line gives the file and its positions, a
 * header line gives the search terms. Fields that are not found keep their defaults, so a line
 * without a file field gives a location that is not Valid().
 */
#include "draw/logic/find/FindLocation.h"

#include "draw/logic/find/SearchTerms.h"

namespace {

long long NumberIn(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // -1 stands for no number, the same value FindLocation starts with.
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
  long long n = 0;
  // Once n reaches 2^50, further digits are passed over without being added, so a long run of
  // digits cannot overflow.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (n < (1LL << 50)) n = n * 10 + (text[i] - '0');
  return negative ? -n : n;
}

}  // namespace

FindLocation ParseFindLocation(std::string_view line) {
  FindLocation location;
  // The record's own field comes last, after five blanks; a "File=" in the
  // hit's line text before it is not taken for it.
  std::size_t file = line.rfind("     File= ");
  file = file == std::string_view::npos ? line.find("File=") : file + 5;
  if (file == std::string_view::npos) return location;
  // Six characters cover "File=" and the blank after it; a line that ends at "File=" leaves the
  // name empty.
  if (file + 6 <= line.size()) location.file = std::string(line.substr(file + 6));
  while (!location.file.empty() && (location.file.back() == '\r' || location.file.back() == '\n'))
    location.file.pop_back();
  const std::size_t pos = line.find("Pos=");
  if (pos == std::string_view::npos) return location;
  const std::string_view rest = line.substr(pos + 4);
  const std::size_t dash = rest.find('-'), close = rest.find(')'), comma = rest.find(',');
  // The dash counts only before the first ")", since the line text after it may hold dashes too.
  // For "Pos=12-15): a-b" dash is 2 and close is 5, which gives 12 and 15.
  if (dash != std::string_view::npos && (close == std::string_view::npos || dash < close)) {
    location.start = NumberIn(rest.substr(0, dash));
    location.end = NumberIn(rest.substr(dash + 1, close == std::string_view::npos ? rest.npos : close - dash - 1));
  } else {
    location.start = NumberIn(rest.substr(0, comma));
  }
  return location;
}

std::vector<std::string> HeaderSearchTerms(std::string_view header) {
  const std::size_t at = header.find("... \"");
  if (at == std::string_view::npos) return {};
  std::string_view text = header.substr(at + 5);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  if (!text.empty()) text.remove_suffix(1);
  return SplitHighlightTerms(text);
}
