#include "app/common/SharedHelpers.h"

#include <cstdlib>
#include <vector>

#include "app/common/WhiteSpaceTrim.h"

int GetNodeTypeForOption(int type, int option) {
  if (type != 111 && type != 176 && type != 182 && type != 186) return option;
  switch (option) {
    case 0: return type + 1;
    case 1: return type;
    case 2: return type + 3;
    case 3: return type + 2;
    default: return option;
  }
}

bool ParseDefinitionLineEntry(std::string_view entry, std::string& path, int& position) {
  path.clear();
  position = 0;
  // The text before the marker may hold semicolons, so the fields are
  // found from the marker on: five blanks, then "---->".
  const std::size_t marker = entry.find("     ---->");
  if (marker == std::string_view::npos) return false;
  const std::size_t fieldsStart = marker + 7;
  if (fieldsStart > entry.size()) return false;
  std::string_view rest = entry.substr(fieldsStart);

  std::vector<std::string_view> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t semicolon = rest.find(';', from);
    fields.push_back(rest.substr(from, semicolon == std::string_view::npos ? std::string_view::npos
                                                                           : semicolon - from));
    if (semicolon == std::string_view::npos) break;
    from = semicolon + 1;
  }
  if (fields.size() < 4) return false;
  // Field 1 is " Path= <p> ", field 3 " Pos=<n>".
  std::string_view pathField = fields[1];
  path = TrimWhiteSpace(pathField.size() > 7 ? pathField.substr(7) : std::string_view());
  std::string_view posField = fields[3];
  std::string digits(posField.size() > 5 ? posField.substr(5) : std::string_view());
  position = std::atoi(digits.c_str());
  return true;
}
