#pragma once
// Small helpers of the estimators for the equation's matrices: copies,
// columns made from Eigen vectors, column names and rows of a period.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <Eigen/Dense>

#include "matrix/Matrix.h"
#include "matrix/TimePeriod.h"

// A deep copy with labels; null for null.
std::unique_ptr<Matrix> CopyOf(const Matrix* m);
// A new rows x cols matrix holding the Eigen values.
std::unique_ptr<Matrix> MatrixFrom(const Eigen::Ref<const Eigen::MatrixXd>& values);
// The period of the matrix's labels (undated when it has none).
TimePeriod PeriodOf(const Matrix& m);
void SetPeriod(Matrix& m, const TimePeriod& p);
// Whether m's period dates it (a frequency and both years); undated data
// are numbered from 1 by the non-linear estimators.
bool IsDatedSeries(const Matrix& m);
// Line 0 of column text c (0-based); empty when there is none.
std::string ColumnName(const Matrix& m, int c);
void SetColumnName(Matrix& m, int c, std::string_view name);
// The first lines of column text c of from (at most maxLines) become column
// text c of to.
void CopyColumnText(const Matrix& from, int fromColumn, Matrix& to, int toColumn, int maxLines);
// 0-based row of p's first point inside m: 0 when m is undated.
int RowOffset(const Matrix& m, const TimePeriod& p);
// Whether a column name is the constant's ("Const", any case).
bool IsConstantName(std::string_view name);
// Whether one of the instruments' columns is the constant already: named
// "Const", or all its values equal and not zero (equal mean, first and last
// values alone would take columns such as 1, 0, 2, 1 for a constant). Two-
// stage estimation adds a column of ones to instruments without one.
bool HasConstantInstrument(const Matrix& z);
// Whether every value is finite (tested a block at a time without a branch
// per value, as fast as reading them).
bool AllFinite(const double* values, int count);
// Raises "Rows and cols should be greater than 0, ..." when a count is
// below 1; true when both are at least 1.
bool CheckedSize(int rows, int cols);
// Y - F over p (rows aligned on time), named as residuals; null after the
// out-of-range error.
std::unique_ptr<Matrix> Residuals(const Matrix& y, const Matrix& f, const TimePeriod& p);
// The columns of the matrices over p, side by side, with their names. The
// join is written into storage when it is a matrix of the join's shape as
// made fresh (elements unset, default labels), else into a new matrix.
std::unique_ptr<Matrix> JoinOver(std::initializer_list<const Matrix*> parts, const TimePeriod& p,
                                 std::unique_ptr<Matrix> storage = nullptr);
