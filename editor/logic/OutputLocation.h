#pragma once
// The places that lines of the output windows name: error and warning
// lines of compiles and runs ("... Pos=%d ... File= %s"), find results
// (with a range "Pos=%d-%d)"), entries of the variable list ("(Data List,
// ..., No=%d)") and definition lines ("...     ----> File= ...").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct OutputLocation {
  enum Kind { kNone, kDataList, kFile } kind = kNone;
  int number = 0;        // kDataList: the entry's number (0: none)
  std::u16string file;   // kFile: the file as the line names it
  bool hasPosition = false;
  int start = -1;        // the character position ("Pos=")
  int end = -1;          // the range's end, -1 without a range
};

OutputLocation ParseOutputLocation(std::u16string_view line);

// The words a find output's heading line searched for: the text after
// `... "`, without the line's last character, split at " or " and " and "
// in any letter case; empty pieces left out.
std::vector<std::u16string> SearchedTerms(std::u16string_view heading);

// F4 and Shift+F4: from the caret line, tries the lines after it (or
// before it), wrapping once, until open(line) returns 1; the result of the
// last try. Forward starts at line 0 when the caret is on the last line or
// below, backward at the last line when the caret is on line 0.
int StepThroughLocations(int caretLine, int lineCount, bool forward, const std::function<int(int line)>& open);

// The entry of a definition line: from 7 characters after "     ---->"
// ("File= ... ; Path= ... ; Line=... ; Pos=..."); empty when it has none.
std::u16string DefinitionLineEntry(std::u16string_view line);
// The file text the definition-line dialog shows: the entry up to its
// first ";" without its first 4 characters.
std::u16string DefinitionLineFileText(std::u16string_view line);

// The definition a line of the line-jump edit belongs to (each takes three
// lines).
inline int DefinitionOfJumpLine(int line) { return line / 3; }
