// The grid's layouts as tables of matrices and the cells they give: field
// rows, name rows, time labels of every frequency, the mark line, growth
// columns, the row-wise layout, scalars, PRINT cells, tables with their
// growth rows and the report format.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "estim/CovarianceCorrelation.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "util/GrowthFigures.h"
#include "windows/logic/SheetLayout.h"

namespace {

const std::vector<std::string> kTitles = {"变量名", "注释", "单位"};

std::unique_ptr<Matrix> Dated(TimePeriod period, int cols, double first = 1.0, std::string name = "") {
  const int rows = period.GetPointCount();
  auto m = std::make_unique<Matrix>(rows, cols);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) m->data()[c * rows + r] = first + r + 100.0 * c;
  m->labels()->m_TimePeriod = period;
  for (int c = 0; c < cols; ++c)
    m->labels()->m_ColumnTexts.push_back("S" + std::to_string(c + 1) + "\nnote" + std::to_string(c + 1) + "\n");
  if (!name.empty()) m->set_name(name);
  return m;
}

struct Grid {
  SheetCells cells;
  SheetLayout layout{cells};
  std::string Text(int c, int r) const { return SheetDisplayText(cells, c, r); }
};

TEST(SheetMatrixLayout, TimeLabelsForEveryFrequency) {
  const struct {
    TimePeriod period;
    std::vector<const char*> labels;
  } cases[] = {
      {{1990, 1, 1992, 1, 1}, {"1990", "1991", "1992"}},
      {{1990, 1, 1990, 4, 4}, {"1990.1", "1990.2", "1990.3", "1990.4"}},
      {{1990, 11, 1991, 2, 12}, {"1990.11", "1990.12", "1991.01", "1991.02"}},
      // The tenth of ten sub-periods stays in its year.
      {{1990, 9, 1991, 1, 10}, {"1990.9", "1990.10", "1991.1"}},
      {{1990, 99, 1990, 101, 120}, {"1990.99", "1990.100", "1990.101"}},
  };
  for (const auto& c : cases) {
    Grid g;
    g.layout.ShowMatrix(Dated(c.period, 1).get(), &kTitles);
    // One column, no name row: two field rows for three titles.
    for (std::size_t i = 0; i < c.labels.size(); ++i)
      EXPECT_EQ(g.Text(1, 3 + static_cast<int>(i)), c.labels[i]) << c.period.Format() << " point " << i + 1;
  }
}

TEST(SheetMatrixLayout, ColumnWiseHeadersValuesAndSize) {
  Grid g;
  g.layout.settings.decimals = 2;
  auto m = Dated({1990, 1, 1990, 4, 4}, 2, 1.0, "M");
  ASSERT_EQ(g.layout.ShowMatrix(m.get(), &kTitles), 1);
  // Name row, then the two field rows (name, note) with the note's title.
  EXPECT_EQ(g.cells.ColumnCount(), 3);
  EXPECT_EQ(g.cells.RowCount(), 1 + 2 + 4);
  EXPECT_EQ(g.Text(2, 1), "M");
  EXPECT_EQ(g.Text(2, 2), "S1");
  EXPECT_EQ(g.Text(3, 2), "S2");
  EXPECT_EQ(g.Text(1, 2), "");  // the first title is not shown
  EXPECT_EQ(g.Text(1, 3), "注释");
  EXPECT_EQ(g.Text(3, 3), "note2");
  EXPECT_EQ(g.Text(1, 4), "1990.1");
  EXPECT_EQ(g.Text(2, 4), "1.00");
  EXPECT_EQ(g.Text(3, 7), "104.00");
  EXPECT_EQ(g.cells.FormatAt(2, 4).type, CellType::kNumber);
  EXPECT_EQ(g.cells.FormatAt(2, 3).type, CellType::kText);
  EXPECT_EQ(g.cells.ActiveColumn(), 2);
  EXPECT_EQ(g.cells.ActiveRow(), 1);
}

