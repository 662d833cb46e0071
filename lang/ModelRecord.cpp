/*
 * Builds the record that a model run works on and answers lookups around it. The constructor
 * creates the symbol house and ties it to the record and the environment; ModelCopyOf later
 * searches that house by name and keeps a hit in the program variable, stamped with the record's
 * serial. The record searches compare both names without regard to case, while TimePeriodCovers
 * stands apart and compares two periods.
 */
#include "lang/ModelRecord.h"

#include "host/StringTable.h"
#include "lang/Environment.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// First of eight consecutive string ids: types 0 to 3 of variant 0, then the same four types of
// variant 1.
constexpr int kFirstSimulationTypeName = 63026;

// Folds only a to z, so the bytes of accented letters must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool Matches(const ModelRecord* record, std::string_view modelName, std::string_view caseName) {
  return record && EqualIgnoringCase(record->m_strCaseName, caseName) &&
         EqualIgnoringCase(record->m_strModelName, modelName);
}

}  // namespace

ModelRecord::ModelRecord(std::string_view modelName, std::string_view caseName, CEnvironment* environment)
    : m_strModelName(modelName),
      m_strCaseName(caseName),
      m_pHouse(std::make_unique<CSymbolHouse>()),
      m_pEnvironment(environment) {
  m_pHouse->m_pModel = this;
  static std::int64_t serials = 0;
  m_nSerial = ++serials;
  if (environment) {
    // The count before this record is added, so it is the record's position if the record is the
    // next one appended.
    m_iModelIndex = static_cast<std::int32_t>(environment->m_aModels.size());
    m_SimulationSettings = environment->m_SimulationSettings;
    m_pHouse->m_pEnvironment = environment;
  }
}

ModelRecord::~ModelRecord() {
  // The house's variables may point back at the record's lists' entries;
  // the house goes before anything else.
  m_pHouse.reset();
}

std::string ModelRecord::GetSimulationTypeName(int variant) const {
  const int type = m_SimulationSettings.SimulationType;
  if (type < 0 || type > 3 || variant < 0 || variant > 1) return std::string();
  // Type 2 in variant 1 gives 63026 + 2 + 4 = 63032.
  return LoadResourceString(kFirstSimulationTypeName + type + 4 * variant);
}

CVariable* ModelRecord::ModelCopyOf(CVariable* programVariable) {
  if (!programVariable || !m_pHouse) return nullptr;
  // The variable remembers one copy at a time; another serial means the copy belongs to a
  // different record, and the name is looked up afresh.
  if (programVariable->m_nModelCopySerial == m_nSerial) return programVariable->m_pModelCopy;
  // Only copies that exist are remembered: a copy made later is found then.
  CVariable* own = m_pHouse->GetVariable(programVariable->GetName());
  if (own) {
    programVariable->m_pModelCopy = own;
    programVariable->m_nModelCopySerial = m_nSerial;
  }
  return own;
}

ModelRecord* FindModelRecord(const std::vector<ModelRecord*>& records, std::string_view modelName,
                             std::string_view caseName) {
  for (ModelRecord* record : records)
    if (Matches(record, modelName, caseName)) return record;
  return nullptr;
}

ModelRecord* FindModelRecord(const std::vector<Owned<ModelRecord>>& records, std::string_view modelName,
                             std::string_view caseName) {
  for (const Owned<ModelRecord>& record : records)
    if (Matches(record.get(), modelName, caseName)) return record.get();
  return nullptr;
}

bool TimePeriodCovers(const TimePeriod& a, const TimePeriod& b) {
  // Sub-periods count only when the years are equal: a start of 2000/1 is no later than 2000/2,
  // and equal starts pass too.
  const bool startsNoLater = a.startYear < b.startYear || (a.startYear == b.startYear && a.startSub <= b.startSub);
  const bool endsNoEarlier = a.endYear > b.endYear || (a.endYear == b.endYear && a.endSub >= b.endSub);
  return startsNoLater && endsNoEarlier;
}
