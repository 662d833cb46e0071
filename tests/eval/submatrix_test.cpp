// Blocks between two corners, cuts to a time period and group sums.
#include <gtest/gtest.h>

#include "lags_matrix_parts_fixture.h"

namespace {

using SubMatrixTest = MatrixPartsTest;

// m is 4 x 3, element (i, j) = 10 i + j.
const std::vector<std::vector<double>> kFourByThree = {{11, 21, 31, 41}, {12, 22, 32, 42}, {13, 23, 33, 43}};

// The indexes are first row, first column, last row, last column, counted from 1 with both corners
// included. Elements are compared column by column: m[2, 1, 3, 2] gives 21, 31 from column 1 and
// then 22, 32 from column 2. Fractions are cut, so 1.9 and 2.2 mean rows 1 and 2.
TEST_F(SubMatrixTest, BlockBetweenCorners) {
  struct Case {
    const char* expression;
    int rows, cols;
    std::vector<double> elements;
  } cases[] = {
      {"m[2, 1, 3, 2]", 2, 2, {21, 31, 22, 32}},
      {"m[1, 1, 4, 3]", 4, 3, {11, 21, 31, 41, 12, 22, 32, 42, 13, 23, 33, 43}},
      {"m[4, 3, 4, 3]", 1, 1, {43}},
      {"m[1.9, 2, 2.2, 3]", 2, 2, {12, 22, 13, 23}},
  };
  for (const Case& c : cases) {
    // The series carries a period here so that the check for fresh labels below has something that
    // could wrongly be taken over.
    Series("m", kFourByThree, Years(1990, 1993));
    RunValue value;
    ASSERT_TRUE(Evaluate(c.expression, value)) << c.expression << ": " << error_;
    const Matrix* block = value.GetMatrix();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->rows(), c.rows) << c.expression;
    EXPECT_EQ(block->cols(), c.cols) << c.expression;
    EXPECT_EQ(ElementsOf(*block), c.elements) << c.expression;
    // Fresh labels: no period, no names.
    EXPECT_EQ(block->labels()->m_TimePeriod, TimePeriod{}) << c.expression;
    EXPECT_TRUE(block->labels()->m_ColumnTexts.empty()) << c.expression;
    EXPECT_EQ(value.IsNewMatrix(), 0) << c.expression;
  }
}

// The size is last minus first plus one, so rows 3 to 2 give 0 and columns 3 to 1 give -1, and
// both are refused. Otherwise the index outside the matrix is named. The huge row index must end
// in the same message and not in a block of that size.
TEST_F(SubMatrixTest, BlockErrors) {
  struct Case {
    const char* expression;
    const char* message;
  } cases[] = {
      {"m[3, 1, 2, 2]", "Rows and cols should be greater than 0, current rows = 0, cols =2"},
      {"m[1, 3, 2, 1]", "Rows and cols should be greater than 0, current rows = 2, cols =-1"},
      {"m[1, 1, 5, 2]", "Row index 5 is out of Matrix boundaries [1,4]"},
      {"m[0, 1, 2, 2]", "Row index 0 is out of Matrix boundaries [1,4]"},
      {"m[1, 1, 2, 4]", "Col index 4 is out of Matrix boundaries [1,3]"},
      {"m[1, 1, 2000000000, 2]", "Row index 2000000000 is out of Matrix boundaries [1,4]"},
  };
  for (const Case& c : cases) {
    Series("m", kFourByThree);
    EXPECT_NE(RunErrorOf(c.expression).find(c.message), std::string::npos)
        << c.expression << " gave: " << error_;
  }
}

// 1990 holds 1, so 1995 to 1998 holds 6 to 9. The cut gets the new period and keeps the column
// name. A period that reaches past either end is an error and is not shortened to the part that
// exists.
TEST_F(SubMatrixTest, TimeCut) {
  Matrix* x = Series("x", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, Years(1990, 2000));
  SetArrayField(x->labels()->m_ColumnTexts, 0, 0, "x");
  RunValue value;
  ASSERT_TRUE(Evaluate("x([1995 To 1998])", value)) << error_;
  EXPECT_EQ(ElementsOf(*value.GetMatrix()), (std::vector<double>{6, 7, 8, 9}));
  EXPECT_EQ(value.GetMatrix()->labels()->m_TimePeriod, Years(1995, 1998));
  EXPECT_EQ(ColumnLine(*value.GetMatrix(), 0, 0), "x");

  // The whole period gives the series itself.
  ASSERT_TRUE(Evaluate("x([1990 To 2000])", value)) << error_;
  // No copy is made in this case, so whoever changes such a result changes the variable's own
  // matrix.
  EXPECT_EQ(value.GetMatrix(), x);

  for (const char* outside : {"x([1985 To 1995])", "x([1995 To 2005])"}) {
    EXPECT_NE(RunErrorOf(outside).find("to cut exceed matrix's time range [1990 To 2000]"), std::string::npos)
        << outside << " gave: " << error_;
  }
  EXPECT_NE(RunErrorOf("x([1985 To 1995])").find("Time period [1985 To 1995]"), std::string::npos);
}

