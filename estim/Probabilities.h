#pragma once
// The two distribution values the regression results need, in one place:
// the exact two-sided p-value of a t statistic and the 95% point of F.
#include <cstdint>

// P(|T| >= |t|) for Student's t with df degrees of freedom; not a number
// when df < 1 or t is not a number.
double TwoSidedStudentP(double t, double df);
// The x at which the F distribution with (df1, df2) degrees of freedom
// reaches probability p; not a number outside its parameter space.
double FQuantileAt(double p, double df1, double df2);
