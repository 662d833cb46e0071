#pragma once
// The record of one model (or model case) that a run sets up: its names,
// its own symbol house with the model's copies of the series it uses, the
// lists that the setup and the solver fill, its simulation settings and
// its period. Records are made with new and owned by their environment.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/AppOptions.h"
#include "lang/Environment.h"
#include "matrix/TimePeriod.h"

class CEnvironment;
class CSymbolHouse;
class CVariable;
struct ProgramNode;

class ModelRecord {
 public:
  // A new own house; the model index is the environment's current number
  // of models; the settings are copied from the environment.
  ModelRecord(std::string_view modelName, std::string_view caseName, CEnvironment* environment);
  // The own house goes first; list entries are not owned.
  ~ModelRecord();
  ModelRecord(const ModelRecord&) = delete;
  ModelRecord& operator=(const ModelRecord&) = delete;

  // "PartialTest" ... "Forecast" (variant 0) or the long bilingual names
  // (variant 1), by the simulation type of the settings.
  std::string GetSimulationTypeName(int variant) const;

  // The model's own variable of the program variable's name, null when the
  // model has none. A found copy is remembered in the program variable under
  // the record's serial number (never reused, unlike a record's address), so
  // the solve passes do not look names up again and again.
  CVariable* ModelCopyOf(CVariable* programVariable);

  std::string m_strModelName;
  std::string m_strCaseName;                        // "Untitled" when a run names none
  std::vector<ProgramNode*> m_aFailedDivisions;     // failing nodes of the current period
  std::int32_t m_nWord1 = 0;
  std::int32_t m_nWord2 = 0;
  std::unique_ptr<CSymbolHouse> m_pHouse;           // the model's own variables
  std::vector<CVariable*> m_aLeftSeries;            // series the equations assign (model role 2)
  std::vector<CVariable*> m_aRightSeries;           // series used on right-hand sides (model role 1)
  std::vector<CVariable*> m_aLeftScalars;
  std::vector<CVariable*> m_aRightScalars;
  std::int32_t m_bFinalPass = 0;                    // set by the solver
  std::int32_t m_iModelIndex = 0;                   // position among the environment's models
  ModelSettings m_SimulationSettings;               // copy of the environment's settings
  std::string m_strText;
  std::int32_t m_nWord3 = 0;
  std::int32_t m_bConstantAdjustmentPass = 0;       // printing is suppressed during this pass
  std::int32_t m_nWord4 = 0;
  CEnvironment* m_pEnvironment = nullptr;
  std::int32_t m_nWord5 = 0;
  std::int32_t m_nWord6 = 0;
  TimePeriod m_Period{-1, 1, -1, 1, 0};
  std::int32_t m_nMostLag = 0;                      // largest lag met while evaluating the model
  // Set by a run of the model.
  ModelRecord* m_pBase = nullptr;                   // record of the On base, null when none
  CVariable* m_pCaseVariable = nullptr;             // the case Sub, null when none
  ProgramNode* m_pRunNode = nullptr;                // the Run statement
  std::int32_t m_bDerivativeModel = 0;
  std::int32_t m_nDefinitionCount = 0;              // endogenous series defined by Let
  std::int32_t m_bConverged = 0;                    // cleared by an equation not yet satisfied
  std::int32_t m_bCaseFixedHeader = 0;              // the case's fixed-value header is written
  std::int64_t m_nSerial = 0;                       // unique among the records of a process
};

// The first record whose model name and case name both equal the given
// ones without regard to case; null when none.
ModelRecord* FindModelRecord(const std::vector<ModelRecord*>& records, std::string_view modelName,
                             std::string_view caseName);
ModelRecord* FindModelRecord(const std::vector<Owned<ModelRecord>>& records, std::string_view modelName,
                             std::string_view caseName);

// True when period a starts no later than b (year, then sub-period) and
// ends no earlier than b.
bool TimePeriodCovers(const TimePeriod& a, const TimePeriod& b);
