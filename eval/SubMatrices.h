#pragma once
// Parts of a matrix: the block between two corner cells, `m[r1, c1, r2, c2]`,
// and the cut to a time period, `m([t1 To t2])`.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Subtype 217: rows r1 .. r2 and columns c1 .. c2, fresh labels.
RunValue RunMatrixBlock(CEnvironment& env, ProgramNode* node);
// Subtype 218: the rows of the period; the operand itself when the period
// is the operand's own.
RunValue RunMatrixTimeCut(CEnvironment& env, ProgramNode* node);
