// Non-linear least squares: Gauss-Newton steps on the model's derivative
// columns, with weights, instruments and the MA residual filter, and the
// results an LSQ equation shares with the linear ones.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "matrix/TimePointText.h"
#include "estim/EquationMatrices.h"
#include "estim/LeastSquaresCore.h"
#include "estim/NonlinearSteps.h"
#include "estim/RegressEquation.h"
#include "eval/Deriv.h"
#include "eval/MatrixExpress.h"
#include "eval/PeriodHelpers.h"
#include "host/Host.h"
#include "host/StringTable.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/RaiseError.h"

namespace {

constexpr int kFittedValueText = 6221;  // "估算值"
constexpr int kActualValueText = 6220;  // "实际值"

// A full Gauss-Newton step that raises the residual sum of squares is
// halved at most this many times (to about 1e-12 of it); when no part of it
// lowers the sum, the parameters stay where they are and the iterations
// end. A nearly flat derivative column (BoxBOD from its first NIST start
// at b2 = 17.6) asks for a step of 1e7, of which only about 1e-9 lowers the
// sum: with 10 halvings that start fails, and taking the last halved step
// regardless sends the sum to infinity (tests/estim: the NIST nonlinear
// table).
constexpr int kMaxStepHalvings = 40;

// m dated like y when m is undated with y's rows (undated data are numbered
// from 1, as the dependent series is); otherwise m itself.
const Matrix* DatedLike(CEnvironment& env, const Matrix* m, const Matrix& y) {
  if (!m || IsDatedSeries(*m) || m->rows() != y.rows()) return m;
  std::unique_ptr<Matrix> copy = CopyOf(m);
  SetPeriod(*copy, PeriodOf(y));
  return env.AddTempMatrix(std::move(copy));
}

// The value of an expression as a column over y's period: a matrix
// expression's matrix, a scalar expression's value repeated.
const Matrix* ColumnValue(CEnvironment& env, ProgramNode* node, const Matrix& y) {
  if (node && node->type == MatrixExpr_Type) return DatedLike(env, RunMatrixChild(env, node).GetMatrix(), y);
  const double c = node ? RunNode(env, node).value : 0.0;
  const TimePeriod p = PeriodOf(y);
  auto column = std::make_unique<Matrix>(p.GetPointCount(), 1, kUnsetElements);
  std::fill(column->data(), column->data() + column->rows(), c);
  SetPeriod(*column, p);
  return env.AddTempMatrix(std::move(column));
}

// m over p: itself when dated so, else its rows inside p.
std::unique_ptr<Matrix> Over(const Matrix& m, const TimePeriod& p) {
  if (!PeriodOf(m).IsDifferent(p)) return CopyOf(&m);
  return CutMatrixByTime(&m, p);
}

// Multiplies every column of m by the weights, aligned on time.
bool ApplyWeights(Matrix& m, const Matrix& w) {
  const int offset = RowOffset(w, PeriodOf(m));
  if (offset < 0 || offset + m.rows() > w.rows()) {
    RaiseError("Two groups of elements to operate on have different sizes");
    return false;
  }
  for (int c = 0; c < m.cols(); ++c) {
    double* column = m.data() + static_cast<std::ptrdiff_t>(c) * m.rows();
    for (int t = 0; t < m.rows(); ++t) column[t] *= w.data()[offset + t];
  }
  return true;
}

double SumOfSquares(const Matrix& e) {
  double sum = 0;
  for (int t = 0; t < e.element_count(); ++t) sum += e.data()[t] * e.data()[t];
  return sum;
}

// The lag and the parameter of an MA product theta * e(-q).
struct MaTerm {
  int lag = 0;  // the lag expression's value (-q)
  const ProgramNode* parameter = nullptr;
};

MaTerm ReadMaTerm(CEnvironment& env, const ProgramNode* product) {
  MaTerm term;
  if (!product) return term;
  term.parameter = product->child1.node();
  const ProgramNode* lagged = product->child2.node();
  if (lagged && lagged->child2.node()) term.lag = static_cast<int>(std::lround(RunNode(env, lagged->child2.node()).value));
  return term;
}

}  // namespace

// One evaluation of the objective at the current parameters.
struct LsqResiduals {
  MatrixPtr fitted;    // F, the model's value
  MatrixPtr residual;  // the weighted, MA-filtered residuals
  MatrixPtr target;    // what the step fits: the residuals, projected on the instruments
};

