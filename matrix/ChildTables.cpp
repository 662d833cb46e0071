/*
 * Keeps the children of a book or group in two maps that differ in ownership: one holds variables
 * that own their tables, the other holds the tables directly. AdoptChild chooses the map, the
 * lookups consult registered children first, and DeleteChildren empties both.
 */
#include "matrix/ChildTables.h"

#include <algorithm>

#include "matrix/Table3D.h"
#include "matrix/Variable.h"

template <class Child>
CVariable* ChildTables<Child>::FindChildVariable(const std::string& key) const {
  auto it = m_mapChildVariables.find(key);
  return it == m_mapChildVariables.end() ? nullptr : it->second;
}

// A linear search over the values; entries with a null variable are skipped, so a null own matches
// nothing.
template <class Child>
typename ChildTables<Child>::VariableMap::iterator ChildTables<Child>::FindEntryOfChild(
    const CVariable* own, const void* table) {
  return std::find_if(m_mapChildVariables.begin(), m_mapChildVariables.end(), [&](const auto& entry) {
    return entry.second && (entry.second == own || entry.second->GetValuePointer() == table);
  });
}

template <class Child>
Child* ChildTables<Child>::FindRegisteredChild(const std::string& key) const {
  CVariable* variable = FindChildVariable(key);
  return variable ? variable->GetValueAs<Child>() : nullptr;
}

template <class Child>
Child* ChildTables<Child>::FindChild(const std::string& key) const {
  // A registered child hides a free-standing one under the same key, whereas AllChildren lists
  // both.
  if (Child* child = FindRegisteredChild(key)) return child;
  auto it = m_mapChildTables.find(key);
  return it == m_mapChildTables.end() ? nullptr : it->second.get();
}

template <class Child>
std::vector<Child*> ChildTables<Child>::RegisteredChildren() const {
  std::vector<Child*> children;
  for (const auto& [key, variable] : m_mapChildVariables)
    if (!key.empty() && variable && variable->GetValuePointer())
      children.push_back(variable->template GetValueAs<Child>());
  return children;
}

template <class Child>
std::vector<Child*> ChildTables<Child>::AllChildren() const {
  std::vector<Child*> children = RegisteredChildren();
  for (const auto& [key, table] : m_mapChildTables)
    if (table) children.push_back(table.get());
  return children;
}

template <class Child>
void ChildTables<Child>::AdoptChild(const std::string& key, std::unique_ptr<Child> child) {
  // When the variable already holds the table, the unique_ptr must let go of it, or the table
  // would be deleted here and again with its variable. The child must not be null.
  if (CVariable* variable = child->m_pOwnVariable; variable && variable->GetValuePointer() == child.get()) {
    child.release();
    m_mapChildVariables[key] = variable;
  } else {
    m_mapChildTables[key] = std::move(child);
  }
}

template <class Child>
void ChildTables<Child>::DeleteChildren(SliceMap& slices) {
  VariableMap variables;
  variables.swap(m_mapChildVariables);
  SliceMap cached;
  cached.swap(slices);
  TableMap tables;
  tables.swap(m_mapChildTables);
  for (auto& [key, variable] : variables) delete variable;
  cached.clear();
  tables.clear();
}

// The template bodies are visible only here, so another child type needs its own instantiation
// line.
template class ChildTables<C2DTable>;
template class ChildTables<C3DTable>;
