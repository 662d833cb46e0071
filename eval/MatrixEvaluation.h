#pragma once
// The value of a matrix expression for the statements that need one
// (PRINT, GRAPH, REPORT).
//
// When a matrix-expression runner is registered with the dispatcher, the
// node goes to it. Until then this evaluates the forms that name a matrix
// (a matrix name, a matrix parameter, a derivative variable, a bracketed
// expression of those) and in-line arrays of numbers; any other form ends
// the run with "Matrix expressions of node type %d are not evaluated yet".
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// The matrix of the expression, owned as RunValue says (never by the
// caller). A null node gives the empty value; a result without a matrix
// raises "Matrix is not created.".
RunValue EvaluateMatrixExpression(CEnvironment& env, ProgramNode* node);
