// The matrix the chart of the selection plots, from the shapes a grid holds:
// a workbook's sheet as it stands (every cell typed text, years as numbers
// or dates, two blocks side by side, a series with gaps, more series than
// years) and the grid a layout fills with series (header rows typed text,
// some of them empty, values typed number). Each series is one column of
// the sheet's numbers with its name, each point one period; an empty cell
// is the value the caller gives (a chart: none).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "util/StringArrayFields.h"
#include "windows/logic/SheetCells.h"
#include "windows/logic/SheetCommands.h"

namespace {

// A sheet of the size a workbook's grid has (at least 50 x 26): years
// 1990.. down column A from row 2 (numbers, or texts when given), series
// named in row 1 from column B; value(series, i) gives each number, NaN
// leaving the cell empty.
struct Sheet {
  SheetCells cells;
  Sheet() {
    cells.SetRowCount(50);
    cells.SetColumnCount(26);
  }
  void Years(int col, int count, int firstRow = 2) {
    for (int i = 0; i < count; ++i) cells.SetNumber(col, firstRow + i, 1990 + i);
  }
  void Series(int col, const char* name, int count, double base, int firstRow = 2) {
    cells.SetText(col, firstRow - 1, name);
    for (int i = 0; i < count; ++i) cells.SetNumber(col, firstRow + i, base + i);
  }
};

std::vector<std::string> Names(const Matrix& m) {
  std::vector<std::string> out;
  for (int c = 0; c < m.cols(); ++c) out.push_back(GetArrayField(m.labels()->m_ColumnTexts, c, 0));
  return out;
}

double At(const Matrix& m, int row, int col) { return m.data()[static_cast<std::ptrdiff_t>(col) * m.rows() + row]; }

const CellBlock kWholeSheet{1, 1, -1, -1};

TEST(SelectionChartMatrix, AWorkbooksSheetGivesItsSeriesOverTheYearsOfColumnA) {
  struct Case {
    const char* what;
    CellBlock selection;
  } cases[] = {
      {"columns B to C by their headers", {2, 1, 3, -1}},
      {"the whole sheet (Ctrl+A, the corner)", kWholeSheet},
      {"the block A1:C21", {1, 1, 3, 21}},
  };
  Sheet sheet;
  sheet.Years(1, 20);
  sheet.Series(2, "GDP", 20, 100);
  sheet.Series(3, "CPI", 20, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheet.cells.Select(c.selection);
    std::unique_ptr<Matrix> m = MakeSelectionMatrix(sheet.cells);
    ASSERT_NE(m, nullptr);
    // The years label the points; they are no series, and neither are the
    // sheet's empty rows and columns.
    EXPECT_EQ(Names(*m), (std::vector<std::string>{"GDP", "CPI"}));
    ASSERT_EQ(m->rows(), 20);
    EXPECT_EQ(At(*m, 0, 0), 100.0);
    EXPECT_EQ(At(*m, 19, 1), 69.0);
    const TimePeriod& period = m->labels()->m_TimePeriod;
    EXPECT_EQ(period.frequency, 1);
    EXPECT_EQ(period.startYear, 1990);
    EXPECT_EQ(period.endYear, 2009);
  }
}

TEST(SelectionChartMatrix, SheetsOfOtherShapesGiveEachSeriesOnceWithAllItsPoints) {
  // Two blocks side by side: GDP and CPI with years in A, an empty column,
  // then M2 with its own years in column E.
  {
    Sheet sheet;
    sheet.Years(1, 20);
    sheet.Series(2, "GDP", 20, 100);
    sheet.Series(3, "CPI", 20, 50);
    sheet.Years(5, 20);
    sheet.Series(6, "M2", 20, 10);
    sheet.cells.Select({2, 1, 6, -1});
    std::unique_ptr<Matrix> m = MakeSelectionMatrix(sheet.cells);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Names(*m), (std::vector<std::string>{"GDP", "CPI", "M2"}));
    EXPECT_EQ(m->rows(), 20);
  }
  // Three years of five series: five series of three points, not three of
  // six (the years read as one more point).
  {
    Sheet sheet;
    sheet.Years(1, 3);
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int s = 0; s < 5; ++s) sheet.Series(2 + s, names[s], 3, s + 1.0);
    sheet.cells.Select(kWholeSheet);
    std::unique_ptr<Matrix> m = MakeSelectionMatrix(sheet.cells);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->cols(), 5);
    EXPECT_EQ(m->rows(), 3);
    EXPECT_EQ(m->labels()->m_TimePeriod.startYear, 1990);
  }
  // A series with empty cells inside and one that starts late: the points
  // still start at the first year (a gap is no header).
  {
    Sheet sheet;
    sheet.Years(1, 20);
    sheet.Series(2, "GDP", 20, 100);
    sheet.cells.ClearBlock({2, 7, 2, 8});
    sheet.cells.SetText(3, 1, "NEW");
    for (int i = 17; i < 20; ++i) sheet.cells.SetNumber(3, 2 + i, 24 + i - 17);
    for (const CellBlock& selection : {CellBlock{2, 1, 3, -1}, kWholeSheet}) {
      sheet.cells.Select(selection);
      std::unique_ptr<Matrix> m = MakeSelectionMatrix(sheet.cells);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(Names(*m), (std::vector<std::string>{"GDP", "NEW"}));
      EXPECT_EQ(m->rows(), 20);
      EXPECT_EQ(At(*m, 19, 1), 26.0);
    }
    // For a chart the empty cells are points without a value.
    sheet.cells.Select({2, 1, 3, -1});
    std::unique_ptr<Matrix> m = MakeSelectionMatrix(sheet.cells, std::nan(""));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(std::isnan(At(*m, 5, 0)) && std::isnan(At(*m, 6, 0)));
    EXPECT_EQ(At(*m, 7, 0), 107.0);
    EXPECT_TRUE(std::isnan(At(*m, 16, 1)));
    EXPECT_EQ(At(*m, 17, 1), 24.0);
  }
  // Dates as the book shows them, a quarter apart: a quarterly period.
  {
    Sheet sheet;
    const char* dates[] = {"1990-01-01", "1990-04-01", "1990-07-01", "1990-10-01", "1991-01-01"};
    for (int i = 0; i < 5; ++i) sheet.cells.SetText(1, 2 + i, dates[i]);
    sheet.Series(2, "GDP", 5, 100);
    sheet.cells.Select({2, 1, 2, -1});
    std::unique_ptr<Matrix> m = MakeSelectionMatrix(sheet.cells);
    ASSERT_NE(m, nullptr);
    const TimePeriod& period = m->labels()->m_TimePeriod;
    EXPECT_EQ(period.frequency, 4);
    EXPECT_EQ(period.startYear, 1990);
    EXPECT_EQ(period.endYear, 1991);
    EXPECT_EQ(period.endSub, 1);
  }
}

