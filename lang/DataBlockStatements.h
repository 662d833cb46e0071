#pragma once
// Programs whose last statements are in-line LOADDATA blocks (a text data
// file is such a program): the statements before the blocks run first,
// then the blocks are finished, the last one first.
#include <vector>

class CEnvironment;
struct ProgramNode;

// Runs the statements before the trailing blocks of the list, then
// finishes each block.
void RunDataBlockStatements(CEnvironment& env, ProgramNode* list);

// Walks back from a statement list, appending the trailing LOADDATA blocks
// (last first) to blocks; returns the list of the statements before them,
// or null when none precede them.
ProgramNode* CollectDataBlocks(ProgramNode* list, std::vector<ProgramNode*>& blocks);
