/*
 * Answers a lookup of a name in a result house from the houses of several models. Matrices of that
 * name are gathered from the forecast records; a single match is handed back as it stands, while
 * several are copied side by side into one new variable. That variable is kept in the house's
 * m_mapOnDemand under the name's key, so a later lookup that again finds several matches returns
 * the earlier join without rebuilding it. The lookup is reached through a hook set during static
 * initialization.
 */
#include "datafile/OnDemandVariables.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kForecast = 3;

// The models to search: the environment's models, then the previous models
// that the present ones do not replace (by model and case name).
std::vector<ModelRecord*> SearchedModels(CEnvironment& env) {
  std::vector<ModelRecord*> records;
  for (const auto& model : env.m_aModels)
    if (model) records.push_back(model.get());
  for (const auto& previous : env.m_aPreviousModels) {
    if (!previous) continue;
    if (!env.m_aModels.empty() &&
        FindModelRecord(env.m_aModels, previous->m_strModelName, previous->m_strCaseName))
      continue;
    records.push_back(previous.get());
  }
  return records;
}

// The matrices side by side in their order, not joined by date: as many
// rows as the longest, the period and texts of each column kept.
std::unique_ptr<Matrix> SideBySide(const std::vector<const Matrix*>& matrices) {
  // Starting at one row, and raising the columns to one below, gives a 1 x 1 matrix even for an
  // empty list.
  std::int32_t rows = 1, cols = 0;
  for (const Matrix* m : matrices) {
    rows = std::max(rows, m->rows());
    cols += m->cols();
  }
  auto joined = std::make_unique<Matrix>(rows, std::max(cols, 1));
  std::int32_t at = 0;
  for (const Matrix* m : matrices) {
    for (std::int32_t c = 0; c < m->cols(); ++c, ++at) {
      // Values lie column after column, so a 3-row source's column 1 is elements 3 to 5; joined
      // with a 5-row matrix as output column 1, it lands at 5 to 7, and the last two rows are not
      // written here.
      std::copy(m->data() + static_cast<std::int64_t>(c) * m->rows(),
                m->data() + static_cast<std::int64_t>(c + 1) * m->rows(),
                joined->data() + static_cast<std::int64_t>(at) * rows);
      if (m->labels() && joined->labels())
        CopyArrayString(joined->labels()->m_ColumnTexts, at, m->labels()->m_ColumnTexts, c);
    }
  }
  // The joined matrix has one period, that of the first matrix, so the order of the list decides
  // it.
  if (!matrices.empty() && matrices.front()->labels() && joined->labels())
    joined->labels()->m_TimePeriod = matrices.front()->labels()->m_TimePeriod;
  return joined;
}

}  // namespace

CVariable* CreateOnDemandVariable(CSymbolHouse& house, std::string_view rawName) {
  const std::string name = TrimWhiteSpace(rawName);
  const std::string key = VariableKey(name);
  auto it = house.m_mapOnDemand.find(key);
  // A variable without a value is deleted and replaced, so a pointer to it must not be kept across
  // another call for the same name.
  if (it != house.m_mapOnDemand.end() && it->second) {
    if (it->second->HasValue()) return it->second;
    delete it->second;
  }
  auto* variable = new CVariable();
  variable->m_pOwner = &house;
  variable->m_strName = name;
  variable->m_nKind = tok::MATRIX_NAME;
  house.m_mapOnDemand[key] = variable;
  return variable;
}

CVariable* LoadVariableOnDemand(CSymbolHouse& house, std::string_view rawName, CEnvironment* env) {
  if (!env || env->m_bSimulationMode) return nullptr;
  const std::string name = TrimWhiteSpace(rawName);
  const std::string key = VariableKey(name);
  std::vector<CVariable*> found;
  std::vector<std::string> tags;
  const std::vector<ModelRecord*> records = SearchedModels(*env);
  // Walks backwards: present models A, B and previous model P give the columns in the order P, B,
  // A.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    ModelRecord* record = *it;
    if (record->m_SimulationSettings.SimulationType != kForecast || !record->m_pHouse) continue;
    auto entry = record->m_pHouse->m_mapVariables.find(key);
    if (entry == record->m_pHouse->m_mapVariables.end() || !entry->second) continue;
    CVariable* v = entry->second;
    if (v->m_nKind != tok::MATRIX_NAME && v->m_nKind != tok::PARAM_MATRIX_NAME) continue;
    found.push_back(v);
    tags.push_back(record->m_strModelName + "[" + record->m_strCaseName + "]");
  }
  if (found.empty()) return nullptr;
  // No copy and no tag here: the caller gets the model house's own variable.
  if (found.size() == 1) return found.front();
  // A variable joined by an earlier lookup is kept as it is.
  CVariable* variable = CreateOnDemandVariable(house, name);
  if (variable->HasValue()) return variable;
  std::vector<const Matrix*> matrices;
  std::vector<std::int32_t> firstColumns;
  std::int32_t column = 0;
  for (CVariable* v : found) {
    // A variable without a matrix still takes one column, keeping firstColumns in step with found.
    static const Matrix kEmpty(1, 1);
    const Matrix* m = v->GetMatrix() ? v->GetMatrix() : &kEmpty;
    matrices.push_back(m);
    firstColumns.push_back(column);
    column += m->cols();
  }
  std::unique_ptr<Matrix> joined = SideBySide(matrices);
  const int line = Process().selectedAttributeLine == 0 ? 1 : Process().selectedAttributeLine;
  // Only the first column of each variable is tagged: widths 2 and 3 tag columns 0 and 2.
  if (joined->labels())
    for (std::size_t i = 0; i < found.size(); ++i) {
      CStringArray& texts = joined->labels()->m_ColumnTexts;
      const int c = firstColumns[i];
      SetArrayField(texts, c, line, GetArrayField(texts, c, line) + "@" + tags[i]);
    }
  // The period is read before release(), which leaves joined null.
  variable->m_Period = joined->labels() ? joined->labels()->m_TimePeriod : variable->m_Period;
  variable->StoreValue(VariableValue(joined.release()));
  return variable;
}

namespace {

// A result house asks its source environment for every lookup while no
// program runs, once that environment holds two or more models and is not
// simulating.
CVariable* OnDemandLookup(CSymbolHouse& house, std::string_view name, bool& applies) {
  auto* env = dynamic_cast<CEnvironment*>(house.m_pSourceEnvironment);
  // applies can be true while the result is null, when no model has the name.
  applies = env && !env->m_bSimulationMode && env->m_aModels.size() >= 2;
  return applies ? LoadVariableOnDemand(house, name, env) : nullptr;
}

const bool kInstalled = [] {
  HouseServices().onDemandVariable = &OnDemandLookup;
  return true;
}();

}  // namespace
