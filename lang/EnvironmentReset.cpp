#include "lang/EnvironmentReset.h"

#include <utility>
#include <vector>

#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

// A kept variable no longer points into the freed program.
void ForgetProgram(CVariable& variable) {
  variable.m_pDerivModelExpression = nullptr;
  variable.m_pSubDefiningNode = nullptr;
  variable.m_pModelEquation = nullptr;
  variable.m_pRunTarget = nullptr;
  variable.m_pModelCopy = nullptr;
  variable.m_nModelCopySerial = 0;
}

void ForgetProgram(CSymbolHouse& house) {
  for (auto& [key, variable] : house.m_mapVariables)
    if (variable) ForgetProgram(*variable);
}

// A model record of the run before keeps its own house (a forecast reads
// its results); what pointed into the freed program goes.
void ForgetProgram(ModelRecord& record) {
  record.m_aFailedDivisions.clear();
  record.m_pBase = nullptr;
  record.m_pCaseVariable = nullptr;
  record.m_pRunNode = nullptr;
  if (record.m_pHouse) ForgetProgram(*record.m_pHouse);
}

}  // namespace

void ResetEnvironment(CEnvironment& env) {
  ProcessState& process = Process();
  if (process.stoppedEnvironment == &env) {
    process.stoppedNode = nullptr;
    process.stoppedEnvironment = nullptr;
  }
  env.FreeNodes();

  // Everything the parser and the runners made for the program.
  env.m_pDeriv = nullptr;
  env.m_DerivEngines.clear();
  env.m_RunSubRecords.clear();
  env.m_GroupEntries.clear();
  env.m_FrameworkObjects.clear();
  env.m_FrameworkObjects2.clear();
  env.m_TempMatrices.clear();
  env.m_StatementTexts.clear();
  env.m_PlainTexts.clear();
  env.m_aNumberBuffer.clear();
  env.m_iNumberBufferColumn = -1;
  env.m_aLoadedVariables.clear();
  env.m_bCollectLoaded = 0;
  env.m_pLabelList = nullptr;
  env.m_LoadedTexts.clear();
  env.m_aFilesBeingLoaded.clear();
  if (!env.m_strCurrentFile.empty()) env.m_aFilesBeingLoaded.push_back(env.m_strCurrentFile);
  env.m_aModelEquations.clear();
  env.m_SimulationList.clear();
  env.m_aModelWork.clear();
  env.m_pCurrentModel = nullptr;
  env.m_pTargetVariable = nullptr;
  env.m_pAddFactorTarget = nullptr;
  env.m_pCurrentLeftVariable = nullptr;
  env.m_pMAExpression = nullptr;
  env.m_pMAInnovations.reset();

  // Parameter matrices of the program stay parameters; parameter scalars
  // go with the other variables that do not outlive a run; parameters of
  // the project's data go back to their plain kinds, as the environment's
  // end would put them.
  std::vector<CVariable*> parameters;
  for (CVariable* variable : env.m_ParameterList) {
    if (!variable) continue;
    const bool own = env.m_pHouse && variable->m_pOwner == env.m_pHouse.get();
    if (own) {
      if (variable->m_nKind == tok::PARAM_MATRIX_NAME) parameters.push_back(variable);
      continue;
    }
    if (variable->m_nKind == tok::PARAM_MATRIX_NAME) variable->m_nKind = tok::MATRIX_NAME;
    else if (variable->m_nKind == tok::PARAM_SCALAR_NAME) variable->m_nKind = tok::SCALAR_NAME;
  }
  env.m_ParameterList = std::move(parameters);
  env.m_bParametersDeclared = 0;
  if (env.m_pHouse) {
    env.m_pHouse->RemoveTransientVariables();
    ForgetProgram(*env.m_pHouse);
  }

  // The latest models become the models of the run before.
  env.m_aPreviousModels.clear();
  env.m_aPreviousModels = std::move(env.m_aModels);
  env.m_aModels.clear();
  for (Owned<ModelRecord>& record : env.m_aPreviousModels)
    if (record) ForgetProgram(*record.get());

  env.m_nRunErrors = 0;
  env.m_nCompileErrors = 0;
  env.m_nWarnings = 0;
  env.m_bSimulationMode = 0;
  env.m_bDerivativeRun = 0;
  env.m_nElapseCount = 0;
  env.m_iCurrentElapse = 0;
  env.m_bStep = 0;
  env.m_iRunMode = 4;
  env.m_bTrackLocation = 0;
  env.m_pScanner = nullptr;
  env.m_nForDepth = 0;
  env.m_nWhileDepth = 0;
  env.m_nReservedDepth = 0;
  env.m_nSubDepth = 0;
  env.m_CurrentLocation = SourceLocation{};
  env.m_LastErrorLocation = SourceLocation{};
  env.m_szMessage[0] = '\0';
}

void ResetEnvironmentKeepModels(CEnvironment& env) {
  // The records of the failed run go; those of the run before come back
  // as the latest, so that the reset passes them on again.
  env.m_pCurrentModel = nullptr;
  env.m_aModelWork.clear();
  env.m_aModels.clear();
  std::vector<Owned<ModelRecord>> before = std::move(env.m_aPreviousModels);
  env.m_aPreviousModels.clear();
  ResetEnvironment(env);
  env.m_aModels = std::move(before);
}