TEST_F(SubMatrixTest, QuarterlyTimeCut) {
  // 1990.3 to 1991.4: six quarters.
  Series("q", {{1, 2, 3, 4, 5, 6}}, TimePeriod(1990, 3, 1991, 4, 4));
  RunValue value;
  // The "# 4" marks the period as quarterly. The series starts in the third quarter of 1990, so
  // 1991.1 is its third element and 1991.2 its fourth.
  ASSERT_TRUE(Evaluate("q([1991.1 To 1991.2 # 4])", value)) << error_;
  EXPECT_EQ(ElementsOf(*value.GetMatrix()), (std::vector<double>{3, 4}));
  EXPECT_EQ(value.GetMatrix()->labels()->m_TimePeriod, TimePeriod(1991, 1, 1991, 2, 4));
}

// The number before "=" is the target and those after it are the sources. Group Ga adds columns 1
// and 2, so its first element is 11 + 12 = 23. Gb fills targets 1 and 5, and the columns 2 to 4
// between them stay zero. Gc adds rows: 11 + 21 = 32 and 31 + 41 = 72 form its first column.
TEST_F(SubMatrixTest, GroupSums) {
  struct Case {
    const char* groups;
    const char* expression;
    int rows, cols;
    std::vector<double> elements;
  } cases[] = {
      // Columns 1 + 2, and column 3.
      {"GROUP Ga 1 = 1, 2; 2 = 3; END GROUP;", "GroupCol(m, Ga)", 4, 2,
       {23, 43, 63, 83, 13, 23, 33, 43}},
      // A target beyond the columns made so far widens the result.
      {"GROUP Gb 1 = 1; 5 = 2; END GROUP;", "GroupCol(m, Gb)", 4, 5,
       {11, 21, 31, 41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 22, 32, 42}},
      // Rows 1 + 2 and rows 3 + 4.
      {"GROUP Gc 1 = 1, 2; 2 = 3, 4; END GROUP;", "GroupRow(m, Gc)", 2, 3,
       {32, 72, 34, 74, 36, 76}},
      {"GROUP Gd 1 = 1 TO 3; END GROUP;", "GroupCol(m, Gd)", 4, 1, {36, 66, 96, 126}},
  };
  for (const Case& c : cases) {
    Series("m", kFourByThree);
    RunValue value;
    // The GROUP statement is passed along with the expression, which needs the group it defines.
    ASSERT_TRUE(Evaluate(c.expression, value, c.groups)) << c.groups << ": " << error_;
    const Matrix* sums = value.GetMatrix();
    ASSERT_NE(sums, nullptr);
    EXPECT_EQ(sums->rows(), c.rows) << c.groups;
    EXPECT_EQ(sums->cols(), c.cols) << c.groups;
    EXPECT_EQ(ElementsOf(*sums), c.elements) << c.groups;
  }
}

// A source beyond the matrix and a target of 0 are refused with the same wording, so the number in
// the message may be either one. The expected text is only a part of the whole message.
TEST_F(SubMatrixTest, GroupSumErrors) {
  struct Case {
    const char* groups;
    const char* expression;
    const char* message;
  } cases[] = {
      {"GROUP Ge 1 = 4; END GROUP;", "GroupCol(m, Ge)", "Column #4 is not within the above matrix"},
      {"GROUP Gf 0 = 1; END GROUP;", "GroupCol(m, Gf)", "Column #0 is not within the above matrix"},
      {"GROUP Gg 1 = 5; END GROUP;", "GroupRow(m, Gg)", "Row #5 is not within the above matrix"},
  };
  for (const Case& c : cases) {
    Series("m", kFourByThree);
    EXPECT_NE(RunErrorOf(c.expression, c.groups).find(c.message), std::string::npos)
        << c.groups << " gave: " << error_;
  }
}

// All expressions work on the same m, which is not built anew between them, so a change made by
// one of them would also show up in the checks after it. A cut to the whole period does not belong
// in this list, because it returns m itself.
TEST_F(SubMatrixTest, OperandsStayUnchanged) {
  Matrix* m = Series("m", kFourByThree, Years(1990, 1993));
  // The name and the period give the label comparisons something to lose; with empty labels a
  // cleared or overwritten label could go unnoticed.
  SetArrayField(m->labels()->m_ColumnTexts, 0, 0, "first");
  const std::vector<double> before = ElementsOf(*m);
  const CStringArray textsBefore = m->labels()->m_ColumnTexts;
  for (const char* expression : {"m[1, 1, 2, 2]", "m([1991 To 1992])", "SumCol(m)", "SumRow(m)", "m ^ 2",
                                 "Log(m)", "Pow(m, 3)", "m(-1)", "m(1)(-2)", "Sqrt(m)"}) {
    RunValue value;
    ASSERT_TRUE(Evaluate(expression, value)) << expression << ": " << error_;
    EXPECT_NE(value.GetMatrix(), m) << expression;
    EXPECT_EQ(ElementsOf(*m), before) << expression;
    EXPECT_EQ(m->labels()->m_TimePeriod, Years(1990, 1993)) << expression;
    EXPECT_EQ(m->labels()->m_ColumnTexts, textsBefore) << expression;
  }
}

}  // namespace
