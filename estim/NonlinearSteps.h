#pragma once
// The iteration helpers of the non-linear estimators (least squares and
// maximum likelihood): their settings, the step test, the cancel poll with
// the status line, and the release of an iteration's temporary matrices.
#include <cstddef>
#include <string>
#include <vector>

#include "host/AppOptions.h"

class CEnvironment;

// The convergence tolerance and the iteration limit of the regression
// options; a stored value that is not positive means the default.
double EffectiveTolerance(const OlsOptions& options);
int EffectiveMaxIterations(const OlsOptions& options);

// A step has converged when every component is within tolerance of its
// parameter's size, |step_i| <= tolerance * |value_i| (absolute where the
// value is 0). An absolute test would stop at once for any parameter below
// the tolerance itself (a rate of 5e-4 with the default 0.001). A component
// that is not a number counts as within the tolerance; strict makes the
// test '<' (the likelihood's) instead of '<='.
bool IsStepConverged(const std::vector<double>& step, const std::vector<double>& values, double tolerance,
                     bool strict = false);

// Polls for Cancel (unless the run is fast) and shows
// "Regressing... <equation> [<iteration>]".
void PollNonlinearIteration(const std::string& equation, int iteration);

// Releases the environment's temporary matrices registered while it lives,
// so that iterations that evaluate the model do not pile them up.
class TemporaryMatrixScope {
 public:
  explicit TemporaryMatrixScope(CEnvironment& env);
  ~TemporaryMatrixScope();
  TemporaryMatrixScope(const TemporaryMatrixScope&) = delete;
  TemporaryMatrixScope& operator=(const TemporaryMatrixScope&) = delete;

 private:
  CEnvironment& env_;
  std::size_t mark_;
};
