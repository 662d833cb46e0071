#pragma once
// Element-wise functions, powers and sums of the matrix language: a
// built-in function of one, two or three arguments applied to every
// element, `m ^ s`, `Sum(set, m)` over the members of a set, and the sums
// across columns (`SumCol`) and across rows (`SumRow`). No function changes
// its operand.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Subtypes 169, 170 and 171: f(x), f(x, a) or f(x, a, b) for every element.
// With the stop-on-zero-division option on, Log of an element at or below 0
// (or not a number) is an error in a non-silent environment.
RunValue RunElementFunction(CEnvironment& env, ProgramNode* node);
// Subtype 191: every element raised to the power s.
RunValue RunElementPower(CEnvironment& env, ProgramNode* node);
// Subtype 192: the element-wise sum of m evaluated once per set member.
RunValue RunSumOverSet(CEnvironment& env, ProgramNode* node);
// Subtype 193: one column, the sum of all columns.
RunValue RunSumColumns(CEnvironment& env, ProgramNode* node);
// Subtype 194: one row, the sum of all rows.
RunValue RunSumRows(CEnvironment& env, ProgramNode* node);
// Subtype 190, `Sum(m, set)`: nothing is evaluated; the result has no
// matrix, which the evaluator reports as "Matrix is not created.".
RunValue RunSumWithoutEvaluation(CEnvironment& env, ProgramNode* node);
