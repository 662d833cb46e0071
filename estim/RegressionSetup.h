#pragma once
// The data set-up of the linear regression statements: one data matrix with
// the dependent series first and the regressors after it on one sample, the
// instruments and weights on that sample, the lags of the AR terms, and the
// restriction equation R b = r with the end-point rows of PDL terms.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "matrix/MatrixLabels.h"

class CEnvironment;
class Matrix;
struct ProgramNode;

struct LinearRegressionData {
  // D: dependent, then the regressors; for plain OLS (below) the labels of
  // D alone, on one row.
  Matrix* data = nullptr;
  Matrix* instruments = nullptr;   // Z, cut to the sample (or none)
  Matrix* weights = nullptr;       // W, cut to the sample (or none)
  Matrix* restrictLeft = nullptr;  // R (or none)
  Matrix* restrictRight = nullptr; // r (or none)
  CWordArray arLags;
  // Plain OLS (no AR terms, weights, instruments or period of its own): the
  // series are joined straight into the dependent vector and the regressor
  // matrix the estimate keeps, D is not made, and refill writes the
  // regressors again from the series (while the statement runs).
  std::unique_ptr<Matrix> dependent;
  std::unique_ptr<Matrix> regressors;
  std::function<void(Matrix&)> refillRegressors;
  bool dataFinite = false;  // every value of the two is a number
};

// Every matrix made here is a temporary of the environment. list is y, the
// added constant when one was made, X; a is the AR1 start order.
void PrepareLinearRegression(CEnvironment& env, ProgramNode* statement, const std::vector<Matrix*>& list,
                             std::int32_t methodToken, int a, LinearRegressionData& out);
// Adds the end-point restriction rows of PDL terms to R and r.
int AddPdlRestrictions(CEnvironment& env, LinearRegressionData& data);
