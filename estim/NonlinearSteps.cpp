#include "estim/NonlinearSteps.h"

#include <cmath>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "matrix/RaiseError.h"

double EffectiveTolerance(const OlsOptions& options) {
  return options.m_dOlsTolerance > 0 ? options.m_dOlsTolerance : OlsOptions{}.m_dOlsTolerance;
}

int EffectiveMaxIterations(const OlsOptions& options) {
  return options.m_iOlsMaxIter > 0 ? options.m_iOlsMaxIter : OlsOptions{}.m_iOlsMaxIter;
}

bool IsStepConverged(const std::vector<double>& step, const std::vector<double>& values, double tolerance,
                     bool strict) {
  for (std::size_t i = 0; i < step.size(); ++i) {
    const double size = i < values.size() ? std::abs(values[i]) : 0.0;
    const double bound = size > 0 ? tolerance * size : tolerance;
    const double s = std::abs(step[i]);
    if (std::isnan(s)) continue;
    if (strict ? !(s < bound) : !(s <= bound)) return false;
  }
  return true;
}

void PollNonlinearIteration(const std::string& equation, int iteration) {
  if (!Process().options.fastCalculation && Host().CheckCancel()) RaiseError("Calculation Cancelled...");
  Host().SetStatusText("Regressing... " + equation + " [" + std::to_string(iteration) + "]");
}

TemporaryMatrixScope::TemporaryMatrixScope(CEnvironment& env) : env_(env), mark_(env.m_TempMatrices.size()) {}

TemporaryMatrixScope::~TemporaryMatrixScope() {
  if (env_.m_TempMatrices.size() > mark_) env_.m_TempMatrices.resize(mark_);
}
