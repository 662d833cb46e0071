/*
 * Multiplies two matrices element by element into one sum, and changes the row range of a matrix,
 * both after validity checks.
 */
#include "eval/DotProduct.h"

#include <Eigen/Core>

#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"

double DotProduct(const Matrix& a, const Matrix& b) {
  if (!a.check_valid() || !b.check_valid()) return 0.0;
  if (!Matrix::check_compatible(a, b)) return 0.0;
  double sum = 0.0;
  const double* x = a.data();
  const double* y = b.data();
  // Storage order, one addition after another, so the sum is the same on
  // every build.
  for (std::int32_t k = 0; k < a.element_count(); ++k) sum += x[k] * y[k];
  return sum;
}

void ResizeVector(Matrix& vector, std::int32_t lo, std::int32_t hi) {
  if (!vector.check_valid()) return;
  const std::int64_t n = static_cast<std::int64_t>(hi) - lo + 1;
  if (n < 1) {
    RaiseError("%s\n.", "can't resize vector to a non-positive number of elems");
    return;
  }
  // The views matter only when the count changes: moving rows 1 .. 5 to 0 .. 4 keeps 5 rows, so
  // just the lower bound is rewritten.
  if (n != vector.rows()) {
    if (vector.watchdog().is_engaged()) {
      RaiseError("Failed assertion \n");
      return;
    }
    vector.resize(static_cast<std::int32_t>(n), vector.cols());
  }
  vector.row_lwb = lo;
}
