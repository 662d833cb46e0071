// The one-point evaluation of matrix expressions: at every point it gives
// what the whole-matrix evaluation holds in that point's row, and invalid
// divisions follow the stop-on-zero-division option.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "eval/OnePointEvaluation.h"
#include "eval/TimeAccess.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "one_point_fixture.h"

namespace {

using OnePointTest = OnePointSeriesTest;

// Evaluates each expression once as a whole matrix, then walks its rows and evaluates the same
// parsed node again at each row's date through AtPoint. The dates come from the result's own
// period, so the test needs no knowledge of how lags and leads shorten it.
TEST_F(OnePointTest, EveryPointEqualsTheWholeMatrixRow) {
  const char* expressions[] = {
      "X(-1) * 2 + Y",      "(X + Y(1)) / Y",        "X(-2) - X(-1) * 0.5 + 3",
      "-X + 3 / Y",         "(X - X(-1)) * 100 / X(-1)", "X ^ 2 - Y(-1) ^ 0.5",
      "X(-1)(-1) + Const",  "+X * (Y - 1) / 2",      "Q(-4) * 2 - Q",
  };
  for (const char* expression : expressions) {
    SCOPED_TRACE(expression);
    ProgramNode* item = MatrixItem(expression);
    ASSERT_NE(item, nullptr);
    RunValue whole;
    ASSERT_TRUE(RunInRun(item, whole)) << error_;
    const Matrix* m = whole.GetMatrix();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->labels(), nullptr);
    const TimePeriod period = m->labels()->m_TimePeriod;
    ASSERT_GE(period.frequency, 1);
    ASSERT_GT(m->rows(), 0);
    for (int row = 1; row <= m->rows(); ++row) {
      // The row becomes a zero-based count of sub-periods from the start of the start year. With a
      // start of 1994.3, frequency 4 and row 4, step is 3 - 1 + 4 - 1 = 5, which gives year 1994 +
      // 5 / 4 = 1995 and sub-period 5 % 4 + 1 = 2.
      const int step = period.startSub - 1 + row - 1;
      const TimePeriod point(period.startYear + step / period.frequency, step % period.frequency + 1, 0, 0,
                             period.frequency);
      double value = 0;
      ASSERT_TRUE(AtPoint(item, point, value)) << error_ << " at row " << row;
      EXPECT_NEAR(value, m->data()[row - 1], 1e-12) << "row " << row;
      // The environment is shared by all the points, so an offset left over from a lag such as
      // X(-1)(-1) could shift the reads of later points.
      EXPECT_EQ(env_->m_iLagOffset, 0);
    }
  }
}

// X starts in 1990, so X(-1) at 1990 asks for 1989. The lag offset must be back at 0 on this error
// path too, not only after a value.
TEST_F(OnePointTest, ReadOutsideTheSeriesIsTheTimeIndexError) {
  ProgramNode* item = MatrixItem("X(-1)");
  ASSERT_NE(item, nullptr);
  double value = 0;
  EXPECT_FALSE(AtPoint(item, TimePeriod(1990, 1, 1990, 1, 1), value));
  EXPECT_NE(error_.find("Time index"), std::string::npos) << error_;
  EXPECT_NE(error_.find("out of"), std::string::npos) << error_;
  EXPECT_EQ(env_->m_iLagOffset, 0);
}

