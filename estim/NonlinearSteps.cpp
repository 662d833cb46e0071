#include "estim/NonlinearSteps.h"

#include <algorithm>
#include <cmath>

#include "util/FormatText.h"
#include "eval/Deriv.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/OutputLines.h"
#include "matrix/RaiseError.h"

double EffectiveTolerance(const OlsOptions& options) {
  return options.m_dOlsTolerance > 0 ? options.m_dOlsTolerance : OlsOptions{}.m_dOlsTolerance;
}

int EffectiveMaxIterations(const OlsOptions& options) {
  return options.m_iOlsMaxIter > 0 ? options.m_iOlsMaxIter : OlsOptions{}.m_iOlsMaxIter;
}

namespace {

// A step that does not shrink ends the iteration only when it is this share
// of the tolerance or less: such a step is rounding noise at the limit. A
// larger share would let a slowly wandering iteration stop early again; a
// smaller one might never be met in double precision for a tolerance near
// 1e-12.
constexpr double kNoiseShareOfTolerance = 1e-3;

// The largest component of the step relative to its value (absolute where
// the value is 0); components that are not numbers are passed over.
double RelativeStepSize(const std::vector<double>& step, const std::vector<double>& values) {
  double largest = 0;
  for (std::size_t i = 0; i < step.size(); ++i) {
    const double s = std::abs(step[i]);
    if (std::isnan(s)) continue;
    const double size = i < values.size() ? std::abs(values[i]) : 0.0;
    largest = std::max(largest, size > 0 ? s / size : s);
  }
  return largest;
}

}  // namespace

bool LimitDistance::Converged(const std::vector<double>& step, const std::vector<double>& values,
                              double tolerance, bool strict) {
  const double size = RelativeStepSize(step, values);
  const double before = previous_;
  previous_ = size;
  auto within = [&](double distance) { return strict ? distance < tolerance : distance <= tolerance; };
  if (size == 0) return true;
  if (!std::isfinite(size) || before <= 0) return false;
  const double q = size / before;
  if (q >= 1) return size <= kNoiseShareOfTolerance * tolerance;
  return within(size / (1 - q));
}

bool StartValuesAreFinite(CDeriv& engine) {
  for (int i = 0; i < static_cast<int>(engine.m_arParams.size()); ++i) {
    const double value = engine.GetParameterValue(i);
    if (std::isfinite(value)) continue;
    RaiseError("The start value of parameter %s is %s: an estimate starts from finite values",
               engine.GetParameterName(i).c_str(), std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF");
    return false;
  }
  return true;
}

void WarnPassLimitReached(CEnvironment* env, const std::string& estimator, int passes, double lastChange) {
  if (!env) return;
  const std::string change =
      lastChange >= 0 ? FormatText(", the last one changing the estimates by %g of their size", lastChange)
                      : std::string();
  ReportWarningF(*env,
                 "%s did not converge: it stopped at its limit after %d passes%s; the estimates of the last pass "
                 "are kept",
                 estimator.c_str(), passes, change.c_str());
}

void PollNonlinearIteration(const std::string& equation, int iteration) {
  if (!Process().options.fastCalculation && Host().CheckCancel()) RaiseError("Calculation Cancelled...");
  Host().SetStatusText("Regressing... " + equation + " [" + std::to_string(iteration) + "]");
}

TemporaryMatrixScope::TemporaryMatrixScope(CEnvironment& env) : env_(env), mark_(env.m_TempMatrices.size()) {}

TemporaryMatrixScope::~TemporaryMatrixScope() {
  if (env_.m_TempMatrices.size() > mark_) env_.m_TempMatrices.resize(mark_);
}
