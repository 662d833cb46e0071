#pragma once
// Matrix assignment statements (node type 60, subtypes 61 to 68 except the
// dated assignments 64 and 65): a whole matrix, a recursive series, a
// scalar spread over a matrix or one time point, one element, and the
// value of a set-subscripted name.
//
// Assignments write into the environment's own house; a name that exists
// only in the project's house gets a variable of its own, and the project's
// variable is left unchanged. No assignment leaves two variables sharing a
// matrix: every target takes its own copy.
#include <string_view>

#include "lang/RunValue.h"

class CEnvironment;
class CVariable;
class Matrix;
struct ProgramNode;

// Runs a matrix assignment; the result carries nothing. Registered with the
// dispatcher as RunnerId::MatrixAssignment.
RunValue RunMatrixAssignment(CEnvironment& env, ProgramNode* node);

// Gives an assigned matrix its name and column texts: those of the
// project's variable of that name, else those of the source; the source
// text of each additive term of the right side into the equation field of
// its column; the source's column names after a join of two matrices; the
// name for a one-column target.
void SetAssignedMatrixTexts(CEnvironment& env, std::string_view name, CVariable* variable, Matrix* target,
                            const Matrix* source, const ProgramNode* rightSide);
