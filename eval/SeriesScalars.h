#pragma once
// Scalars taken out of matrices and out of the time axis (scalar node
// subtypes 99 to 101 and 131 to 134): the number of a time point, TREND,
// the element of a series at a time point or of a matrix at a cell, the
// determinant, the sum of all elements and the average growth rate.
#include <cstdint>

#include "lang/RunValue.h"
#include "matrix/TimePeriod.h"

class CEnvironment;
class Matrix;
struct ProgramNode;

// The point n - 1 sub-periods after the given one (n = 1 the point itself,
// n = 0 the point before it); end fields and frequency copied unchanged.
TimePeriod ShiftTimePoint(TimePeriod point, std::int32_t n);

// The number of a time point: the year for yearly data, y x f + s for f
// sub-periods a year, rising by one from each sub-period to the next.
double TimePointNumber(const TimePeriod& point);

// Element (r, c) of m in its own index space. Out of bounds raises, for
// rows, "%s, Time index %s is out of Matrix's time period %s" (dated),
// "%s, Row index %d is out of Matrix boundaries [%d,%d]" (labels without
// frequency) or "Row index %d is out of Matrix boundaries [%d,%d]" (no
// labels); for columns "%s, Col index %d is out of Matrix boundaries
// [%d,%d]" or "Col index %d is out of Matrix boundaries [%d,%d]". 0.0 when
// a raise returns.
double ReadMatrixElement(Matrix& m, std::int32_t r, std::int32_t c);

// Runs a scalar node of the subtypes above; installed into the scalar
// runner (SetScalarFromMatrixRunner).
RunValue RunScalarFromMatrix(CEnvironment& env, ProgramNode* node);
