#pragma once
// Reading and writing single elements of series matrices at time points,
// and the small time-point services around them.
//
// A time point is a whole TimePeriod whose start names the point. The row
// of point (y, s) in a series of period (Y0, S0, .., F) is
// (y - Y0) x max(F, 1) - max(S0, 1) + s + 1. A series whose period has no
// frequency is indexed through the environment's current model time point.
#include <cstdint>
#include <string_view>

#include "matrix/TimePeriod.h"

class CEnvironment;
class Matrix;
struct ProgramNode;

// The row of a point in a series of the given period.
std::int32_t RowOfTimePoint(const TimePeriod& seriesPeriod, const TimePeriod& point);
// The period a series is indexed by: its own when dated, else the
// environment's current model time point.
TimePeriod IndexingPeriod(const CEnvironment& env, const Matrix& series);

// Writes value at the point into column (from 0) of the series through the
// bound-checked element access; nothing is widened.
void SetMatrixValueAtTime(CEnvironment& env, Matrix* series, TimePeriod point, double value,
                          std::int32_t column);
// The element at the point's row + offset in column (from 0). Raises, in
// this order, "Matrix %s lacks of Time Peoriod." (point without frequency),
// "Matrix %s has not data." (no matrix or no labels) and "%s, Time index %s
// is out of Matrix's time period %s"; 0.0 when a raise returns.
double GetMatrixValueAtTime(CEnvironment& env, Matrix* series, TimePeriod point, std::int32_t offset,
                            std::string_view name, std::int32_t column);
// The element of the first column at the point's row + offset, or 0.0 when
// that row lies outside the series (or there is no series). Raises nothing.
double GetMatrixValueAtTimeOrZero(const CEnvironment& env, const Matrix* series, TimePeriod point,
                                  std::int32_t offset, std::string_view name);

// Moves point[0] (year), point[1] (sub-period) one sub-period back, the
// sub-period after a year's first becoming the period's frequency. Always 1.
std::int32_t StepToPreviousSubPeriod(std::int32_t* point, TimePeriod period);

// The period of the matrix named latest before the node within its
// statement (the node itself when it is a matrix name): 1 and the record
// filled, or 0 and the record untouched.
std::int32_t FindStatementMatrixPeriod(ProgramNode* node, TimePeriod* period);

// While set, matrix assignments keep the temporary matrices of the
// environment (a regression statement sets it while it runs).
int& KeepTemporaryMatrices(CEnvironment& env);
// Whether the temporary matrices of the environment are kept now.
bool TemporaryMatricesKept(const CEnvironment& env);
// Frees every temporary matrix of the environment unless they are kept.
void FreeTemporaryMatrices(CEnvironment& env);
