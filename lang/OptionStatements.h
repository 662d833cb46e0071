#pragma once
// OPTION statements (node type 269): the time check and the common period,
// the graph switches and size, the ON ZERO value, and the model options
// written as a sum of named constants.
#include "host/AppOptions.h"
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Runs one option statement; the result is always the empty run value.
RunValue RunOptionNode(CEnvironment& env, ProgramNode* node);
// Walks OPTION MODEL's expression from its right end to its left, setting
// or deleting one option per constant, so the leftmost of two options that
// write one word wins.
void ApplyModelOptions(CEnvironment& env, ModelSettings& settings, ProgramNode* expression);
// Applies one option: set (true) or delete (false) the constant's option.
void SetModelOption(CEnvironment& env, ModelSettings& settings, ProgramNode* constant, bool set);
