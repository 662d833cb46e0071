#include "eval/Distributions.h"

#include <cmath>
#include <exception>
#include <limits>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace {

namespace bm = boost::math;

// Every error of the library becomes a quiet value: a domain error or a pole
// not a number, an overflow infinity, an underflow the (possibly subnormal)
// value itself. The callers' parameter checks decide what is an error.
using QuietPolicy = bm::policies::policy<
    bm::policies::domain_error<bm::policies::ignore_error>,
    bm::policies::pole_error<bm::policies::ignore_error>,
    bm::policies::overflow_error<bm::policies::ignore_error>,
    bm::policies::underflow_error<bm::policies::ignore_error>,
    bm::policies::denorm_error<bm::policies::ignore_error>,
    bm::policies::evaluation_error<bm::policies::ignore_error>,
    bm::policies::rounding_error<bm::policies::ignore_error>,
    bm::policies::indeterminate_result_error<bm::policies::ignore_error>>;

using Normal = bm::normal_distribution<double, QuietPolicy>;
using Student = bm::students_t_distribution<double, QuietPolicy>;
using ChiSquare = bm::chi_squared_distribution<double, QuietPolicy>;
using Fisher = bm::fisher_f_distribution<double, QuietPolicy>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsProbability(double p) { return p >= 0.0 && p <= 1.0; }
bool IsPositive(double v) { return v > 0.0; }  // false for not a number

// The library's constructors and accessors reject parameters outside the
// space before computing; with the quiet policy that gives not a number,
// but a point that is not a number must be caught here, as the library
// checks it only for some functions.
// The library's root finders may still throw where they do not converge;
// no such failure may leave this file, so it becomes not a number.
template <class Compute>
double Guarded(bool valid, double x, Compute compute) {
  if (!valid || std::isnan(x)) return kNaN;
  try {
    return compute();
  } catch (const std::exception&) {
    return kNaN;
  }
}

}  // namespace

double NormalDensity(double x) {
  return Guarded(true, x, [&] { return bm::pdf(Normal(), x); });
}

double NormalCdf(double x) {
  // erfc keeps the far lower tail (down to the subnormal range) exact.
  return Guarded(true, x, [&] { return 0.5 * std::erfc(-x / std::sqrt(2.0)); });
}

double NormalUpperTail(double x) {
  return Guarded(true, x, [&] { return 0.5 * std::erfc(x / std::sqrt(2.0)); });
}

double NormalQuantile(double p) {
  return Guarded(IsProbability(p), p, [&] { return bm::quantile(Normal(), p); });
}

double StudentDensity(double x, double k) {
  return Guarded(IsPositive(k), x, [&] { return bm::pdf(Student(k), x); });
}

double StudentCdf(double x, double k) {
  return Guarded(IsPositive(k), x, [&] { return bm::cdf(Student(k), x); });
}

double StudentUpperTail(double x, double k) {
  return Guarded(IsPositive(k), x, [&] { return bm::cdf(bm::complement(Student(k), x)); });
}

double StudentQuantile(double p, double k) {
  return Guarded(IsPositive(k) && IsProbability(p), p,
                 [&] { return bm::quantile(Student(k), p); });
}

double StudentTwoSidedTail(double t, double k) {
  return Guarded(IsPositive(k), t, [&] {
    return 2.0 * bm::cdf(bm::complement(Student(k), std::fabs(t)));
  });
}

double ChiSquareDensity(double x, double k) {
  return Guarded(IsPositive(k), x, [&] {
    if (x < 0.0) return 0.0;
    return bm::pdf(ChiSquare(k), x);
  });
}

double ChiSquareCdf(double x, double k) {
  return Guarded(IsPositive(k), x, [&] { return x <= 0.0 ? 0.0 : bm::cdf(ChiSquare(k), x); });
}

double ChiSquareUpperTail(double x, double k) {
  return Guarded(IsPositive(k), x, [&] {
    return x <= 0.0 ? 1.0 : bm::cdf(bm::complement(ChiSquare(k), x));
  });
}

double ChiSquareQuantile(double p, double k) {
  return Guarded(IsPositive(k) && IsProbability(p), p,
                 [&] { return bm::quantile(ChiSquare(k), p); });
}

double FDensity(double x, double m, double n) {
  return Guarded(IsPositive(m) && IsPositive(n), x, [&] {
    if (x < 0.0) return 0.0;
    return bm::pdf(Fisher(m, n), x);
  });
}

double FCdf(double x, double m, double n) {
  return Guarded(IsPositive(m) && IsPositive(n), x,
                 [&] { return x <= 0.0 ? 0.0 : bm::cdf(Fisher(m, n), x); });
}

double FUpperTail(double x, double m, double n) {
  return Guarded(IsPositive(m) && IsPositive(n), x, [&] {
    return x <= 0.0 ? 1.0 : bm::cdf(bm::complement(Fisher(m, n), x));
  });
}

double FQuantile(double p, double m, double n) {
  return Guarded(IsPositive(m) && IsPositive(n) && IsProbability(p), p, [&] {
    // The median of equal degrees of freedom is exactly 1; the library's
    // inverse of the symmetric incomplete beta finds no root there.
    if (m == n && p == 0.5) return 1.0;
    return bm::quantile(Fisher(m, n), p);
  });
}

double GammaFunction(double x) {
  return Guarded(true, x, [&] { return bm::tgamma(x, QuietPolicy()); });
}

double BetaFunction(double a, double b) {
  return Guarded(IsPositive(a) && IsPositive(b), a,
                 [&] { return std::isnan(b) ? kNaN : bm::beta(a, b, QuietPolicy()); });
}