TEST(SheetMatrixLayout, UndatedMatricesAndTheNameRowRule) {
  {
    // Named but one column: no name row; no column names: no header rows.
    Grid g;
    auto m = std::make_unique<Matrix>(2, 1);
    m->set_name("ONE");
    m->data()[0] = 5;
    m->data()[1] = 6;
    g.layout.ShowMatrix(m.get(), &kTitles);
    EXPECT_EQ(g.cells.RowCount(), 2);
    EXPECT_EQ(g.Text(1, 1), "1");
    EXPECT_EQ(g.Text(1, 2), "2");
    EXPECT_EQ(g.cells.Number(2, 1), 5);
  }
  {
    // Row names stand in column 1; one header row of column names.
    Grid g;
    auto m = std::make_unique<Matrix>(2, 2);
    m->labels()->m_ColumnTexts = {"A\n", "B\n"};
    m->labels()->m_RowNames = {"first\n", ""};
    g.layout.ShowMatrix(m.get(), &kTitles);
    EXPECT_EQ(g.cells.RowCount(), 3);
    EXPECT_EQ(g.Text(2, 1), "A");
    EXPECT_EQ(g.Text(3, 1), "B");
    EXPECT_EQ(g.Text(1, 2), "first");
    EXPECT_EQ(g.Text(1, 3), "2");
  }
  EXPECT_EQ(Grid().layout.ShowMatrix(nullptr, &kTitles), 0);
}

TEST(SheetMatrixLayout, MarkLineUnderThePointBeforeTheMark) {
  Grid g;
  auto m = Dated({1990, 1, 1999, 1, 1}, 1);
  m->labels()->m_LastWrittenPeriod = TimePeriod(1995, 1, 1999, 1, 1);
  g.layout.ShowMatrix(m.get(), &kTitles);
  // 1995 is point 6: the line lies under point 5 (grid row 2 + 5).
  EXPECT_EQ(g.cells.FormatAt(1, 7).borderSides, kBorderBottom);
  EXPECT_EQ(g.cells.FormatAt(2, 7).borderColor, 0x0000FFu);
  EXPECT_EQ(g.cells.FormatAt(1, 8).borderSides, 0);
}

TEST(SheetMatrixLayout, GrowthColumnsFollowEachValueColumn) {
  for (int option : {1, 2, 5}) {
    Grid g;
    g.layout.settings.growOption = option;
    g.layout.settings.decimals = 1;
    auto m = Dated({1990, 1, 1991, 4, 4}, 2, 0.0);  // first value 0: its growth stays empty
    g.layout.ShowMatrix(m.get(), &kTitles);
    const int lag = option % 2 == 1 ? 1 : 4;
    ASSERT_EQ(g.cells.ColumnCount(), 5) << option;
    EXPECT_EQ(g.Text(3, 2), GetGrowthRateCaption(option, 4));
    EXPECT_EQ(g.cells.FormatAt(3, 5).decimals, 2);
    // Value rows start at grid row 3.
    EXPECT_EQ(g.cells.KindAt(3, 3 + lag), CellValue::kEmpty);
    const int row = 3 + lag + 1;  // earlier value 1, later 1 + lag
    const double earlier = 1.0, later = 1.0 + lag;
    EXPECT_DOUBLE_EQ(g.cells.Number(3, row), ComputeGrowthRate(option, earlier, later, lag, 4)) << option;
    EXPECT_DOUBLE_EQ(g.cells.Number(5, row), ComputeGrowthRate(option, 100 + earlier, 100 + later, lag, 4));
    EXPECT_EQ(g.cells.Number(4, row), 100 + later);
  }
}

TEST(SheetMatrixLayout, RowWiseLayoutPutsTimeAcross) {
  Grid g;
  g.layout.settings.rowWise = true;
  auto m = Dated({1990, 1, 1990, 3, 12}, 2, 1.0, "M");
  g.layout.ShowMatrix(m.get(), &kTitles);
  // H = 1 name row + 2 fields; three points across from column 4.
  EXPECT_EQ(g.cells.ColumnCount(), 6);
  EXPECT_EQ(g.cells.RowCount(), 3);
  EXPECT_EQ(g.Text(4, 1), "1990.01");
  EXPECT_EQ(g.Text(6, 1), "1990.03");
  EXPECT_EQ(g.Text(2, 2), "S1");
  EXPECT_EQ(g.Text(3, 3), "note2");
  EXPECT_EQ(g.Text(3, 1), "注释");
  EXPECT_EQ(g.cells.Number(5, 3), 102);
}

