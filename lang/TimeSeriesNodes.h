#pragma once
// Runners of time expressions (node type 252) and series lists (type 261),
// and the conversion of a number such as 1990.2 into a time point.
#include "lang/RunValue.h"
#include "matrix/TimePeriod.h"

class CEnvironment;
struct ProgramNode;

// A time point, a period, or the value of a time or time-period variable,
// in the time period of the result.
RunValue RunTimeNode(CEnvironment& env, ProgramNode* node);
// A brace list of scalar expressions (not evaluated) as an item list, with
// the list node as the source node.
RunValue RunSeriesNode(CEnvironment& env, ProgramNode* node);
// The point a number names: the digits after the decimal point are the
// sub-period (1990.3 is sub-period 3, 1990.12 sub-period 12); the
// frequency is that of the common period of the environment's own house.
TimePeriod MakeTimePoint(CEnvironment& env, double x);
