#pragma once
// Cells copied from a sheet as text: rows separated by carriage returns (or
// line feeds), fields by tabs. A first row or first column that holds text
// gives the column or row labels; every other field must be a number.
#include <string>
#include <string_view>
#include <vector>

struct CopiedCells {
  int rows = 0;
  int cols = 0;
  std::vector<double> values;  // row by row
  std::vector<std::string> rowLabels;
  std::vector<std::string> columnLabels;
  std::string error;           // empty when the block was read

  double at(int row, int col) const { return values[static_cast<std::size_t>(row * cols + col)]; }
};

CopiedCells ReadCopiedCells(std::string_view text);
