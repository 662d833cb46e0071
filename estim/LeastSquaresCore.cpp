/*
 * Solves least-squares problems from a Householder QR and refuses designs whose columns are
 * dependent. The class keeps its own factors and the overwriting function factors in the caller's
 * memory, but both compare R's diagonal with the lengths of X's columns and both take (X'X)^-1
 * from R through the same helper. The class raises the error once, in its constructor, and its
 * other methods then answer with zeros; the overwriting function only sets a flag.
 */
#include "estim/LeastSquaresCore.h"

#include <cmath>

#include "matrix/RaiseError.h"

namespace {

// The length of each column, which the rank test compares R's diagonal with.
Eigen::VectorXd ColumnLengths(const Eigen::Ref<const Eigen::MatrixXd>& x) {
  Eigen::VectorXd lengths(x.cols());
  for (Eigen::Index j = 0; j < x.cols(); ++j) lengths(j) = x.col(j).norm();
  return lengths;
}

// factors holds R in its upper triangle.
template <class Factors>
bool HasDependentColumn(const Factors& factors, const Eigen::VectorXd& lengths) {
  // The test is written as "not greater" so that a NaN on the diagonal counts as dependent, and so
  // does a zero column, where 0 > 0 fails. A column of length 5 passes only when |r_jj| exceeds
  // 5e-12.
  for (Eigen::Index j = 0; j < lengths.size(); ++j)
    if (!(std::abs(factors(j, j)) > kDependentColumnShare * lengths(j))) return true;
  return false;
}

// (X'X)^-1 = R^-1 R^-T from the factors of a QR of X with cols columns.
template <class Factors>
Eigen::MatrixXd InverseMomentsOf(const Factors& factors, Eigen::Index cols) {
  // The view is needed because the storage below the diagonal holds the Householder vectors, which
  // must not enter the solve.
  const auto r = factors.topLeftCorner(cols, cols).template triangularView<Eigen::Upper>();
  const Eigen::MatrixXd rInverse = r.solve(Eigen::MatrixXd::Identity(cols, cols));
  return rInverse * rInverse.transpose();
}

}  // namespace

LeastSquaresQR::LeastSquaresQR(const Eigen::Ref<const Eigen::MatrixXd>& x) : cols_(x.cols()) {
  // The shape is tested before factoring: with 2 rows and 3 columns the rank test would read a
  // third diagonal element that does not exist.
  if (x.rows() < x.cols() || x.cols() == 0) {
    ok_ = false;
  } else {
    qr_.compute(x);
    ok_ = !HasDependentColumn(qr_.matrixQR(), ColumnLengths(x));
  }
  if (!ok_) RaiseError("Matrix turns out to be singular: can't invert");
}

Eigen::MatrixXd LeastSquaresQR::Solve(const Eigen::Ref<const Eigen::MatrixXd>& ys) const {
  if (!ok_) return Eigen::MatrixXd::Zero(cols_, ys.cols());
  return qr_.solve(ys);
}

Eigen::MatrixXd LeastSquaresQR::InverseMoments() const {
  if (!ok_) return Eigen::MatrixXd::Zero(cols_, cols_);
  return InverseMomentsOf(qr_.matrixQR(), cols_);
}

Eigen::MatrixXd LeastSquaresQR::ApplyInverseRTransposed(const Eigen::Ref<const Eigen::MatrixXd>& block) const {
  if (!ok_) return Eigen::MatrixXd::Zero(cols_, block.cols());
  // The transpose of R is lower triangular, so G comes from R'G = block by forward substitution,
  // without forming an inverse.
  const auto r = qr_.matrixQR().topLeftCorner(cols_, cols_).triangularView<Eigen::Upper>();
  return r.transpose().solve(block);
}

Eigen::MatrixXd LeastSquaresQR::ApplyInverseR(const Eigen::Ref<const Eigen::MatrixXd>& block) const {
  if (!ok_) return Eigen::MatrixXd::Zero(cols_, block.cols());
  const auto r = qr_.matrixQR().topLeftCorner(cols_, cols_).triangularView<Eigen::Upper>();
  return r.solve(block);
}

Eigen::MatrixXd LeastSquaresQR::ThinQ() const {
  if (!ok_) return Eigen::MatrixXd::Zero(qr_.rows(), cols_);
  // Applying the reflections to the first columns of the identity avoids building the full square
  // Q, which has as many columns as X has rows.
  return qr_.householderQ() * Eigen::MatrixXd::Identity(qr_.rows(), cols_);
}

LeastSquaresSolution SolveLeastSquares(const Eigen::Ref<const Eigen::MatrixXd>& x,
                                       const Eigen::Ref<const Eigen::VectorXd>& y) {
  LeastSquaresQR qr(x);
  LeastSquaresSolution solution;
  solution.coefficients = qr.Solve(y);
  solution.inverseMoments = qr.InverseMoments();
  return solution;
}

LeastSquaresSolution SolveLeastSquaresOverwriting(Eigen::Map<Eigen::MatrixXd> x,
                                                  const Eigen::Ref<const Eigen::VectorXd>& y, bool& dependent) {
  const Eigen::Index cols = x.cols();
  LeastSquaresSolution solution;
  solution.coefficients = Eigen::VectorXd::Zero(cols);
  solution.inverseMoments = Eigen::MatrixXd::Zero(cols, cols);
  dependent = x.rows() < cols || cols == 0;
  // At this return x still holds the data; at the return after the rank test it already holds the
  // factors.
  if (dependent) return solution;
  // The lengths the rank test compares R's diagonal with, taken before the
  // factors overwrite the columns.
  const Eigen::VectorXd lengths = ColumnLengths(x);
  // With a Ref as its matrix type the decomposition works in the memory of x instead of in a copy.
  Eigen::HouseholderQR<Eigen::Ref<Eigen::MatrixXd>> qr(x);
  dependent = HasDependentColumn(qr.matrixQR(), lengths);
  if (dependent) return solution;
  // y as a one-column matrix, as LeastSquaresQR::Solve takes it.
  const Eigen::Ref<const Eigen::MatrixXd> ys = y;
  const Eigen::MatrixXd coefficients = qr.solve(ys);
  solution.coefficients = coefficients;
  solution.inverseMoments = InverseMomentsOf(qr.matrixQR(), cols);
  return solution;
}

bool CheckIndependentColumns(const Eigen::Ref<const Eigen::MatrixXd>& block) {
  LeastSquaresQR qr(block);
  return qr.ok();
}
