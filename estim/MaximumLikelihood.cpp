// Maximum likelihood: Newton steps from the symbolic gradient and Hessian
// of a log-likelihood the program writes, each tried forwards and
// backwards, the step divided by a doubling divisor while neither raises
// the likelihood.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "estim/EquationMatrices.h"
#include "estim/LeastSquaresCore.h"
#include "estim/NonlinearSteps.h"
#include "estim/RegressEquation.h"
#include "eval/Deriv.h"
#include "eval/DerivativeMatrices.h"
#include "eval/MatrixExpress.h"
#include "eval/PeriodHelpers.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"

namespace {

std::vector<double> GetParameters(CDeriv& engine) {
  std::vector<double> values(engine.m_arParams.size());
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = engine.GetParameterValue(static_cast<int>(i));
  return values;
}

void SetParameters(CDeriv& engine, const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) engine.SetParameterValue(static_cast<int>(i), values[i]);
}

bool IsDatedPeriod(const TimePeriod& p) { return p.frequency >= 1 && p.startYear >= 1; }

// The likelihood's value: a scalar expression's number, or the sum of a
// series expression's elements (its rows inside the period when one is
// given and the series is dated).
double LikelihoodValue(CEnvironment& env, ProgramNode* likelihood, const TimePeriod* period) {
  TemporaryMatrixScope scope(env);
  if (likelihood->type != MatrixExpr_Type) return RunNode(env, likelihood).value;
  const Matrix* m = RunMatrixChild(env, likelihood).GetMatrix();
  if (!m) return std::nan("");
  int first = 0, last = m->rows() - 1;
  const TimePeriod own = PeriodOf(*m);
  if (period && IsDatedPeriod(own)) {
    const TimePeriod clipped = ClipTimePeriodToMatrix(*m, *period);
    first = TimePointIndex(own, clipped) - 1;
    last = first + clipped.GetPointCount() - 1;
    first = std::max(first, 0);
    last = std::min(last, m->rows() - 1);
  }
  double sum = 0;
  for (int c = 0; c < m->cols(); ++c)
    for (int r = first; r <= last; ++r) sum += m->data()[static_cast<std::ptrdiff_t>(c) * m->rows() + r];
  return sum;
}

// The Newton step H^-1 g at the current parameters, from a QR of H.
bool NewtonStep(CEnvironment& env, CDeriv& engine, const TimePeriod* period, Eigen::VectorXd& step) {
  TemporaryMatrixScope scope(env);
  const Matrix* g = MakeGradientMatrix(env, &engine, period);
  const Matrix* h = MakeHessianMatrix(env, &engine, period);
  if (!g || !h) return false;
  if (g->cols() != 1) {
    RaiseError("cannot make a vector from a promise of a full matrix");
    return false;
  }
  LeastSquaresQR qr(AsEigen(*h));
  if (!qr.ok()) return false;
  step = qr.Solve(AsEigen(*g)).col(0);
  return true;
}

}  // namespace

