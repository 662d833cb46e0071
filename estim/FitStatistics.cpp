// The derived result series and fit statistics of an estimated equation,
// and its deep copy.
#include <cmath>

#include "estim/CovarianceCorrelation.h"
#include "estim/EquationMatrices.h"
#include "estim/LeastSquaresCore.h"
#include "estim/Probabilities.h"
#include "estim/RegressEquation.h"
#include "eval/PeriodHelpers.h"
#include "host/StringTable.h"
#include "matrix/RaiseError.h"

namespace {

constexpr int kFittedValueText = 6221;  // "估算值"
constexpr int kResidualText = 6223;     // "误差"
// 2 pi as the log likelihood takes it.
constexpr double kTwoPi = 6.283185308;
constexpr double kFTableProbability = 0.95;

// X B over p: the rows of X inside p when X is dated otherwise.
MatrixPtr FittedValues(const Matrix& x, const Matrix& b, const TimePeriod& p) {
  const int offset = RowOffset(x, p);
  const int n = p.GetPointCount();
  if (offset < 0 || offset + n > x.rows()) {
    RaiseError("Requested element %d is out of Vector boundaries [%d,%d]", offset + n, 1, x.rows());
    return nullptr;
  }
  // The product goes straight into the result (no temporary of n rows).
  auto fit = std::make_unique<Matrix>(n, 1, kUnsetElements);
  if (fit->rows() != n) return nullptr;  // the memory error was raised (and returned)
  AsEigen(*fit).col(0).noalias() = AsEigen(x).middleRows(offset, n) * AsEigen(b).col(0);
  SetPeriod(*fit, p);
  SetColumnName(*fit, 0, LoadResourceString(kFittedValueText));
  return fit;
}

double DurbinWatson(const Matrix& e) {
  const double* v = e.data();
  double numerator = 0, denominator = 0;
  for (int t = 0; t < e.rows(); ++t) {
    denominator += v[t] * v[t];
    if (t >= 1) numerator += (v[t] - v[t - 1]) * (v[t] - v[t - 1]);
  }
  return numerator / denominator;
}

}  // namespace

// Y - F over p, rows aligned on time in both.
std::unique_ptr<Matrix> Residuals(const Matrix& y, const Matrix& f, const TimePeriod& p) {
  const int n = p.GetPointCount();
  const int oy = RowOffset(y, p), of = RowOffset(f, p);
  if (oy < 0 || of < 0 || oy + n > y.rows() || of + n > f.rows()) {
    RaiseError("Requested element %d is out of Vector boundaries [%d,%d]", std::max(oy, of) + n, 1,
               std::min(y.rows(), f.rows()));
    return nullptr;
  }
  auto e = std::make_unique<Matrix>(n, 1, kUnsetElements);
  for (int t = 0; t < n; ++t) e->data()[t] = y.data()[oy + t] - f.data()[of + t];
  SetPeriod(*e, p);
  SetColumnName(*e, 0, LoadResourceString(kResidualText));
  return e;
}

// Columns of the given matrices over p, side by side, with their names.
std::unique_ptr<Matrix> JoinOver(std::initializer_list<const Matrix*> parts, const TimePeriod& p,
                                 std::unique_ptr<Matrix> storage) {
  const int n = p.GetPointCount();
  int cols = 0;
  for (const Matrix* m : parts) cols += m->cols();
  std::unique_ptr<Matrix> joined = std::move(storage);
  if (!joined || joined->rows() != n || joined->cols() != cols)
    joined = std::make_unique<Matrix>(n, cols, kUnsetElements);
  int at = 0;
  for (const Matrix* m : parts) {
    const int offset = RowOffset(*m, p);
    for (int c = 0; c < m->cols(); ++c, ++at) {
      const double* column = m->data() + static_cast<std::ptrdiff_t>(c) * m->rows() + offset;
      std::copy(column, column + n, joined->data() + static_cast<std::ptrdiff_t>(at) * n);
      CopyColumnText(*m, c, *joined, at, 8);
      if (m->labels() && c < static_cast<int>(m->labels()->m_ColumnCodes.size()) && joined->labels()) {
        auto& codes = joined->labels()->m_ColumnCodes;
        if (static_cast<int>(codes.size()) <= at) codes.resize(at + 1, 2);
        codes[at] = m->labels()->m_ColumnCodes[c];
      }
    }
  }
  SetPeriod(*joined, p);
  return joined;
}

void CRegressEquation::ComputeStatistics() {
  const TimePeriod& p = m_period;
  if (!CheckedSize(p.GetPointCount(), 1)) return;
  if (m_nMaxARLag != 0 && m_pRho)
    m_pYFit = FitWithARTerms(*m_pY, m_pX.get(), m_pB.get(), *m_pRho, p);
  else if (m_pX && m_pB)
    m_pYFit = FittedValues(*m_pX, *m_pB, p);
  else
    m_pYFit.reset();
  if (!m_pYFit) return;
  m_pE = Residuals(*m_pY, *m_pYFit, p);
  if (!m_pE) return;
  AwaitActualAndFitted();
  AwaitContributions();
  ComputeResidualStatistics();
}

