/*
 * Computes single numbers from matrices and time points: an element at a time or cell, a growth
 * rate, a sum, a determinant, a trend. RunScalarFromMatrix picks the calculation by node subtype
 * and is installed as the runner during static initialization. Reads by time turn the point into a
 * row through the series' own period and take the column from the environment. A missing matrix
 * gives 0 in these calculations.
 */
#include "eval/SeriesScalars.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "eval/MatrixEvaluation.h"
#include "eval/TimeAccess.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "lang/ScalarExpressions.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"

namespace {

// Clears the simulation mode for the whole-matrix evaluation of an operand
// and restores it when the read is done (a raised error ends the run, so
// the mode is then not needed any more).
class WholeMatrixMode {
 public:
  explicit WholeMatrixMode(CEnvironment& env) : env_(env), saved_(env.m_bSimulationMode) {
    env.m_bSimulationMode = 0;
  }
  ~WholeMatrixMode() { env_.m_bSimulationMode = saved_; }
  // A copy would write the saved mode back a second time, possibly after someone else had changed
  // it.
  WholeMatrixMode(const WholeMatrixMode&) = delete;
  WholeMatrixMode& operator=(const WholeMatrixMode&) = delete;

 private:
  CEnvironment& env_;
  int saved_;
};

// The row of a point in a series through its own period; a matrix without
// labels has no period to count by.
bool RowOfPointInSeries(const Matrix& series, const TimePeriod& point, std::int32_t& row) {
  if (!series.labels()) {
    RaiseError("Matrix %s lacks of Time Peoriod.", series.GetName().c_str());
    return false;
  }
  // Positions count from 1, so position 1 falls on the lower bound; with lower bound 3, position 4
  // is row 3 - 1 + 4 = 6. On failure the caller's row stays untouched.
  row = series.row_lower_bound() - 1 + RowOfTimePoint(series.labels()->m_TimePeriod, point);
  return true;
}

std::int32_t CurrentColumn(const CEnvironment& env, const Matrix& m) {
  // The environment's column counts from 1 as well: column 2 of a matrix whose columns start at 5
  // is column 6.
  return m.col_lower_bound() + env.m_iCurrentColumn - 1;
}

double ElementAtTime(CEnvironment& env, ProgramNode* node) {
  // The mode stays cleared until the function returns, so the time point is evaluated under it
  // too, and the early return restores it.
  WholeMatrixMode whole(env);
  RunValue series = EvaluateMatrixExpression(env, node->child1.node());
  const TimePeriod point = RunNode(env, node->child2.node()).timePeriod;
  Matrix* m = series.GetMatrix();
  std::int32_t row = 0;
  if (!m || !RowOfPointInSeries(*m, point, row)) return 0.0;
  return ReadMatrixElement(*m, row, CurrentColumn(env, *m));
}

double ElementAtCell(CEnvironment& env, ProgramNode* node) {
  RunValue matrix = EvaluateMatrixExpression(env, node->child1.node());
  const TimePeriod cell = RunNode(env, node->child2.node()).timePeriod;
  Matrix* m = matrix.GetMatrix();
  if (!m) return 0.0;
  // The cell carries the column in its first and the row in its second word.
  return ReadMatrixElement(*m, cell.startSub, cell.startYear);
}

double GrowthRate(CEnvironment& env, ProgramNode* node) {
  WholeMatrixMode whole(env);
  RunValue series = EvaluateMatrixExpression(env, node->child1.node());
  const TimePeriod period = RunNode(env, node->child2.node()).timePeriod;
  Matrix* m = series.GetMatrix();
  if (!m) return 0.0;
  // The end of the period is recast as a point of its own, so that the same row lookup serves both
  // ends.
  const TimePeriod endPoint(period.endYear, period.endSub, period.endYear, period.endSub, period.frequency);
  std::int32_t r1 = 0, r2 = 0;
  if (!RowOfPointInSeries(*m, period, r1) || !RowOfPointInSeries(*m, endPoint, r2)) return 0.0;
  const std::int32_t c = CurrentColumn(env, *m);
  const double a = ReadMatrixElement(*m, r1, c);
  const double b = ReadMatrixElement(*m, r2, c);
  // Average compound growth per row, in percent: 100 rising to 121 two rows later gives 1.21^(1/2)
  // = 1.1, hence 10.
  return std::pow(b / a, 1.0 / static_cast<double>(r2 - r1)) * 100.0 - 100.0;
}

double SumOfElements(CEnvironment& env, ProgramNode* node) {
  RunValue matrix = EvaluateMatrixExpression(env, node->child1.node());
  const Matrix* m = matrix.GetMatrix();
  if (!m) return 0.0;
  double sum = 0.0;
  // Walks the storage directly, so row and column bounds play no part; a matrix with no elements
  // sums to 0.
  for (std::int32_t k = 0; k < m->element_count(); ++k) sum += m->data()[k];
  return sum;
}

double Determinant(CEnvironment& env, ProgramNode* node) {
  RunValue matrix = EvaluateMatrixExpression(env, node->child1.node());
  const Matrix* m = matrix.GetMatrix();
  return m ? m->determinant() : 0.0;
}

double Trend(CEnvironment& env) {
  // A start year below 1 marks that no evaluation time is set.
  if (env.m_EvaluationTimePoint.startYear < 1) {
    RaiseError("Time is not applicable unless within simulation process.");
    return 0.0;
  }
  return TimePointNumber(env.m_EvaluationTimePoint);
}

[[maybe_unused]] const bool registered = [] {
  SetScalarFromMatrixRunner(&RunScalarFromMatrix);
  return true;
}();

}  // namespace

