#pragma once
// The variable browser's texts without its window: the names typed into a
// name box or chosen among the recent entries, cut into the names to look
// up (with the child number of a table slice), the rows and columns an
// entry's " (XYItem=columns/rows)" note chooses, and the one expression
// the expression box evaluates.
#include <string>
#include <string_view>
#include <vector>

#include "panes/logic/TableSelection.h"

struct NamedPick {
  std::string name;  // the word looked up in the data
  int number = -1;   // the number behind "[", -1 without one
};

// The names of a text: pieces between commas, tabs and line ends, and
// within a piece between blanks, except that a blank followed by "(" (a
// note) or inside brackets keeps the piece together. A piece with "[" is
// a name with a number: the integer behind the first "[", the name being
// the piece before its first "(" (else before the "["). Empty pieces are
// left out.
std::vector<NamedPick> SplitBrowserNames(std::string_view text);

// The child code of a 3-D or 4-D table's first sheet in its own layout:
// a table named without a number shows that sheet.
constexpr int kFirstSheetCode3D = 210;
constexpr int kFirstSheetCode4D = 3210;

// The columns and rows an entry chooses from a 2-D table of the given
// size: with its " (XYItem=columns/rows)" note, each index whose
// character is not "0" (an index past the text is not chosen); without
// the note every one. False when the note is missing.
bool ChosenTableItems(std::string_view text, int columns, int rows, SelectionFlags& chosenColumns,
                      SelectionFlags& chosenRows);

// The expression of the expression box: the text before its first "=",
// trimmed. Empty when there is none, and empty when it holds a ";" (the
// box evaluates one expression, it never adds statements).
std::string BrowserExpression(std::string_view text);

// The recent entries kept after a trim to at most max (newest first).
void TrimRecentEntries(std::vector<std::string>& entries, int max);
