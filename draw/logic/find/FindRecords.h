#pragma once
// The plain-text records that a search writes into a find pane, one line
// each ending in "\r\n". The pane's reader takes the search text back from
// the header (after `... "`) and the place from the "Pos=" and "File= "
// fields, so these layouts are fixed.
#include <string>
#include <string_view>

namespace find_records {

// "查找... \"text\"": replaces what the pane held.
std::string Header(std::string_view text);
// A hit: line from 1, editor positions of the match (end after it), the
// text of the hit's line and the file's display name.
std::string Hit(int line, long long start, long long end, std::string_view lineText, std::string_view file);
// The replacements of one file: the last one's line and positions, and
// their number.
std::string Replaced(int line, long long start, long long end, long long count, std::string_view file);
// A workbook cell: sheet, row and column from 1 and the cell's text (its
// first 50 bytes, cut at a character).
std::string WorkbookHit(int sheet, int row, int column, std::string_view cellText, std::string_view file);
std::string CannotOpen(std::string_view path);
// A file whose hits cannot be replaced, and why.
std::string CannotReplace(std::string_view reason, std::string_view file);
inline std::string Separator() { return "\r\n"; }
std::string Total(long long found);
// The replacements' own part after the search's total: a heading naming
// the replacement text, the files' replaced records, then their count.
std::string ReplacementsHeading(std::string_view replacement);
std::string ReplacementsTotal(long long replaced);
std::string Interrupted();

// The text shown for a hit's line: blanks for the separators the rich text
// keeps inside a paragraph, and a very long line cut to the part around
// the match (bytes [matchBegin, matchEnd) of the line) with "..." marks.
std::string LineForRecord(std::string_view line, std::size_t matchBegin, std::size_t matchEnd);

// The first bytes of a text, at most max, cut at a character boundary.
std::string_view CutAtCharacter(std::string_view text, std::size_t max);

}  // namespace find_records
