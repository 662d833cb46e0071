#pragma once
// The matrix values of derivative trees: VAL of a matrix derivative (230),
// the dynamic derivative terms (232 lagged derivative-variable reference,
// 233 unit derivative, 234 ZeroIfLag), a scalar spread over a shape (205),
// gradient and Hessian matrices (206, 207) and chains of derivative
// equations (343).
//
// Chains and dynamic derivatives (DERIV with a length) are solved over time
// by the simulation; it plugs its solvers in here. Without one, running
// such a tree is a run error.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

using RecursiveDerivativeSolver = RunValue (*)(CEnvironment& env, ProgramNode* chain);
using DynamicDerivativeSolver = RunValue (*)(CEnvironment& env, ProgramNode* root, ProgramNode* length);

void RegisterRecursiveDerivativeSolver(RecursiveDerivativeSolver solver);
void RegisterDynamicDerivativeSolver(DynamicDerivativeSolver solver);

// A chain of derivative equations solved as an automatic model.
RunValue RunRecursiveDerivative(CEnvironment& env, ProgramNode* chain);
// A dynamic derivative computed column by column over the elapses.
RunValue CalcDynamicDerivative(CEnvironment& env, ProgramNode* root, ProgramNode* length);
