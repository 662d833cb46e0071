#pragma once
// The result matrices of an estimated regression equation that the grids
// and charts show by the commands 32980 to 32988: fitted and actual Y,
// residuals, contributions of X, actual Y, actual X, coefficient
// variances, fitted Y, covariances and correlations.
class CVariable;
class Matrix;

inline constexpr int kFirstRegressionOutput = 32980;
inline constexpr int kLastRegressionOutput = 32988;

// The matrix of the output the command names (owned by the equation), or
// null: no regression equation, a command outside the range, or an output
// the equation does not hold.
Matrix* GetRegressionOutputMatrix(const CVariable* variable, int command);
