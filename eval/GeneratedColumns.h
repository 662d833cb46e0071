#pragma once
// Generated regressor columns of the matrix language: the constant `Const`,
// the time trend `Time`, dummies (`Dummy [t]`, `Dummy [t1 To t2]`) and the
// placeholder columns of autoregressive and moving-average error terms
// (`AR`, `AR1To`, `MA`, `MA1To`), which the regression set-up recognises by
// their column names "CB_AR" and "CB_MA" and fills itself.
//
// Each result is a fresh temporary of the environment (new-matrix flag 1).
#include "lang/RunValue.h"

class CEnvironment;
struct ProgramNode;

// Rows made when a period carries no real time information, (1, 1, 1, 1, 1).
inline constexpr int kUndatedGeneratedRows = 500;

// Subtype 150: a column of ones over the statement's (or the current) period.
RunValue RunConstantColumn(CEnvironment& env, ProgramNode* node);
// Subtype 159: the time trend over the current period.
RunValue RunTimeTrendColumn(CEnvironment& env, ProgramNode* node);
// Subtypes 166 and 167: ones over the dummy's span, zeros elsewhere.
RunValue RunDummyColumn(CEnvironment& env, ProgramNode* node);
// Subtypes 151, 152, 154 and 155: zero placeholder columns of AR and MA terms.
RunValue RunErrorTermColumns(CEnvironment& env, ProgramNode* node);

// Whether a regression statement is being set up and estimated. Outside
// one, AR and MA terms are a plain zero column. Set by the regression
// statement through the guard; programs run on one thread.
bool InRegressionStatement();
class RegressionStatementGuard {
 public:
  RegressionStatementGuard();
  ~RegressionStatementGuard();
  RegressionStatementGuard(const RegressionStatementGuard&) = delete;
  RegressionStatementGuard& operator=(const RegressionStatementGuard&) = delete;

 private:
  bool saved_;
};
