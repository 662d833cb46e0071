#pragma once
// The Run statement of a model: a fresh model record for this run, the
// settings from the environment's defaults and the statement's options,
// the model body flattened into its equations, the preparation passes, the
// summary and the data check, the forecast preparation and the solve.
#include <vector>

#include "lang/RunValue.h"

class CEnvironment;
class ModelRecord;
struct ProgramNode;

// Runs one Run statement (node type 1, subtype 5).
RunValue RunModel(CEnvironment& env, ProgramNode* node);
// Fills equations from a model body in source order, Sub Model references
// expanded in place (emptied first when reset is set).
void CollectModelEquations(std::vector<ProgramNode*>& equations, ProgramNode* body, bool reset);
// The record of the current program run named by a data-scope expression.
ModelRecord* FindModelCase(CEnvironment& env, ProgramNode* scopeNode);
// 1 for a model without time-series endogenous variables (solved at the
// one point 1.1 as a forecast), else 0.
int CheckModelFrequency(CEnvironment& env, ModelRecord& model);
