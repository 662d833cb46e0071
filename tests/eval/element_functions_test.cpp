// Element-wise functions, powers and sums, and the generated regressor
// columns.
#include <gtest/gtest.h>

#include <cmath>

#include "eval/GeneratedColumns.h"
#include "host/ProcessState.h"
#include "lang/ParseTimeEvaluation.h"
#include "lags_matrix_parts_fixture.h"

namespace {

using ElementFunctionTest = MatrixPartsTest;

// Parses without the AR/MA expansion while it lives; the tests after it in
// the same process get the expansion back, pass or fail.
class WithoutArMaExpansion {
 public:
  // Saves the hook before clearing it. A hook cleared first would be saved as null, and the
  // destructor would then leave the process without the expansion.
  WithoutArMaExpansion() : previous_(ParseTimeServicesHooks().expandArMaTerms) {
    ParseTimeServicesHooks().expandArMaTerms = nullptr;
  }
  // Restoring in the destructor covers the early return of a failed ASSERT as well as the normal
  // end of the test.
  ~WithoutArMaExpansion() { ParseTimeServicesHooks().expandArMaTerms = previous_; }
  // A copy would write the saved hook back a second time at its own end of life, possibly while
  // another guard still wants it cleared.
  WithoutArMaExpansion(const WithoutArMaExpansion&) = delete;
  WithoutArMaExpansion& operator=(const WithoutArMaExpansion&) = delete;

 private:
  // Takes its type from the hook itself, so a change of the hook's signature needs no change here.
  decltype(ParseTimeServices::expandArMaTerms) previous_;
};

TEST_F(ElementFunctionTest, FunctionsOfEveryElement) {
  struct Case {
    const char* expression;
    std::vector<double> elements;
  } cases[] = {
      {"Sqrt(x)", {1, 4, 9, 16}},
      {"Pow(x, 0.5)", {1, 4, 9, 16}},
      {"x ^ 0.5", {1, 4, 9, 16}},
      {"Pow(x, 2)", {1, 256, 6561, 65536}},
      {"x ^ 2", {1, 256, 6561, 65536}},
      {"Abs(-x)", {1, 16, 81, 256}},
      {"Log(x) / Log(2)", {0, 4, std::log(81) / std::log(2), 8}},
  };
  for (const Case& c : cases) {
    // Makes x afresh for each expression, so no case can depend on what an earlier one left in it.
    Series("x", {{1, 16, 81, 256}}, Years(1990, 1993));
    RunValue value;
    ASSERT_TRUE(Evaluate(c.expression, value)) << c.expression << ": " << error_;
    const std::vector<double> got = ElementsOf(*value.GetMatrix());
    ASSERT_EQ(got.size(), c.elements.size()) << c.expression;
    // Compares with a tolerance because quotients of logarithms and fractional powers need not be
    // exact in floating point: Log(256) / Log(2) should be 8 but may miss it by a rounding step.
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.elements[k], 1e-12) << c.expression;
    // The result has to carry the operand's dates as well as its values.
    EXPECT_EQ(value.GetMatrix()->labels()->m_TimePeriod, Years(1990, 1993)) << c.expression;
  }
}

TEST_F(ElementFunctionTest, LogOfNonPositiveFollowsTheStrictOption) {
  // The only non-positive element is the last one, row 3 of column 2, which is the position the
  // strict message must name.
  const std::vector<std::vector<double>> columns = {{1, 2, 3}, {4, 5, 0}};
  // Strict calculation is on by default; the scalars' stop-on-zero-division
  // option has no say over matrix elements.
  ASSERT_EQ(Process().options.calcErrorStrict, 1);
  // Switched off to show that the strict check on Log works without it.
  Process().stopOnZeroDivision = 0;
  Series("x", columns);
  EXPECT_EQ(RunErrorOf("Log(x)"), "Non-positive argument for Log(x) function: Log(0.000000), Element No 3 at Column 2");
  // Log10 and Sqrt are never checked.
  EXPECT_EQ(RunErrorOf("Log10(x)"), "");
  // x - 1 turns the 0 into -1, so this takes the square root of a negative element and still
  // reports no error.
  EXPECT_EQ(RunErrorOf("Sqrt(x - 1)"), "");

  // Reverses both options: with strict calculation off, Log must go through even though the stop
  // on zero division is now on.
  Process().options.calcErrorStrict = 0;
  Process().stopOnZeroDivision = 1;
  RunValue value;
  ASSERT_TRUE(Evaluate("Log(x)", value)) << error_;
  // Elements lie column by column, so row 3 of column 2 is at 1 * 3 + 2 = 5. That is the 0, whose
  // logarithm is minus infinity.
  EXPECT_EQ(value.GetMatrix()->data()[5], -HUGE_VAL);
  ASSERT_TRUE(Evaluate("x ^ 0.5", value)) << error_;
  // A negative base with a fractional power has no real result, so the single element becomes NaN
  // instead of stopping the run.
  Series("n", {{-4}});
  ASSERT_TRUE(Evaluate("n ^ 0.5", value)) << error_;
  EXPECT_TRUE(std::isnan(value.GetMatrix()->data()[0]));
}

