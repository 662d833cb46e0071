// Copies, compatibility, products, inverses and determinants of matrices.
// The numeric work runs on the column-major storage in place: products
// through Eigen, which hands them to the optimised BLAS it is built on;
// inverses and determinants through the LAPACK LU routines of that library.
#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "matrix/LapackRoutines.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"

namespace {

using EigenMap = Eigen::Map<Eigen::MatrixXd>;
using ConstEigenMap = Eigen::Map<const Eigen::MatrixXd>;

// Largest absolute pivot below which a matrix counts as singular.
constexpr double kSingularPivot = 1e-35;

EigenMap MapOf(Matrix& m) { return EigenMap(m.data(), m.rows(), m.cols()); }
ConstEigenMap MapOf(const Matrix& m) { return ConstEigenMap(m.data(), m.rows(), m.cols()); }

// The LU factors of an n x n column-major array, in place, with the row
// interchanges in pivots (1-based, as LAPACK numbers them).
void FactorLU(double* a, int n, std::vector<int>& pivots) {
  pivots.resize(static_cast<std::size_t>(n));
  int info = 0;
  // info > 0 reports an exactly zero pivot; the factors are complete all the
  // same, and the pivot test below sees the zero.
  dgetrf_(&n, &n, a, &n, pivots.data(), &info);
}

// Whether a pivot of the factors is tiny or not a number.
bool HasSingularPivot(const double* lu, int n) {
  for (int k = 0; k < n; ++k)
    if (!(std::fabs(lu[static_cast<std::size_t>(k) * n + k]) >= kSingularPivot)) return true;
  return false;
}

// The determinant from the LU factors: the product of the pivots, its sign
// turned once per row interchange.
double DeterminantOfFactors(const double* lu, int n, const std::vector<int>& pivots) {
  double det = 1.0;
  for (int k = 0; k < n; ++k) {
    det *= lu[static_cast<std::size_t>(k) * n + k];
    if (pivots[static_cast<std::size_t>(k)] != k + 1) det = -det;
  }
  return det == 0.0 ? 0.0 : det;  // a singular matrix gives 0, never -0
}

// A working array of the thread, kept between calls: a large one made
// afresh on every call would be paged in by the system every time.
std::vector<double>& WorkingArray(std::size_t size) {
  static thread_local std::vector<double> work;
  if (work.size() < size) work.resize(size);
  return work;
}

// The inverse from the LU factors, in place.
void InvertFactors(double* lu, int n, const std::vector<int>& pivots) {
  int info = 0;
  int query = -1;
  double best = 0.0;
  dgetri_(&n, lu, &n, pivots.data(), &best, &query, &info);
  int size = std::max(n, static_cast<int>(best));
  std::vector<double>& work = WorkingArray(static_cast<std::size_t>(size));
  dgetri_(&n, lu, &n, pivots.data(), work.data(), &size, &info);
}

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
  if (this == &a || this == &b) {
    MapOf(*this) = MapOf(a) * MapOf(b);  // evaluated into a temporary first
    return;
  }
  // Straight into this: Eigen's product would first zero the target and
  // then add the product to it.
  const int m = a.nrows, n = b.ncols, k = a.ncols;
  const double one = 1.0, zero = 0.0;
  dgemm_("N", "N", &m, &n, &k, &one, a.elements, &m, b.elements, &k, &zero, elements, &m);
}

void Matrix::invert(double* det) {
  if (!check_valid()) return;
  if (nrows != ncols) {
    print_info();
    RaiseError("Matrix to invert must be square");
    if (det != nullptr) *det = 0.0;
    return;
  }
  const int n = nrows;
  std::vector<int> pivots;
  // A matrix with a value that is not a number has no usable inverse.
  bool singular = MapOf(std::as_const(*this)).hasNaN();
  if (!singular) {
    FactorLU(elements, n, pivots);
    singular = HasSingularPivot(elements, n);
  }
  if (singular) {
    if (det != nullptr) {
      *det = 0.0;
      return;
    }
    RaiseError("Matrix turns out to be singular: can't invert");
    return;
  }
  if (det != nullptr) *det = DeterminantOfFactors(elements, n, pivots);
  InvertFactors(elements, n, pivots);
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
  if (MapOf(*this).hasNaN()) return std::numeric_limits<double>::quiet_NaN();
  // The factors go into a copy: the matrix is not changed.
  std::vector<double>& lu = WorkingArray(static_cast<std::size_t>(nelems));
  std::copy(elements, elements + nelems, lu.begin());
  std::vector<int> pivots;
  FactorLU(lu.data(), nrows, pivots);
  return DeterminantOfFactors(lu.data(), nrows, pivots);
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