void CRegressEquation::FilterMAResiduals(MatrixPtr& e, const std::vector<ProgramNode*>& maTerms,
                                         const TimePeriod& p) {
  if (!e || !m_pEnv) return;
  CEnvironment& env = *m_pEnv;
  std::vector<MaTerm> terms;
  std::vector<double> theta;
  int q = 0;
  for (const ProgramNode* product : maTerms) {
    MaTerm term = ReadMaTerm(env, product);
    terms.push_back(term);
    theta.push_back(GetParamNodeValue(term.parameter));
    q = std::max(q, -term.lag);
  }
  // The innovations stand over the statement's period p, where the MA
  // terms' lags read them.
  const int points = p.GetPointCount();
  if (!env.m_pMAInnovations || env.m_pMAInnovations->rows() != points) {
    if (!CheckedSize(points, 1)) return;
    auto fresh = std::make_unique<Matrix>(points, 1);
    SetPeriod(*fresh, p);
    env.m_pMAInnovations = Owned<Matrix>(std::move(fresh));
  }
  // The residuals may already start later than p (the lagged innovations
  // narrow the model's period); the recursions run over their own rows and
  // write the innovations at the same points.
  const int n = e->rows();
  const int offset = RowOffset(*env.m_pMAInnovations.get(), PeriodOf(*e));
  if (offset < 0 || offset + n > points) {
    RaiseError("Requested element %d is out of Vector boundaries [%d,%d]", offset + n, 1, points);
    return;
  }
  const double* E0 = e->data() - 1;  // 1-based, as the recursions are written
  std::vector<double> U(static_cast<std::size_t>(n) + 1, 0.0);
  for (int t = n; t >= 1; --t) {
    double u = E0[t];
    for (std::size_t j = 0; j < terms.size(); ++j) {
      const int from = t - terms[j].lag;
      if (from <= n) u -= theta[j] * U[static_cast<std::size_t>(from)];
    }
    U[static_cast<std::size_t>(t)] = u;
  }
  double* a = env.m_pMAInnovations->data() + offset - 1;
  for (int t = 1; t <= n; ++t) {
    double v = E0[t];
    for (std::size_t j = 0; j < terms.size(); ++j) {
      const int from = t + terms[j].lag;
      if (from >= 1) v -= theta[j] * U[static_cast<std::size_t>(from)];
    }
    a[t] = v;
  }
  double* E = e->data() - 1;
  for (int t = 2; t <= n; ++t)
    for (std::size_t j = 0; j < terms.size(); ++j) {
      const int from = t + terms[j].lag;
      if (from >= 1) E[t] -= theta[j] * a[from];
    }
  // The first q points of p have no lagged innovations: they leave the
  // residuals (none more when the residuals start that late already).
  const int drop = std::max(0, q - offset);
  if (drop == 0) return;
  const int rows = n - drop;
  if (!CheckedSize(rows, 1)) return;
  auto shortened = std::make_unique<Matrix>(rows, 1, kUnsetElements);
  std::copy(e->data() + drop, e->data() + n, shortened->data());
  CopyColumnText(*e, 0, *shortened, 0, 8);
  const TimePeriod own = PeriodOf(*e);
  TimePeriod later = ShiftTimePeriod(own, drop);
  later.endYear = own.endYear;
  later.endSub = own.endSub;
  SetPeriod(*shortened, later);
  e = std::move(shortened);
}

