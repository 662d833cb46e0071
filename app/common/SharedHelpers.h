#pragma once
// Small helpers that the parser and several windows share.
#include <string>
#include <string_view>

// The node type a statement of one of the option groups 111, 176, 182 and
// 186 is built as, for option code 0 to 3: type + 1, type, type + 3,
// type + 2. Any other type or code gives the option code itself.
int GetNodeTypeForOption(int type, int option);

// Reads the file path and the position out of a definition-line entry
// "<text>;          ----> File= <f> ; Path= <p> ; Line=<l> ; Pos=<n>"
// (the text part may hold semicolons). False, with path empty and position
// 0, when the entry has no marker or too few fields.
bool ParseDefinitionLineEntry(std::string_view entry, std::string& path, int& position);
