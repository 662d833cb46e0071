/*
 * Tests the arguments of the statistical built-ins, computes their values and maps function
 * numbers to routines. Control enters through DistributionRoutine, which hands out a function;
 * that routine calls Fail when a test does not hold, then computes through Distributions.h, Boost
 * directly or a closed formula. Because Fail may return, the code after a check must cope with the
 * rejected values too. The routines keep no state between calls.
 */
#include "eval/DistributionBuiltins.h"

#include <cmath>
#include <numbers>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/gamma.hpp>

#include "eval/Distributions.h"
#include "matrix/RaiseError.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A check "v at most 0" fails for a value that is not a number as well.
bool NotPositive(double v) { return !(v > 0.0); }
bool BelowOne(double v) { return !(v >= 1.0); }

void Fail(const char* message) { RaiseErrorText(message); }

// Working on the logarithm keeps far points finite: z = 40 gives about -800.92, where the density
// itself would underflow to zero.
double LogStandardNormalDensity(double z) { return -z * z / 2.0 - std::log(2.0 * kPi) / 2.0; }

// Densities keep their formulas outside the support (no density compares
// the point with it); inside it the library's forms avoid the overflow of
// the separate Gamma factors at large parameters.
double ChiSquareFormula(double x, double k) {
  // With k = 2 and x = 2 the factors are 0.5, 1 and 0.3679 over Gamma(1) = 1, giving 0.1839.
  return std::pow(0.5, k / 2.0) * std::pow(x, k / 2.0 - 1.0) * std::exp(-x / 2.0) /
         GammaFunction(k / 2.0);
}

double FFormula(double d, double m, double n) {
  return GammaFunction((m + n) / 2.0) / (GammaFunction(m / 2.0) * GammaFunction(n / 2.0)) *
         std::pow(d, (m - 2.0) / 2.0) * std::pow(m / n, m / 2.0) /
         std::pow(1.0 + (m / n) * d, (m + n) / 2.0);
}

}  // namespace

double DNormal(double x) { return NormalDensity(x); }

double DLogOfNormal(double x) { return LogStandardNormalDensity(x); }

double DLogNormal(double x) {
  if (NotPositive(x)) Fail("Parameter space for LogNormal distribution: x>0");
  const double z = std::log(x);
  return NormalDensity(z) / x;
}

double DFNormal(double p) {
  if (!(p >= 0.0 && p < 1.0)) Fail("Parameter space for Normal distribution: 0<percent<1;");
  return NormalQuantile(p);
}

double DFLogNormal(double p) {
  if (!(p >= 0.0 && p < 1.0)) Fail("Parameter space for Normal distribution: 0<percent<1;");
  // The exponential is increasing, so it carries the normal quantile over to the lognormal one: p
  // = 0.5 gives 0 and so the median 1.
  return std::exp(NormalQuantile(p));
}

double DExponential(double x, double r) {
  if (NotPositive(r)) Fail("Parameter space for Exponetial distribution: r>0");
  return r * std::exp(-r * x);
}

double DChiSquare(double x, double k) {
  if (BelowOne(k)) Fail("Parameter space for Chi-square distribution: k=1, 2, ...");
  // ChiSquareDensity returns 0 for a negative x, so such points take the formula instead, as does
  // a k that is not positive once Fail has returned. A k of 0.5 still goes to the library.
  if (x < 0.0 || !(k > 0.0)) return ChiSquareFormula(x, k);
  return ChiSquareDensity(x, k);
}

double DStudent(double x, double k) {
  if (NotPositive(k)) Fail("Parameter space for t distribution: k>0");
  return StudentDensity(x, k);
}

double DFStudent(double t, double k) {
  // This test comes before k is used, so t = 0 gives 1 even where k is not positive; for any other
  // t such a k gives not a number.
  if (t == 0.0) return 1.0;
  return StudentTwoSidedTail(t, k);
}

double DFChiSquare(double p, double k) {
  if (BelowOne(k) || !(p < 1.0))
    Fail("Parameter space for Chi-square distribution: percent<1; k=1, 2, ...");
  return ChiSquareQuantile(p, k);
}

double DNormalGeneral(double x, double u, double s) {
  if (NotPositive(s)) Fail("Parameter space for Normal distribution: s>0");
  return NormalDensity((x - u) / s) / s;
}

double DLogNormalGeneral(double x, double u, double s) {
  if (NotPositive(x)) Fail("Parameter space for LogNormal distribution: x>0");
  if (NotPositive(s)) Fail("Parameter space for Lognormal distribution: s>0");
  // Dividing by x * s undoes the change of variable from x to the standardized logarithm; u = 0
  // and s = 1 give the value of DLogNormal.
  return NormalDensity((std::log(x) - u) / s) / (x * s);
}

double DLogOfNormalGeneral(double x, double u, double s) {
  // The logarithm of the normal density, as DLogOfNormal is of the standard one.
  if (NotPositive(s)) Fail("Parameter space for Lognormal distribution: s>0");
  return LogStandardNormalDensity((x - u) / s) - std::log(s);
}

double DUniform(double x, double a, double b) {
  (void)x;  // the density of the interval, wherever the point lies
  if (!(a < b)) Fail("Parameter space for Uniform distribution: a<b");
  return 1.0 / (b - a);
}

