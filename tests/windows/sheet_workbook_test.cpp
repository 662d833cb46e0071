// A grid's used area written into workbooks: grids wider than a sheet and
// transposed grids longer than one continue on further sheets, with the
// first column repeated in column A unless A1 holds a title; an existing
// book is written into without losing its other sheets.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "datafile/workbook/WorkbookKit.h"
#include "host/Host.h"
#include "host/RecordingHost.h"
#include "datafile/workbook/WorkbookReader.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "windows/logic/SheetCells.h"
#include "windows/logic/SheetLayout.h"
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

// Series of different spans shown side by side hold no value outside
// their own period: those cells stay empty in the grid and in the book it
// saves; a series of another frequency is a block of its own below them.
// The book loads each series over its own period again, in either
// direction of the grid.
TEST_F(SheetWorkbookTest, SeriesSideBySideKeepTheirOwnPeriods) {
  for (const bool rowWise : {false, true}) {
    SCOPED_TRACE(rowWise ? "time across" : "time down");
    store.books.clear();
    CSymbolHouse data;
    auto add = [&](const char* name, int first, int last, double base) {
      const int rows = last - first + 1;
      auto m = std::make_unique<Matrix>(rows, 1);
      for (int r = 0; r < rows; ++r) m->data()[r] = base + r;
      m->labels()->m_TimePeriod = TimePeriod(first, 1, last, 1, 1);
      m->labels()->m_ColumnTexts = {std::string(name) + "\n"};
      CVariable* v = data.CreateVariable(name, tok::MATRIX_NAME);
      CSymbolHouse::KeepVariableMatrix(std::move(m), v);
      return v;
    };
    CVariable* a = add("A", 1990, 1994, 1);
    CVariable* b = add("B", 1992, 1994, 11);
    // A quarterly series beside them: a block of its own.
    auto q = std::make_unique<Matrix>(6, 1);
    for (int r = 0; r < 6; ++r) q->data()[r] = 21 + r;
    q->labels()->m_TimePeriod = TimePeriod(1991, 2, 1992, 3, 4);
    q->labels()->m_ColumnTexts = {"Q\n"};
    CVariable* c = data.CreateVariable("Q", tok::MATRIX_NAME);
    CSymbolHouse::KeepVariableMatrix(std::move(q), c);
    SheetCells cells;
    SheetLayout layout(cells);
    layout.settings.rowWise = rowWise;
    // The data window's titles: the name, then one attribute line.
    const std::vector<std::string> titles{"名称", "注释"};
    ASSERT_EQ(layout.ShowVariables({a, c, b}, &titles, false), 1);
    ASSERT_NE(SaveSheetToWorkbook(cells, "w.xls", false, 0), 0);
    CSymbolHouse back;
    WorkbookSameNameFlags flags;
    ASSERT_EQ(LoadExcelDataFile(back, "w.xls", flags), 1);
    for (const auto& [name, period, count] :
         {std::tuple<const char*, const char*, int>{"A", "[1990 To 1994]", 5}, {"B", "[1992 To 1994]", 3},
          {"Q", "[1991.2 To 1992.3 #4]", 6}}) {
      CVariable* v = back.GetVariable(name);
      ASSERT_NE(v, nullptr) << name;
      ASSERT_NE(v->GetMatrix(), nullptr) << name;
      EXPECT_EQ(v->GetMatrix()->labels()->m_TimePeriod.Format(), period) << name;
      EXPECT_EQ(v->GetMatrix()->rows(), count) << name;
      EXPECT_EQ(v->GetMatrix()->data()[0], std::string(name) == "A" ? 1 : std::string(name) == "B" ? 11 : 21) << name;
    }
  }
}

// Series of one frequency whose periods do not meet cannot be shown over
// their common period: the user is told which and why, and nothing is
// shown.
TEST_F(SheetWorkbookTest, SeriesWithoutACommonPeriodAreRefusedByName) {
  RecordingHost host;
  ScopedHost scoped(host);
  CSymbolHouse data;
  std::vector<CVariable*> vars;
  for (const auto& [name, first] : {std::pair<const char*, int>{"EARLY", 1990}, {"LATE", 2001}}) {
    auto m = std::make_unique<Matrix>(3, 1);
    m->labels()->m_TimePeriod = TimePeriod(first, 1, first + 2, 1, 1);
    CVariable* v = data.CreateVariable(name, tok::MATRIX_NAME);
    CSymbolHouse::KeepVariableMatrix(std::move(m), v);
    vars.push_back(v);
  }
  SheetCells cells;
  SheetLayout layout(cells);
  EXPECT_EQ(layout.ShowVariables(vars, nullptr, true), 0);
  const std::vector<std::string> boxes = host.CallsTo("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("LATE [2001 To 2003] and EARLY [1990 To 1992] have no period in common"), std::string::npos)
      << boxes[0];
}