// Counts n from 1, so n = 1 returns the point itself, n = 2 the next one and n = 0 the one before.
// Only the start year and sub-period move; the end fields and the frequency are carried over.
TimePeriod ShiftTimePoint(TimePeriod point, std::int32_t n) {
  TimePeriod result = point;
  const std::int32_t f = point.frequency;
  std::int32_t y = point.startYear;
  std::int32_t s = point.startSub;
  // Backward shifts are rewritten as a positive count from an earlier year, which keeps the
  // remainder below from going negative. For 2000:1 with f = 4 and n = -1, y becomes 1999 and n
  // becomes 3, giving 1999:3.
  if (n < 1 && f > 1) {
    const std::int32_t back = std::abs(n);
    y = y - 1 - back / f;
    n = f - back % f;
  }
  if (f <= 1) {
    result.startYear = y + n - 1;
    result.startSub = 1;
    return result;
  }
  const std::int32_t t = s + n - 1;
  result.startSub = t % f;
  result.startYear = y + t / f;
  // A remainder of 0 means the last sub-period of the year before: 2000:4 with n = 1 gives t = 4,
  // first read as 2001:0 and corrected to 2000:4.
  if (result.startSub == 0) {
    result.startSub = f;
    --result.startYear;
  }
  return result;
}

double TimePointNumber(const TimePeriod& point) {
  if (point.frequency <= 1) return point.startYear;
  // Neighbouring points differ by exactly 1 across a year's end: quarterly 2000:4 is 8004 and
  // 2001:1 is 8005.
  return static_cast<double>(point.startYear) * point.frequency + point.startSub;
}

double ReadMatrixElement(Matrix& m, std::int32_t r, std::int32_t c) {
  MatrixDirectAccess access(m);
  return access.element(r, c);
}

RunValue RunScalarFromMatrix(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  switch (node->subtype) {
    case Time_Value_Node:
      result.value = TimePointNumber(RunNode(env, node->child1.node()).timePeriod);
      break;
    case Trend_Node: result.value = Trend(env); break;
    case Matrix_At_Time_Node: result.value = ElementAtTime(env, node); break;
    case Matrix_Cell_Node: result.value = ElementAtCell(env, node); break;
    case Matrix_Determinant_Node: result.value = Determinant(env, node); break;
    case Matrix_Sum_Node: result.value = SumOfElements(env, node); break;
    case Growth_Rate_Node: result.value = GrowthRate(env, node); break;
    default: RaiseError("missing code for run node type %d", node->type); break;
  }
  return result;
}
