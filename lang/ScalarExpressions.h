#pragma once
// The runner of scalar expressions (node type 82): every expression of the
// language that yields one number. Operands run through RunNode, so a
// scalar node may have string, time, matrix or derivative nodes below it.
// Truth values are numbers: 1.0 or 0.0, and any number but 0.0 is true.
#include <cstdint>

#include "lang/Dispatcher.h"
#include "lang/RunValue.h"

class CEnvironment;
class CVariable;
struct ProgramNode;

// Runs a scalar node; the number field of the result holds its value.
// A null node gives the default run value.
RunValue RunScalarExpress(CEnvironment& env, ProgramNode* node);

// The number of a node, as RunNode(env, node).value gives it: plain
// arithmetic on numbers and scalar names is evaluated directly, without a
// run value per node; every other node runs through RunNode. A null node
// gives 0.
double RunScalarNumber(CEnvironment& env, ProgramNode* node);

// The runner of the subtypes that take a number out of a matrix or a
// series (99 to 101 and 131 to 134), installed by the module that builds
// them; without it those subtypes are missing code.
void SetScalarFromMatrixRunner(NodeRunner runner);
// The runner of a chain of derivative equations (343, and VAL of a
// recursive scalar derivative): the evaluators plug it in.
void SetRecursiveDerivativeRunner(NodeRunner runner);

// One number of a regression equation's estimation result, by selector
// (17 CBR_DW to 25 CBR_TSS), installed by the estimators together with
// the equation type.
using RegressionScalarReader = double (*)(const CVariable* equation, std::int32_t selector);
void SetRegressionScalarReader(RegressionScalarReader reader);
