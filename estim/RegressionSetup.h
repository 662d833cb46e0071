#pragma once
// The data set-up of the linear regression statements: one data matrix with
// the dependent series first and the regressors after it on one sample, the
// instruments and weights on that sample, the lags of the AR terms, and the
// restriction equation R b = r with the end-point rows of PDL terms.
#include <cstdint>
#include <vector>

#include "matrix/MatrixLabels.h"

class CEnvironment;
class Matrix;
struct ProgramNode;

struct LinearRegressionData {
  Matrix* data = nullptr;          // D: dependent, then the regressors
  Matrix* instruments = nullptr;   // Z, cut to the sample (or none)
  Matrix* weights = nullptr;       // W, cut to the sample (or none)
  Matrix* restrictLeft = nullptr;  // R (or none)
  Matrix* restrictRight = nullptr; // r (or none)
  CWordArray arLags;
};

// Every matrix made here is a temporary of the environment. list is y, the
// added constant when one was made, X; a is the AR1 start order.
void PrepareLinearRegression(CEnvironment& env, ProgramNode* statement, const std::vector<Matrix*>& list,
                             std::int32_t methodToken, int a, LinearRegressionData& out);
// Adds the end-point restriction rows of PDL terms to R and r.
int AddPdlRestrictions(CEnvironment& env, LinearRegressionData& data);
