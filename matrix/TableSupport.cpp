/*
 * Numbers default table names and makes tables the owned values of variables, with one shared
 * routine behind the three overloads.
 */
#include "matrix/TableSupport.h"

#include "host/ProcessState.h"

std::string NextTableName(int dimensionIndex) {
  static const char* const kPatterns[3] = {"Sheet%d", "Book%d", "Group%d"};
  const int number = ++Process().tableNameCounters[static_cast<std::size_t>(dimensionIndex)];
  return FormatText(kPatterns[dimensionIndex], number);
}

#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

void AdoptTable(CVariable* variable, void* table, int kind) {
  if (!variable) return;
  // Storing the same table again must not free it. A different value is freed while m_nKind is
  // still the old kind, since that kind picks the destroyer.
  if (variable->GetValuePointer() != table) {
    variable->FreeValue();
    variable->StoreValue(table);
  }
  variable->m_nKind = kind;
}

}  // namespace

void SetTableVariableValue(CVariable* variable, C2DTable* table) {
  AdoptTable(variable, table, tok::C2DTABLE_NAME);
}
void SetTableVariableValue(CVariable* variable, C3DTable* table) {
  AdoptTable(variable, table, tok::C3DTABLE_NAME);
}
void SetTableVariableValue(CVariable* variable, C4DTable* table) {
  AdoptTable(variable, table, tok::C4DTABLE_NAME);
}

CVariable* FindOrCreateTableVariable(CSymbolHouse* house, const std::string& name, int kind) {
  // A variable found under the name is returned whatever its kind.
  if (CVariable* found = house->GetVariable(name)) return found;
  return house->CreateVariable(name, kind);
}
