#pragma once
// Whether a compiled program only computes values. The evaluations behind
// tips, the mini information and typed boxes run text that the user points
// at or that other programs send; such text must never estimate, simulate,
// print, change options, or read or write files.
#include <string>
#include <string_view>

class CEnvironment;

// Checks the program text before it is compiled: LOADMODEL reads and
// parses another file while compiling. Empty when the text may be
// compiled, else what is refused.
std::string FindEffectBeforeCompile(std::string_view text);

// Checks every node the compile made. Empty when the program is free of
// effects, else the statement kind that is refused (for the message).
std::string FindStatementWithEffects(const CEnvironment& env);
