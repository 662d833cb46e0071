#include "estim/LeastSquaresCore.h"

#include <cmath>

#include "matrix/RaiseError.h"

namespace {

bool HasDependentColumn(const Eigen::MatrixXd& r, const Eigen::Ref<const Eigen::MatrixXd>& x) {
  for (Eigen::Index j = 0; j < r.cols(); ++j) {
    const double length = x.col(j).norm();
    if (!(std::abs(r(j, j)) > kDependentColumnShare * length)) return true;
  }
  return false;
}

// (X'X)^-1 = R^-1 R^-T from the factors of a QR of X with cols columns.
template <class Factors>
Eigen::MatrixXd InverseMomentsOf(const Factors& factors, Eigen::Index cols) {
  const auto r = factors.topLeftCorner(cols, cols).template triangularView<Eigen::Upper>();
  const Eigen::MatrixXd rInverse = r.solve(Eigen::MatrixXd::Identity(cols, cols));
  return rInverse * rInverse.transpose();
}

}  // namespace

LeastSquaresQR::LeastSquaresQR(const Eigen::Ref<const Eigen::MatrixXd>& x) : cols_(x.cols()) {
  if (x.rows() < x.cols() || x.cols() == 0) {
    ok_ = false;
  } else {
    qr_.compute(x);
    const Eigen::MatrixXd r = qr_.matrixQR().topRows(cols_).triangularView<Eigen::Upper>();
    ok_ = !HasDependentColumn(r, x);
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

LeastSquaresSolution SolveLeastSquaresInPlace(const Eigen::Ref<const Eigen::MatrixXd>& x,
                                              Eigen::Map<Eigen::MatrixXd> work,
                                              const Eigen::Ref<const Eigen::VectorXd>& y) {
  const Eigen::Index cols = x.cols();
  if (x.rows() < cols || cols == 0 || work.rows() != x.rows() || work.cols() != cols) return SolveLeastSquares(x, y);
  // The same steps as LeastSquaresQR's, on the factors kept in work.
  work = x;
  Eigen::HouseholderQR<Eigen::Ref<Eigen::MatrixXd>> qr(work);
  const Eigen::MatrixXd r = qr.matrixQR().topRows(cols).triangularView<Eigen::Upper>();
  LeastSquaresSolution solution;
  if (HasDependentColumn(r, x)) {
    RaiseError("Matrix turns out to be singular: can't invert");
    solution.coefficients = Eigen::VectorXd::Zero(cols);
    solution.inverseMoments = Eigen::MatrixXd::Zero(cols, cols);
    return solution;
  }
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
