#pragma once
// The Gauss-Seidel solver of a model run: at each point of the simulation
// period it repeats passes over the equations in source order until no
// equation changes by more than the tolerance; a point that will not settle
// is tried again in reversed order, then once more with detail lines, and
// the run stops. Also the pass runner every pass of a run uses, with its
// recovery from exogenous data that end too early.
#include <vector>

class CEnvironment;
struct CompiledModelEquations;
class ModelRecord;
struct ProgramNode;
struct TimePeriod;

// Solves the current record over the simulation period; a previous run of
// the same model and case (or null) supplies starting values at every point.
void SolveModel(CEnvironment& env, ModelRecord* previousRun);
// Runs every equation once in the current pass, forward or reversed; the
// solve passes hand their compiled right sides.
void RunModelPass(CEnvironment& env, ModelRecord& model, const std::vector<ProgramNode*>& equations, bool reversed,
                  CompiledModelEquations* compiled = nullptr);
// Gives each endogenous series its starting value at the new point.
void CarryForwardStartValues(CEnvironment& env, ModelRecord& model, const TimePeriod& previous,
                             const TimePeriod& next, CompiledModelEquations* compiled = nullptr);
// True when the environment's message is the evaluator's read outside a
// series ("... Time index ... is out of ...").
bool IsOutOfSeriesMessage(const CEnvironment& env);