TEST_F(ElementFunctionTest, SumsAcrossColumnsAndRows) {
  // Each column is ten times the one before, so a sum shows by its digits which elements went into
  // it.
  Matrix* x = Series("x", {{1, 2, 3}, {10, 20, 30}, {100, 200, 300}}, Years(1990, 1992));
  RunValue value;
  // SumCol adds across the columns and leaves one element per row: 1 + 10 + 100 = 111 for the
  // first.
  ASSERT_TRUE(Evaluate("SumCol(x)", value)) << error_;
  EXPECT_EQ(ElementsOf(*value.GetMatrix()), (std::vector<double>{111, 222, 333}));
  EXPECT_EQ(value.GetMatrix()->labels()->m_TimePeriod, Years(1990, 1992));
  // SumRow adds down the rows and leaves one element per column: 1 + 2 + 3 = 6 for the first.
  ASSERT_TRUE(Evaluate("SumRow(x)", value)) << error_;
  EXPECT_EQ(value.GetMatrix()->rows(), 1);
  EXPECT_EQ(ElementsOf(*value.GetMatrix()), (std::vector<double>{6, 60, 600}));
  // One row that still carries the three-point period.
  EXPECT_EQ(value.GetMatrix()->labels()->m_TimePeriod, Years(1990, 1992));
  // Neither sum may use its operand as working storage.
  EXPECT_EQ(ElementsOf(*x), (std::vector<double>{1, 2, 3, 10, 20, 30, 100, 200, 300}));
}

TEST_F(ElementFunctionTest, SumOverASet) {
  // The term is evaluated once per member.
  Series("XA", {{1, 2}});
  Series("XB", {{10, 20}});
  RunValue value;
  // The SET text is put before the assignment and run first, so S is filled when the sum walks it.
  // Three members give 3 * 1 and 3 * 2.
  ASSERT_TRUE(Evaluate("Sum(S, XA)", value, "SET S = A, B, C;")) << error_;
  EXPECT_EQ(ElementsOf(*value.GetMatrix()), (std::vector<double>{3, 6}));
  // Adding up in place in the first member's matrix would leave 3 and 6 here.
  EXPECT_EQ(ElementsOf(*Var("XA")->GetMatrix()), (std::vector<double>{1, 2}));
  const SetValue* set = Var("S")->GetValueAs<SetValue>();
  ASSERT_NE(set, nullptr);
  // The sum must end its loop over the set and clear the current member, or a later use of S would
  // still see it as looping.
  EXPECT_EQ(set->m_bLooping, 0);
  EXPECT_EQ(set->m_strCurrentMember, "");

  // One member: that evaluation's matrix itself.
  ASSERT_TRUE(Evaluate("Sum(T, XB)", value, "SET T = B;")) << error_;
  EXPECT_EQ(value.GetMatrix(), Var("XB")->GetMatrix());
  // Not marked as new, because the matrix still belongs to XB; a caller that took it for its own
  // could free the variable's value.
  EXPECT_EQ(value.IsNewMatrix(), 0);
}

// Both forms parse without errors, which Evaluate checks, and fail only when they are run.
TEST_F(ElementFunctionTest, SumForms) {
  Series("x", {{1, 2}}, Years(1990, 1991));
  EXPECT_EQ(RunErrorOf("Sum(x, S)", "SET S = A, B;"), "Matrix is not created.");
  EXPECT_EQ(RunErrorOf("Sum(x, [1990 To 2000])"), "missing code for matrix node type 196");
}

TEST_F(ElementFunctionTest, ConstantColumn) {
  struct Case {
    // The period given to x; its single element plays no part in the expected column.
    TimePeriod xPeriod;
    TimePeriod current;
    const char* expression;
    // Rows follow from the period, both ends included: 1990 to 1994 gives 5, and 1980 to 1985
    // gives 6.
    int rows;
    TimePeriod period;
  } cases[] = {
      // No name before it: the current period.
      {Years(1980, 1985), Years(1990, 1994), "Const + x", 5, Years(1990, 1994)},
      // A series named before it gives its period.
      {Years(1980, 1985), Years(1990, 1994), "x + Const", 6, Years(1980, 1985)},
      {TimePeriod(1, 1, 1, 1, 1), Years(1990, 1994), "x + Const", 500, TimePeriod{}},
      // An undated matrix: its unset period counts one point.
      {TimePeriod{}, Years(1990, 1994), "x + Const", 1, TimePeriod{}},
  };
  for (const Case& c : cases) {
    Series("x", {{1}}, c.xPeriod);
    CurrentPeriod(c.current);
    // Parses the whole assignment but runs just the constant's node below, so the column is seen
    // before x is added to it.
    ProgramNode* assignment = Only(std::string("y = ") + c.expression + ";");
    ASSERT_NE(assignment, nullptr);
    ProgramNode* sum = assignment->child2.node();
    // The constant may stand on either side of the plus, so it is found by its subtype.
    ProgramNode* constant = sum->child1.node()->subtype == Constant_Matrix_Node ? sum->child1.node() : sum->child2.node();
    RunValue value;
    ASSERT_TRUE(RunInRun(constant, value)) << c.expression << ": " << error_;
    const Matrix& m = *value.GetMatrix();
    EXPECT_EQ(m.rows(), c.rows) << c.expression;
    EXPECT_EQ(m.labels()->m_TimePeriod, c.period) << c.expression;
    // Reading the last element also shows that the column is filled to its end.
    EXPECT_EQ(m.data()[m.rows() - 1], 1.0) << c.expression;
    EXPECT_EQ(ColumnLine(m, 0, 0), "Const") << c.expression;
  }
}

