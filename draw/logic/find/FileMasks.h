#pragma once
// The file-kind masks of a folder search: a list such as "*.txt;*.rtf".
// An empty list, "*.*" and an empty part match every name; a mask "*.ext"
// stands for the ending ".ext", any other mask for itself; a name matches
// when it ends with that text, compared without regard to ASCII case. So
// "*.htm" takes a.htm but not a.html.
#include <string_view>

bool MatchFileMask(std::string_view name, std::string_view masks);
