#pragma once
// Books built in memory for the workbook reader and writer tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookReader.h"
#include "host/ProcessState.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

using Grid = std::vector<std::vector<std::string>>;

// Fills a sheet from row 0 / column 0 (or a start cell): "" leaves a cell
// empty, a text that reads whole as a number is a number cell, a text
// starting with ' is that text.
inline void Fill(WorkbookSheet& sheet, const Grid& grid, int row0 = 0, int column0 = 0) {
  for (std::size_t r = 0; r < grid.size(); ++r) {
    for (std::size_t c = 0; c < grid[r].size(); ++c) {
      const std::string& text = grid[r][c];
      if (text.empty()) continue;
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      const int row = row0 + static_cast<int>(r), column = column0 + static_cast<int>(c);
      if (text[0] == '\'') {
        sheet.PutText(row, column, text.substr(1));
      } else if (end && *end == '\0') {
        sheet.PutNumber(row, column, value);
      } else {
        sheet.PutText(row, column, text);
      }
    }
  }
}

class WorkbookFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    previous_ = SetWorkbookStore(&store_);
  }
  void TearDown() override {
    XlsCloseBook(0);
    SetWorkbookStore(previous_);
    Process().Reset();
  }
  WorkbookBook& Book(const std::string& path, int sheets = 1) {
    WorkbookBook& book = store_.books[path];
    book.EnsureSheets(sheets);
    return book;
  }
  int Load(const std::string& path, int sheet = -1, int row = -1, int column = -1, const std::string& type = {}) {
    WorkbookSameNameFlags flags;
    return LoadExcelDataFile(house_, path, flags, sheet, row, column, type);
  }
  Matrix* MatrixOf(const std::string& name) {
    CVariable* v = house_.GetVariable(name);
    return v ? v->GetMatrix() : nullptr;
  }
  static std::vector<double> Values(const Matrix* m) {
    return m ? std::vector<double>(m->data(), m->data() + m->element_count()) : std::vector<double>();
  }
  MemoryWorkbookStore store_;
  WorkbookStore* previous_ = nullptr;
  CSymbolHouse house_;
};
