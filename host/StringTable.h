#pragma once
// The string table: the user-visible texts that the core raises and prints,
// kept as data in res/strings.txt and compiled into the core.
//
// File format (UTF-8): one entry per line, "<id><TAB><text>", where the text
// may use the escapes \n, \r, \t and \\. Empty lines and lines starting with '#'
// are ignored.
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The text of string id; empty when the table has no such id.
std::string LoadResourceString(int id);

struct StringTableParse {
  std::map<int, std::string> entries;
  std::vector<std::string> problems;   // one line per malformed or duplicate entry
};

// Parses the contents of a string-table file. A malformed line is skipped
// and noted; of two entries with one id the first is kept.
StringTableParse ParseStringTable(std::string_view contents);

// The contents of res/strings.txt, compiled into the program.
std::string_view EmbeddedStringTable();
