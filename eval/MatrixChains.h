#pragma once
// The steps RunNode and RunMatrixExpress take around a matrix operator, for
// the runners that walk long operator chains in a loop.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;


// A child value already run, as RunMatrixChild keeps it: an owned matrix
// becomes a temporary of the environment.
RunValue KeepMatrixChild(CEnvironment& env, RunValue value);
// What RunMatrixExpress asks of a subtype runner's result: a matrix or a
// variable ("Matrix is not created." otherwise), and the node as result
// node when the runner named none.
RunValue CheckMatrixResult(ProgramNode* node, RunValue result);
