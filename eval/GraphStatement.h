#pragma once
// GRAPH: a chart of a matrix inserted into the output view through the
// host, one chart per column when OPTION GRAPH ONEBYONE is on.
class CEnvironment;
struct ProgramNode;

void RunGraphStatement(CEnvironment& env, ProgramNode* node);
