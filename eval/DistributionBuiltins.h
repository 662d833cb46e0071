#pragma once
// The language's distribution built-ins (DNormal ... DFFDistribution): each
// checks its parameters with the language's messages and computes its value
// from the functions of Distributions.h. A failed check raises its message
// (RaiseError); where the error routine returns (a silent environment
// outside a run) the function goes on with the values given.
#include <cstdint>

#include "lang/BuiltinFunctions.h"

// The routine of a distribution built-in by its function number (21 to 23,
// 38 to 58); empty for any other number.
BuiltinRoutine DistributionRoutine(std::int32_t id);

// One argument.
double DNormal(double x);
double DLogNormal(double x);
double DLogOfNormal(double x);
double DFNormal(double p);
double DFLogNormal(double p);
// Two arguments.
double DExponential(double x, double r);
double DChiSquare(double x, double k);
double DStudent(double x, double k);
double DFStudent(double t, double k);
double DFChiSquare(double p, double k);
// Three arguments.
double DNormalGeneral(double x, double u, double s);
double DLogNormalGeneral(double x, double u, double s);
double DLogOfNormalGeneral(double x, double u, double s);
double DUniform(double x, double a, double b);
double DGamma(double x, double r, double ramda);
double DBeta(double x, double a, double b);
double DCauchy(double x, double a, double b);
double DDoubleExponential(double x, double a, double b);
double DWeibull(double x, double a, double b);
double DLogistic(double x, double a, double b);
double DPareto(double x, double a, double s);
double DGumbel(double x, double a, double b);
double DFDistribution(double d, double m, double n);
double DFFDistribution(double p, double m, double n);

// The Beta function with its own check ("Parameter space for Beta Function:
// a>0; b>0").
double Beta(double a, double b);
