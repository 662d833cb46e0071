/*
 * Maps a command number to one of the matrices held by a regression equation.
 */
#include "editor/logic/RegressionOutput.h"

#include "estim/CovarianceCorrelation.h"
#include "estim/RegressEquation.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

Matrix* GetRegressionOutputMatrix(const CVariable* variable, int command) {
  // The kind is tested before the value is read as a CRegressEquation, because the cases below
  // rely on that type.
  if (!variable || variable->m_nKind != tok::REGRESS_EQ_NAME || !variable->HasValue()) return nullptr;
  if (command < kFirstRegressionOutput || command > kLastRegressionOutput) return nullptr;
  const CRegressEquation* eq = variable->GetValueAs<CRegressEquation>();
  switch (command) {
    case 32980: return eq->m_pYY.get();
    case 32981: return eq->m_pE.get();
    case 32982: return eq->m_pContrib.get();
    case 32983: return eq->m_pY.get();
    case 32984: return eq->m_pX.get();
    case 32985: return eq->m_pV.get();
    case 32986: return eq->m_pYFit.get();
    // Covariances and correlations sit together in one object that the equation may lack, so it is
    // tested before either is reached. The pointers returned stay the equation's property; callers
    // must not delete them.
    case 32987: return eq->m_pCovCorr ? eq->m_pCovCorr->covariance.get() : nullptr;
    case 32988: return eq->m_pCovCorr ? eq->m_pCovCorr->correlation.get() : nullptr;
    default: return nullptr;
  }
}
