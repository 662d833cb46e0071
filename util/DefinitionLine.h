#pragma once
// Definition-line entries: the text that names where a program defines
// something, "%s;          ----> File= %s ; Path= %s ; Line=%i ; Pos=%i",
// and the name rules of go to definition.
#include <string>
#include <string_view>

std::string FormatDefinitionLine(std::string_view equation, std::string_view file,
                                 std::string_view path, int line, int position);

// The path and character position of an entry; false when the entry has no
// "Path= " or no "Pos=" part.
bool ParseDefinitionLineEntry(std::string_view entry, std::string& path, int& position);

// The name around a caret in an edit box's text (UTF-8, caret counted in
// characters): up to 20 characters each side, cut at the nearest word
// delimiter (util/WordDelimiter.h).
std::string NameAroundCaret(std::string_view text, int caret);

// The name F12 is offered for: the text before the first "=" when that
// stands at the second character or later, trimmed.
std::string DefinitionLookupName(std::string_view name);

// A name that can be defined: it starts with "_", a letter or a character
// beyond ASCII.
bool CanBeDefinedName(std::string_view name);