void CRegressEquation::AwaitActualAndFitted() {
  if (m_pY && m_pYFit)
    m_pYY.SetRecipe([this, p = m_period]() -> MatrixPtr {
      if (!m_pY || !m_pYFit) return nullptr;
      return JoinOver({m_pY.get(), m_pYFit.get()}, p);
    });
  else
    m_pYY.reset();
}

void CRegressEquation::AwaitContributions() {
  if (m_pB && m_pYX.IsMadeOrPending() && m_pE)
    m_pContrib.SetRecipe([this, p = m_period] { return MakeContributions(p); });
  else
    m_pContrib.reset();
}

MatrixPtr CRegressEquation::MakeContributions(const TimePeriod& p) const {
  if (!m_pB || !m_pYX || !m_pE) return nullptr;
  // Y, each regressor times its coefficient, and the residuals, in one pass.
  MatrixPtr contributions = JoinOver({m_pYX.get(), m_pE.get()}, p);
  const int n = contributions->rows();
  for (int j = 1; j < m_pYX->cols() && j <= m_pB->rows(); ++j) {
    double* column = contributions->data() + static_cast<std::ptrdiff_t>(j) * n;
    const double bj = m_pB->data()[j - 1];
    for (int t = 0; t < n; ++t) column[t] *= bj;
  }
  return contributions;
}

void CRegressEquation::ComputeResidualStatistics() {
  const TimePeriod& p = m_period;
  const int K = FreeCoefficients();
  m_dDW = DurbinWatson(*m_pE);

  // Residual variance and fit statistics; N counts the residuals' points.
  const double* e = m_pE->data();
  double rss = 0;
  for (int t = 0; t < m_pE->rows(); ++t) rss += e[t] * e[t];
  const int N = PeriodOf(*m_pE).GetPointCount();
  const int m = m_nARTerms;
  const int kk = K + m;
  m_dRSS = rss;
  m_dS2 = rss / (N - K - m);

  // Mean and total sum of squares from the first point of the residuals'
  // period to the last row of Y, in two passes.
  const int s = RowOffset(*m_pY, PeriodOf(*m_pE));
  const double* y = m_pY->data();
  const int count = m_pY->rows() - s;
  const double* w = m_pWeights && m_pWeights->rows() == m_pY->rows() ? m_pWeights->data() : nullptr;
  if (w) {
    // Weighted data: Y holds w y, and the constant column is w itself, so
    // the fit explains Y about w times the weighted mean of y (sum of
    // w^2 y over sum of w^2). Taken about the plain mean of w y, the total
    // sum of squares would measure how far the weights vary, not y.
    double wy = 0, ww = 0;
    for (int t = s; t < m_pY->rows(); ++t) {
      wy += w[t] * y[t];
      ww += w[t] * w[t];
    }
    m_dMeanY = wy / ww;
    double tss = 0;
    for (int t = s; t < m_pY->rows(); ++t) {
      const double d = y[t] - w[t] * m_dMeanY;
      tss += d * d;
    }
    m_dTSS = tss;
  } else {
    double sum = 0;
    for (int t = s; t < m_pY->rows(); ++t) sum += y[t];
    m_dMeanY = sum / count;
    double tss = 0;
    for (int t = s; t < m_pY->rows(); ++t) tss += (y[t] - m_dMeanY) * (y[t] - m_dMeanY);
    m_dTSS = tss;
  }
  m_dESS = m_dTSS - rss;
  m_dR2 = 1.0 - rss / m_dTSS;
  m_dR2Adj = N == K ? m_dR2 : m_dR2 - double(K - 1) / double(N - K) * (1 - m_dR2);
  m_dLogL = -(N / 2.0) * (1 + std::log(kTwoPi) + std::log(rss / N));
  m_dAIC = 2.0 * kk / N - 2 * m_dLogL / N;
  m_dSC = kk * std::log(double(N)) / N - 2 * m_dLogL / N;
  m_dF = (m_dR2 / (kk - 1)) / ((1 - m_dR2) / (N - kk));

  if (m_pXtXInv) ComputeCoefficientStatistics(m_nRegressors, *m_pXtXInv, m_dS2);
  if (!m_bInner) {
    const int df1 = K + m - 1, df2 = p.GetPointCount() - K - m;
    m_dFTable = df1 >= 1 ? FQuantileAt(kFTableProbability, df1, df2) : 0.0;
  }
}

void CRegressEquation::ComputeCoefficientStatistics(std::int32_t k, const Matrix& inverseMoments, double s2) {
  if (!m_pB || k < 1) return;
  const int dim = inverseMoments.rows();
  m_pStdErr = std::make_unique<Matrix>(k, 1);
  m_pTStat = std::make_unique<Matrix>(k, 1);
  for (int i = 0; i < k && i < dim; ++i) {
    const double moment = inverseMoments.data()[i * dim + i];
    const double se = std::pow(moment * s2, 0.5);
    m_pStdErr->data()[i] = se;
    // A coefficient without variance (one a restriction fixes) has no t.
    m_pTStat->data()[i] = moment == 0.0 ? std::nan("") : m_pB->data()[i] / se;
  }
  m_pV = std::make_unique<Matrix>(inverseMoments);
  for (int i = 0; i < m_pV->element_count(); ++i) m_pV->data()[i] *= s2;
  CStringArray& rows = m_pV->labels()->m_RowNames;
  rows.assign(dim, std::string());
  for (int i = 0; i < dim; ++i) {
    const std::string name = m_pX && i < m_pX->cols() ? ColumnName(*m_pX, i) : std::string();
    rows[i] = name;
    SetColumnName(*m_pV, i, name);
  }
}

