#pragma once
// The reports of a model run: the mean error rates of a test and the table
// of constant adjustments of a forecast.
class CEnvironment;
class ModelRecord;
struct TimePeriod;

// Writes the mean error rate of each endogenous series over the period and
// turns each model series into three columns: actual, computed, error. The
// rate is kept in the series' model value.
void ReportModelErrorRates(CEnvironment& env, ModelRecord& model, const TimePeriod& period);
// The constant adjustment of each endogenous series (show summary only).
void PrintConstantAdjustments(CEnvironment& env, ModelRecord* model);
