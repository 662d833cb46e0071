#pragma once
// The value of a matrix expression for the statements that need one
// (PRINT, GRAPH, REPORT).
// The node goes through the dispatcher to the matrix-expression evaluator
// (or, in simulation mode, to the one-point evaluation).
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// The matrix of the expression, owned as RunValue says (never by the
// caller). A null node gives the empty value; the evaluator raises
// "Matrix is not created." for a result without a matrix.
RunValue EvaluateMatrixExpression(CEnvironment& env, ProgramNode* node);
