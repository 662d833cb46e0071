// Ordinary, restricted and two-stage least squares, each solved from a
// Householder QR of its data.
#include <algorithm>

#include <Eigen/Dense>

#include "estim/EquationMatrices.h"
#include "estim/LeastSquaresCore.h"
#include "estim/RegressEquation.h"
#include "matrix/RaiseError.h"

namespace {

// A unit vector whose distance from the row space of the restrictions
// (squared) is below this lies in it: the distance is then rounding.
constexpr double kInRowSpace = 1e-12;

// m_pB and m_pXtXInv of a least-squares fit of y on X.
void StoreFit(const LeastSquaresSolution& fit, MatrixPtr& b, MatrixPtr& xtxInv) {
  b = MatrixFrom(fit.coefficients);
  xtxInv = MatrixFrom(fit.inverseMoments);
}

}  // namespace

// Whether the regressor columns of the joined data hold X's values in X's
// shape, so that X can be copied back from them.
static bool JoinedDataHoldX(const Matrix& yx, const Matrix& x, int observations, int regressors) {
  return yx.cols() == regressors + 1 && yx.rows() == observations && x.cols() == regressors &&
         x.rows() == observations;
}

void CRegressEquation::EstimateOLS() {
  if (m_pX && m_refillRegressors && m_pX->rows() == m_nObs && m_pX->cols() == m_nRegressors) {
    // X is the block the statement joined its regressors into, which is
    // where the QR would copy it to: the QR is made in X's storage and the
    // regressors are written into it again from the statement's series.
    bool dependent = false;
    StoreFit(SolveLeastSquaresOverwriting(AsEigen(*m_pX), AsEigen(*m_pY).col(0), dependent), m_pB, m_pXtXInv);
    m_refillRegressors(*m_pX);
    if (dependent) RaiseError("Matrix turns out to be singular: can't invert");
  } else if (m_pX && m_pYX.IsMade() && JoinedDataHoldX(*m_pYX, *m_pX, m_nObs, m_nRegressors)) {
    // X is a fresh block of its shape, which is where the QR would copy it
    // to: the QR is made in X's storage and X copied back from the joined
    // data after, so no block of the data's size is taken from the heap (and
    // its pages touched) for the factors. The results are the same to the
    // last bit as from a copy.
    bool dependent = false;
    StoreFit(SolveLeastSquaresOverwriting(AsEigen(*m_pX), AsEigen(*m_pY).col(0), dependent), m_pB, m_pXtXInv);
    const double* regressors = m_pYX->data() + m_nObs;
    std::copy(regressors, regressors + m_pX->element_count(), m_pX->data());
    if (dependent) RaiseError("Matrix turns out to be singular: can't invert");
  } else if (m_pX) {
    StoreFit(SolveLeastSquares(AsEigen(*m_pX), AsEigen(*m_pY).col(0)), m_pB, m_pXtXInv);
  }
  if (m_bAR)
    EstimateARErrors(m_nMethod, m_pRestrictLeft.get(), m_pRestrictRight.get(), true, nullptr);
  else if (!m_bInner)
    ComputeStatistics();
}

