#pragma once
// MAKE statements: a 3D table built sheet by sheet from matrices, a 4D
// table built book by book from 3D tables. One call per part of the
// statement; the chained links (node type 1) run their predecessors first.
class CEnvironment;
class CVariable;
struct ProgramNode;

// Adds one sheet to the 3D table and returns the table's variable.
CVariable* RunMakeC3DTableStatement(CEnvironment& env, ProgramNode* node, int chained);
// Adds one book (the 3D table itself, not a copy) to the 4D table and
// returns the table's variable.
CVariable* RunMakeC4DTableStatement(CEnvironment& env, ProgramNode* node, int chained);
