#pragma once
// Weighting a matrix by a weight series, and the fresh series that stands
// for a variable without a value.
#include <string_view>

class CEnvironment;
class Matrix;

// A copy of m (cut to the common period of m and w when their periods
// differ) whose columns are multiplied element by element by the weight
// column and then by N / S (points over the sum of the weights), so that
// the weights average 1. A temporary of the environment; null when an error
// was raised and returned.
Matrix* WeightMatrix(CEnvironment& env, const Matrix& m, const Matrix& w);

// A one-column series over the environment house's period, named name and
// filled with the OPTION ON ZERO value; a temporary of the environment.
// Null when an error was raised and returned.
Matrix* NewSeriesForName(CEnvironment& env, std::string_view name);
