#pragma once
// Small helpers of the evaluators for dated matrices: positions of time
// points inside a period, the common period of two periods, cutting a
// matrix to a period, lagged columns, lazy results made by value, and
// writable views.
//
// Row r (from 1) of a dated matrix is the point r - 1 sub-periods after the
// start of its period. Frequencies below 1, and start or end sub-periods
// below 1, count as 1 in every position computed here.
#include <cstdint>
#include <memory>

#include "matrix/LazyMatrix.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixViews.h"
#include "matrix/TimePeriod.h"

class CEnvironment;
struct ProgramNode;

// 1-based position of P's first point within T (below 1 when P starts
// before T): (P.sy - T.sy) x max(T.f, 1) - max(T.ss, 1) + P.ss + 1.
std::int32_t TimePointIndex(const TimePeriod& T, const TimePeriod& P);
// Position of P's last point counted from T's last point: 1 when both end
// together, above 1 when P ends later, below 1 when it ends earlier.
std::int32_t EndPointOffset(const TimePeriod& T, const TimePeriod& P);

// Lazy results by value; sizes below 1 raise the size error of the library.
MatrixProductPromise MakeProductPromise(const Matrix& a, const Matrix& b);
MatrixInversePromise MakeInversePromise(const Matrix& m);
MatrixTransposePromise MakeTransposePromise(const Matrix& m);

// Views through which one column, one row or the diagonal is assigned.
using WritableColumnView = MatrixColumnView;
using WritableRowView = MatrixRowView;
using WritableDiagView = MatrixDiagView;

// x, negated when below 0.
inline double AbsValue(double x) { return x < 0 ? -x : x; }

// The period of m's labels narrowed to the request r where r's start or end
// lies inside it; m's period itself when m is undated or nothing overlaps.
TimePeriod ClipTimePeriodToMatrix(const Matrix& m, TimePeriod r);

// The later start and the earlier end of a and b, with a's frequency.
// Different frequencies raise "Time frequences are not same, is = %d, the
// other is %d"; with check set, a common period of no points raises
// "Time-s do not have commond period, %s, %s".
TimePeriod GetCommonTimePeriod(const TimePeriod& a, const TimePeriod& b, int check);

// A new matrix holding the rows of m inside the request (clipped as above),
// dated with that period, with m's column texts, row names, last-written
// period and column codes; null for a null or undated matrix.
std::unique_ptr<Matrix> CutMatrixByTime(const Matrix* m, TimePeriod r);

// One column per lag from a (the highest) down to b of a one-column series,
// labelled "%s(%d)" after the name node (the variable's name for a matrix
// name, else the node's source text); a temporary of the environment.
// Null when an error was raised and returned.
Matrix* MakeLaggedColumns(CEnvironment& env, const Matrix& m, std::int32_t a, std::int32_t b,
                          const ProgramNode* nameNode);
