#pragma once
// Reading a find record back: the file and the positions a line of a find
// pane names, and the search terms of the pane's header, as the pane's
// double-click opens them.
#include <string>
#include <string_view>
#include <vector>

struct FindLocation {
  std::string file;        // the rest of the line after "File=" and one more character
  long long start = -1;    // "Pos=start-end" or "Pos=start,"; -1 when the line has none
  long long end = -1;
  bool Valid() const { return !file.empty(); }
};

FindLocation ParseFindLocation(std::string_view line);

// The terms of a header line `查找... "alpha or beta"`: the text after the
// first `... "` without the line's last character, split at " or " and
// " and " in any case.
std::vector<std::string> HeaderSearchTerms(std::string_view header);