TEST_F(ElementFunctionTest, TimeTrendAndDummies) {
  struct Case {
    TimePeriod current;
    const char* expression;
    // Time is the year for yearly data and year * 4 + quarter for quarterly data: 1990.1 gives
    // 1990 * 4 + 1 = 7961. A dummy that starts before the current period lengthens the column:
    // 1985 to 2000 makes 16 rows, the first four of them 1.
    std::vector<double> elements;
  } cases[] = {
      {Years(1990, 1995), "Time", {1990, 1991, 1992, 1993, 1994, 1995}},
      {TimePeriod(1990, 1, 1991, 1, 4), "Time", {7961, 7962, 7963, 7964, 7965}},
      {TimePeriod(1990, 3, 1991, 1, 4), "Time", {7963, 7964, 7965}},
      {Years(1990, 2000), "Dummy [1995]", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {Years(1995, 2000), "Dummy [1985 To 1988]",
       {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {TimePeriod(1990, 1, 1990, 4, 4), "Dummy [1990.2 To 1990.3 # 4]", {0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    CurrentPeriod(c.current);
    // A failed run gives an empty vector, so the comparison fails and the error text tells why.
    EXPECT_EQ(Elements(c.expression), c.elements) << c.expression << ": " << error_;
  }
}

TEST_F(ElementFunctionTest, ErrorTermColumns) {
  // The terms are read here as the columns they evaluate to; the parser
  // would write the AR terms of `y = ...` out (and refuse its MA terms),
  // so these expressions are parsed without that expansion.
  const WithoutArMaExpansion plainTerms;
  // x covers three years and the current period six, so the number of rows tells which of the two
  // a term took its period from.
  Series("x", {{1, 2, 3}}, Years(1990, 1992));
  CurrentPeriod(Years(1990, 1995));
  // Outside a regression: a zero column over the current period.
  RunValue value;
  ASSERT_TRUE(Evaluate("AR(2)", value)) << error_;
  EXPECT_EQ(ElementsOf(*value.GetMatrix()), std::vector<double>(6, 0.0));

  // Must come after the check above, since it puts the rest of the test inside a regression, the
  // error cases at the end included.
  RegressionStatementGuard inRegression;
  struct Case {
    const char* expression;
    int cols;
    const char* name;
    std::vector<std::string> lags;
  } cases[] = {
      {"x + AR(2)", 1, "CB_AR", {"2"}},
      {"x + AR1To(3)", 3, "CB_AR", {"1", "2", "3"}},
      {"x + MA(1.7)", 1, "CB_MA", {"1"}},
      {"x + MA1To(2)", 2, "CB_MA", {"1", "2"}},
  };
  for (const Case& c : cases) {
    ProgramNode* sum = Only(std::string("y = ") + c.expression + ";")->child2.node();
    // Runs just the right operand of the sum, so the term's own columns can be checked without x
    // added in.
    ASSERT_TRUE(RunInRun(sum->child2.node(), value)) << c.expression << ": " << error_;
    const Matrix& m = *value.GetMatrix();
    EXPECT_EQ(m.rows(), 3) << c.expression;
    ASSERT_EQ(m.cols(), c.cols) << c.expression;
    EXPECT_EQ(m.labels()->m_TimePeriod, Years(1990, 1992)) << c.expression;
    // Each column text has the term's name on its first line and the lag on its second. The lag
    // 1.7 is cut to 1.
    for (int j = 0; j < c.cols; ++j) {
      EXPECT_EQ(ColumnLine(m, j, 0), c.name) << c.expression;
      EXPECT_EQ(ColumnLine(m, j, 1), c.lags[j]) << c.expression;
    }
  }
  // Lags must be at least 1. The message quotes the lag it was given, for the To forms too.
  EXPECT_EQ(RunErrorOf("x + AR(0)"), "Please assign positive lag to Auto-Regressive process. current lag = 0");
  EXPECT_EQ(RunErrorOf("x + MA1To(-1)"), "Please assign positive lag to Moving Average process. current lag = -1");
  // Some other term must come before an AR or MA term; x after it does not help.
  EXPECT_EQ(RunErrorOf("AR(1) + x"), "AR( ) or Ar1To( ) could not be used alone or at first position");
  EXPECT_EQ(RunErrorOf("MA(1)"), "MA( ) or MA1To( ) could not be used alone or at first position");
}

}  // namespace
