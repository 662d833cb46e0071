#pragma once
// Assignments of a series over an explicit period, point by point through
// the one-point evaluation: the period assignment `[P] X = e` (node 60/64,
// also the recursive series definition) and the add-factor assignment
// `Const + [P] X = e` (node 60/65).
#include <memory>
#include <string>

#include "lang/RunValue.h"
#include "matrix/TimePeriod.h"

class CEnvironment;
class CVariable;
class Matrix;
struct ProgramNode;

// Runs a node of subtype 64 or 65; any other subtype raises "missing code
// for assign simu node type %d". Returns an empty run value.
RunValue RunSimulationAssignment(CEnvironment& env, ProgramNode* node);

// Evaluates the expression at each point of the period into the variable's
// series (made or widened to reach the period's end). A point whose
// evaluation reads outside a series ("Time index ... out of ...") keeps its
// value; any other error is raised again.
void AssignSeriesOverPeriod(CEnvironment& env, TimePeriod period, CVariable* variable,
                            ProgramNode* expression);

// --- shared by the period and add-factor assignments ---

// A one-column series over the period, owned by the current model record;
// null after the size error of an empty period.
std::unique_ptr<Matrix> NewSeriesOverPeriod(CEnvironment& env, const TimePeriod& period);
// Checks the series against the period and adds rows (0) up to the period's
// end, with the expansion notice when the current model shows detail. The
// period takes the series' frequency when they differ. False after an error.
bool FitSeriesToPeriod(CEnvironment& env, Matrix& series, const std::string& name, TimePeriod& period);
// Raises "Time Period is in reversed order: %s." when the start comes after
// the end; false then.
bool CheckPeriodOrder(const TimePeriod& period);
// The variable a dated assignment writes: the model's while a model runs,
// else the environment's own.
CVariable* DatedTargetVariable(CEnvironment& env, const std::string& name);
