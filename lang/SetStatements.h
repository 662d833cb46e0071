#pragma once
// Set declarations (node type 299): SET S = A, B TO B3, T; rebuilds the
// member list of S each time it runs (once while parsing, again at run time).
#include <string>
#include <string_view>
#include <vector>

#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Runs one part of a set declaration; the result carries the set variable.
RunValue RunSetNode(CEnvironment& env, ProgramNode* node);

// Appends the range from the list's last member to the end name: the
// numbered names strictly between the two (X1 TO X4 appends X2, X3), when
// both names are a common prefix followed by a plain decimal number, and
// always the end name last.
void ExpandSetRange(std::vector<std::string>& members, std::string_view endName);
