#include "estim/Probabilities.h"

#include <cmath>
#include <limits>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Errors of Boost become not-a-number results instead of exceptions.
using QuietPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

}  // namespace

double TwoSidedStudentP(double t, double df) {
  if (!(df > 0) || std::isnan(t)) return kNaN;
  if (std::isinf(t)) return 0.0;
  boost::math::students_t_distribution<double, QuietPolicy> student(df);
  return 2.0 * boost::math::cdf(boost::math::complement(student, std::abs(t)));
}

double FQuantileAt(double p, double df1, double df2) {
  if (!(df1 > 0) || !(df2 > 0) || !(p > 0 && p < 1)) return kNaN;
  boost::math::fisher_f_distribution<double, QuietPolicy> f(df1, df2);
  return boost::math::quantile(f, p);
}
