/*
 * Works out products, inverses and transposes only when a target matrix is there to take them.
 * Constructing a promise settles the counts and lower bounds of the result and stores pointers to
 * the operands. Later fill_in reads the operands and writes into the target. An operand changed
 * between the two steps therefore changes the result.
 */
#include "matrix/LazyMatrix.h"

#include <Eigen/Dense>
#include <algorithm>

#include "matrix/RaiseError.h"

namespace {

constexpr char kSizeError[] =
    "Rows and cols should be greater than 0, current rows = %d, cols =%d";

// A count of a promise; below 1 it is raised and taken as 1.
DimSpec CheckedDims(std::int64_t rows, std::int64_t cols, std::int32_t rowLower,
                    std::int32_t colLower) {
  DimSpec dims;
  dims.row_lwb = rowLower;
  dims.col_lwb = colLower;
  if (rows < 1 || cols < 1) RaiseError(kSizeError, static_cast<int>(rows), static_cast<int>(cols));
  dims.nrows = static_cast<std::int32_t>(std::max<std::int64_t>(rows, 1));
  dims.ncols = static_cast<std::int32_t>(std::max<std::int64_t>(cols, 1));
  return dims;
}

}  // namespace

// The bounds are widened before subtracting, so distant bounds cannot overflow 32 bits. Bounds
// 2..5 give 4 rows; 3..2 give 0, which raises.
MatrixPromise::MatrixPromise(std::int32_t row_lower, std::int32_t row_upper,
                             std::int32_t col_lower, std::int32_t col_upper)
    : DimSpec(CheckedDims(static_cast<std::int64_t>(row_upper) - row_lower + 1,
                          static_cast<std::int64_t>(col_upper) - col_lower + 1, row_lower,
                          col_lower)) {}

// ---------------------------------------------------------------- product

MatrixProductPromise::MatrixProductPromise(const Matrix& a, const Matrix& b)
    : MatrixPromise(a.row_lwb, a.row_lwb + a.nrows - 1, b.col_lwb, b.col_lwb + b.ncols - 1),
      a_(&a),
      b_(&b) {
  // The inner counts are not compared here: 2x3 times 4x5 promises 2x5, and assign_product refuses
  // it in fill_in.
  a.check_valid();
  b.check_valid();
}

void MatrixProductPromise::fill_in(Matrix& m) const { m.assign_product(*a_, *b_); }

// ---------------------------------------------------------------- inverse

MatrixInversePromise::MatrixInversePromise(const Matrix& a)
    : MatrixPromise(a.row_lwb, a.row_lwb + a.nrows - 1, a.col_lwb, a.col_lwb + a.ncols - 1),
      a_(&a) {
  if (a.check_valid()) labels = a.labels();
}

// When m is the operand itself it is inverted in place. Otherwise the elements are copied first,
// so the operand keeps its values.
void MatrixInversePromise::fill_in(Matrix& m) const {
  if (!Matrix::check_compatible(m, *a_)) return;
  if (&m != a_) m = *a_;
  m.invert();
}

// ---------------------------------------------------------------- transpose

MatrixTransposePromise::MatrixTransposePromise(const Matrix& a)
    : MatrixPromise(a.col_lwb, a.col_lwb + a.ncols - 1, a.row_lwb, a.row_lwb + a.nrows - 1),
      a_(&a) {
  a.check_valid();
}

void MatrixTransposePromise::fill_in(Matrix& m) const {
  if (!m.check_valid() || !a_->check_valid()) return;
  // The target's storage walk must cover A's rows exactly.
  if (m.rows() != a_->cols() || m.cols() != a_->rows()) {
    RaiseError("Failed assertion \n");
    return;
  }
  using ConstMap = Eigen::Map<const Eigen::MatrixXd>;
  // Both maps view existing storage. If m is the operand, writing directly would overwrite
  // elements not yet read, hence the eval() temporary below.
  Eigen::Map<Eigen::MatrixXd> target(m.data(), m.rows(), m.cols());
  const ConstMap source(a_->data(), a_->rows(), a_->cols());
  if (&m == a_)
    target = source.transpose().eval();
  else
    target.noalias() = source.transpose();
}
