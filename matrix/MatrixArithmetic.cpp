// Copies, compatibility, products, inverses and determinants of matrices.
// The numeric work is done by Eigen on the column-major storage in place.
#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"

namespace {

using EigenMap = Eigen::Map<Eigen::MatrixXd>;
using ConstEigenMap = Eigen::Map<const Eigen::MatrixXd>;

// Largest absolute pivot below which a matrix counts as singular.
constexpr double kSingularPivot = 1e-35;

EigenMap MapOf(Matrix& m) { return EigenMap(m.data(), m.rows(), m.cols()); }
ConstEigenMap MapOf(const Matrix& m) { return ConstEigenMap(m.data(), m.rows(), m.cols()); }

}  // namespace

bool Matrix::check_compatible(const Matrix& a, const Matrix& b) {
  if (!a.check_valid() || !b.check_valid()) return false;
  if (a.IsSameSpan(b)) return true;
  a.print_info();
  b.print_info();
  RaiseError("The matrices above are incompatible");
  return false;
}

Matrix& Matrix::operator=(const Matrix& b) {
  if (this == &b) {
    check_valid();
    return *this;
  }
  if (!check_compatible(*this, b)) return *this;
  std::copy(b.elements, b.elements + b.nelems, elements);
  return *this;
}

void Matrix::add_scaled(double s, const Matrix& b) {
  if (!check_compatible(*this, b)) return;
  for (std::int32_t k = 0; k < nelems; ++k) elements[k] += s * b.elements[k];
}

void Matrix::assign_product(const Matrix& a, const Matrix& b) {
  if (!check_valid() || !a.check_valid() || !b.check_valid()) return;
  if (a.ncols != b.nrows || a.col_lwb != b.row_lwb) {
    a.print_info();
    b.print_info();
    RaiseError("matrices above cannot be multiplied");
    return;
  }
  if (nrows != a.nrows || row_lwb != a.row_lwb || ncols != b.ncols || col_lwb != b.col_lwb) {
    a.print_info();
    b.print_info();
    print_info();
    RaiseError("product A*B is incompatible with the given matrix");
    return;
  }
  EigenMap target = MapOf(*this);
  if (this == &a || this == &b)
    target = MapOf(a) * MapOf(b);  // evaluated into a temporary first
  else
    target.noalias() = MapOf(a) * MapOf(b);
}

void Matrix::invert(double* det) {
  if (!check_valid()) return;
  if (nrows != ncols) {
    print_info();
    RaiseError("Matrix to invert must be square");
    if (det != nullptr) *det = 0.0;
    return;
  }
  EigenMap self = MapOf(*this);
  const Eigen::PartialPivLU<Eigen::MatrixXd> lu(self);
  // A pivot that is tiny (or not a number) means no usable inverse.
  const auto& factors = lu.matrixLU();
  bool singular = false;
  for (Eigen::Index k = 0; k < factors.rows(); ++k)
    if (!(std::fabs(factors(k, k)) >= kSingularPivot)) {
      singular = true;
      break;
    }
  if (singular) {
    if (det != nullptr) {
      *det = 0.0;
      return;
    }
    RaiseError("Matrix turns out to be singular: can't invert");
    return;
  }
  if (det != nullptr) *det = lu.determinant();
  self = lu.inverse();
}

double Matrix::determinant() const {
  if (!check_valid()) return 0.0;
  if (nrows != ncols) {
    print_info();
    RaiseError("Can't obtain determinant of a non-square matrix");
    return 0.0;
  }
  if (row_lwb != col_lwb) {
    print_info();
    RaiseError("Row and col lower bounds are inconsistent");
    return 0.0;
  }
  const ConstEigenMap self = MapOf(*this);
  if (self.hasNaN()) return std::numeric_limits<double>::quiet_NaN();
  return Eigen::FullPivLU<Eigen::MatrixXd>(self).determinant();
}

double IntegerPower(double x, std::int32_t n) {
  if (x == 0.0 || std::isnan(x)) return 0.0;
  if (n == 0 || x == 1.0) return 1.0;
  std::int64_t m = n;  // wide enough to negate the most negative int32
  if (m < 0) {
    x = 1.0 / x;
    m = -m;
  }
  while ((m & 1) == 0) {
    m >>= 1;
    x *= x;
  }
  double result = x;
  m >>= 1;
  while (m != 0) {
    x *= x;
    if ((m & 1) != 0) result *= x;
    m >>= 1;
  }
  return result;
}
