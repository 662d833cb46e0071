#include "windows/logic/data/DataWindowText.h"

std::string ColumnLetters(int column) {
  std::string letters;
  // Bijective base 26: there is no zero digit, Z is followed by AA.
  while (column > 0) {
    const int digit = (column - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  return letters;
}

std::string CellName(int column, int row) { return ColumnLetters(column) + std::to_string(row); }

std::string ProposedWorkbookName(std::string_view title) {
  const std::size_t cut = title.find_first_of("#%;/\\");
  std::string name(title.substr(0, cut));
  return name + ".xls";
}

std::string GridDataRange(int t, int rows, int cols, bool transposed) {
  if (!transposed) return CellName(1, t) + ":" + CellName(cols, rows);
  return CellName(t, 1) + ":" + CellName(rows, cols);
}
