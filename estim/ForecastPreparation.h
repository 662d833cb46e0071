#pragma once
// What a forecast settles before it is solved: the endogenous points whose
// values are known (from the project's data or from the program's own
// values) are fixed, a previous run of the same model and case supplies its
// values, and the constant adjustments make each behavioural equation
// reproduce the last actual point.
class CEnvironment;
class ModelRecord;

// Fixes endogenous points (with the setting on) and returns the kept record
// of an earlier program run of the same model and case, whose values are
// taken over first; null when there is none.
ModelRecord* FixEndogenousWithActuals(CEnvironment& env, ModelRecord& model);
// Copies the previous run's values of each endogenous series into the
// current record over the simulation period.
void TakePreviousRunValues(CEnvironment& env, ModelRecord& previous, ModelRecord& current);
// Computes the constant adjustments at the point before the simulation start.
void AdjustModelConstants(CEnvironment& env, ModelRecord& model);
