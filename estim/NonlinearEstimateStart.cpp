// The start that the non-linear estimators (least squares and maximum
// likelihood) share.
#include <memory>
#include <string>
#include <utility>

#include "estim/NonlinearSteps.h"
#include "estim/RegressEquation.h"
#include "eval/Deriv.h"
#include "host/ProcessState.h"

CRegressEquation::IterationLimits CRegressEquation::BeginNonlinearEstimate(std::int32_t methodToken,
                                                                           ProgramNode* node, CVariable* variable,
                                                                           ProgramNode* model,
                                                                           std::string equationText,
                                                                           CEnvironment* env) {
  ClearResults();
  m_nMethod = methodToken;
  m_pEnv = env;
  m_pNode = node;
  m_pModel = model;
  m_pVariable = variable;
  m_strEquation = std::move(equationText);
  const OlsOptions& options = Process().options.olsOptions;
  return {EffectiveTolerance(options), EffectiveMaxIterations(options)};
}

CDeriv& CRegressEquation::TakeDerivativeEngine(std::unique_ptr<CDeriv> deriv) {
  m_pDeriv = {deriv.release(), [](CDeriv* d) { delete d; }};
  return *m_pDeriv;
}
