#pragma once
// The recursive series definition (matrix assignment subtype 62): a series
// whose right side reads the series itself under a lag is computed point by
// point from its second point to its end.
#include "lang/RunValue.h"

class CEnvironment;
class CVariable;
struct ProgramNode;

// Computes the target series of a subtype-62 node through the dated
// assignment of the simulation. Until a simulation-assignment runner is
// registered with the dispatcher this raises "Recursive series definitions
// are not available yet: %s".
void RunRecursiveSeriesAssignment(CEnvironment& env, ProgramNode* node, CVariable* target);
