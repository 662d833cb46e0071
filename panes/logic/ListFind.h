#pragma once
// Finding variables in a list: by name, and unless names only are asked
// for, in the texts a variable holds (a matrix's column texts and row
// names, a table's item lists, a book's sheets, a group's books). Match
// case and whole word are the user's choices, each on its own.
#include <string>
#include <vector>

class CVariable;

struct FindOptions {
  bool matchCase = false;
  bool wholeWord = false;
  bool namesOnly = false;
};

// True when word is one of the words of text (cut at blanks, commas, tabs
// and line breaks).
bool WordListContains(const std::string& text, const std::string& word, bool matchCase);

struct FindHit {
  int row = -1;
  CVariable* variable = nullptr;
  std::string insideText;  // the joined texts the match was found in, as stored
};

// The first match from row start to the last row (a start past the end
// counts as 0), without wrapping.
FindHit FindItemFrom(const std::vector<CVariable*>& rows, int start, const std::string& text,
                     const FindOptions& options);

// The next match after the first selected row (-1: none selected), once
// more from the top when nothing follows it.
FindHit FindNextItem(const std::vector<CVariable*>& rows, int firstSelected, const std::string& text,
                     const FindOptions& options);

// One line per match for the find output: "  (Data List, No=%d) Variable
// Name =%s %s%s\r\n". Returns the lines.
std::vector<std::string> FindAllItems(const std::vector<CVariable*>& rows, const std::string& text,
                                      const FindOptions& options);
