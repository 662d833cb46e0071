#pragma once
// Stop points of a program window: the 0-based lines on which the user set
// a stop become flags on the statements that start there.
#include <cstdint>
#include <vector>

class CEnvironment;
struct ProgramNode;

// Sets the stop flag on the statement that starts on the 0-based line
// (searching the chain from its newest node); the assignment made just
// before it gets the same flag. False when no statement starts there.
bool SetStopPointAtLine(ProgramNode* chainHead, int line, int flag);

// After a compile without errors, puts each stop line on the new chain:
// kept where a statement starts, else moved to the next line that starts
// one, else (before the chain's last line) deleted; a box tells how many
// were moved and deleted.
void ValidateStopPoints(CEnvironment& env, std::vector<std::uint16_t>& stopLines, ProgramNode* chainHead);
