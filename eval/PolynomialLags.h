#pragma once
// Polynomial distributed lags: `PDL(m, Lag, Order[, Option])` turns a
// series into Order + 1 weighted sums of its lags 0 .. Lag, column j
// weighting lag i by i^(j - 1) (the first column weights every lag by 1).
#include <cstdint>
#include <memory>

#include "lang/RunValue.h"

class CEnvironment;
class Matrix;
struct ProgramNode;

// Subtype 157.
RunValue RunPolynomialLag(CEnvironment& env, ProgramNode* node);

// The weights: Lag + 1 rows and Order + 1 columns, W(1, 1) = 1, the rest of
// row 1 zero, W(i, j) = (i - 1)^(j - 1) below it.
std::unique_ptr<Matrix> MakePdlWeights(std::int32_t lag, std::int32_t order);