void CRegressEquation::EstimateRestricted() {
  if (!m_pX) return;
  const Matrix& R = *m_pRestrictLeft;
  const Matrix& r = *m_pRestrictRight;
  if (R.cols() != m_nRegressors || r.rows() != R.rows() || r.cols() != 1) {
    Matrix::check_compatible(R, r);
    RaiseError("The matrices above are incompatible");
    return;
  }
  LeastSquaresQR qr(AsEigen(*m_pX));
  if (!qr.ok()) return;
  const Eigen::VectorXd bu = qr.Solve(AsEigen(*m_pY).col(0));
  m_pB = MatrixFrom(bu);
  m_nRestrictions = 0;  // the unrestricted statistics first
  ComputeStatistics();
  const double rssUnrestricted = m_dRSS;

  // With A = R^-1 R^-T (R of the QR of X) and G = R^-T R' = Qg Rg:
  //   A R' (R A R')^-1 = R^-1 Qg Rg^-T  and  A - A R' (R A R')^-1 R A = R^-1 (I - Qg Qg') R^-T,
  // so the restricted coefficients meet R b = r to rounding even when X is
  // nearly collinear; dependent restrictions make G singular.
  const Eigen::MatrixXd Rm = AsEigen(R);
  const Eigen::MatrixXd G = qr.ApplyInverseRTransposed(Rm.transpose());
  LeastSquaresQR restrictionQR(G);
  if (!restrictionQR.ok()) return;
  const Eigen::VectorXd d = Rm * bu - AsEigen(r).col(0);
  const Eigen::MatrixXd Qg = restrictionQR.ThinQ();
  const Eigen::VectorXd correction = qr.ApplyInverseR(Qg * restrictionQR.ApplyInverseRTransposed(d));
  m_pB = MatrixFrom(bu - correction);
  const Eigen::MatrixXd K = static_cast<Eigen::MatrixXd>(Eigen::MatrixXd::Identity(m_nRegressors, m_nRegressors)) -
                            Qg * Qg.transpose();
  const Eigen::MatrixXd rInverseT = qr.ApplyInverseRTransposed(Eigen::MatrixXd::Identity(m_nRegressors, m_nRegressors));
  Eigen::MatrixXd restricted = rInverseT.transpose() * K * rInverseT;
  // A coefficient that the restrictions fix (its unit vector lies in the
  // row space of R) has no variance; what the projection leaves of it is
  // rounding, and it is set to exactly zero.
  const Eigen::MatrixXd rowSpace = LeastSquaresQR(Rm.transpose()).ThinQ();
  for (int i = 0; i < m_nRegressors; ++i) {
    if (1.0 - rowSpace.row(i).squaredNorm() > kInRowSpace) continue;
    restricted.row(i).setZero();
    restricted.col(i).setZero();
  }
  m_pXtXInv = MatrixFrom(restricted);
  // q independent restrictions leave K - q free coefficients: the residual
  // variance, the adjusted R2 and the information criteria count those.
  const int q = R.rows();
  m_nRestrictions = q;
  ComputeStatistics();

  // The restriction F test from the two residual sums, which both
  // regressions compute over the same sample (the R2 difference form
  // cancels digits when both R2 are close to 1).
  const int n = m_period.GetPointCount();
  m_dF = ((m_dRSS - rssUnrestricted) / q) / (rssUnrestricted / (n - m_nRegressors));
}

void CRegressEquation::EstimateTSLS() {
  if (!m_pX || !m_pZ) return;
  if (m_pZ->rows() != m_nObs) {
    Matrix::check_compatible(*m_pZ, *m_pX);
    return;
  }
  // First stage: H = Z (Z'Z)^-1 Z'X as Z times the coefficients of X on Z,
  // never through the N x N projection.
  LeastSquaresQR first(AsEigen(*m_pZ));
  if (!first.ok()) return;
  const Eigen::MatrixXd H = AsEigen(*m_pZ) * first.Solve(AsEigen(*m_pX));
  MatrixPtr h = MatrixFrom(H);
  SetPeriod(*h, m_period);
  for (int j = 0; j < m_nRegressors; ++j) CopyColumnText(*m_pX, j, *h, j, 8);
  Matrix y(*m_pY);
  m_pStage2 = std::make_unique<CRegressEquation>(true, nullptr, m_pVariable, &m_arARLags, m_strEquation, y, *h,
                                                 method::OLS, m_pEnv, nullptr, nullptr, nullptr, nullptr);
  if (!m_pStage2->m_pB) return;
  m_pB = CopyOf(m_pStage2->m_pB.get());
  ComputeStatistics();
  m_pXtXInv = CopyOf(m_pStage2->m_pXtXInv.get());
  ComputeCoefficientStatistics(m_nRegressors, *m_pXtXInv, m_dS2);
}

void CRegressEquation::EstimateTSLSWithAR() {
  if (m_pX) StoreFit(SolveLeastSquares(AsEigen(*m_pX), AsEigen(*m_pY).col(0)), m_pB, m_pXtXInv);
  EstimateARErrors(method::TSLS, m_pRestrictLeft.get(), m_pRestrictRight.get(), true, m_pZ.get());
}
