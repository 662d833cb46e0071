#pragma once
// Joining series matrices side by side. JoinMatricesByColumns keeps the
// common (intersecting) period of dated lists, JoinVariablesByColumns the
// union of their periods (points a matrix does not cover stay 0). Columns
// named "Const" or "CB_AR" are first made to fit the first other series.
#include <vector>

#include "lang/RunValue.h"
#include "matrix/TimePeriod.h"

class Matrix;

// No matrix: the result carries message id 61447 and no matrix. One matrix:
// that matrix itself (flag 0). Otherwise a new matrix owned by the result
// (new-matrix flag 1). The constant and autoregressive matrices of the list
// may be changed in place.
RunValue JoinMatricesByColumns(const std::vector<Matrix*>& matrices);

// The same join in parts, for a caller that writes its columns into
// storage of its own: the shape and common period, the labels, and the
// values of a run of columns. The plan fits the constant and
// autoregressive columns as the join does; false (with the size error
// raised where the shape is empty) when there is nothing to join or fewer
// than two matrices.
struct ColumnJoinPlan {
  bool dated = false;
  TimePeriod common;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};
bool PlanColumnJoin(const std::vector<Matrix*>& matrices, ColumnJoinPlan& plan);
// The joined matrix's labels (period, column texts and codes, row names)
// on target, whatever its row count.
void WriteJoinedLabels(const std::vector<Matrix*>& matrices, const ColumnJoinPlan& plan, Matrix& target);
// Joined columns first .. first + count - 1 (from 1) as target's columns
// 1 .. count; target has the plan's rows.
void WriteJoinedColumns(const std::vector<Matrix*>& matrices, const ColumnJoinPlan& plan, std::int32_t first,
                        std::int32_t count, Matrix& target);
// The same for rows fromRow .. fromRow + rows - 1 (from 0) of the join only,
// into the same rows of target.
void WriteJoinedColumnRows(const std::vector<Matrix*>& matrices, const ColumnJoinPlan& plan, std::int32_t first,
                           std::int32_t count, std::int32_t fromRow, std::int32_t rows, Matrix& target);
RunValue JoinTwoMatrices(Matrix* a, Matrix* b);
RunValue JoinVariablesByColumns(const std::vector<Matrix*>& matrices);

// Copies the values of the period P from one series into another, rows
// aligned on time; nothing when either is null or the period does not fit.
void CopyMatrixValuesInPeriod(TimePeriod P, const Matrix* from, Matrix* to);