TEST(SelectionChartMatrix, ALayoutsGridGivesItsSeriesBelowTheirHeaderRows) {
  // As the grid shows two dated series: names in row 1, two attribute rows
  // (typed text, the series leave them empty), values typed number from
  // row 4 with the year texts in column A; the second series starts late.
  SheetCells cells;
  cells.SetRowCount(23);
  cells.SetColumnCount(3);
  cells.SetCellType({1, 1, 3, 23}, CellType::kText);
  cells.SetNumberFormat({2, 4, 3, 23}, 2, false, 1);
  cells.SetText(2, 1, "GDP");
  cells.SetText(3, 1, "NEW");
  cells.SetText(1, 2, "注释");
  cells.SetText(1, 3, "等式");
  for (int i = 0; i < 20; ++i) {
    cells.SetText(1, 4 + i, std::to_string(1990 + i));
    cells.SetNumber(2, 4 + i, 100.0 + i);
    if (i >= 17) cells.SetNumber(3, 4 + i, 24.0 + i - 17);
  }
  for (const CellBlock& selection : {CellBlock{2, 1, 3, -1}, CellBlock{3, 1, 3, -1}, kWholeSheet}) {
    cells.Select(selection);
    std::unique_ptr<Matrix> m = MakeSelectionMatrix(cells);
    ASSERT_NE(m, nullptr);
    // The header rows are no points: twenty years, named and dated.
    EXPECT_EQ(m->rows(), 20);
    EXPECT_EQ(Names(*m).back(), "NEW");
    EXPECT_EQ(m->labels()->m_TimePeriod.startYear, 1990);
    EXPECT_EQ(m->labels()->m_TimePeriod.frequency, 1);
  }
}

}  // namespace