TEST(SheetOutputs, PrintCellsScalarsAndCovariance) {
  Grid g;
  g.layout.m_bStandalone = false;
  g.layout.ResetSheet();
  g.layout.PutOutputText("GDP");
  g.layout.m_nOutputCol = 1;
  g.layout.PutOutputNumber(2.5);
  EXPECT_EQ(g.cells.RowCount(), 1);
  EXPECT_EQ(g.cells.ColumnCount(), 2);  // the first output after a reset sizes the sheet
  EXPECT_EQ(g.Text(1, 1), "GDP");
  EXPECT_EQ(g.cells.FormatAt(1, 1).use, 3);
  EXPECT_EQ(g.cells.Number(2, 1), 2.5);
  EXPECT_FALSE(g.layout.m_bFresh);

  // A titled report block: the matrix is laid out below the title's row,
  // then the title written above it; the block stays.
  Grid r;
  r.layout.m_bStandalone = false;
  r.layout.ResetSheet();
  r.layout.m_nOutputRow = 1;
  Matrix block(3, 1);
  for (int i = 0; i < 3; ++i) block.data()[i] = 7 + i;
  ASSERT_EQ(r.layout.ShowMatrix(&block, nullptr, nullptr, 0), 1);
  const int blockRows = r.cells.RowCount();
  r.layout.m_nOutputRow = 0;
  r.layout.m_nOutputCol = 0;
  r.layout.PutOutputText("Title");
  EXPECT_EQ(r.Text(1, 1), "Title");
  EXPECT_EQ(r.cells.RowCount(), blockRows);
  EXPECT_EQ(r.cells.Number(2, blockRows), 9);

  // A covariance shown on the report grid goes below it and leaves the
  // grid a report grid.
  g.layout.m_nOutputRow = 2;
  Matrix data(4, 2);
  for (int i = 0; i < 4; ++i) {
    data.data()[i] = i;
    data.data()[4 + i] = i * i;
  }
  CovarianceCorrelation cov(data, 0);
  g.layout.ShowCovariance(cov);
  EXPECT_FALSE(g.layout.m_bStandalone);
  EXPECT_EQ(g.layout.m_nOutputRow, 2);
  EXPECT_EQ(g.Text(1, 1), "GDP");
  EXPECT_EQ(g.Text(1, 3), "标本大小");
  EXPECT_EQ(g.cells.Number(2, 3), 4);
  EXPECT_EQ(g.Text(1, 4), "协方差矩阵");

  CVariable a, b;
  a.m_strName = "A";
  a.m_nKind = tok::SCALAR_NAME;
  a.SetScalar(1.5);
  b.m_strName = "B";
  b.m_nKind = tok::MATRIX_NAME;
  Grid s;
  s.layout.ShowScalars({&a, &b});
  EXPECT_EQ(s.Text(1, 1), "Scalar");
  EXPECT_EQ(s.Text(1, 2), "A");
  EXPECT_EQ(s.cells.Number(2, 2), 1.5);
  EXPECT_EQ(s.Text(1, 3), "");
}

std::unique_ptr<C2DTable> YearTable() {
  // Row names 1990, 1991, 1992 in column 1 of table rows 3-5; columns 2-3.
  auto t = std::make_unique<C2DTable>();
  t->m_strName = "T";
  t->m_iFirstDataRow = 2;
  t->m_iLastDataRow = 4;
  t->m_iFirstDataCol = 2;
  t->m_iLastDataCol = 3;
  t->m_aItems[0] = {"X\n", "Y\n"};
  t->m_aItems[1] = {"1990\n", "1991\n", "1992\n"};
  t->m_pMatrix = new Matrix(3, 2);
  const double values[] = {0, 2, 4, 10, 11, 12.1};
  for (int i = 0; i < 6; ++i) t->m_pMatrix->data()[i] = values[i];
  return t;
}

