#pragma once
// Series for one-point evaluations: yearly X, Y and Z over overlapping
// periods (Z with zeros) and quarterly Q; the environment's run state is
// put back after each test.
#include "eval/OnePointEvaluation.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "matrix_expr_fixture.h"

class OnePointSeriesTest : public MatrixExpressionTest {
 protected:
  void SetUp() override {
    MatrixExpressionTest::SetUp();
    Define("X", {{3, 5, 4, 8, 10, 9, 12, 15, 14, 20}}, TimePeriod(1990, 1, 1999, 1, 1));
    Define("Y", {{2, 1, 4, 2, 5, 3, 6, 4, 7, 5}}, TimePeriod(1991, 1, 2000, 1, 1));
    Define("Z", {{1, 0, 2, 0}}, TimePeriod(1990, 1, 1993, 1, 1));
    Define("Q", {{10, 11, 12, 13, 14, 15, 16, 17}}, TimePeriod(1994, 1, 1995, 4, 4));
  }
  void TearDown() override {
    env_->m_bSimulationMode = 0;
    env_->m_iRunMode = 4;
    env_->m_pCurrentModel = nullptr;
    Process().stopOnZeroDivision = 0;
    SetAddFactorTarget(*env_, nullptr);
    MatrixExpressionTest::TearDown();
  }

  // The general evaluator's value of the parsed expression at one point, in
  // simulation mode; false after a run error (its message in error_).
  bool AtPoint(ProgramNode* item, const TimePeriod& point, double& value) {
    item->evaluationPoint = {point.startYear, point.startSub, point.startYear, point.startSub, point.frequency};
    env_->m_EvaluationTimePoint = point;
    env_->m_bSimulationMode = 1;
    RunValue result;
    const bool ran = RunInRun(item, result);
    env_->m_bSimulationMode = 0;
    value = result.value;
    return ran;
  }
};
