#pragma once
// The number buffer of an in-line LOADDATA ... END LOADDATA block: a table
// of doubles with one column per target variable and one row per
// observation, filled row by row while the block is parsed. The block
// node keeps the targets (child 1, a VariableList) and the rows read
// (child 2).
#include <cstddef>
#include <vector>

class CVariable;
struct ProgramNode;

// Targets and completed rows of a block node.
const std::vector<CVariable*>* BlockTargets(const ProgramNode* block);
int BlockRowCount(const ProgramNode* block);
void SetBlockRowCount(ProgramNode* block, int rows);

// Closes the open row (padding it with zeros) and records the time point.
ProgramNode* AddTimeMark(ProgramNode* block, double time);
// Stores the next value of the block.
ProgramNode* AppendBlockValue(ProgramNode* block, double value);
// Stores the next count values of the block, as count calls of
// AppendBlockValue would.
void AppendBlockValues(ProgramNode* block, const double* values, std::size_t count);
// Makes the buffer hold at least count doubles (capacity: the smallest
// multiple of 1000 above count); raises "memory not enough" when it cannot.
double* GrowNumberBuffer(std::size_t count);
