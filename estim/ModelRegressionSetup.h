#pragma once
// The set-up of the LSQ and ML statements: the dependent series, weights
// and instruments on one sample, the model (or likelihood) expression with
// its AR and MA terms written out in parameters, and the derivative engine
// built on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eval/Deriv.h"
#include "matrix/TimePeriod.h"

class CEnvironment;
class CRegressEquation;
class CVariable;
class Matrix;
struct ProgramNode;

struct ModelRegressionData {
  Matrix* y = nullptr;            // LSQ: the dependent series over the sample
  Matrix* weights = nullptr;      // LSQ: the weight series (or none)
  Matrix* instruments = nullptr;  // LSQ: the instruments (or none)
  ProgramNode* model = nullptr;   // the model or likelihood expression to estimate
  std::vector<ProgramNode*> maTerms;  // the MA products theta * e(-q) of the model
  std::unique_ptr<CDeriv> engine;     // parameters collected
  bool hasPeriod = false;             // ML: the statement's sample period
  TimePeriod period;
};

// Matrices made here are temporaries of the environment. False after an
// error that returned.
bool PrepareModelRegression(CEnvironment& env, ProgramNode* statement, std::int32_t methodToken,
                            ModelRegressionData& out);
// Runs the estimator of the method on the prepared data.
void EstimateModelRegression(CRegressEquation& equation, CEnvironment& env, ProgramNode* statement,
                             CVariable* variable, std::string equationText, std::int32_t methodToken,
                             ModelRegressionData& data);

// The items of a regressor list, sorted into ordinary, AR and MA terms in
// their written order; scalar items are dropped.
void SplitRegressionTerms(ProgramNode* node, std::vector<ProgramNode*>& ordinary, std::vector<ProgramNode*>& ar,
                          std::vector<ProgramNode*>& ma);
// The list as a parameterised model: Param(k) times each ordinary term, the
// AR terms as a regression with autoregressive errors, and the MA terms as
// parameters times the lagged residual series; the MA products are
// appended to maTerms. The statement's own tree is left as written. The
// residual series stands over the period of the statement's series, or
// over readPeriod (the dependent series as the statement reads it) when
// that series is undated or stored at another frequency than it is read.
ProgramNode* ExpandRegressionArMaTerms(CEnvironment& env, ProgramNode* dependent, ProgramNode* model,
                                       std::vector<ProgramNode*>& maTerms,
                                       const TimePeriod* readPeriod = nullptr);
// Whether a regressor list holds an AR or MA term among its items.
bool HasArMaTerms(ProgramNode* model);