void CRegressEquation::EstimateML(ProgramNode* node, CVariable* variable, std::string equationText,
                                  CEnvironment* envPointer, const TimePeriod* period, ProgramNode* likelihood,
                                  std::unique_ptr<CDeriv> deriv) {
  const NonlinearStart start = BeginNonlinearEstimate(
      method::ML, node, variable, likelihood, std::move(equationText), envPointer, std::move(deriv));
  CEnvironment& env = start.env;
  CDeriv& engine = start.engine;
  if (!engine.CalcGradient(likelihood)) return;
  if (!engine.CalcHessian()) return;
  if (!StartValuesAreFinite(engine)) return;
  const int K = static_cast<int>(engine.m_arParams.size());
  m_nRegressors = K;

  // One trial: the Newton step at P divided by d (no step for d = 0), and
  // the likelihood where it leads. converged: the Newton step at the best
  // point so far, whose distance to the maximum it estimates, says that
  // point is within the tolerance (judged on the first trial from a point).
  bool converged = false;
  LimitDistance limit;
  auto tryStep = [&](const std::vector<double>& P, double d) -> double {
    SetParameters(engine, P);
    RefreshDefinitions(likelihood, env);
    if (d != 0) {
      Eigen::VectorXd s;
      if (!NewtonStep(env, engine, period, s)) return std::nan("");
      std::vector<double> step(K), moved(K);
      for (int i = 0; i < K; ++i) {
        step[i] = s[i];
        moved[i] = P[i] + s[i] / d;
      }
      SetParameters(engine, moved);
      if (d == 1) converged = limit.Converged(step, P, start.tolerance, true);
      RefreshDefinitions(likelihood, env);
    }
    return LikelihoodValue(env, likelihood, period);
  };

  std::vector<double> P = GetParameters(engine);
  double L0 = tryStep(P, 0);
  // The divisor doubles with every trial that finds nothing better; a
  // double, so that a long run of them (a likelihood that never improves,
  // up to the iteration limit) shrinks the step towards nothing instead of
  // overflowing an integer.
  double d = 1;
  for (;;) {
    PollNonlinearIteration(m_strEquation, m_nIterations + 1);
    const double L1 = tryStep(P, d);
    if (L1 > L0) {
      P = GetParameters(engine);
      L0 = L1;
      d = 1;
    } else {
      const double L2 = tryStep(P, -d);
      if (L2 > L0) {
        P = GetParameters(engine);
        L0 = L2;
        d = 1;
      } else {
        d *= 2;
      }
    }
    ++m_nIterations;
    if (converged) break;
    if (m_nIterations > start.maxIterations) {
      WarnPassLimitReached(&env, m_strEquation, m_nIterations, limit.LastStepSize());
      break;
    }
  }

  // Results at the best point P, the one whose likelihood is L0: the last
  // trial may have been rejected, and estimates from it would not be the
  // ones the log likelihood belongs to.
  SetParameters(engine, P);
  RefreshDefinitions(likelihood, env);
  m_dLogL = L0;
  if (likelihood->type == MatrixExpr_Type) {
    if (period) {
      m_period = *period;
    } else {
      TemporaryMatrixScope scope(env);
      const Matrix* value = RunMatrixChild(env, likelihood).GetMatrix();
      if (value) m_period = PeriodOf(*value);
      if (!IsDatedPeriod(m_period) && value) m_period = TimePeriod(1, 1, value->rows(), 1, 1);
    }
  } else {
    m_period = TimePeriod(1, 1, 1, 1, 1);
  }
  m_nObs = m_period.GetPointCount();
  StoreEstimates(engine);
  const std::vector<double> estimates = GetParameters(engine);
  m_pStdErr = std::make_unique<Matrix>(K, 1);
  m_pTStat = std::make_unique<Matrix>(K, 1);
  {
    // The covariance is the inverse Hessian of the likelihood that was
    // maximised: over the statement's period when one is given. Summed
    // over the whole series it would take in points outside the sample.
    TemporaryMatrixScope scope(env);
    const Matrix* h = MakeHessianMatrix(env, &engine, period);
    if (!h) return;
    LeastSquaresQR qr(AsEigen(*h));
    if (!qr.ok()) return;
    m_pV = MatrixFrom(qr.Solve(Eigen::MatrixXd::Identity(K, K)));
  }
  for (int i = 0; i < K; ++i) {
    const double se = std::sqrt(std::abs(m_pV->data()[static_cast<std::ptrdiff_t>(i) * K + i]));
    m_pStdErr->data()[i] = se;
    m_pTStat->data()[i] = estimates[i] / se;
  }
  CStringArray& rows = m_pV->labels()->m_RowNames;
  rows.assign(K, std::string());
  for (int i = 0; i < K; ++i) {
    rows[i] = engine.GetParameterName(i);
    SetColumnName(*m_pV, i, rows[i]);
  }
}
