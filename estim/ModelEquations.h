#pragma once
// The equations of a model while it runs. Each assignment of a model body
// defines one endogenous variable: in the register pass it enters the
// model, in the check pass its right side records the series it reads, and
// in the solve pass it computes its value at the current point into the
// model's own copy and tells the solver whether it has settled.
#include <string>

#include "lang/RunValue.h"

class CEnvironment;
class CVariable;
class Matrix;
struct ProgramNode;
struct TimePeriod;

// A matrix assignment (node type 60) as a model equation.
RunValue RunMatrixModelEquation(CEnvironment& env, ProgramNode* node);
// A scalar assignment (node type 42, subtype 44) as a model equation.
RunValue RunScalarModelEquation(CEnvironment& env, ProgramNode* node);

// (new - old) / old, (new - old) / new when old is 0, and 0 when both are
// equal.
double RelativeChange(double oldValue, double newValue);

// A one-column series over the period with its name as the first column
// text; "Rows and cols should be greater than 0, ..." for an empty period.
Matrix* GiveSeriesOverPeriod(CVariable* variable, const TimePeriod& period);
// The column of the current elapse for a series with elapse columns, else 0.
int ModelColumn(const CEnvironment& env, const CVariable* variable);
