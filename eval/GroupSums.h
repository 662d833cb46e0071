#pragma once
// Sums of columns or rows by a group definition: `GroupCol(m, G)` and
// `GroupRow(m, G)`. Each group t = s1, s2, ... adds columns (rows) s1, s2,
// ... of m into column (row) t of the result, which widens as targets need.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Subtype 222; the node's value word is 0 for columns, 1 for rows.
RunValue RunGroupSums(CEnvironment& env, ProgramNode* node);
