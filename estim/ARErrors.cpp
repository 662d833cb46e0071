// Autoregressive error terms: the alternating estimate of the error
// process and of the quasi-differenced regression, Cochrane-Orcutt, the
// maximum likelihood AR(1) estimate, and the fitted values of an equation
// with autoregressive errors.
#include <algorithm>
#include <cmath>
#include <string>

#include "estim/EquationMatrices.h"
#include "estim/LeastSquaresCore.h"
#include "estim/NonlinearSteps.h"
#include "eval/PeriodHelpers.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "lang/Environment.h"
#include "estim/RegressEquation.h"
#include "matrix/RaiseError.h"

namespace {

constexpr int kFittedValueText = 6221;  // "估算值"
// pi / 3 as the AR(1) root formula takes it (3.141592654 / 3).
constexpr double kThirdOfPi = 3.141592654 / 3.0;

const OlsOptions& Options() { return Process().options.olsOptions; }

// The period with its start moved lag points later.
TimePeriod StartLater(const TimePeriod& p, int lag) {
  // Only the start moves; the end stays. Quarterly 1990:3 with lag 2 gives c = 5, hence 1991:1.
  // With lag 1, c = 4 gives year 1991 and quarter 0, which the correction below turns into 1990:4.
  TimePeriod t = p;
  if (p.frequency <= 1) {
    t.startYear = p.startYear + lag;
    t.startSub = 1;
  } else {
    const int c = p.startSub + lag;
    t.startYear = p.startYear + c / p.frequency;
    t.startSub = c % p.frequency;
    if (t.startSub == 0) {
      t.startSub = p.frequency;
      t.startYear -= 1;
    }
  }
  return t;
}

// The instruments over the remaining sample: unchanged when already dated
// with it, their rows inside it when dated otherwise. Undated instruments
// of one row per observation lose their first lag rows as the data do;
// of any other length they cannot be aligned (none).
MatrixPtr InstrumentsOver(const Matrix* z, const TimePeriod& t, int observations, int lag) {
  if (!z) return nullptr;
  const TimePeriod own = PeriodOf(*z);
  if (!own.IsDifferent(t)) return CopyOf(z);
  if (own.frequency >= 1) return CutMatrixByTime(z, t);
  if (z->rows() != observations || observations - lag < 1) return nullptr;
  // With 50 observations and lag 2, 48 rows remain and each column is copied from its third
  // element on. The matrices are stored by column, so every column is one contiguous run.
  const int rows = observations - lag;
  auto cut = std::make_unique<Matrix>(rows, z->cols(), kUnsetElements);
  cut->SetLabels(new MatrixLabels(MatrixLabels::CopyForMatrix(*z->labels())), true);
  for (int c = 0; c < z->cols(); ++c)
    std::copy(z->data() + static_cast<std::ptrdiff_t>(c) * observations + lag,
              z->data() + static_cast<std::ptrdiff_t>(c + 1) * observations,
              cut->data() + static_cast<std::ptrdiff_t>(c) * rows);
  SetPeriod(*cut, t);
  return cut;
}


// The values an AR iteration moves: the autoregressive coefficients and
// the regression coefficients estimated with them.
std::vector<double> IterationValues(const Matrix& rho, const Matrix* b) {
  std::vector<double> values(rho.data(), rho.data() + rho.element_count());
  if (b) values.insert(values.end(), b->data(), b->data() + b->element_count());
  return values;
}

// Whether the iteration has come within the tolerance of its limit, from
// the change of its values since the pass before (kept in previous).
bool AtLimit(LimitDistance& limit, std::vector<double>& previous, const std::vector<double>& values,
             double tolerance) {
  // The first call has nothing to compare with: it stores the values and reports no limit. An
  // iterated estimate therefore needs at least two passes to converge.
  if (previous.size() != values.size()) {
    previous = values;
    return false;
  }
  std::vector<double> step(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) step[i] = values[i] - previous[i];
  previous = values;
  return limit.Converged(step, values, tolerance);
}

}  // namespace

