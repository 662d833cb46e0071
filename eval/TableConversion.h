#pragma once
// Matrix-expression subtypes built from tables: table making over the
// columns of a matrix (162, whose items refer to the matrix as `$`) and a 2D
// table turned into a matrix (149). Each registers itself with the matrix
// evaluator (eval/MatrixExpress.h).
#include <string>

#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

RunValue RunTableMaking(CEnvironment& env, ProgramNode* node);    // 162
RunValue RunTableToMatrix(CEnvironment& env, ProgramNode* node);  // 149

// The row-name text of a table-making expression's item list: the comma
// after each GRATE goes, then blanks, "$", braces and brackets, and every
// "To" ("TO", "to") and then every remaining "T" becomes "/".
std::string CleanTableMakingText(std::string text);
