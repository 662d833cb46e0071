#pragma once
// The regression statement's runner. Registered with the dispatcher (node
// type 293), with the RUN statement (equations of kind REGRESS_EQ_NAME),
// with the scalar evaluator (SCALAR E[17..25]) and with the matrix
// evaluator (MATRIX E[1..16]) from RegressionStatement.cpp.
class CEnvironment;
class CVariable;
struct ProgramNode;

// Runs one regression statement (node 293, subtype 297): estimates it into
// the variable, or into a new variable with a generated name when none is
// given, and writes its report.
void RunRegression(CEnvironment& env, CVariable* variable, ProgramNode* statement);
