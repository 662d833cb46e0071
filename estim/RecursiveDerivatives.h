#pragma once
// Chains of derivative equations solved as automatic models: each element
// of the chain becomes one equation "Deriv[n](y On x) = its derivative" of a
// model named "Auto-model <first variable> <n> ", which is run as a forecast
// over the house period, once per elapse of the length; the solution of the
// chain's first derivative variable is the result.
#include "lang/RunValue.h"

class CEnvironment;
class CVariable;
struct ProgramNode;

// Solves the chain (a node of subtype 343, or a derivative root marked as a
// chain) and returns the first derivative variable's solution: its matrix,
// or its number for a scalar.
RunValue RunRecursiveDerivativeModel(CEnvironment& env, ProgramNode* chain);

// The statement list of the chain's equations in chain order, first element
// first, appended to list; first receives the first element's variable.
// Each variable gets its elapse-column flag.
ProgramNode* BuildDerivativeModel(CEnvironment& env, ProgramNode* chain, ProgramNode* list, CVariable** first);

// The list with one more statement: variable = expression (a matrix or a
// scalar assignment by the variable's kind).
ProgramNode* AppendDerivativeEquation(CEnvironment& env, CVariable* variable, ProgramNode* list,
                                      ProgramNode* expression);
