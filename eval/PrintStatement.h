#pragma once
// PRINT statements (node type 27): numbers, texts, text arrays, matrices
// and line breaks written into the environment's output view. The same
// runner hands GRAPH, REPORT, FORMAT and RESET to their own files.
#include <memory>
#include <string_view>

#include "lang/RunValue.h"

class CEnvironment;
class CVariable;
class Matrix;
struct ProgramNode;

// Runs a type-27 node and returns the empty value. Nothing happens when
// the environment has no output view (a silent one has none) or for a null
// node; a subtype without a case raises "missing code for print node type %d".
RunValue RunPrintStatement(CEnvironment& env, ProgramNode* node);

// Writes the matrix as the output view's text table after a line break;
// digits -1 asks for the default digits.
void PrintMatrix(CEnvironment& env, const Matrix& matrix, int digits);

// For a matrix cut from a two-dimensional table (sourceTable is the
// table's variable): a copy with the same values whose column texts are
// the table's column items, whose row names are its row items and whose
// name is the table's. The table's matrix must have the dimensions and
// lower bounds of the cut, else both are described and "The matrices above
// are incompatible" is raised (null then). Null when sourceTable holds no
// table.
std::unique_ptr<Matrix> TableLabelledCopy(const Matrix& matrix, const CVariable* sourceTable);

// The matrix a PRINT, GRAPH or REPORT shows for an evaluated matrix
// expression: the value's own, or for a matrix cut from a table its
// table-labelled copy, registered as a temporary of the environment. Null
// when the value has no matrix or the copy fails.
const Matrix* MatrixToShow(CEnvironment& env, const RunValue& value);
