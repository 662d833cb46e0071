#pragma once
// Resetting a run environment between runs of one program window: a
// continued run keeps the data the last run computed, a failed compile or
// run discards the models it made.
class CEnvironment;

// Frees the program nodes and everything made for them, drops the
// variables that do not outlive a run (all but matrices, scalars, tables
// and parameter matrices; the kept ones forget the nodes they pointed to),
// zeroes the error and warning counts and the run state, deletes the model
// records of the run before and makes the latest records the records of
// the run before. The program text, the source files and the symbol house's
// period stay.
void ResetEnvironment(CEnvironment& env);

// Discards the model records of the latest compile or run and resets the
// environment, so that the records of the run before are again the ones a
// reset passes on (after a compile or run with errors).
void ResetEnvironmentKeepModels(CEnvironment& env);
