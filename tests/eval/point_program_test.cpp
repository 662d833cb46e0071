// The compiled point program of dated assignments: wherever it gives a
// value it is the general one-point evaluator's, bit for bit; it hands back
// exactly the points the evaluator reports or divides by zero at, and it
// refuses to compile where the evaluator's choices are not fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "eval/OnePointEvaluation.h"
#include "eval/PointProgram.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "one_point_fixture.h"

namespace {

class PointProgramTest : public OnePointSeriesTest {
 protected:
  void SetUp() override {
    OnePointSeriesTest::SetUp();
    Define("U", {{7, 8, 9}});  // undated: indexed from the assignment's period
  }

  // The environment as a dated assignment over the period sets it.
  void EnterPeriod(const TimePeriod& period) {
    env_->m_bSimulationMode = 1;
    env_->m_CurrentModelTimePoint = period;
  }

  static TimePeriod PointAt(const TimePeriod& period, int step) {
    const int index = period.startSub - 1 + step;
    const int year = period.startYear + index / period.frequency;
    const int sub = index % period.frequency + 1;
    return TimePeriod(year, sub, year, sub, period.frequency);
  }

  bool RunProgram(const std::string& text) {
    env_->m_strProgramText = text;
    ProgramNode* root = Parse(text);
    if (Errors() != 0) return false;
    RunValue value;
    return RunInRun(root, value);
  }
  std::vector<double> Series(const char* name) { return Elements(Var(name) ? Var(name)->GetMatrix() : nullptr); }
};

bool SameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TEST_F(PointProgramTest, CompiledPointsAreTheGeneralEvaluatorsPoints) {
  const TimePeriod years(1987, 1, 2002, 1, 1);
  struct Case {
    const char* expression;
    TimePeriod period;
    int zeroDivisors;  // points the general evaluator divides by zero at
  };
  const Case cases[] = {
      {"X(-1) * 2 + Y", years, 0},
      {"(X + Y(1)) / Y", years, 0},
      {"X(-2) - X(-1) * 0.5 + 3", years, 0},
      {"-X + 3 / Y", years, 0},
      {"3 - X(-1) * (1 - Y) - 5 / (Y - 1)", years, 1},
      {"X ^ 2 - Y(-1) ^ 0.5", years, 0},
      {"X(-1)(-1) + Const", years, 0},
      {"+X * (Y - 1) / 2 - (X - Y) / (X + Y)", years, 0},
      {"X * (2 + 3) - 4 / X(-1 - 1)", years, 0},
      {"1 / Z", years, 2},
      {"X / (Z - 1) + 10 - Z", years, 1},
      {"Q(-4) * 2 - Q / 4", TimePeriod(1993, 3, 1996, 2, 4), 0},
      {"U * 2 + U(-1)", TimePeriod(2001, 1, 2004, 1, 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    ProgramNode* item = MatrixItem(c.expression);
    ASSERT_NE(item, nullptr);
    EnterPeriod(c.period);
    PointProgram program;
    ASSERT_TRUE(program.Compile(*env_, item, c.period));
    int handedBackAtValues = 0, values = 0;
    const int steps = c.period.GetPointCount();
    for (int step = 0; step < steps; ++step) {
      const TimePeriod point = PointAt(c.period, step);
      const PointProgram::Result compiled = program.Evaluate(step);
      double general = 0;
      const bool ran = AtPoint(item, point, general);
      SCOPED_TRACE(point.FormatStart());
      if (!ran) {
        EXPECT_FALSE(compiled.ok) << "the evaluator reports: " << error_;
        continue;
      }
      ++values;
      if (!compiled.ok) {
        ++handedBackAtValues;  // a division by zero, with the stop option off
        continue;
      }
      EXPECT_TRUE(SameNumber(compiled.value, general)) << compiled.value << " vs " << general;
    }
    EXPECT_GT(values, 0);
    EXPECT_EQ(handedBackAtValues, c.zeroDivisors);
  }
}

TEST_F(PointProgramTest, WhatTheCompiledFormCannotFixStaysWithTheEvaluator) {
  const TimePeriod years(1990, 1, 1999, 1, 1);
  const char* expressions[] = {"Log(X)", "X / 0", "X + Q", "Dot(X)", "X(-1) + Trend"};
  for (const char* expression : expressions) {
    SCOPED_TRACE(expression);
    ProgramNode* item = MatrixItem(expression);
    ASSERT_NE(item, nullptr);
    EnterPeriod(years);
    PointProgram program;
    EXPECT_FALSE(program.Compile(*env_, item, years));
    EXPECT_FALSE(program.IsCompiled());
  }
  ProgramNode* item = MatrixItem("X * 2");
  ASSERT_NE(item, nullptr);
  EnterPeriod(years);
  PointProgram program;
  // A model run chooses variables by its mode and pass.
  ModelRecord record("M", "", env_.get());
  env_->m_pCurrentModel = &record;
  EXPECT_FALSE(program.Compile(*env_, item, years));
  env_->m_pCurrentModel = nullptr;
  // A running add-factor assignment redirects reads of its variable.
  SetAddFactorTarget(*env_, Var("X"));
  EXPECT_FALSE(program.Compile(*env_, item, years));
  SetAddFactorTarget(*env_, nullptr);
  EXPECT_TRUE(program.Compile(*env_, item, years));
  // Outside the simulation mode the node is a whole-matrix expression.
  env_->m_bSimulationMode = 0;
  EXPECT_FALSE(program.Compile(*env_, item, years));
}

TEST_F(PointProgramTest, RunsOfPointsAreThePointByPointValues) {
  // Long series with zeros here and there, read past both ends, so that
  // blocks of points meet reads outside and zero divisors at any place.
  const int rows = 1000;
  std::vector<double> x(rows), y(rows);
  for (int r = 0; r < rows; ++r) {
    x[r] = 1.0 + (r % 37) * 0.75;
    y[r] = (r == 5 || r == 600) ? 0.0 : 2.0 + (r % 11) * 0.5;
  }
  Define("LX", {x}, TimePeriod(1, 1, 1000, 1, 1));
  Define("LY", {y}, TimePeriod(3, 1, 1002, 1, 1));
  const TimePeriod period(1, 1, 1010, 1, 1);
  const char* expressions[] = {
      "(LX(-1) * 0.5 + LY - LX(-2) / 2 + LY(-1) * 3) * 0.25 - LX / LY(-3)",
      "2 / LY + LX ^ 0.5 - (LX - 1) ^ 1.5 / (LY - 2)",
      "LX(400) - LX(-400) + 1",
  };
  for (const char* expression : expressions) {
    SCOPED_TRACE(expression);
    ProgramNode* item = MatrixItem(expression);
    ASSERT_NE(item, nullptr);
    EnterPeriod(period);
    PointProgram program;
    ASSERT_TRUE(program.Compile(*env_, item, period));
    const std::int64_t steps = period.GetPointCount();
    std::vector<double> out(steps + 20, -1.0);
    const std::int64_t row = 10;  // the written column starts before the period
    std::vector<bool> handedBack(steps, false);
    for (std::int64_t step = 0; step < steps;) {
      step = program.RunInto(step, steps, out.data(), row, static_cast<std::int64_t>(out.size()));
      if (step < steps) handedBack[step++] = true;
    }
    for (std::int64_t step = 0; step < steps; ++step) {
      const PointProgram::Result one = program.Evaluate(step);
      ASSERT_EQ(one.ok, !handedBack[step]) << "step " << step;
      if (one.ok) ASSERT_TRUE(SameNumber(out[row + step], one.value)) << "step " << step;
      else ASSERT_EQ(out[row + step], -1.0) << "step " << step;
    }
  }
}

TEST_F(PointProgramTest, ARecursionSeesEachPointItJustWrote) {
  const int rows = 700;
  Matrix* r = Define("R", {std::vector<double>(rows, 1.0)}, TimePeriod(1, 1, rows, 1, 1));
  ProgramNode* item = MatrixItem("R(-5) * 0.5 + R(-200) / 4 + R(3)");
  ASSERT_NE(item, nullptr);
  const TimePeriod period(2, 1, rows, 1, 1);
  EnterPeriod(period);
  PointProgram program;
  ASSERT_TRUE(program.Compile(*env_, item, period));
  std::vector<double> expected(rows, 1.0);
  for (int i = 1; i < rows; ++i)
    expected[i] = (i >= 5 ? expected[i - 5] * 0.5 : 0.0) + (i >= 200 ? expected[i - 200] / 4 : 0.0) + (i + 3 < rows ? 1.0 : 0.0);
  // Reads outside (R(-200) early on, R(3) at the end) are handed back; the
  // general evaluator would keep those points, here they are filled as the
  // expected values say to go on.
  const std::int64_t steps = period.GetPointCount();
  for (std::int64_t step = 0; step < steps;) {
    step = program.RunInto(step, steps, r->data(), 1, rows);
    if (step < steps) r->data()[1 + step] = expected[1 + step], ++step;
  }
  EXPECT_EQ(Elements(r), expected);
}

TEST_F(PointProgramTest, DatedAssignmentsMixCompiledAndHandedBackPoints) {
  // Reads outside X keep the point's value; the recursion reads the points
  // just written; a zero divisor gives 0 or stops the run by the option.
  ASSERT_TRUE(RunProgram("[1988 TO 2001] W = X(-1) + 1;")) << error_;
  EXPECT_EQ(Series("W"), (std::vector<double>{0, 0, 0, 4, 6, 5, 9, 11, 10, 13, 16, 15, 21, 0}));
  ASSERT_TRUE(RunProgram("[1992 TO 1995] X = X(-1) + X(-2);")) << error_;
  EXPECT_EQ(Series("X"), (std::vector<double>{3, 5, 8, 13, 21, 34, 12, 15, 14, 20}));
  ASSERT_TRUE(RunProgram("[1990 TO 1993] V = 1 / Z + 1;")) << error_;
  EXPECT_EQ(Series("V"), (std::vector<double>{2, 1, 1.5, 1}));
  Process().stopOnZeroDivision = 1;
  EXPECT_FALSE(RunProgram("[1990 TO 1993] V = 10 / Z;"));
  EXPECT_EQ(error_, "zero division error when dividing a matrix element, Z.");
  EXPECT_EQ(Series("V"), (std::vector<double>{10, 1, 1.5, 1}));
}

}  // namespace
