#pragma once
// The statement runner: every node of type 1 except RUN of a model.
//
// Statement lists run iteratively, in source order; each statement of a
// list is polled for cancel, checked for a stop point, and the temporary
// matrices registered while it ran are released when it ends. Blocks (IF,
// SELECT CASE, WHILE, FOR, LOOP), RUN of a Sub and of equations, the exits,
// STOP and the LOADMODEL splice are run here as well.
//
// Equations: the value word of a MATRIX_EQ_NAME or SCALAR_EQ_NAME variable
// is its equation node (the statement that RUN runs); a REGRESS_EQ_NAME
// variable, whose value is its estimate, keeps the statement in its
// m_pDerivModelExpression word.
#include <cstdint>
#include <string>

#include "lang/Dispatcher.h"

class CEnvironment;
class CVariable;
struct ProgramNode;

// CEnvironment::RunStatement: the default run value, except for IF and
// CASE nodes, whose value is 1.0 when a branch was taken and 0.0 when not.
RunValue RunStatement(CEnvironment& env, ProgramNode* node);

// Runs a Sub's body one Sub level deeper; EXIT SUB inside ends it. Returns
// the Sub depth after the body.
int RunSubBody(CEnvironment& env, ProgramNode* body);

// Statements whose runners live elsewhere plug in by subtype: the
// table-making statements 21, 22 and 26 (their results are dropped), and,
// under the LOADDATA block's subtype 329, the runner of a statement list
// whose statement is a data block (it gets the list node). A registration
// for another subtype replaces this runner's own.
bool RegisterStatementRunner(std::int32_t subtype, NodeRunner runner);

// RUN of a regression equation: estimates the equation and writes its
// report. Registered by the estimation code.
using RegressionRunner = void (*)(CEnvironment& env, CVariable* equation, ProgramNode* equationNode);
bool RegisterRegressionRunner(RegressionRunner runner);

// The LOADMODEL splice names the model file being run as the current file;
// the model loader registers how a file name is made a path. Without it the
// name is used as it stands.
using ModelPathResolver = std::string (*)(CEnvironment& env, const std::string& name);
bool RegisterModelPathResolver(ModelPathResolver resolver);
