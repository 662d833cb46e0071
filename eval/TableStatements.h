#pragma once
// Table statements (node type 369): whole-table assignment, element
// arithmetic, axis and item names, matrix column and row texts, and the
// insertion, copying, removal and moving of items. The first link of a
// MAKE chain (subtypes 22 and 26) is handed to eval/TableMaking.h.
//
// Statements on a table of the project data work on the environment's own
// copy of it, made on first use; while a text data file is read back, on
// the project's table itself.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// CEnvironment::RunTableStatement. The result is empty except for MAKE,
// whose variable field holds the table variable it made.
RunValue RunTableStatement(CEnvironment& env, ProgramNode* node);