// Alternates two regressions: the residuals on their own lags give rho, then the data with the
// lagged part removed give new coefficients, whose residuals start the next pass. m_pB should hold
// starting coefficients on entry; without them the dependent variable itself serves as the first
// residuals. Rho, the period and the statistics are stored only after the loop, so an early return
// leaves those as they were.
void CRegressEquation::EstimateARErrors(std::int32_t methodToken, const Matrix* restrictLeft,
                                        const Matrix* restrictRight, bool iterate, const Matrix* instruments) {
  // A silent environment gets a single pass, whatever the caller asked for.
  if (m_pEnv && m_pEnv->m_bSilent) iterate = false;
  m_nARTerms = static_cast<std::int32_t>(m_arARLags.size());
  m_nMaxARLag = m_arARLags.empty() ? 0 : *std::max_element(m_arARLags.begin(), m_arARLags.end());
  const int p = m_nARTerms, L = m_nMaxARLag, N = m_nObs, K = m_nRegressors;
  const TimePeriod T = StartLater(m_period, L);
  LimitDistance limit;
  std::vector<double> previous;
  // Two-stage least squares carries over to the inner regression; any other method becomes
  // ordinary least squares.
  const std::int32_t innerMethod = methodToken == method::TSLS ? method::TSLS : method::OLS;
  MatrixPtr zc = InstrumentsOver(instruments, T, N, L);
  if (instruments && !zc) {
    RaiseError("Instruments without dates cannot be aligned with the sample of the AR terms");
    return;
  }

  std::unique_ptr<CRegressEquation> residualEquation, dataEquation;
  const double* yx = m_pYX->data();
  while (true) {
    PollNonlinearIteration(m_strEquation, m_nIterations + 1);
    // Residuals of the current coefficients over the whole data.
    std::vector<double> e(m_pY->data(), m_pY->data() + N);
    // These residuals use the original data, not the differenced ones, because rho describes the
    // errors of the original equation.
    if (m_pX && m_pB) {
      const Eigen::VectorXd fit = AsEigen(*m_pX) * AsEigen(*m_pB).col(0);
      for (int t = 0; t < N; ++t) e[t] -= fit[t];
    }
    if (!CheckedSize(N - L, p + 1)) return;
    Matrix a(N - L, p + 1, kUnsetElements);
    SetPeriod(a, T);
    // Column 0 is the residual, column j + 1 the residual at lag j. With lags 1 and 4, L is 4 and
    // the first row holds e[4], e[3] and e[0]; starting any earlier would read before the data.
    for (int t = 0; t < N - L; ++t) {
      a.data()[t] = e[L + t];
      for (int j = 0; j < p; ++j) a.data()[(j + 1) * (N - L) + t] = e[L + t - m_arARLags[j]];
    }
    residualEquation.reset();
    residualEquation = std::make_unique<CRegressEquation>(true, nullptr, nullptr, nullptr, nullptr, m_strEquation,
                                                          &a, method::OLS, nullptr, nullptr, nullptr, nullptr,
                                                          nullptr, nullptr);
    // Points into residualEquation and is valid until the reset in the next pass.
    const Matrix* rho = residualEquation->m_pB.get();
    if (!rho) return;
    // Without regressors only rho is estimated, and the residuals are the same in every pass.
    if (K >= 1) {
      Matrix d(N - L, K + 1, kUnsetElements);
      SetPeriod(d, T);
      d.SetLabels(new MatrixLabels(MatrixLabels::CopyForMatrix(*m_pYX->labels())), true);
      SetPeriod(d, T);
      for (int c = 0; c <= K; ++c) {
        const double* column = yx + static_cast<std::ptrdiff_t>(c) * N;
        double* out = d.data() + static_cast<std::ptrdiff_t>(c) * (N - L);
        for (int t = L; t < N; ++t) {
          // The dependent variable and the regressors get the same transformation, so the
          // coefficients keep the meaning they have in the original equation. With one lag and rho
          // 0.5, a column of ones becomes 0.5, and its coefficient is still the original constant.
          double lagged = 0;
          for (int j = 0; j < p; ++j) lagged += rho->data()[j] * column[t - m_arARLags[j]];
          out[t - L] = column[t] - lagged;
        }
      }
      dataEquation.reset();
      dataEquation = std::make_unique<CRegressEquation>(true, nullptr, nullptr, nullptr, nullptr, m_strEquation, &d,
                                                        innerMethod, nullptr, zc.get(), nullptr, restrictLeft,
                                                        restrictRight, nullptr);
      if (!dataEquation->m_pB) return;
      m_pB = CopyOf(dataEquation->m_pB.get());
    }
    ++m_nIterations;
    if (!iterate) break;
    // Rho and the coefficients are judged together, since one may settle while the other still
    // moves.
    if (AtLimit(limit, previous, IterationValues(*rho, m_pB.get()), Options().m_dOlsTolerance)) break;
    if (m_nIterations > Options().m_iOlsMaxIter) {
      // Reaching the limit warns but keeps the last estimates, and the results below are stored as
      // after convergence.
      WarnPassLimitReached(m_pEnv, m_strEquation, m_nIterations, limit.LastStepSize());
      break;
    }
  }

  // The error statistics of rho are needed only for the last pass, so they are computed once here,
  // before they are copied.
  residualEquation->ComputeStatistics();
  m_pRho = CopyOf(residualEquation->m_pB.get());
  m_pRhoStdErr = CopyOf(residualEquation->m_pStdErr.get());
  m_pRhoT = CopyOf(residualEquation->m_pTStat.get());
  // The inverse and the number of restrictions belong to the transformed regression, which
  // produced m_pB. They and the shortened period are set before ComputeStatistics runs.
  m_pXtXInv = K >= 1 && dataEquation ? CopyOf(dataEquation->m_pXtXInv.get()) : nullptr;
  m_nRestrictions = K >= 1 && dataEquation ? dataEquation->m_nRestrictions : 0;
  m_period = T;
  ComputeStatistics();
}

