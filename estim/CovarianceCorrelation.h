#pragma once
// Covariance and correlation matrices of a set of series observed over one
// sample, with the sample's size and period. Both matrices carry the series'
// names as column names and row names.
#include <cstdint>
#include <memory>

#include "matrix/Matrix.h"
#include "matrix/TimePeriod.h"

class CEnvironment;

class CovarianceCorrelation {
 public:
  CovarianceCorrelation() = default;
  // Over every column of the data, or all but the 1-based excluded column
  // when it is above 0 (the report leaves the constant out: its variance is 0).
  CovarianceCorrelation(const Matrix& data, int excludedColumn);

  // The comment block of the report: sample size, period, and the
  // correlation matrix with at least 3 digits.
  void Print(CEnvironment& env) const;

  TimePeriod period{-1, 1, -1, 1, 0};
  std::int32_t count = 0;
  std::unique_ptr<Matrix> correlation;
  std::unique_ptr<Matrix> covariance;

 private:
  void Compute(const Matrix& data, int excludedColumn);
};
