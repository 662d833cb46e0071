// A grid's used area written into workbooks: grids wider than a sheet and
// transposed grids longer than one continue on further sheets, with the
// first column repeated in column A unless A1 holds a title; an existing
// book is written into without losing its other sheets.
#include <gtest/gtest.h>

#include <string>

#include "datafile/workbook/WorkbookKit.h"
#include "windows/logic/SheetCells.h"
#include "windows/logic/SheetWorkbook.h"

namespace {

class SheetWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override { m_previous = SetWorkbookStore(&store); }
  void TearDown() override { SetWorkbookStore(m_previous); }

  // Labels down column 1 (A1 the title when given), numbers col * 1000 + row.
  static SheetCells Grid(int cols, int rows, const std::string& title) {
    SheetCells cells;
    cells.SetColumnCount(cols);
    cells.SetRowCount(rows);
    if (!title.empty()) cells.SetText(1, 1, title);
    for (int r = 2; r <= rows; ++r) cells.SetText(1, r, "L" + std::to_string(r));
    for (int c = 2; c <= cols; ++c)
      for (int r = 1; r <= rows; ++r) cells.SetNumber(c, r, c * 1000 + r);
    return cells;
  }

  MemoryWorkbookStore store;

 private:
  WorkbookStore* m_previous = nullptr;
};

TEST_F(SheetWorkbookTest, WideAndLongGridsContinueOnFurtherSheets) {
  struct Case {
    const char* what;
    int cols, rows;
    bool transpose;
    const char* title;
    // Sheet 1's cell (row, column) and what it holds: a number, or a text.
    int row, column;
    double number;
    const char* text;
  } cases[] = {
      // Column 251 follows from column B, the labels repeated in column A.
      {"wide, untitled", 300, 3, false, "", 1, 1, 251 * 1000 + 2, nullptr},
      {"wide, labels repeated", 300, 3, false, "", 1, 0, 0, "L2"},
      // With a title in A1 the further columns start in column A.
      {"wide, titled", 300, 3, false, "T", 1, 0, 251 * 1000 + 2, nullptr},
      // Transposed: grid rows are sheet columns, 250 to a sheet.
      {"long transposed, titled", 3, 300, true, "T", 1, 0, 2 * 1000 + 251, nullptr},
      {"long transposed, untitled", 3, 300, true, "", 1, 1, 2 * 1000 + 251, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.books.clear();
    const SheetCells grid = Grid(c.cols, c.rows, c.title);
    ASSERT_NE(SaveSheetToWorkbook(grid, "w.xls", c.transpose, 0), 0);
    const WorkbookBook& book = store.books.at("w.xls");
    ASSERT_EQ(book.sheets.size(), 2u);
    const WorkbookCell& cell = book.sheets[1].Cell(c.row, c.column);
    if (c.text) {
      EXPECT_EQ(cell.text, c.text);
    } else {
      EXPECT_EQ(cell.kind, WorkbookCell::kNumber);
      EXPECT_EQ(cell.number, c.number);
    }
    // The first sheet ends with the 250th grid column (or row).
    const WorkbookCell& last = book.sheets[0].Cell(1, 249);
    EXPECT_EQ(last.number, c.transpose ? 2 * 1000 + 250 : 250 * 1000 + 2);
    if (*c.title) EXPECT_EQ(book.sheets[0].Name(), c.title);
  }
}

TEST_F(SheetWorkbookTest, AnExistingBookKeepsItsOtherSheets) {
  const SheetCells first = Grid(3, 3, "First");
  ASSERT_NE(SaveSheetToWorkbook(first, "b.xls", false, 0), 0);
  const SheetCells second = Grid(3, 3, "Second");
  // Sheet 2 of a book of one sheet: sheets are added up to it.
  ASSERT_NE(SaveSheetToWorkbook(second, "b.xls", false, 2), 0);
  const WorkbookBook& book = store.books.at("b.xls");
  ASSERT_EQ(book.sheets.size(), 3u);
  EXPECT_EQ(book.sheets[0].Name(), "First");
  EXPECT_EQ(book.sheets[0].Cell(2, 2).number, 3003);
  EXPECT_EQ(book.sheets[2].Name(), "Second");
  // Writing sheet 1 again adds nothing.
  ASSERT_NE(SaveSheetToWorkbook(first, "b.xls", false, 1), 0);
  EXPECT_EQ(store.books.at("b.xls").sheets.size(), 3u);
  EXPECT_EQ(store.books.at("b.xls").sheets[2].Name(), "Second");
}

}  // namespace
