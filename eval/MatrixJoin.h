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
RunValue JoinTwoMatrices(Matrix* a, Matrix* b);
RunValue JoinVariablesByColumns(const std::vector<Matrix*>& matrices);

// Copies the values of the period P from one series into another, rows
// aligned on time; nothing when either is null or the period does not fit.
void CopyMatrixValuesInPeriod(TimePeriod P, const Matrix* from, Matrix* to);