void CRegressEquation::EstimateCochraneOrcutt(bool iterate) {
  // Supplies the starting coefficients for the first residuals.
  EstimateOLS();
  // Appended, not assigned: the error process is AR(1) only if the lag list was empty before.
  // EstimateARErrors derives the number of terms and the largest lag from this list.
  m_arARLags.push_back(1);
  m_bAR = 1;
  EstimateARErrors(m_nMethod, m_pRestrictLeft.get(), m_pRestrictRight.get(), iterate, nullptr);
}

// Alternates a regression on data transformed with the current rho and a maximum likelihood step
// that solves a cubic for the next rho. Unlike EstimateARErrors it keeps all N observations, by
// scaling the first row instead of dropping it, so the period stays the full one.
void CRegressEquation::EstimateMLAR1() {
  m_nARTerms = 1;
  m_nMaxARLag = 1;
  m_arARLags.push_back(1);
  m_bAR = 1;
  const TimePeriod t0 = PeriodOf(*m_pYX);
  const int N = m_nObs, K = m_nRegressors;
  double rho = 0, rhoPrevious = 1;
  // Counts the pass in progress: with a limit of 3, at most three regressions run before the
  // warning.
  m_nIterations = 1;
  std::unique_ptr<CRegressEquation> inner;
  const double tolerance = Options().m_dOlsTolerance;
  const int maxIterations = Options().m_iOlsMaxIter;
  LimitDistance limit;
  std::vector<double> previous;
  // At least one pass (with rho 0, ordinary least squares) always runs, so
  // that B and its errors exist whatever tolerance and limit are set.
  bool firstPass = true;
  while (firstPass || maxIterations >= 1) {
    // Tested before rhoPrevious is overwritten, so a failed cubic step leaves the last rho that
    // has coefficients to go with it.
    if (!firstPass && std::isnan(rho)) break;
    firstPass = false;
    rhoPrevious = rho;
    Matrix d(N, K + 1, kUnsetElements);
    d.SetLabels(new MatrixLabels(MatrixLabels::CopyForMatrix(*m_pYX->labels())), true);
    SetPeriod(d, t0);
    // The first observation has no predecessor. In a stationary AR(1) its error variance is the
    // innovation variance divided by 1 - rho * rho, so this factor gives it the same variance as
    // the other rows. With rho 0.6 it is 0.8.
    const double head = std::sqrt(1 - rho * rho);
    for (int c = 0; c <= K; ++c) {
      const double* column = m_pYX->data() + static_cast<std::ptrdiff_t>(c) * N;
      double* out = d.data() + static_cast<std::ptrdiff_t>(c) * N;
      out[0] = head * column[0];
      for (int t = 1; t < N; ++t) out[t] = column[t] - rho * column[t - 1];
    }
    inner.reset();
    inner = std::make_unique<CRegressEquation>(true, nullptr, nullptr, nullptr, nullptr, m_strEquation, &d,
                                               method::OLS, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!inner->m_pB) return;
    m_pB = CopyOf(inner->m_pB.get());
    // rho and the coefficients estimated with it are the pair the
    // iteration moves; it ends with a consistent pair within the tolerance.
    Matrix rhoUsed(1, 1);
    rhoUsed.data()[0] = rho;
    if (AtLimit(limit, previous, IterationValues(rhoUsed, m_pB.get()), tolerance)) break;
    std::vector<double> e(m_pY->data(), m_pY->data() + N);
    if (m_pX) {
      const Eigen::VectorXd fit = AsEigen(*m_pX) * AsEigen(*m_pB).col(0);
      for (int t = 0; t < N; ++t) e[t] -= fit[t];
    }
    // sc runs over all residuals but the last and so includes e1; sc - e1 is the sum of squares
    // without both ends.
    const double e1 = e[0] * e[0];
    double sa = 0, sb = 0, sc = 0;
    for (int t = 1; t < N; ++t) {
      sa += e[t - 1] * e[t];
      sb += e[t] * e[t];
      sc += e[t - 1] * e[t - 1];
    }
    // The next rho is a root of rho^3 + a rho^2 + b rho + c. Residuals 1, 2, 1 give sa = 4, sb =
    // sc = 5 and d0 = 8, hence a = -0.5, b = -2.25, c = 1.5 and a rho of about 0.716. If d0 is 0,
    // rho becomes NaN and the loop ends with the pair before it.
    const double d0 = (N - 1) * (sc - e1);
    const double a = -(N - 2) * sa / d0;
    const double b = ((N - 1) * e1 - N * sc - sb) / d0;
    const double c = N * sa / d0;
    // Substituting rho = x - a / 3 removes the square term and leaves x^3 + P x + Q. For a
    // positive d0, P is negative, as the square roots below require.
    const double P = b - a * a / 3;
    const double Q = c - a * b / 3 + 2 * a * a * a / 27;
    const double phi = std::acos(Q * std::sqrt(27.0) / (2 * P * std::sqrt(-P)));
    // Of the three real roots this is the middle one. The cubic is not negative at -1 and not
    // positive at 1, so that root lies between them. If sa is 0, then Q is 0, phi is pi / 2 and
    // rho comes out as 0 up to rounding.
    rho = -2 * std::sqrt(-P / 3) * std::cos(phi / 3 + kThirdOfPi) - a / 3;
    ++m_nIterations;
    if (m_nIterations > maxIterations) {
      WarnPassLimitReached(m_pEnv, m_strEquation, m_nIterations, limit.LastStepSize());
      break;
    }
  }
  if (m_pB) SetPeriod(*m_pB, m_period);
  m_pRho = std::make_unique<Matrix>(1, 1);
  // Stores the rho that m_pB was estimated with; after the pass limit, rho itself already holds a
  // newer value without coefficients.
  m_pRho->data()[0] = rhoPrevious;
  m_period = t0;
  ComputeStatistics();
  // The coefficient errors must come from the transformed regression, so its inverse is put in
  // place after ComputeStatistics and used with m_dS2.
  if (inner && inner->m_pXtXInv) {
    m_pXtXInv = CopyOf(inner->m_pXtXInv.get());
    ComputeCoefficientStatistics(K, *m_pXtXInv, m_dS2);
  }
  double s = 0;
  if (m_pX && N >= 3) {
    const Eigen::VectorXd fit = AsEigen(*m_pX) * AsEigen(*m_pB).col(0);
    // Leaves out the first and the last residual, as sc - e1 does; with fewer than three
    // observations or no regressors, s stays 0.
    for (int t = 1; t < N - 1; ++t) s += (m_pY->data()[t] - fit[t]) * (m_pY->data()[t] - fit[t]);
  }
  // With rho 0.6 and s / m_dS2 = 99.66 the bracket is 0.34 + 99.66 = 100, so the error is 0.1 and
  // the t value 6.
  const double se = std::pow((1 + rhoPrevious * rhoPrevious) * 0.25 + s / m_dS2, -0.5);
  m_pRhoStdErr = std::make_unique<Matrix>(1, 1);
  m_pRhoStdErr->data()[0] = se;
  m_pRhoT = std::make_unique<Matrix>(1, 1);
  m_pRhoT->data()[0] = rhoPrevious / se;
}

