#pragma once
// The model summary printed before a model is solved, and the data check of
// a forecast: every exogenous series must cover the simulation period and
// reach back as far as the equations' lags need; lacking data are an error
// or are filled with zeros or the last value, by the record's settings.
class CEnvironment;
class CVariable;
class ModelRecord;

// Prints the summary and checks the data; raises "%s[%s], Data Is Not
// Enough For This Simulation." when the check finds them insufficient.
void PrintModelSummary(CEnvironment& env, ModelRecord& model);
// 1 when the data of a forecast are insufficient, else 0.
int CheckModelData(CEnvironment& env, ModelRecord& model);
// Makes the model's copy of an exogenous variable cover the record's
// period; false when nothing could be extended.
bool ExtendExogenousData(CEnvironment& env, ModelRecord& model, CVariable* variable);
// Writes the record's report text into the output and empties it.
void FlushModelReportText(CEnvironment& env, ModelRecord& model);
