#pragma once
// Element-by-element arithmetic of a matrix with a scalar and of two
// matrices, shared by the matrix operators and every other evaluator that
// combines matrices.
//
// Operation codes: 0 add, 1 subtract, 2 multiply, 3 divide. Every result
// column is marked with the code in the labels' column codes and named by
// the expression's source text. A zero divisor is an error only while the
// stop-on-zero-division option is on and the environment is not the
// application's evaluation environment; otherwise the element becomes 0 (or
// the matrix is left undivided by a zero scalar).
#include <cstdint>

#include "lang/RunValue.h"

class CEnvironment;
class Matrix;
struct ProgramNode;

// String-table id of the text a matrix-scalar operation without a matrix
// leaves in the result's message word.
inline constexpr std::int32_t kMatrixCalculationFailedId = 61447;

// s op m (order 0) or m op s (order 1). With copy 1 the result is a new
// temporary (flag 1) with m's labels copied; with copy 0 m itself is changed
// and the result carries it without the flag. A null node leaves the column
// texts; a null matrix gives a result without matrix and message word 61447.
RunValue MatrixScalarOperation(CEnvironment& env, double s, Matrix* m, int op, ProgramNode* node,
                               int copy, int order);

// a op b element by element: dated operands over their common period, the
// narrower operand's columns reused cyclically. Always a temporary made
// for the result (flag 1). A null operand raises "Matrix is not created.".
// fresh, when given, is a or b and a fresh temporary that nothing else
// reads: when it has the result's shape and bounds 1, the operands are two
// matrices and the operation is one of the four (a division only while a
// zero divisor is no error), the result is written into it (its elements,
// name and labels then are the result's); otherwise it is left alone.
RunValue MatrixElementOperation(CEnvironment& env, Matrix* a, Matrix* b, int op, ProgramNode* node,
                                Matrix* fresh = nullptr);

// Whether strict calculation applies now, so that a zero divisor of matrix
// arithmetic or the Log of a non-positive element is a run error: the
// application's option is on and env is not its evaluation environment.
bool StrictCalculation(const CEnvironment& env);
