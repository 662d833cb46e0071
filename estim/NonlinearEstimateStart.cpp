// The start that the non-linear estimators (least squares and maximum
// likelihood) share.
#include <memory>
#include <string>
#include <utility>

#include "estim/NonlinearSteps.h"
#include "estim/RegressEquation.h"
#include "eval/Deriv.h"
#include "host/ProcessState.h"

// Results are cleared first, so nothing from an earlier estimate survives. The returned start
// refers to env and to the engine now owned by this equation, so neither pointer may be null and
// both must outlive its use.
CRegressEquation::NonlinearStart CRegressEquation::BeginNonlinearEstimate(std::int32_t methodToken, ProgramNode* node,
                                                                         CVariable* variable, ProgramNode* model,
                                                                         std::string equationText, CEnvironment* env,
                                                                         std::unique_ptr<CDeriv> deriv) {
  ClearResults();
  m_nMethod = methodToken;
  m_pEnv = env;
  m_pNode = node;
  m_pModel = model;
  m_pVariable = variable;
  m_strEquation = std::move(equationText);
  m_pDeriv = {deriv.release(), [](CDeriv* d) { delete d; }};
  const OlsOptions& options = Process().options.olsOptions;
  return {EffectiveTolerance(options), EffectiveMaxIterations(options), *env, *m_pDeriv};
}

// Takes the engine's current values as a k by 1 column in parameter order, so it belongs after the
// last step has been accepted or undone.
void CRegressEquation::StoreEstimates(CDeriv& engine) {
  const int k = static_cast<int>(engine.m_arParams.size());
  m_pB = std::make_unique<Matrix>(k, 1);
  for (int i = 0; i < k; ++i) m_pB->data()[i] = engine.GetParameterValue(i);
}