// Division by zero and domain errors: 0 without the option, the message in
// a plain run with it, the node listed once on a current model's list.
TEST_F(OnePointTest, InvalidArgumentsFollowTheStopOption) {
  struct Case {
    const char* expression;
    int stop;
    int runMode;
    // Whether the record is made the environment's current model for the case.
    bool model;
    const char* message;  // "" when the value is 0.0 without an error
    bool listed;
  };
  // The third case has the stop option on and still expects 0.0 without an error: there it is run
  // mode 3 with a current model that decides. The last case has a model too, but in run mode 1 the
  // node is not listed.
  const Case cases[] = {
      {"X / Z", 0, 4, false, "", false},
      {"X / Z", 1, 4, false, "zero division error when dividing a matrix element, Z.", false},
      {"X / Z", 1, 3, true, "", true},
      {"X / 0", 1, 4, false, "zero division error 0.", false},
      {"Log(X - 6)", 1, 4, false, "Non-positive argument for Log(X - 6) function: Log(-1.000000), Year = 1991", false},
      {"Log(X - 6)", 0, 3, true, "", true},
      {"1 / Z", 0, 1, true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    // A new record for each case starts with an empty list, so the size checked below counts this
    // case alone.
    ModelRecord record("M", "", env_.get());
    ProgramNode* item = MatrixItem(c.expression);
    ASSERT_NE(item, nullptr);
    Process().stopOnZeroDivision = c.stop;
    env_->m_iRunMode = c.runMode;
    env_->m_pCurrentModel = c.model ? &record : nullptr;
    // In 1991 X is 5 and Z is 0, so X / Z divides by zero and X - 6 is -1, the argument quoted in
    // the Log message.
    const TimePeriod point(1991, 1, 1991, 1, 1);
    env_->m_EvaluationTimePoint = TimePeriod(1991, 1, 1991, 1, 1);
    // Starting from -1 keeps an unwritten value from passing as the expected 0.0.
    double value = -1;
    // The second pass meets the same failure on the same node, which shows that the list does not
    // take it twice. A run that ended in an error is not repeated.
    for (int pass = 0; pass < 2; ++pass) {
      const bool ran = AtPoint(item, point, value);
      EXPECT_EQ(ran, c.message[0] == '\0') << error_;
      if (!ran) {
        EXPECT_EQ(error_, c.message);
        break;
      }
      EXPECT_EQ(value, 0.0);
    }
    EXPECT_EQ(record.m_aFailedDivisions.size(), c.listed ? 1u : 0u);
    // The record dies with this loop iteration, so the environment must let go of its address
    // first.
    env_->m_pCurrentModel = nullptr;
    env_->m_iRunMode = 4;
  }
}

TEST_F(OnePointTest, ValidDivisionTakesTheNodeOffTheList) {
  ModelRecord record("M", "", env_.get());
  ProgramNode* item = MatrixItem("X / Z");
  ASSERT_NE(item, nullptr);
  env_->m_iRunMode = 3;
  env_->m_pCurrentModel = &record;
  double value = 0;
  ASSERT_TRUE(AtPoint(item, TimePeriod(1991, 1, 1991, 1, 1), value));
  EXPECT_EQ(record.m_aFailedDivisions.size(), 1u);
  // In 1992 X is 4 and Z is 2. The valid result 2.0 removes the entry that the zero of 1991 had
  // put on the list.
  ASSERT_TRUE(AtPoint(item, TimePeriod(1992, 1, 1992, 1, 1), value));
  EXPECT_EQ(value, 2.0);
  EXPECT_TRUE(record.m_aFailedDivisions.empty());
}

// These expressions read no series. The dummy is checked before, on and after its range, and 1995
// giving 1.0 shows that the end year belongs to it.
TEST_F(OnePointTest, PointValuesOfTheGeneratedColumns) {
  struct Case {
    const char* expression;
    TimePeriod point;
    double expected;
  };
  const Case cases[] = {
      {"Dummy [1993 To 1995]", TimePeriod(1992, 1, 1992, 1, 1), 0.0},
      {"Dummy [1993 To 1995]", TimePeriod(1995, 1, 1995, 1, 1), 1.0},
      {"Dummy [1993 To 1995]", TimePeriod(1996, 1, 1996, 1, 1), 0.0},
      {"Const", TimePeriod(1990, 1, 1990, 1, 1), 1.0},
      {"Time", TimePeriod(1993, 1, 1993, 1, 1), 1993.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    ProgramNode* item = MatrixItem(c.expression);
    ASSERT_NE(item, nullptr);
    double value = -1;
    ASSERT_TRUE(AtPoint(item, c.point, value)) << error_;
    EXPECT_EQ(value, c.expected);
  }
}

}  // namespace
