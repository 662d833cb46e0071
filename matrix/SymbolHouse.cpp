#include "matrix/SymbolHouse.h"

#include <atomic>
#include <memory>

#include "util/StringArrayFields.h"
#include "host/ProcessState.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The name without white space at both ends.
std::string_view TrimName(std::string_view name) {
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  return name;
}

bool IsMatrixKind(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }

bool IsFunctionKind(int kind) { return kind >= tok::FUNCTIONSTR && kind <= tok::FUNCTION_INT; }

bool IsTableKind(int kind) {
  return kind == tok::C2DTABLE_NAME || kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME;
}

// The kind of the element variables that an array kind declares; 0 for
// kinds that are no arrays.
int ArrayElementKind(int kind) {
  switch (kind) {
    case tok::ARRAY_MATRIX_NAME: return tok::MATRIX_NAME;
    case tok::ARRAY_SCALAR_NAME: return tok::SCALAR_NAME;
    case tok::ARRAY_STRING_NAME: return tok::STRING_NAME;
    case tok::ARRAY_C2DTABLE_NAME: return tok::C2DTABLE_NAME;
    case tok::ARRAY_C3DTABLE_NAME: return tok::C3DTABLE_NAME;
    case tok::ARRAY_C4DTABLE_NAME: return tok::C4DTABLE_NAME;
    default: return 0;
  }
}

// Kinds that survive the reset of an environment after a run.
bool IsKeptAfterRun(int kind) {
  return IsMatrixKind(kind) || IsTableKind(kind) || kind == tok::SCALAR_NAME;
}

