/*
 * Guards and forwards to the distribution functions: a df that is zero, negative or NaN yields
 * NaN.
 */
#include "estim/Probabilities.h"

#include <cmath>
#include <limits>

#include "eval/Distributions.h"

double TwoSidedStudentP(double t, double df) {
  if (!(df > 0) || std::isnan(t)) return std::numeric_limits<double>::quiet_NaN();
  return StudentTwoSidedTail(t, df);
}

double FQuantileAt(double p, double df1, double df2) { return FQuantile(p, df1, df2); }
