/*
 * Enters one loaded value into a house under its cleaned name, making the variable when none
 * exists and handing the value over to it.
 */
#include "datafile/workbook/WorkbookInsert.h"

#include <string>

#include "app/common/WhiteSpaceTrim.h"
#include "lang/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

// A plain entry: a name that exists has its value replaced.
int EnterLoadedValue(CSymbolHouse& house, const DataSource& source, HostHandle, WorkbookSameNameFlags& flags,
                     std::string_view name, void*& value, int kind, CVariable** holder) {
  if (holder) *holder = nullptr;
  std::string clean;
  for (char c : name) {
    if (c != '\n' && c != '\r') clean.push_back(c);
  }
  clean = TrimWhiteSpace(clean);
  // Returning 0 here leaves value untouched, so it stays with the caller.
  if (flags.cancelled) return 0;
  CVariable* variable = house.GetVariable(clean);
  if (!variable) variable = house.CreateVariable(clean, kind);
  if (!variable) return 1;
  // A variable found by name may still hold an earlier value, perhaps of another kind.
  variable->FreeValue();
  variable->m_nKind = kind;
  if (kind != tok::SCALAR_NAME) {
    variable->StoreValue(VariableValue(value));
    if (kind == tok::MATRIX_NAME && value) variable->m_Period = static_cast<Matrix*>(value)->labels()->m_TimePeriod;
  }
  // The caller's pointer is cleared, since a stored value now belongs to the variable.
  value = nullptr;
  variable->m_Source = source;
  if (holder) *holder = variable;
  return 1;
}