void CRegressEquation::CopyFrom(const CRegressEquation& src) {
  m_nMethod = src.m_nMethod;
  m_nObs = src.m_nObs;
  m_nRegressors = src.m_nRegressors;
  m_nRestrictions = src.m_nRestrictions;
  m_pEnv = src.m_pEnv;
  m_pVariable = src.m_pVariable;
  m_arARLags = src.m_arARLags;
  m_arMALags = src.m_arMALags;
  m_bAR = src.m_bAR;
  m_bMA = src.m_bMA;
  m_nMaxARLag = src.m_nMaxARLag;
  m_nARTerms = src.m_nARTerms;
  m_nMaxMALag = src.m_nMaxMALag;
  m_nMATerms = src.m_nMATerms;
  m_strEquation = src.m_strEquation;
  m_period = src.m_period;
  m_dTSS = src.m_dTSS;
  m_dESS = src.m_dESS;
  m_dRSS = src.m_dRSS;
  m_dR2 = src.m_dR2;
  m_dR2Adj = src.m_dR2Adj;
  m_dDW = src.m_dDW;
  m_dS2 = src.m_dS2;
  m_dAIC = src.m_dAIC;
  m_dSC = src.m_dSC;
  m_dLogL = src.m_dLogL;
  m_dF = src.m_dF;
  m_dFTable = src.m_dFTable;
  m_dMeanY = src.m_dMeanY;
  m_pY = CopyOf(src.m_pY.get());
  m_pX = CopyOf(src.m_pX.get());
  m_pV = CopyOf(src.m_pV.get());
  m_pDataLabels = CopyOf(src.m_pDataLabels.get());
  m_pYYAR1 = CopyOf(src.m_pYYAR1.get());
  m_pXtXInv = CopyOf(src.m_pXtXInv.get());
  m_pB = CopyOf(src.m_pB.get());
  m_pStdErr = CopyOf(src.m_pStdErr.get());
  m_pTStat = CopyOf(src.m_pTStat.get());
  m_pYFit = CopyOf(src.m_pYFit.get());
  m_pYFitAR1 = CopyOf(src.m_pYFitAR1.get());
  m_pE = CopyOf(src.m_pE.get());
  m_pEAR1 = CopyOf(src.m_pEAR1.get());
  m_pRho = CopyOf(src.m_pRho.get());
  m_pRhoT = CopyOf(src.m_pRhoT.get());
  m_pRhoStdErr = CopyOf(src.m_pRhoStdErr.get());
  // Joined data that wait to be made are made from the copied Y and X.
  if (src.m_pYX.IsMade())
    m_pYX = CopyOf(src.m_pYX.get());
  else if (src.m_pYX.IsPending())
    AwaitJoinedData();
  else
    m_pYX.reset();
  // Y beside the fitted values, like the contributions below, is made from
  // the copied series when the source has not made it yet.
  if (src.m_pYY.IsMade())
    m_pYY = CopyOf(src.m_pYY.get());
  else if (src.m_pYY.IsPending())
    AwaitActualAndFitted();
  else
    m_pYY.reset();
  // Contributions the source has not made yet are made from the copied
  // data when asked for, as the source would make them.
  if (src.m_pContrib.IsMade())
    m_pContrib = CopyOf(src.m_pContrib.get());
  else if (src.m_pContrib.IsPending())
    AwaitContributions();
  else
    m_pContrib.reset();
  m_pCovCorr.reset();
  if (src.m_pCovCorr) {
    m_pCovCorr = std::make_unique<CovarianceCorrelation>();
    m_pCovCorr->period = src.m_pCovCorr->period;
    m_pCovCorr->count = src.m_pCovCorr->count;
    m_pCovCorr->correlation = CopyOf(src.m_pCovCorr->correlation.get());
    m_pCovCorr->covariance = CopyOf(src.m_pCovCorr->covariance.get());
  }
  m_strFittedEquation = src.m_strFittedEquation;
  m_strTLine = src.m_strTLine;
  m_strSummary = src.m_strSummary;
  m_strStdLine = src.m_strStdLine;
  m_strProbLine = src.m_strProbLine;
  m_strHeader = src.m_strHeader;
  m_strStatistics = src.m_strStatistics;
  m_arTableRows = src.m_arTableRows;
  m_arCoefNames = src.m_arCoefNames;
  m_nIterations = 0;
  m_pNode = nullptr;
  m_pModel = nullptr;
  m_pRestrictLeft.reset();
  m_pRestrictRight.reset();
  m_pZ.reset();
  m_pWeights.reset();
  m_pStage2.reset();
}