double DGamma(double x, double r, double ramda) {
  if (NotPositive(r) || NotPositive(ramda))
    Fail("Parameter space for Gamma distribution: r>0; ramda>0");
  // This Boost type has the default error policy, which throws for bad parameters, unlike the
  // quiet one in Distributions.cpp, so parameters outside these ranges go to the formula below.
  if (x >= 0.0 && r > 0.0 && ramda > 0.0 && std::isfinite(r) && std::isfinite(ramda)) {
    // Boost takes a scale where ramda is a rate, hence the reciprocal.
    boost::math::gamma_distribution<double> gamma(r, 1.0 / ramda);
    return boost::math::pdf(gamma, x);
  }
  return std::pow(ramda, r) / GammaFunction(r) * std::pow(x, r - 1.0) * std::exp(-ramda * x);
}

double DBeta(double x, double a, double b) {
  if (NotPositive(b) || NotPositive(a)) Fail("Parameter space for Beta distribution: a>0; b>0");
  // Both ends of the interval are left to the formula: x = 0 gives 1 for a = b = 1, and infinity
  // for a below 1.
  if (x > 0.0 && x < 1.0 && a > 0.0 && b > 0.0 && std::isfinite(a) && std::isfinite(b)) {
    boost::math::beta_distribution<double> beta(a, b);
    return boost::math::pdf(beta, x);
  }
  return std::pow(x, a - 1.0) * std::pow(1.0 - x, b - 1.0) / BetaFunction(a, b);
}

double DCauchy(double x, double a, double b) {
  if (NotPositive(b)) Fail("Parameter space for Cauchy distribution: b>0");
  const double z = (x - a) / b;
  return 1.0 / (kPi * b * (1.0 + z * z));
}

double DDoubleExponential(double x, double a, double b) {
  if (NotPositive(b)) Fail("Parameter space for Double Exponetial distribution: b>0");
  return (0.5 / b) * std::exp(-std::fabs(x - a) / b);
}

double DWeibull(double x, double a, double b) {
  if (NotPositive(b) || NotPositive(a)) Fail("Parameter space for Weibull distribution: a>0; b>0");
  // Here a multiplies the power of x and is not a scale dividing x; b = 1 reduces this to
  // DExponential with r = a.
  return a * b * std::pow(x, b - 1.0) * std::exp(-a * std::pow(x, b));
}

double DLogistic(double x, double a, double b) {
  if (NotPositive(b)) Fail("Parameter space for Logistic distribution: b>0");
  // This is the cumulative form: it rises from 0 to 1 with x and is 0.5 at x = a.
  return 1.0 / (1.0 + std::exp(-(x - a) / b));
}

double DPareto(double x, double a, double s) {
  if (NotPositive(s)) Fail("Parameter space for Pareto distribution: s>0");
  return s * std::pow(a, s) / std::pow(x, s + 1.0);
}

double DGumbel(double x, double a, double b) {
  if (NotPositive(b)) Fail("Parameter space for DGumbel distribution: b>0");
  // Cumulative as well, with exp(-1) = 0.3679 at x = a.
  return std::exp(-std::exp(-(x - a) / b));
}

double DFDistribution(double d, double m, double n) {
  if (BelowOne(m) || BelowOne(n)) Fail("Parameter space for F distribution: m, n=1,2, ...");
  if (d < 0.0 || !(m > 0.0) || !(n > 0.0)) return FFormula(d, m, n);
  return FDensity(d, m, n);
}

double DFFDistribution(double p, double m, double n) {
  // Degrees of freedom from 0 up pass here, while DFDistribution asks for at least 1; FQuantile
  // answers a 0 with not a number.
  if (!(m >= 0.0) || !(n >= 0.0) || !(p < 1.0))
    Fail("Parameter space for F distribution: percent<1; m,n=1, 2, ...");
  return FQuantile(p, m, n);
}

double Beta(double a, double b) {
  if (NotPositive(a) || NotPositive(b)) Fail("Parameter space for Beta Function: a>0; b>0");
  return BetaFunction(a, b);
}

BuiltinRoutine DistributionRoutine(std::int32_t id) {
  // The cases are grouped by argument count, not by number: 57 and 58 take one argument, 54 and 56
  // two, 55 three.
  switch (id) {
    case 21: return &DNormal;
    case 22: return &DLogNormal;
    case 23: return &DLogOfNormal;
    case 57: return &DFNormal;
    case 58: return &DFLogNormal;
    case 38: return &DExponential;
    case 39: return &DChiSquare;
    case 40: return &DStudent;
    case 54: return &DFStudent;
    case 56: return &DFChiSquare;
    case 41: return &DNormalGeneral;
    case 42: return &DLogNormalGeneral;
    case 43: return &DLogOfNormalGeneral;
    case 44: return &DUniform;
    case 45: return &DGamma;
    case 46: return &DBeta;
    case 47: return &DCauchy;
    case 48: return &DDoubleExponential;
    case 49: return &DWeibull;
    case 50: return &DLogistic;
    case 51: return &DPareto;
    case 52: return &DGumbel;
    case 53: return &DFDistribution;
    case 55: return &DFFDistribution;
    default: return {};
  }
}
