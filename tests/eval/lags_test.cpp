// Lags and leads, lag windows and polynomial distributed lags.
#include <gtest/gtest.h>

#include "eval/NumberText.h"
#include "eval/Lags.h"
#include "eval/PolynomialLags.h"
#include "lags_matrix_parts_fixture.h"
#include "lang/Environment.h"

namespace {

using LagTest = MatrixPartsTest;

// As a yearly series from 1990, value v stands at year 1989 + v, so a shifted element can be
// recognised by its value.
const std::vector<double> kEleven = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

TEST_F(LagTest, LagMovesThePeriodNotTheElements) {
  struct Case {
    const char* expression;
    // A lag moves the dates the other way: the value of 1990 is what x(-1) means in 1991, so the
    // period starts a year later. Lags are cut toward zero, so 0.9 and -0.9 move nothing, and
    // nested lags add up: 1 + 2 = 3 years.
    TimePeriod period;
  } cases[] = {
      {"x(-1)", Years(1991, 2001)},
      {"x(1)", Years(1989, 1999)},
      {"x(0.9)", Years(1990, 2000)},
      {"x(-0.9)", Years(1990, 2000)},
      {"x(-1)(-2)", Years(1993, 2003)},
  };
  for (const Case& c : cases) {
    Matrix* x = Series("x", {kEleven}, Years(1990, 2000));
    RunValue value;
    ASSERT_TRUE(Evaluate(c.expression, value)) << c.expression << ": " << error_;
    ASSERT_NE(value.GetMatrix(), nullptr);
    // Moving the period on the variable's own matrix would redate x for later statements, so the
    // result has to be a separate matrix.
    EXPECT_NE(value.GetMatrix(), x) << c.expression;
    EXPECT_EQ(value.IsNewMatrix(), 1) << c.expression;
    EXPECT_EQ(ElementsOf(*value.GetMatrix()), kEleven) << c.expression;
    EXPECT_EQ(value.GetMatrix()->labels()->m_TimePeriod, c.period) << c.expression;
    // The operand keeps its own period.
    EXPECT_EQ(x->labels()->m_TimePeriod, Years(1990, 2000)) << c.expression;
    EXPECT_EQ(env_->m_iLagOffset, 0) << c.expression;
  }
}

TEST_F(LagTest, QuarterlyLagCarriesTheYear) {
  // Two quarters on, 1990.3 becomes 1991.1 and 1991.1 becomes 1991.3, so the start crosses into a
  // new year and the end does not.
  Series("q", {{1, 2, 3}}, TimePeriod(1990, 3, 1991, 1, 4));
  RunValue value;
  ASSERT_TRUE(Evaluate("q(-2)", value)) << error_;
  EXPECT_EQ(value.GetMatrix()->labels()->m_TimePeriod, TimePeriod(1991, 1, 1991, 3, 4));
}

// The lag offset seen by the operand's evaluation: the sum of the lags
// around it.
std::vector<int> g_seenOffsets;
// RecordOffset calls through this pointer, so it must be set before the recorder is registered.
MatrixSubtypeRunner g_nameRunner = nullptr;
// Notes the offset and passes the node on to the usual runner, so the expressions still give their
// normal results.
RunValue RecordOffset(CEnvironment& env, ProgramNode* node) {
  g_seenOffsets.push_back(env.m_iLagOffset);
  return g_nameRunner(env, node);
}

TEST_F(LagTest, LagOffsetDuringAndAfterTheOperand) {
  // Looked up before the registration below; afterwards the lookup would find the recorder, which
  // would then call itself without end.
  g_nameRunner = FindMatrixSubtype(Matrix_Name_Node);
  ASSERT_NE(g_nameRunner, nullptr);
  RegisterMatrixSubtype(Matrix_Name_Node, &RecordOffset);
  struct Restore {
    // Puts the usual runner back on each way out of the test, so later tests do not evaluate names
    // through the recorder.
    ~Restore() { RegisterMatrixSubtype(Matrix_Name_Node, g_nameRunner); }
  } restore;
  Series("x", {kEleven}, Years(1990, 2000));
  g_seenOffsets.clear();
  RunValue value;
  EXPECT_TRUE(Evaluate("x(-1)(-2)", value)) << error_;
  EXPECT_TRUE(Evaluate("x(2)", value)) << error_;
  EXPECT_TRUE(Evaluate("x(-1 To -2)", value)) << error_;
  // A failing operand leaves the offset as it found it too.
  EXPECT_FALSE(Evaluate("x[1, 1, 20, 1](-4)", value));
  // One entry per evaluation of x: -1 and -2 add to -3, then 2. The window reads x once at offset
  // 0 and takes its lags from the finished matrix. The last entry was recorded before the operand
  // failed.
  EXPECT_EQ(g_seenOffsets, (std::vector<int>{-3, 2, 0, -4}));
  EXPECT_EQ(env_->m_iLagOffset, 0);
}

TEST_F(LagTest, LagWindowColumns) {
  // The order of the two bounds must not matter: columns run from the nearest lag to the farthest
  // either way.
  for (const char* expression : {"x(-1 To -3)", "x(-3 To -1)"}) {
    Series("x", {kEleven}, Years(1990, 2000));
    RunValue value;
    ASSERT_TRUE(Evaluate(expression, value)) << expression << ": " << error_;
    const Matrix& lags = *value.GetMatrix();
    ASSERT_EQ(lags.cols(), 3) << expression;
    // Three neighbouring lags are all known at 11 - 2 = 9 points, 1993 to 2001.
    ASSERT_EQ(lags.rows(), 9) << expression;
    EXPECT_EQ(ColumnLine(lags, 0, 0), "x(-1)") << expression;
    EXPECT_EQ(ColumnLine(lags, 2, 0), "x(-3)") << expression;
    // Row 1 holds lags -1, -2 and -3 of its period's first point.
    EXPECT_EQ(lags.data()[0], 3) << expression;
    // With nine rows per column, 9 and 18 are the first elements of the second and third columns.
    EXPECT_EQ(lags.data()[9], 2) << expression;
    EXPECT_EQ(lags.data()[18], 1) << expression;
  }
}

TEST_F(LagTest, PolynomialDistributedLag) {
  Series("x", {kEleven}, Years(1990, 2000));
  RunValue value;
  // Order 2 gives three columns. Column j, counted from 0, adds up x(-i) weighted by i to the
  // power j, for i from 0 to 4.
  ASSERT_TRUE(Evaluate("PDL(x, 4, 2)", value)) << error_;
  const Matrix& pdl = *value.GetMatrix();
  ASSERT_EQ(pdl.cols(), 3);
  // The first four years lack a full set of lags, so 11 - 4 = 7 rows remain.
  ASSERT_EQ(pdl.rows(), 7);
  EXPECT_EQ(value.IsNewMatrix(), 0);
  // Row 1 stands at 1994: x = 5, x(-1) = 4, ..., x(-4) = 1.
  EXPECT_EQ(pdl.labels()->m_TimePeriod, Years(1994, 2000));
  EXPECT_EQ(pdl.data()[0], 5 + 4 + 3 + 2 + 1);
  EXPECT_EQ(pdl.data()[7], 4 + 2 * 3 + 3 * 2 + 4 * 1);
  EXPECT_EQ(pdl.data()[14], 4 + 4 * 3 + 9 * 2 + 16 * 1);
  // The last row of the first column, at 2000, adds x from 2000 back to 1996.
  EXPECT_EQ(pdl.data()[6], 11 + 10 + 9 + 8 + 7);
  EXPECT_EQ(ColumnLine(pdl, 0, 0), "x+x(-1)+x(-2)+x(-3)+x(-4)");
  EXPECT_EQ(ColumnLine(pdl, 1, 0), "x(-1)+2*x(-2)+3*x(-3)+4*x(-4)");
  EXPECT_EQ(ColumnLine(pdl, 2, 0), "x(-1)+4*x(-2)+9*x(-3)+16*x(-4)");
  // The second line gives the call in full, with the option that was left out written as 0.
  for (int j = 0; j < 3; ++j) EXPECT_EQ(ColumnLine(pdl, j, 1), "PDL(x,4,2,0)");
  EXPECT_EQ(pdl.labels()->m_ColumnCodes, (CWordArray{0, 0, 0}));
}

TEST_F(LagTest, PolynomialLagRule) {
  const std::string rule = "Rule for PDL(M,Lag,Order,Option) is Lag>Order>0, 1<=Option<=3";
  struct Case {
    // Lag must be strictly greater than order, so PDL(x, 2, 2) is refused although the two are
    // equal.
    const char* expression;
    bool accepted;
  } cases[] = {
      {"PDL(x, 4, 2, 0)", true}, {"PDL(x, 4, 2, 3)", true}, {"PDL(x, 2, 2)", false},
      {"PDL(x, 4, 0)", false},   {"PDL(x, 4, 2, 5)", false}, {"PDL(x, 4, 2, -1)", false},
  };
  for (const Case& c : cases) {
    Series("x", {kEleven}, Years(1990, 2000));
    const std::string error = RunErrorOf(c.expression);
    if (c.accepted)
      EXPECT_EQ(error, "") << c.expression;
    else
      EXPECT_NE(error.find(rule), std::string::npos) << c.expression << " gave: " << error;
  }
}

TEST_F(LagTest, LagWindowNeedsOneColumnAndEnoughRows) {
  Series("m", {{1, 2, 3}, {4, 5, 6}}, Years(1990, 1992));
  // Column texts such as x(-1) name one series, and a matrix of two columns is refused.
  EXPECT_NE(RunErrorOf("m(-1 To -2)").find("Please use this expression for single column-matrix"),
            std::string::npos);
  // Two rows are fewer than the four lags asked for, so no complete row would be left.
  Series("s", {{1, 2}}, Years(1990, 1991));
  EXPECT_NE(RunErrorOf("PDL(s, 4, 2)").find("Rows and cols should be greater than 0"), std::string::npos);
}

TEST(TruncateTowardZeroTest, TowardZeroAndClamped) {
  const struct {
    double x;
    // Values beyond 32 bits stop at the nearest limit, and NaN gives 0. The lower limit is written
    // as a subtraction because 2147483648 by itself does not fit an int.
    std::int32_t expected;
  } cases[] = {{0.9, 0}, {-0.9, 0}, {-2.5, -2}, {3e12, 2147483647}, {-3e12, -2147483647 - 1}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(TruncateTowardZero(c.x), c.expected) << c.x;
}

}  // namespace
