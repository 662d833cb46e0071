#pragma once
// The printer that writes generated expression trees back as program text.
// It lives with the evaluators (it needs their operation classes) and plugs
// in here; until it does, a generated node shows the span it was built
// around.
#include <string>

class CEnvironment;
struct ProgramNode;

using ExpressionPrinter = std::string (*)(const CEnvironment& env, const ProgramNode* node);

// Registers the printer; returns true so that it can initialise a static.
bool RegisterExpressionPrinter(ExpressionPrinter printer);
ExpressionPrinter FindExpressionPrinter();
