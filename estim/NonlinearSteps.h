#pragma once
// The iteration helpers of the non-linear estimators (least squares and
// maximum likelihood): their settings, the step test, the cancel poll with
// the status line, and the release of an iteration's temporary matrices.
#include <cstddef>
#include <string>
#include <vector>

#include "host/AppOptions.h"

class CDeriv;

class CEnvironment;

// The convergence tolerance and the iteration limit of the regression
// options; a stored value that is not positive means the default.
double EffectiveTolerance(const OlsOptions& options);
int EffectiveMaxIterations(const OlsOptions& options);


// When an iteration is close enough to its limit. A step within the
// tolerance is not enough: an iteration that contracts slowly (each step
// 0.99 times the one before) makes steps of a thousandth while it is still a
// tenth away. The distance is estimated from the ratio q of the last two
// steps, each measured relative to the size of its values (the largest
// |step_i| / |value_i|, absolute where a value is 0): from where a step s of
// a linearly converging iteration starts, about s / (1 - q) is left. That
// estimate, which bounds the distance of the values the step leads to as
// well, must be within the tolerance; it is never below s itself, so a
// quadratically converging iteration (q near 0) stops when its step is
// within the tolerance, as a plain step test does. The first step has
// nothing to compare with, so at least two are taken; while the steps do not
// shrink (q >= 1) only a step far below the tolerance (rounding noise) ends
// the iteration.
class LimitDistance {
 public:
  // A step and the values it leads to (or starts from). True when the
  // estimated distance to the limit is within tolerance; strict makes the
  // test '<' (the likelihood's) instead of '<='.
  bool Converged(const std::vector<double>& step, const std::vector<double>& values, double tolerance,
                 bool strict = false);
  // The relative size of the last step given (its largest component
  // relative to its value); -1 before the first.
  double LastStepSize() const { return previous_; }

 private:
  double previous_ = -1;  // the relative size of the step before; -1 before the first
};

// True when every parameter of engine starts from a finite value; otherwise
// raises "The start value of parameter a is INF ..." naming the first that
// does not (an iteration from it gives infinite estimates and statistics).
bool StartValuesAreFinite(CDeriv& engine);

// Says, as a counted warning line of the run, that an iteration ended at its
// limit of passes without meeting its convergence test; the estimate of the
// last pass is kept. lastChange is the relative size of the last step (not
// shown when negative, that is when no step was measured).
void WarnPassLimitReached(CEnvironment* env, const std::string& estimator, int passes, double lastChange);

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
