#pragma once
// Statistical distributions and special functions as plain functions of
// doubles, for the language's built-ins and for the estimators' p-values and
// critical values. No function here checks its parameters or raises an error:
// outside a distribution's parameter space the value is not a number. The
// language's argument checks and messages live in DistributionBuiltins.h.
//
// Subnormal results (the normal tail at -38 is 2.9e-316) are returned as
// they are, never flushed to zero.

// The standard normal distribution.
double NormalDensity(double x);
double NormalCdf(double x);
double NormalUpperTail(double x);          // 1 - cdf, without cancellation
double NormalQuantile(double p);           // x with NormalCdf(x) = p

// Student's t with k degrees of freedom (k > 0, not necessarily whole).
double StudentDensity(double x, double k);
double StudentCdf(double x, double k);
double StudentUpperTail(double x, double k);
double StudentQuantile(double p, double k);
// The two-sided tail probability P(|T| >= |t|); 1 at t = 0.
double StudentTwoSidedTail(double t, double k);

// Chi-square with k degrees of freedom.
double ChiSquareDensity(double x, double k);
double ChiSquareCdf(double x, double k);
double ChiSquareUpperTail(double x, double k);
double ChiSquareQuantile(double p, double k);

// Fisher's F with m and n degrees of freedom.
double FDensity(double x, double m, double n);
double FCdf(double x, double m, double n);
double FUpperTail(double x, double m, double n);
double FQuantile(double p, double m, double n);

// The Gamma function (poles at 0, -1, -2, ... give not a number) and the
// Beta function Gamma(a) Gamma(b) / Gamma(a + b).
double GammaFunction(double x);
double BetaFunction(double a, double b);
