#pragma once
// Where a loaded variable came from: the data file and, for a variable read
// from a workbook cell, its sheet, row and column (-1 otherwise).
#include <cstdint>
#include <string>

struct DataSource {
  std::string m_strFileName;
  std::int32_t m_iSheet = -1;
  std::int32_t m_iRow = -1;
  std::int32_t m_iColumn = -1;
};