// Adds to the regression fit the part of the past errors that rho carries forward. The start of p
// decides the form: at the first row of y the full-sample AR(1) form is used, otherwise the one
// that loses the first m_nMaxARLag rows.
MatrixPtr CRegressEquation::FitWithARTerms(const Matrix& y, const Matrix* x, const Matrix* b, const Matrix& rho,
                                           const TimePeriod& p) const {
  const int n = p.GetPointCount();
  if (!CheckedSize(n, 1)) return nullptr;
  auto result = std::make_unique<Matrix>(n, 1);
  Eigen::VectorXd xb;
  if (x && b) xb = AsEigen(*x) * AsEigen(*b).col(0);
  const bool hasXb = xb.size() > 0;
  const int s = RowOffset(y, p) + 1;
  double* out = result->data();
  const double* Y = y.data();
  if (s == 1) {
    const double r = rho.data()[0];
    out[0] = std::sqrt(1 - r * r) * Y[0];
    if (hasXb)
      for (int t = 2; t <= n && t <= y.rows(); ++t) out[t - 1] = r * Y[t - 2] + xb[t - 1] - r * xb[t - 2];
  } else {
    // t counts from 1. With a largest lag of 4 the first t is 5: it fills out[0], lag 1 reads Y[3]
    // and lag 4 reads Y[0]. The offset s is not used here, so p has to start exactly m_nMaxARLag
    // rows into y, as the period set by EstimateARErrors does.
    for (int t = m_nMaxARLag + 1; t <= m_nObs && t - m_nMaxARLag <= n; ++t) {
      double value = hasXb ? xb[t - 1] : 0.0;
      for (int k = 0; k < m_nARTerms; ++k) {
        const int lag = m_arARLags[k];
        value += rho.data()[k] * (Y[t - lag - 1] - (hasXb ? xb[t - lag - 1] : 0.0));
      }
      out[t - m_nMaxARLag - 1] = value;
    }
  }
  SetPeriod(*result, p);
  const std::string dependent = m_pYX ? ColumnName(*m_pYX, 0) : std::string();
  SetColumnName(*result, 0, dependent + "(" + LoadResourceString(kFittedValueText) + ")");
  return result;
}
