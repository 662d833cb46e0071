// Add-factor assignments compute a variable's add-factor series over their
// period, reading the existing add factor where the right side names the
// variable, and leave the variable's own series alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/OnePointEvaluation.h"
#include "lang/Environment.h"
#include "matrix_expr_fixture.h"

namespace {

class AddFactorTest : public MatrixExpressionTest {
 protected:
  // Puts the text into the environment, parses it to its one statement and runs that. It returns
  // false when there is no statement or the run fails; after a failed run the message is in
  // error_.
  bool RunStatement(const std::string& text) {
    env_->m_strProgramText = text;
    ProgramNode* statement = Only(text);
    EXPECT_EQ(Errors(), 0) << text;
    if (!statement) return false;
    RunValue ignored;
    return RunInRun(statement, ignored);
  }
};

TEST_F(AddFactorTest, AssignmentsBuildAndWidenTheAddFactorSeries) {
  // The pointer is kept so that the end of the test can check that X still holds this very matrix,
  // and not merely an equal one.
  const Matrix* own = Define("X", {{1, 2, 3, 4, 5, 6}}, TimePeriod(2000, 1, 2005, 1, 1));
  struct Step {
    const char* statement;
    TimePeriod period;
    std::vector<double> addFactor;
  };
  // The steps build on each other, so their order matters. X on the right is the existing add
  // factor: 2002 gives 0.5 + 1 = 1.5, where the series itself would give 4. In the last step 2003
  // gives 1.5 * 2 = 3, while 2004 and 2005 had no add factor, count as 0 and stay 0.
  const Step steps[] = {
      {"Const + [2001 To 2003] X = 0.5;", TimePeriod(2001, 1, 2003, 1, 1), {0.5, 0.5, 0.5}},
      {"Const + [2002 To 2003] X = X + 1;", TimePeriod(2001, 1, 2003, 1, 1), {0.5, 1.5, 1.5}},
      {"Const + [2003 To 2005] X = X * 2;", TimePeriod(2001, 1, 2005, 1, 1), {0.5, 1.5, 3, 0, 0}},
  };
  CVariable* x = Var("X");
  ASSERT_NE(x, nullptr);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.statement);
    ASSERT_TRUE(RunStatement(step.statement)) << error_;
    ASSERT_NE(x->m_pSecondMatrix, nullptr);
    EXPECT_EQ(Elements(x->m_pSecondMatrix.get()), step.addFactor);
    EXPECT_EQ(x->m_pSecondMatrix->labels()->m_TimePeriod, step.period);
    // The run must leave neither a target nor a mode behind, or the next statement naming X could
    // still be taken for an add-factor calculation.
    EXPECT_EQ(AddFactorTarget(*env_), nullptr);
    EXPECT_EQ(env_->m_bSimulationMode, 0);
  }
  EXPECT_EQ(x->GetMatrix(), own);
  EXPECT_EQ(Elements(own), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(AddFactorTest, PeriodErrorsStopTheAssignment) {
  Define("X", {{1, 2, 3}}, TimePeriod(2000, 1, 2002, 1, 1));
  struct Case {
    const char* statement;
    const char* message;
  };
  // A reversed period fails with or without an add factor. The last row shows the limit of
  // widening: a series that starts in 2000 cannot be extended back to 1999.
  const Case cases[] = {
      {"Const + [2003 To 2001] X = 1;", "Time Period is in reversed order: [2003 To 2001]."},
      {"[2003 To 2001] X = 1;", "Time Period is in reversed order: [2003 To 2001]."},
      {"[1999 To 2001] X = 1;", "Can't expand the left time point [2000] of Matrix X' to earlier time point [1999]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_FALSE(RunStatement(c.statement));
    EXPECT_EQ(error_, c.message);
    // The state has to be cleared on the error path too, since later statements run in the same
    // environment.
    EXPECT_EQ(env_->m_bSimulationMode, 0);
    EXPECT_EQ(env_->m_pTargetVariable, nullptr);
  }
}

}  // namespace
