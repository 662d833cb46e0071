// Text tables of a matrix for drawing text objects: points, growth rates,
// ratios, share columns, cell texts and the cells that stay empty; and `$`
// in table making as the column being evaluated.
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/MatrixTextTable.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "print_run_fixture.h"

namespace {

// Annual 2000-2010, two columns: c1 = year - 1999 (1 .. 11), c2 = 2 c1,
// except c2 of 2008 is 0.
std::unique_ptr<Matrix> Annual() {
  auto m = std::make_unique<Matrix>(11, 2);
  for (int r = 0; r < 11; ++r) {
    m->data()[r] = r + 1;
    m->data()[11 + r] = r == 8 ? 0 : 2 * (r + 1);
  }
  m->labels()->m_TimePeriod = TimePeriod{2000, 1, 2010, 1, 1};
  m->labels()->m_ColumnTexts = {"GDP,real\nbillion\n", "CPI\nindex\n"};
  return m;
}

std::string Cell(const std::vector<std::string>& table, int column, int row) {
  return GetArrayField(table, column, row);
}

TEST(MatrixTextTable, PointsGrowthAndRatios) {
  const auto m = Annual();
  const std::vector<std::string> titles = {"Name", "Unit"};
  std::vector<std::string> table;
  EXPECT_EQ(FormatMatrixText(table, *m, &titles, "2005,2000^2010,2010/2000,2003^2003", 0, {1, 4}), 1);
  // Header: titles in column 0, column texts cut before the first comma in column 1.
  EXPECT_EQ(Cell(table, 0, 1), "Name");
  EXPECT_EQ(Cell(table, 0, 2), "Unit");
  EXPECT_EQ(Cell(table, 1, 1), "GDP");
  EXPECT_EQ(Cell(table, 1, 2), "billion");
  EXPECT_EQ(Cell(table, 2, 1), "CPI");
  // Rows from 3 on: the field text, then one value per column.
  EXPECT_EQ(Cell(table, 0, 3), "2005");
  EXPECT_EQ(Cell(table, 1, 3), "6.000");
  EXPECT_EQ(Cell(table, 0, 4), "2000^2010");
  EXPECT_EQ(Cell(table, 1, 4), MatrixTableCellText((std::pow(11.0, 0.1)) * 100 - 100, 4));
  EXPECT_EQ(Cell(table, 1, 5), "11.00");
  EXPECT_EQ(Cell(table, 1, 6), "0.000");  // growth over no period
}

TEST(MatrixTextTable, ShareColumnsAndEmptyCells) {
  const auto m = Annual();
  const std::vector<std::string> titles = {"Name"};
  std::vector<std::string> table;
  FormatMatrixText(table, *m, &titles, "2005,2008,1990", 2, {0, 4});
  EXPECT_EQ(Cell(table, 3, 1), "<Share>");
  EXPECT_EQ(Cell(table, 4, 1), "GDP,real");
  EXPECT_EQ(Cell(table, 4, 2), "50.00");   // 6 of 12
  EXPECT_EQ(Cell(table, 5, 2), "100.0");
  EXPECT_EQ(Cell(table, 4, 3), "");        // the base of 2008 is 0
  EXPECT_EQ(Cell(table, 1, 4), "");        // 1990 lies before the matrix
  EXPECT_EQ(Cell(table, 0, 4), "1990");
}

TEST(MatrixTextTable, CellTexts) {
  const std::vector<std::pair<std::pair<double, int>, std::string>> cases = {
      {{2.5, 0}, "3"}, {{2.45, 0}, "2"}, {{-2.5, 0}, "-2"}, {{12.5, 4}, "12.50"}, {{1234567, 3}, "1.23E+06"}, {{5e9, 0}, "5000000000"},
  };
  for (const auto& [input, text] : cases) EXPECT_EQ(MatrixTableCellText(input.first, input.second), text);
}

class DollarTest : public ProgramRunTest {};

TEST_F(DollarTest, DollarIsTheColumnBeingEvaluated) {
  ASSERT_TRUE(RunProgram("M = |1, 2, 3|, |4, 5, 6|; T = { M, {Sum($), 2} };")) << error_;
  const Matrix* m = Var("M")->GetMatrix();
  const Matrix* t = Var("T")->GetMatrix();
  ASSERT_TRUE(m && t);
  ASSERT_EQ(t->cols(), m->cols());
  for (int c = 0; c < m->cols(); ++c) {
    double sum = 0;
    for (int r = 0; r < m->rows(); ++r) sum += m->data()[c * m->rows() + r];
    EXPECT_EQ(t->data()[c * t->rows()], sum) << "column " << c + 1;
    EXPECT_EQ(t->data()[c * t->rows() + 1], 2);
  }
  EXPECT_NE(t->data()[0], t->data()[t->rows()]);
}

}  // namespace