// Null entries are keys without a variable; in-place lookup without adding keys.
CVariable* Lookup(const VariableMap& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

std::string VariableKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

std::string TrimmedVariableKey(std::string_view name) { return VariableKey(TrimName(name)); }

SymbolHouseServices& HouseServices() {
  static SymbolHouseServices services;
  return services;
}

CSymbolHouse* PausedRunHouse() {
  const CEnvironmentCore* stopped = Process().stoppedEnvironment;
  if (!stopped || !HouseServices().environmentHouse) return nullptr;
  return HouseServices().environmentHouse(stopped);
}

CSymbolHouse::CSymbolHouse() { NamesChanged(); }

void CSymbolHouse::NamesChanged() {
  // One count for every house of the process, so that a house made where
  // a destroyed one stood never repeats its values.
  static std::atomic<std::uint64_t> generations{0};
  m_nNameGeneration = generations.fetch_add(1, std::memory_order_relaxed) + 1;
}

CSymbolHouse::~CSymbolHouse() {
  NamesChanged();
  DeleteAll(m_mapVariables);
  DeleteAll(m_mapOnDemand);
}

void CSymbolHouse::DeleteAll(VariableMap& map) {
  // Deleting one variable may delete others of the same map (a table
  // deletes the variables of its children), which then clear their own
  // entries; so each key is looked up afresh.
  std::vector<std::string> keys;
  keys.reserve(map.size());
  for (const auto& [key, variable] : map)
    if (variable) keys.push_back(key);
  for (const std::string& key : keys) {
    auto it = map.find(key);
    if (it == map.end() || !it->second) continue;
    CVariable* variable = it->second;
    delete variable;
    it = map.find(key);
    if (it != map.end() && it->second == variable) it->second = nullptr;
  }
  map.clear();
}

void CSymbolHouse::ForgetVariable(const CVariable* variable) {
  const std::string key = VariableKey(variable->m_strName);
  for (VariableMap* map : {&m_mapVariables, &m_mapOnDemand}) {
    auto it = map->find(key);
    // Only the entry of this very variable: another variable may have
    // taken the name since (a silent re-creation, a rename onto the key).
    if (it != map->end() && it->second == variable) it->second = nullptr;
  }
  NamesChanged();
}

CVariable* CSymbolHouse::GetVariable(std::string_view name) {
  CVariable* found = Lookup(m_mapVariables, VariableKey(name));
  if (m_pSourceEnvironment && !Process().runFlag && HouseServices().onDemandVariable) {
    bool applies = false;
    CVariable* built = HouseServices().onDemandVariable(*this, name, applies);
    if (applies) return built;
  }
  return found;
}

CVariable* CSymbolHouse::FindVariable(std::string_view name) {
  const std::string key = TrimmedVariableKey(name);
  if (CVariable* found = Lookup(m_mapVariables, key)) return found;
  if (m_pParent)
    if (CVariable* found = Lookup(m_pParent->m_mapVariables, key)) return found;
  CSymbolHouse* paused = PausedRunHouse();
  if (paused && paused != this) return paused->FindVariable(key);
  return nullptr;
}

CVariable* CSymbolHouse::StoreNewVariable(const std::string& key, std::string_view name,
                                          int kind) {
  auto variable = std::make_unique<CVariable>();
  variable->m_pOwner = this;
  variable->m_strName = std::string(name);
  variable->m_nKind = kind;
  CVariable* raw = variable.release();
  m_mapVariables[key] = raw;
  NamesChanged();
  return raw;
}

CVariable* CSymbolHouse::CreateVariable(std::string_view name, int kind) {
  const std::string key = VariableKey(name);
  if (Lookup(m_mapVariables, key)) {
    const std::string text(name);
    RaiseError("%s already existing at symbol house.", text.c_str());
    // Only a silent environment gets here: the new variable takes the
    // name; the old one is left to whoever still holds it.
    m_mapVariables.erase(key);
    NamesChanged();
  }
  return StoreNewVariable(key, name, kind);
}

CVariable* CSymbolHouse::FindOrCreateVariable(std::string_view name, int kind) {
  if (CVariable* found = FindVariable(name)) return found;
  return StoreNewVariable(VariableKey(name), name, kind);
}

CVariable* CSymbolHouse::DeclareVariable(std::string_view name, int kind, VariableValue value,
                                         int id, std::string_view description) {
  const std::string trimmed(TrimName(name));
  CVariable* variable = FindVariable(trimmed);
  if (!variable) variable = FindOrCreateVariable(trimmed, kind);
  variable->m_nKind = kind;

  if (!value.IsZero()) {
    variable->StoreValue(value);
    if (IsMatrixKind(kind)) {
      Matrix* matrix = variable->GetMatrix();
      if (matrix->labels()) matrix->labels()->m_pModel = m_pModel;
    } else if (IsTableKind(kind)) {
      if (const VariableValueHooks* hooks = FindVariableValueHooks(kind); hooks && hooks->attach)
        hooks->attach(value.AsPointer(), variable);
    }
  }
  if (IsFunctionKind(kind)) {
    variable->m_iFunctionId = id;
    if (!description.empty()) variable->m_strDescription = std::string(description);
  }
  if (kind == 0 || (kind == tok::DOUBLE && id <= 1000)) variable->StoreValue(VariableValue::Int32(id));

  if (const int elementKind = ArrayElementKind(kind); elementKind != 0 && m_pEnvironment)
    DeclareArrayElements(variable, elementKind);
  return variable;
}

void CSymbolHouse::DeclareArrayElements(CVariable* arrayVariable, int elementKind) {
  auto provider = HouseServices().setElementNames;
  if (!provider) return;
  std::vector<std::string> names;
  provider(arrayVariable, names);
  for (const std::string& element : names)
    if (!FindVariable(element)) DeclareVariable(element, elementKind);
}

CVariable* CSymbolHouse::RenameVariable(CVariable* variable, std::string_view newName) {
  // The old key goes only when it still holds this variable: a silent
  // re-creation may have given it to another one.
  if (auto it = m_mapVariables.find(VariableKey(variable->m_strName));
      it != m_mapVariables.end() && it->second == variable)
    m_mapVariables.erase(it);
  variable->m_strName = std::string(newName);
  m_mapVariables[VariableKey(newName)] = variable;
  NamesChanged();
  if (IsMatrixKind(variable->m_nKind)) {
    Matrix* matrix = variable->GetMatrix();
    if (matrix && matrix->labels()) SetArrayField(matrix->labels()->m_ColumnTexts, 0, 0, std::string(newName));
  }
  return variable;
}

void CSymbolHouse::SetVariableMatrix(const Matrix* matrix, CVariable* variable) {
  // The copy is made before the old value goes, so a variable may be given
  // a copy of its own matrix.
  KeepVariableMatrix(matrix ? std::make_unique<Matrix>(*matrix) : nullptr, variable);
}

void CSymbolHouse::KeepVariableMatrix(std::unique_ptr<Matrix> matrix, CVariable* variable) {
  variable->FreeValue();
  Matrix* kept = matrix.release();
  variable->StoreValue(kept);
  if (kept && kept->labels()) variable->m_Period = kept->labels()->m_TimePeriod;
}

namespace {

// Copy of a variable's matrix value: null unless the variable is of a
// matrix kind and holds one.
Matrix* CopyOfMatrixValue(const CVariable& variable) {
  if (!IsMatrixKind(variable.m_nKind) || !variable.GetMatrix()) return nullptr;
  return new Matrix(*variable.GetMatrix());
}

}  // namespace

void CopyVariableMatrixData(const CVariable* from, CVariable* to) {
  if (!from || !to) {
    RaiseError("Copy matrix data form to failed");
    return;
  }
  Matrix* copy = CopyOfMatrixValue(*from);
  to->FreeValue();
  to->StoreValue(copy);
  if (copy && copy->labels()) to->m_Period = copy->labels()->m_TimePeriod;
  to->m_pSecondMatrix.reset(from->m_pSecondMatrix ? new Matrix(*from->m_pSecondMatrix) : nullptr);
}

void CSymbolHouse::RemoveTransientVariables() {
  std::vector<std::string> keys;
  for (const auto& [key, variable] : m_mapVariables)
    if (variable && !IsKeptAfterRun(variable->m_nKind)) keys.push_back(key);
  for (const std::string& key : keys) {
    auto it = m_mapVariables.find(key);
    if (it == m_mapVariables.end() || !it->second || IsKeptAfterRun(it->second->m_nKind)) continue;
    CVariable* variable = it->second;
    it->second = nullptr;
    delete variable;
    m_mapVariables.erase(key);
    NamesChanged();
  }
  DeleteAll(m_mapOnDemand);
}

double CSymbolHouse::GetParamValue(int n) const {
  for (const ParamValue& record : m_aParamValues)
    if (record.m_nNumber == n) return record.m_dValue;
  return 0.0;
}

void CSymbolHouse::SetParamValue(int n, double value) {
  for (auto it = m_aParamValues.begin(); it != m_aParamValues.end(); ++it) {
    if (it->m_nNumber == n) {
      m_aParamValues.erase(it);
      break;
    }
  }
  m_aParamValues.push_back(ParamValue{n, value});
}
