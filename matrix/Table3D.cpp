#include "matrix/Table3D.h"

#include <algorithm>

#include "app/common/StringArrayFields.h"
#include "app/common/WhiteSpaceTrim.h"
#include "host/StringTable.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

// Registered again by every constructor, so that the hooks stand whenever a
// variable can come to hold a table of this class.
void RegisterHooks() {
  RegisterVariableValueHooks(
      tok::C3DTABLE_NAME,
      {[](void* value) { delete static_cast<C3DTable*>(value); },
       [](void* value, CVariable* variable) { static_cast<C3DTable*>(value)->m_pOwnVariable = variable; }});
}

}  // namespace

C3DTable::C3DTable() : C3DTable(nullptr) {}

C3DTable::C3DTable(CSymbolHouse* owningHouse)
    : m_strName(NextTableName(1)), m_pOwningHouse(owningHouse) {
  RegisterHooks();
}

C3DTable::~C3DTable() {
  // The maps are emptied before any child goes, so a sheet that detaches
  // itself on destruction finds nothing to change here.
  std::map<std::string, CVariable*> variables;
  variables.swap(m_mapChildVariables);
  std::map<std::string, std::unique_ptr<C2DTable>> slices;
  slices.swap(m_mapSlices);
  std::map<std::string, std::unique_ptr<C2DTable>> tables;
  tables.swap(m_mapChildTables);
  for (auto& [key, variable] : variables) delete variable;
  slices.clear();
  tables.clear();

  // Found by its variable, as a sheet finds its entry in a book.
  if (C4DTable* group = GetParentGroup()) {
    auto& children = group->m_mapChildVariables;
    auto it = std::find_if(children.begin(), children.end(), [this](const auto& entry) {
      return entry.second && (entry.second == m_pOwnVariable || entry.second->GetValuePointer() == this);
    });
    if (it != children.end()) children.erase(it);
  }
}

C4DTable* C3DTable::GetParentGroup() const {
  if (!m_pParentVariable || m_pParentVariable->m_nKind != tok::C4DTABLE_NAME) return nullptr;
  return m_pParentVariable->GetValueAs<C4DTable>();
}

int C3DTable::GetAxisIndex(std::string_view name) const {
  for (int i = 0; i < 3; ++i)
    if (TableNamesEqual(name, m_strAxisNames[static_cast<std::size_t>(i)])) return i;
  return 0;
}

void C3DTable::SetAxisName(int axis, std::string_view text) {
  if (!text.empty())
    for (C2DTable* sheet : RegisteredSheets()) sheet->SetAxisName(axis, text);
  if (axis >= 0 && axis < 4)
    m_strAxisNames[static_cast<std::size_t>(axis)] = std::string(text);
  else
    m_strSpareName = std::string(text);
}

void C3DTable::SetName(std::string_view name) {
  for (C2DTable* sheet : RegisteredSheets()) sheet->SetBookName(name);
  m_strName = std::string(name);
}

std::string C3DTable::GetFullName() {
  m_strGroupName = TrimWhiteSpace(m_strGroupName);
  m_strName = TrimWhiteSpace(m_strName);
  if (!m_strGroupName.empty()) return m_strGroupName + "." + m_strName;
  return m_strName;
}

CVariable* C3DTable::FindChildVariable(const std::string& key) const {
  auto it = m_mapChildVariables.find(key);
  return it == m_mapChildVariables.end() ? nullptr : it->second;
}

C2DTable* C3DTable::FindRegisteredSheet(const std::string& key) const {
  CVariable* variable = FindChildVariable(key);
  return variable ? variable->GetValueAs<C2DTable>() : nullptr;
}

C2DTable* C3DTable::FindSheet(const std::string& key) const {
  if (C2DTable* sheet = FindRegisteredSheet(key)) return sheet;
  auto it = m_mapChildTables.find(key);
  return it == m_mapChildTables.end() ? nullptr : it->second.get();
}

std::vector<C2DTable*> C3DTable::RegisteredSheets() const {
  std::vector<C2DTable*> sheets;
  for (const auto& [key, variable] : m_mapChildVariables)
    if (!key.empty() && variable && variable->GetValuePointer())
      sheets.push_back(variable->GetValueAs<C2DTable>());
  return sheets;
}

std::vector<C2DTable*> C3DTable::AllSheets() const {
  std::vector<C2DTable*> sheets = RegisteredSheets();
  for (const auto& [key, table] : m_mapChildTables)
    if (table) sheets.push_back(table.get());
  return sheets;
}

std::string C3DTable::GetInfoText() const {
  const std::string own = m_pOwnVariable ? m_pOwnVariable->GetName() : m_strName;
  const std::string bookText = LoadResourceString(5311);
  const std::string childText = LoadResourceString(5313);
  const int n = static_cast<int>(m_mapChildVariables.size());
  const int m = static_cast<int>(m_aItems[2].size());
  const int k = std::max(n, m);
  std::string text;
  if (n != m)
    text = TableFormat("%s: %s [Unconsistent number (%d <> %d ) of %s]", own.c_str(),
                       bookText.c_str(), n, m, childText.c_str());
  else if (m_pParentVariable)
    text = TableFormat("%s: %s [%d %s, %s%s]\n", own.c_str(), bookText.c_str(), k,
                       childText.c_str(), LoadResourceString(5314).c_str(),
                       m_pParentVariable->GetName().c_str());
  else
    text = TableFormat("%s: %s [%d %s]\n", own.c_str(), bookText.c_str(), k, childText.c_str());
  for (int i = 0; i < k; ++i) {
    const std::string key = TableChildKey(ItemName(m_aItems[2], i));
    CVariable* variable = FindChildVariable(key);
    if (variable && variable->HasValue())
      text += TableFormat("\n %s: [%s] [%s]", childText.c_str(), key.c_str(),
                          variable->GetName().c_str());
    else
      text += TableFormat("\n %s: [%s] [Not Found (Error!)]", childText.c_str(), key.c_str());
  }
  return text;
}
