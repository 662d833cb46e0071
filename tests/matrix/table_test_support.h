#pragma once
// Builders of registered books and groups for the table tests.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/Variable.h"

// Element (i, j) (1-based) of sheet k (0-based) of a test book.
inline double TestValue(int k, int i, int j) { return 100.0 * (k + 1) + 10.0 * i + j; }

// A free-standing sheet "name" of rows x cols test values, items C1.., R1...
inline std::unique_ptr<C2DTable> MakeTestSheet(const std::string& name, int rows, int cols, int k = 0) {
  auto sheet = std::make_unique<C2DTable>();
  sheet->m_strName = name;
  auto* m = new Matrix(rows, cols);
  for (int j = 1; j <= cols; ++j)
    for (int i = 1; i <= rows; ++i) m->data()[(j - 1) * rows + (i - 1)] = TestValue(k, i, j);
  sheet->ReplaceMatrix(m);
  for (int j = 1; j <= cols; ++j) sheet->m_aItems[0].push_back("C" + std::to_string(j) + "\n");
  for (int i = 1; i <= rows; ++i) sheet->m_aItems[1].push_back("R" + std::to_string(i) + "\n");
  sheet->SetDataAreaFromItems();
  return sheet;
}

// A free-standing book with sheets S1, S2, ... of the given sizes.
inline std::unique_ptr<C3DTable> MakeTestBook(const std::string& name,
                                              const std::vector<std::pair<int, int>>& sizes) {
  auto book = std::make_unique<C3DTable>();
  book->m_strName = name;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const std::string sheetName = "S" + std::to_string(k + 1);
    auto sheet = MakeTestSheet(sheetName, sizes[k].first, sizes[k].second, static_cast<int>(k));
    sheet->m_strBookName = name;
    if (k == 0) {
      book->m_aItems[0] = sheet->m_aItems[0];
      book->m_aItems[1] = sheet->m_aItems[1];
    }
    book->m_aItems[2].push_back(sheetName + "\n");
    book->m_mapChildTables[TableChildKey(sheetName)] = std::move(sheet);
  }
  return book;
}

// The same book registered in house (the house's variable owns it).
inline C3DTable* MakeRegisteredBook(CSymbolHouse& house, const std::string& name,
                                    const std::vector<std::pair<int, int>>& sizes) {
  C3DTable* book = MakeTestBook(name, sizes).release();
  book->RegisterInSymbolHouse(&house, nullptr);
  return book;
}
