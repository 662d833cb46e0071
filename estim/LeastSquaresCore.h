#pragma once
// The numerical kernel of the linear estimators: least squares from a
// Householder QR of the data, never from inverting X'X, and the inverse
// moment matrix (X'X)^-1 = R^-1 R^-T for the coefficient statistics.
//
// An exactly collinear design raises "Matrix turns out to be singular:
// can't invert", as inverting X'X would.
#include <Eigen/Dense>

#include "matrix/Matrix.h"

using ConstMatrixMap = Eigen::Map<const Eigen::MatrixXd>;
using MutableMatrixMap = Eigen::Map<Eigen::MatrixXd>;

inline ConstMatrixMap AsEigen(const Matrix& m) { return ConstMatrixMap(m.data(), m.rows(), m.cols()); }
inline MutableMatrixMap AsEigen(Matrix& m) { return MutableMatrixMap(m.data(), m.rows(), m.cols()); }

// A column counts as dependent on the columns before it when the part of it
// that they leave unexplained, |r_jj|, is at most this fraction of its own
// length. A duplicated or exactly combined column leaves a few ulps
// (about 1e-16 of its length); the worst well-posed NIST design, Filip's
// tenth power, still leaves about 1e-9. Raising the threshold past 1e-9
// refuses Filip, lowering it below 1e-15 lets rounding noise of an exact
// duplicate through (tests/estim: the collinearity and NIST tables).
inline constexpr double kDependentColumnShare = 1e-12;

struct LeastSquaresSolution {
  Eigen::VectorXd coefficients;    // one per column of X
  Eigen::MatrixXd inverseMoments;  // (X'X)^-1
};

// The QR of X with the rank test; raises the singular error (and, when the
// error returns in a silent environment, yields zero results).
class LeastSquaresQR {
 public:
  explicit LeastSquaresQR(const Eigen::Ref<const Eigen::MatrixXd>& x);
  bool ok() const { return ok_; }
  // Coefficients of each column of ys on X.
  Eigen::MatrixXd Solve(const Eigen::Ref<const Eigen::MatrixXd>& ys) const;
  // (X'X)^-1 from R.
  Eigen::MatrixXd InverseMoments() const;
  // R^-T applied to a K x q block: the G with G'G = B' (X'X)^-1 B for B = block.
  Eigen::MatrixXd ApplyInverseRTransposed(const Eigen::Ref<const Eigen::MatrixXd>& block) const;
  // R^-1 applied to a K x q block.
  Eigen::MatrixXd ApplyInverseR(const Eigen::Ref<const Eigen::MatrixXd>& block) const;
  // The first columns of Q (as many as X has).
  Eigen::MatrixXd ThinQ() const;

 private:
  Eigen::HouseholderQR<Eigen::MatrixXd> qr_;
  Eigen::Index cols_ = 0;
  bool ok_ = true;
};

LeastSquaresSolution SolveLeastSquares(const Eigen::Ref<const Eigen::MatrixXd>& x,
                                       const Eigen::Ref<const Eigen::VectorXd>& y);
// The same solution with the QR made in x's own storage, which the factors
// overwrite: no matrix of X's size is taken from the heap for it, and the
// caller copies X back if it needs it. x must be laid out as a fresh matrix
// of its shape is (its columns n apart, its start aligned as the heap
// aligns), so that every sum runs in the same order and the result is the
// same to the last bit. Dependent columns (the test above, on X before it is
// overwritten) leave zero results and set dependent; the caller raises the
// singular error, once it has restored X.
LeastSquaresSolution SolveLeastSquaresOverwriting(Eigen::Map<Eigen::MatrixXd> x,
                                                  const Eigen::Ref<const Eigen::VectorXd>& y, bool& dependent);

// Raises the singular error when the columns of the block are dependent in
// the sense above; true when they are independent.
bool CheckIndependentColumns(const Eigen::Ref<const Eigen::MatrixXd>& block);
