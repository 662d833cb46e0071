#pragma once
// String-array expressions (node type 244): brace lists of texts, string
// array variables, and the item names of a matrix's or a table's axes.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// The result's string list is the array; nothing else is set.
RunValue RunStringArrayNode(CEnvironment& env, ProgramNode* node);