TEST(SheetTableLayout, SelectionsLeaveNoGapsAndYearsGetGrowthRows) {
  {
    Grid g;
    auto t = YearTable();
    g.layout.ShowTable(*t);
    EXPECT_EQ(g.cells.ColumnCount(), 3);
    EXPECT_EQ(g.cells.RowCount(), 5);
    EXPECT_EQ(g.Text(2, 2), "X");
    EXPECT_EQ(g.Text(1, 3), "1990");
    EXPECT_EQ(g.cells.Number(3, 5), 12.1);
  }
  {
    Grid g;
    auto t = YearTable();
    const TableSelection rows = {1, 0, 1}, columns = {0, 1};
    g.layout.ShowTable(*t, &columns, &rows);
    EXPECT_EQ(g.cells.ColumnCount(), 2);
    EXPECT_EQ(g.cells.RowCount(), 4);
    EXPECT_EQ(g.Text(2, 2), "Y");
    EXPECT_EQ(g.Text(1, 4), "1992");
    EXPECT_EQ(g.cells.Number(2, 4), 12.1);
  }
  {
    Grid g;
    g.layout.settings.growOption = 1;
    auto t = YearTable();
    g.layout.ShowTable(*t);
    // Rows 3-5 are years: two growth rows after them.
    EXPECT_EQ(g.cells.RowCount(), 7);
    EXPECT_EQ(g.Text(1, 6), FormatGrowthFormula(1, "1990", "1991"));
    EXPECT_EQ(g.cells.KindAt(2, 6), CellValue::kEmpty);  // the earlier value is 0
    EXPECT_DOUBLE_EQ(g.cells.Number(2, 7), 100.0);
    EXPECT_NEAR(g.cells.Number(3, 7), 10.0, 1e-9);
  }
  {
    Grid g;
    g.layout.settings.growOption = 1;
    auto t = YearTable();
    t->m_aItems[1] = {"a\n", "b\n", "c\n"};
    g.layout.ShowTable(*t);
    EXPECT_EQ(g.cells.RowCount(), 5);  // no time-like names, no growth
  }
}

TEST(SheetReportFormat, FieldsGrowthRatiosAndShares) {
  Grid g;
  auto m = Dated({1990, 1, 1994, 1, 1}, 2, 1.0);
  m->data()[5] = -1;    // second column: 1990 is -1
  m->data()[7] = 4;     // 1992 is 4
  const std::string format = "1990,1990^1992,1992/1990,1992^1992";
  ASSERT_EQ(g.layout.ShowReportFormat(*m, kTitles, format, 1), 1);
  // H = 2 header columns + 1; X = 1; rows 1 + 2 * (2 + 1).
  EXPECT_EQ(g.cells.ColumnCount(), 3 + 4);
  EXPECT_EQ(g.cells.RowCount(), 7);
  EXPECT_EQ(g.Text(4, 1), "1990");
  EXPECT_EQ(g.Text(1, 2), "S1");
  EXPECT_EQ(g.cells.Number(4, 2), 1);
  EXPECT_NEAR(g.cells.Number(5, 2), (std::sqrt(3.0) - 1) * 100, 1e-9);
  EXPECT_EQ(g.cells.KindAt(5, 3), CellValue::kEmpty);  // negative ratio over 2 periods
  EXPECT_EQ(g.cells.Number(6, 3), -4);
  EXPECT_EQ(g.cells.Number(7, 2), 0);  // same year: 0
  EXPECT_EQ(g.Text(1, 4), "<Share>");
  EXPECT_EQ(g.cells.Number(4, 5), 100);
  EXPECT_EQ(g.cells.Number(4, 6), -100);

  bool asked = false;
  g.layout.hooks.outOfRange = [&asked](const std::string& message) {
    asked = message.find("is out of range of") != std::string::npos;
    return false;
  };
  EXPECT_EQ(g.layout.ShowReportFormat(*m, kTitles, "1980", 0), 0);
  EXPECT_TRUE(asked);
}

}  // namespace
