#pragma once
// The numeric gradient and Hessian of a derivative engine: each entry's
// value (a scalar tree's number, the sum of a matrix tree's elements, over
// the rows inside period when one is given), as a temporary matrix of the
// environment. A missing engine raises "Gradient has not been implemented"
// or "Hessien has not been implemented" and gives null.
class CDeriv;
class CEnvironment;
class Matrix;
struct TimePeriod;

// G x 1.
Matrix* MakeGradientMatrix(CEnvironment& env, CDeriv* engine, const TimePeriod* period);
// n x n with n the whole square root of the number of entries; symmetric.
Matrix* MakeHessianMatrix(CEnvironment& env, CDeriv* engine, const TimePeriod* period);
