#pragma once
// The operators of the matrix language: unary minus and plus, parentheses,
// + - * / between a scalar and a matrix and between two matrices, and the
// comparisons of a matrix with a scalar (subtypes 173 to 179, 182 to 189,
// 224 to 229). No operator changes its operands: results are new
// temporaries, and a fresh operand (new-matrix flag 1) is the only one ever
// changed in place.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// The comparison of x with s for a comparison subtype; scalarFirst is the
// node's value word (1 when s was written on the left). NaN compares
// unordered: only "not equal" holds.
bool CompareElement(int subtype, bool scalarFirst, double x, double s);
