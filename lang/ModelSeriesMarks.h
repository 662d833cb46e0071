#pragma once
// What the check pass of a model run records about the series its
// equations read: a series the model does not compute enters the model as
// an exogenous one, and every series remembers the earliest point read, so
// that the data check can tell whether the data reach back far enough.
class CEnvironment;
class CVariable;
struct ProgramNode;
struct TimePeriod;

// Enters the model's copy of variable into the current model as a series
// used on a right side (model role 1) and moves its required start back to
// point when the point comes earlier.
void MarkModelSeries(CEnvironment& env, CVariable* variable, const TimePeriod& point, ProgramNode* equation);
// The required-start bookkeeping alone, for a series the model computes.
void MarkHouseSeries(CEnvironment& env, CVariable* variable, const TimePeriod& point);
// 1 when second starts before first (an earlier year, or the same year and
// an earlier sub-period), else 0.
int IsStartBefore(const TimePeriod& first, const TimePeriod& second);
