#pragma once
// Writes a tree of scalar, matrix or derivative nodes back as program text
// that compiles again; parentheses only where precedence needs them.
// CEnvironment::ExpressionToText (and so the source text of generated
// nodes) uses this printer once it is linked in.
#include <cstdint>
#include <string>

class CEnvironment;
struct ProgramNode;

std::string ExpressionToText(const CEnvironment& env, const ProgramNode* node);

// 1 for a subtype printed without parentheses around it (names, constants,
// calls), 0 for an operation. Subtypes the printer cannot write raise their
// message and count as atomic.
int IsAtomicSubtype(std::int32_t subtype);
