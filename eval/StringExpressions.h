#pragma once
// The runner of string expressions (node type 70): literals, string
// variables and members of string arrays, concatenation, the Str( )
// conversions, the text built-ins and one cell read from a workbook.
//
// A literal's and a string variable's text are returned as they are; every
// text computed here is a new copy kept in the environment's heap texts.
#include <string>

#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Runs a string node; the text field of the result holds the text, every
// other field is empty. A null node gives the default run value.
RunValue RunStringExpress(CEnvironment& env, ProgramNode* node);
