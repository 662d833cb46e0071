#pragma once
// The one-point evaluation of matrix expressions: while the simulation mode
// is on, a matrix expression node yields the number that the whole-matrix
// evaluation would hold in the row of the node's time point. The caller sets
// the root's point (ProgramNode::evaluationPoint); lags shift the points of
// the nodes below them. Nothing on the path of a point allocates.
#include "lang/RunValue.h"

#include <cstdint>

#include "lang/NodeKinds.h"

class CEnvironment;
class CVariable;
class ModelRecord;
struct ProgramNode;

// The subtypes computed as element-wise arithmetic of their operands'
// numbers (negation, parentheses, the four operations with scalars and
// matrices, powers).
constexpr bool IsPointArithmeticSubtype(std::int32_t subtype) {
  switch (subtype) {
    case Matrix_Negate_Node:
    case Matrix_Unary_Plus_Node:
    case Matrix_Paren_Node:
    case Scalar_Plus_Matrix_Node:
    case Scalar_Minus_Matrix_Node:
    case Scalar_Times_Matrix_Node:
    case Scalar_Divide_Matrix_Node:
    case Matrix_Plus_Scalar_Node:
    case Matrix_Minus_Scalar_Node:
    case Matrix_Times_Scalar_Node:
    case Matrix_Divide_Scalar_Node:
    case Matrix_Plus_Matrix_Node:
    case Matrix_Minus_Matrix_Node:
    case Matrix_Times_Matrix_Node:
    case Matrix_Divide_Matrix_Node:
    case Matrix_Power_Node: return true;
    default: return false;
  }
}

// The value of a matrix expression node at its point (number of the result;
// every other field at its default, except that a lag hands on its child's
// whole result). A null node gives the default run value.
RunValue RunMatrixOnePoint(CEnvironment& env, ProgramNode* node);

// The value of a matrix variable at the node's point: the environment's
// data, the model's solution or the series a running dated assignment
// writes, by run mode.
double GetVariableValueAtPoint(CEnvironment& env, CVariable* variable, ProgramNode* node);

// The variable a read of a model series takes while the model solves: the
// model's copy, or the environment's data where the simulation type reads
// actual values (endogenous series in a partial test, their lagged values
// in a total test); the environment's variable when the model has no copy.
CVariable* ModelReadVariable(CEnvironment& env, ModelRecord& model, CVariable* variable, bool atCurrentPoint);

// The variable whose add factor a running add-factor assignment computes
// (null when none); readers of that variable read its add-factor series.
CVariable* AddFactorTarget(const CEnvironment& env);
// Sets (or, with null, clears) the environment's add-factor target.
void SetAddFactorTarget(CEnvironment& env, CVariable* target);
