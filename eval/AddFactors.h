#pragma once
// The add-factor assignment `Const + [P] X = e`: computes, point by point
// over P, the add-factor series (the second matrix) of X, which the model
// equation of X adds to its result.
#include "matrix/TimePeriod.h"

class CEnvironment;
struct ProgramNode;

// Runs the add-factor assignment of node 60/65 over the period.
void AssignAddFactorOverPeriod(CEnvironment& env, TimePeriod period, ProgramNode* assignment);
