#pragma once
// Element assignments (node type 42): one value into one variable that is
// not a matrix (scalars, parameters, array members, texts, data scopes,
// string arrays, time points and periods, table data, attribute texts,
// increments), and the heads that only declare something (models, subs,
// named equations). Nothing is printed.
#include <string>
#include <string_view>
#include <vector>

#include "lang/Dispatcher.h"
#include "lang/RunValue.h"
#include "eval/OperationSubtypes.h"  // GetSetElementNames

class CEnvironment;
class CVariable;
struct ProgramNode;

// Runs a type-42 node and returns the empty value. A null node and the
// declaring subtypes do nothing.
RunValue RunAssignStatement(CEnvironment& env, ProgramNode* node);

// Derivative assignments (a scalar or matrix derivative into its variable)
// are run by the derivative layer, which registers its runner here; until
// one is registered they end the run with "Derivative assignments are not
// evaluated yet".
bool RegisterDerivativeAssignmentRunner(NodeRunner runner);

// Gives a string variable its own copy of text and returns it. The copy
// lives as long as the variable can: with the environment for a variable
// of its own house, with the process for any other. Earlier texts stay
// where they are, since other values may still point at them.
const char* KeepStringValue(CEnvironment& env, const CVariable* variable, std::string_view text);
