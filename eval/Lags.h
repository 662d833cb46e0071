#pragma once
// Lags of series in the matrix language: `m(s)` moves a series in time by
// s sub-periods (also made by the parser for Dot, Delt, DotFreq and
// DeltFreq), and `m(a To b)` lays the lags a .. b side by side.
//
// Lag numbers follow the language's sign: `x(-1)` is the previous
// sub-period. While the lagged operand is evaluated, the environment's lag
// offset holds the sum of the enclosing lags; it is restored afterwards,
// also when the evaluation fails.
#include <cstdint>

#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Subtype 163: a copy of the operand whose period is moved by -s.
RunValue RunLag(CEnvironment& env, ProgramNode* node);
// Subtype 158: one column per lag, from the higher bound down to the lower.
RunValue RunLagWindow(CEnvironment& env, ProgramNode* node);


// Adds a lag to the environment's lag offset for its lifetime.
class LagOffsetGuard {
 public:
  LagOffsetGuard(CEnvironment& env, std::int32_t lag);
  ~LagOffsetGuard();
  LagOffsetGuard(const LagOffsetGuard&) = delete;
  LagOffsetGuard& operator=(const LagOffsetGuard&) = delete;

 private:
  CEnvironment& env_;
  int saved_;
};
