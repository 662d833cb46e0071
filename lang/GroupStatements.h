#pragma once
// GROUP statements (node type 309): GROUP G 1 = 3, 5; 2 = 6 TO 9; END GROUP;
// fills the numbered groups of item numbers of G.
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Runs a group statement or one of its lines; a line's result carries its
// group entry.
RunValue RunGroupNode(CEnvironment& env, ProgramNode* node);
