#pragma once
// The one-point evaluation of matrix expressions: while the simulation mode
// is on, a matrix expression node yields the number that the whole-matrix
// evaluation would hold in the row of the node's time point. The caller sets
// the root's point (ProgramNode::evaluationPoint); lags shift the points of
// the nodes below them. Nothing on the path of a point allocates.
#include "lang/RunValue.h"

class CEnvironment;
class CVariable;
struct ProgramNode;

// The value of a matrix expression node at its point (number of the result;
// every other field at its default, except that a lag hands on its child's
// whole result). A null node gives the default run value.
RunValue RunMatrixOnePoint(CEnvironment& env, ProgramNode* node);

// The value of a matrix variable at the node's point: the environment's
// data, the model's solution or the series a running dated assignment
// writes, by run mode.
double GetVariableValueAtPoint(CEnvironment& env, CVariable* variable, ProgramNode* node);

// The variable whose add factor a running add-factor assignment computes
// (null when none); readers of that variable read its add-factor series.
CVariable* AddFactorTarget(const CEnvironment& env);
// Sets (or, with null, clears) the environment's add-factor target.
void SetAddFactorTarget(CEnvironment& env, CVariable* target);