void CRegressEquation::EstimateLSQ(ProgramNode* node, CVariable* variable, const std::vector<ProgramNode*>& maTerms,
                                   std::string equationText, const Matrix& y, CEnvironment* envPointer,
                                   const Matrix* instruments, const Matrix* weights, ProgramNode* model,
                                   std::unique_ptr<CDeriv> deriv) {
  const NonlinearStart begun = BeginNonlinearEstimate(
      method::LSQ, node, variable, model, std::move(equationText), envPointer, std::move(deriv));
  CEnvironment& env = begun.env;
  CDeriv& engine = begun.engine;

  // Set-up: weights normalised to mean 1, the instruments weighted once.
  if (weights) {
    if (weights->cols() >= 2) {
      RaiseError("Weighted matrix must be a single-column matrix, curr=%d", weights->cols());
      return;
    }
    m_pWeights = CopyOf(weights);
    double sum = 0;
    for (int t = 0; t < weights->rows(); ++t) sum += weights->data()[t];
    const double scale = weights->rows() / sum;
    for (int t = 0; t < weights->rows(); ++t) m_pWeights->data()[t] *= scale;
    if (!IsDatedSeries(*m_pWeights) && m_pWeights->rows() == y.rows()) SetPeriod(*m_pWeights, PeriodOf(y));
  }
  MatrixPtr zw;
  if (instruments) {
    zw = CopyOf(instruments);
    if (!IsDatedSeries(*zw) && zw->rows() == y.rows()) SetPeriod(*zw, PeriodOf(y));
    if (m_pWeights && !ApplyWeights(*zw, *m_pWeights)) return;
  }
  engine.DeriveByEachParameter();
  const int K = static_cast<int>(engine.m_arParams.size());
  if (K < 1) {
    RaiseError("Parameters not found. Use Param to declare parameters or using Param(1), Param(2)...");
    return;
  }
  if (!StartValuesAreFinite(engine)) return;
  const Matrix& yw = y;
  ProgramNode* expression = !maTerms.empty() && env.m_pMAExpression ? env.m_pMAExpression : model;
  // The definitions follow the model without its MA terms.
  ProgramNode* refreshRoot = model;

  auto residuals = [&]() -> LsqResiduals {
    LsqResiduals out;
    TemporaryMatrixScope scope(env);
    if (!maTerms.empty() && env.m_pMAInnovations)
      std::fill(env.m_pMAInnovations->data(), env.m_pMAInnovations->data() + env.m_pMAInnovations->element_count(), 0.0);
    const Matrix* f = ColumnValue(env, expression, yw);
    if (!f) return out;
    const TimePeriod common = GetCommonTimePeriod(PeriodOf(*f), PeriodOf(yw), 1);
    MatrixPtr e = Residuals(yw, *f, common);
    if (!e) return out;
    if (!maTerms.empty()) {
      FilterMAResiduals(e, maTerms, PeriodOf(yw));
      if (!e) return out;
    }
    if (m_pWeights && !ApplyWeights(*e, *m_pWeights)) return out;
    out.fitted = CopyOf(f);
    if (zw) {
      const TimePeriod tc = GetCommonTimePeriod(PeriodOf(*e), PeriodOf(*zw), 1);
      MatrixPtr ec = Over(*e, tc), zc = Over(*zw, tc);
      if (!ec || !zc) return out;
      LeastSquaresQR qr(AsEigen(*zc));
      if (!qr.ok()) return out;
      out.target = MatrixFrom(AsEigen(*zc) * qr.Solve(AsEigen(*ec)));
      SetPeriod(*out.target, tc);
    } else {
      out.target = CopyOf(e.get());
    }
    out.residual = std::move(e);
    return out;
  };

  // The derivative columns at the current parameters over the common
  // period of the columns, weighted like the residuals.
  auto jacobian = [&]() -> MatrixPtr {
    TemporaryMatrixScope scope(env);
    std::vector<const Matrix*> columns;
    TimePeriod common = PeriodOf(yw);
    for (int i = 0; i < K; ++i) {
      ProgramNode* d = i < static_cast<int>(engine.m_arFirstDerivs.size()) ? engine.m_arFirstDerivs[i] : nullptr;
      const Matrix* column = ColumnValue(env, d, yw);
      if (!column) return nullptr;
      columns.push_back(column);
      common = GetCommonTimePeriod(common, PeriodOf(*column), 1);
    }
    MatrixPtr j = std::make_unique<Matrix>(common.GetPointCount(), K, kUnsetElements);
    for (int i = 0; i < K; ++i) {
      const int offset = RowOffset(*columns[i], common);
      const double* from = columns[i]->data() + offset;
      std::copy(from, from + j->rows(), j->data() + static_cast<std::ptrdiff_t>(i) * j->rows());
    }
    SetPeriod(*j, common);
    if (m_pWeights && !ApplyWeights(*j, *m_pWeights)) return nullptr;
    return j;
  };

  std::vector<double> start(K), step(K);
  LimitDistance limit;
  LsqResiduals current = residuals();
  if (!current.target) return;
  double rss = SumOfSquares(*current.target);
  for (;;) {
    PollNonlinearIteration(m_strEquation, m_nIterations + 1);
    MatrixPtr j = jacobian();
    if (!j) return;
    const TimePeriod tj = GetCommonTimePeriod(PeriodOf(*current.target), PeriodOf(*j), 1);
    MatrixPtr jc = Over(*j, tj), ec = Over(*current.target, tj);
    if (!jc || !ec) return;
    LeastSquaresQR qr(AsEigen(*jc));
    if (!qr.ok()) return;
    const Eigen::VectorXd delta = qr.Solve(AsEigen(*ec)).col(0);

    for (int i = 0; i < K; ++i) start[i] = engine.GetParameterValue(i);
    double scale = 1.0;
    bool lowered = false;
    LsqResiduals trial;
    for (int halving = 0; halving <= kMaxStepHalvings; ++halving, scale /= 2) {
      for (int i = 0; i < K; ++i) engine.SetParameterValue(i, start[i] + scale * delta[i]);
      RefreshDefinitions(refreshRoot, env);
      trial = residuals();
      if (!trial.target) return;
      const double trialRss = SumOfSquares(*trial.target);
      if ((std::isfinite(trialRss) && !(trialRss > rss)) || !std::isfinite(rss)) {
        rss = trialRss;
        lowered = true;
        break;
      }
    }
    const double taken = scale;
    if (!lowered) {
      // No part of the step lowers the sum: the parameters stay at the
      // best point found, which the Gauss-Newton direction cannot improve.
      for (int i = 0; i < K; ++i) engine.SetParameterValue(i, start[i]);
      RefreshDefinitions(refreshRoot, env);
      ++m_nIterations;
      break;
    }
    current = std::move(trial);
    ++m_nIterations;
    if (m_nIterations > begun.maxIterations) {
      WarnPassLimitReached(&env, m_strEquation, m_nIterations, limit.LastStepSize());
      break;
    }
    for (int i = 0; i < K; ++i) step[i] = taken * delta[i];
    std::vector<double> values(K);
    for (int i = 0; i < K; ++i) values[i] = engine.GetParameterValue(i);
    if (limit.Converged(step, values, begun.tolerance)) break;
  }

  // Results over the sample of the last evaluation. The covariance comes
  // from the derivative columns at the estimates themselves.
  MatrixPtr jFinal = jacobian();
  if (!jFinal) return;
  const TimePeriod sample = GetCommonTimePeriod(PeriodOf(*current.target), PeriodOf(*jFinal), 1);
  m_period = sample;
  m_nObs = sample.GetPointCount();
  m_nRegressors = K;
  if (zw) m_pZ = CopyOf(zw.get());

  MatrixPtr fitted = Over(*current.fitted, sample);
  MatrixPtr actual = Over(yw, sample);
  if (!fitted || !actual) return;
  if (m_pWeights && (!ApplyWeights(*fitted, *m_pWeights) || !ApplyWeights(*actual, *m_pWeights))) return;
  SetColumnName(*fitted, 0, LoadResourceString(kFittedValueText));
  m_pYFit = std::move(fitted);
  m_pY = std::move(actual);
  // The residuals the fit minimised: weighted as Y and F are, MA-filtered.
  m_pE = Over(*current.residual, sample);
  if (!m_pE) return;
  m_pX = CopyOf(m_pYFit.get());
  m_pYX = JoinOver({m_pY.get(), m_pX.get()}, sample);
  SetColumnName(*m_pY, 0, ColumnName(*m_pY, 0) + "(" + LoadResourceString(kActualValueText) + ")");
  m_pYY = JoinOver({m_pY.get(), m_pYFit.get()}, sample);

  MatrixPtr jc = Over(*jFinal, sample);
  if (!jc) return;
  if (zw) {
    MatrixPtr zc = Over(*zw, sample);
    if (!zc) return;
    LeastSquaresQR first(AsEigen(*zc));
    if (!first.ok()) return;
    const Eigen::MatrixXd projected = AsEigen(*zc) * first.Solve(AsEigen(*jc));
    LeastSquaresQR second(projected);
    if (!second.ok()) return;
    m_pXtXInv = MatrixFrom(second.InverseMoments());
  } else {
    LeastSquaresQR qr(AsEigen(*jc));
    if (!qr.ok()) return;
    m_pXtXInv = MatrixFrom(qr.InverseMoments());
  }
  StoreEstimates(engine);
  ComputeResidualStatistics();
}
