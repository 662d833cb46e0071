#pragma once
// The runner of derivative expressions (node type 330): DERIV, GRADIENT,
// HESSIAN, derivative variable names and MAXIMIZE. Running one builds (at
// its first run) and returns a derivative tree in the run value's result
// node; VAL computes its numbers and STR prints it.
#include <vector>

#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

RunValue RunDerivativeExpress(CEnvironment& env, ProgramNode* node);

// The tree to derive: a VAL's derivative tree (for higher derivatives) or
// the expression itself.
RunValue GetDerivativeTarget(CEnvironment& env, ProgramNode* expression);
// The parameter nodes of a parameter list, in source order.
void CollectDerivativeParams(const ProgramNode* list, std::vector<ProgramNode*>& params);
// DERIV (335, 336): the target derived by each listed parameter in turn.
RunValue DeriveExpression(CEnvironment& env, ProgramNode* node, int dynamic);
ProgramNode* GetGradientNode(CEnvironment& env, ProgramNode* node);
ProgramNode* GetHessianNode(CEnvironment& env, ProgramNode* node);
// MAXIMIZE f: writes the gradient of f by its parameters and f's value.
void ReportMaximize(CEnvironment& env, ProgramNode* node);
