#pragma once
// The matrix values of derivative trees: VAL of a matrix derivative (230),
// the dynamic derivative terms (232 lagged derivative-variable reference,
// 233 unit derivative, 234 ZeroIfLag), a scalar spread over a shape (205),
// gradient and Hessian matrices (206, 207) and chains of derivative
// equations (343).
//
// Chains are solved over time by the simulation, which plugs its solver in
// here; without one, running a chain is a run error. A dynamic derivative
// (DERIV with a length) is computed here, one column per elapse.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

using RecursiveDerivativeSolver = RunValue (*)(CEnvironment& env, ProgramNode* chain);

void RegisterRecursiveDerivativeSolver(RecursiveDerivativeSolver solver);

// A chain of derivative equations solved as an automatic model.
RunValue RunRecursiveDerivative(CEnvironment& env, ProgramNode* chain);
// A dynamic derivative computed column by column over the elapses 0 to the
// length: a root that names a derivative variable (child 2) fills that
// variable's columns from its derivative expression; any other root is
// evaluated once per elapse into a new matrix with one column per elapse.
RunValue CalcDynamicDerivative(CEnvironment& env, ProgramNode* root, ProgramNode* length);

// The number of elapses a length expression asks for (0 without one): a
// whole number of at least 0, else "The length to calculate the recursive
// derivatives should be integer >= 0 (curr=%f)".
int RecursiveDerivativeLength(CEnvironment& env, ProgramNode* length);
