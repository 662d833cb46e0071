#pragma once
// How program and result texts are read for look-ups: the word at a
// position (searched at most 20 characters to each side), when a
// selection rather than the word under the mouse is meant, which texts may be looked up as plain names, the
// captions of the data commands, a matrix written as a text table and the
// bookmark heading of a report.
//
// Texts are UTF-16, as the text views count their positions.
#include <string>
#include <string_view>

#include "util/WordDelimiter.h"

class Matrix;

// The word around a position (ended by util/WordDelimiter.h's delimiters),
// from the 20 characters before it (`before`, ending at the position) and
// the 20 from it (`after`). left and right receive how many characters
// each side gave.
std::u16string WordAround(std::u16string_view before, std::u16string_view after, int& left, int& right);

// The range a look-up found (start and end positions).
struct LookupHit {
  int start = -1;
  int end = -1;
};

// The selection [a, b) stands for the text under the mouse at character c
// when c lies in it, it spans fewer than 40 lines, the caller does not ask
// for the word alone and Ctrl and Shift are not both held.
bool SelectionIsHoverText(int a, int b, int c, int selectionLines, bool wordOnly, bool ctrlAndShift);

// A text that hovering may look up as a variable name: 1 to 259
// characters, neither "=" nor "(" in it. Nothing is evaluated.
bool IsHoverNameText(std::u16string_view text);

// The caption of a data command (10070-10072): the command's own text,
// after the quoted name of the variable found; an expression to be
// evaluated when chosen shows as "text"=?... (blanks removed, cut to 30
// characters).
std::string DataCommandCaption(const std::string& baseCaption, const std::string& variableName);
std::string DataCommandExpressionCaption(const std::string& baseCaption, const std::string& text);

// A matrix as text lines for a result view: dated matrices with their
// column-text lines (the third only with floatNum above 2) and time points,
// others with column and row names (or numbers); every value and label
// followed by a tab, trailing white space removed, lines ended by "\n".
// digits: significant digits, below 1 whole numbers. An invalid matrix
// gives nothing.
std::string MatrixTextForView(const Matrix& m, int digits, int floatNumOption);

// The bookmark heading of a report section: a row of 60 "/", a "!!" line
// with the title, the number and the text, and the row again.
std::string BookmarkHeadingText(const std::string& title, int n, const std::string& text);
