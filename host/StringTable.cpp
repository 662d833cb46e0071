/*
 * Turns the embedded tab-separated text into a map from number to string and answers lookups from
 * it. The first LoadResourceString call parses the text and prints its problems to stderr; later
 * calls only search the finished map. A bad line costs its own entry and parsing goes on.
 */
#include "host/StringTable.h"

#include <cstdio>

namespace {

// Decodes \n, \r, \t and \\; returns false on any other escape or a lone '\'.
bool Unescape(std::string_view raw, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    // Steps onto the escaped character; the loop's own increment then passes it.
    if (++i == raw.size()) return false;
    switch (raw[i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

bool ParseId(std::string_view digits, int& id) {
  // Nine digits reach at most 999999999, so the sum below cannot overflow a 32-bit int.
  if (digits.empty() || digits.size() > 9) return false;
  id = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + (c - '0');
  }
  return true;
}

const std::map<int, std::string>& Table() {
  static const std::map<int, std::string> table = [] {
    StringTableParse parsed = ParseStringTable(EmbeddedStringTable());
    for (const std::string& problem : parsed.problems)
      std::fprintf(stderr, "string table: %s\n", problem.c_str());
    // The map is a member of a local, so without the move it would be copied.
    return std::move(parsed.entries);
  }();
  return table;
}

}  // namespace

StringTableParse ParseStringTable(std::string_view contents) {
  StringTableParse result;
  std::size_t lineNumber = 0;
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    // Without a final newline, end is npos and end + 1 would wrap to 0, so nothing would be
    // removed and the loop would not end.
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const std::size_t tab = line.find('\t');
    int id = 0;
    std::string text;
    if (tab == std::string_view::npos || !ParseId(line.substr(0, tab), id) ||
        !Unescape(line.substr(tab + 1), text)) {
      result.problems.push_back("line " + std::to_string(lineNumber) + ": malformed entry");
      continue;
    }
    if (!result.entries.emplace(id, std::move(text)).second)
      result.problems.push_back("line " + std::to_string(lineNumber) + ": duplicate id " +
                                std::to_string(id));
  }
  return result;
}

std::string LoadResourceString(int id) {
  const auto& table = Table();
  const auto found = table.find(id);
  return found == table.end() ? std::string() : found->second;
}
