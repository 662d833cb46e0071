/*
 * Gives a variable a new name in its house after checking it against the names there; tables are
 * handed to their own renaming routine.
 */
#include "panes/logic/VariableRename.h"

#include "host/Host.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TableItems.h"
#include "matrix/Variable.h"
#include "panes/logic/VariableListTexts.h"
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"

int RenameHouseVariable(CVariable* variable, const std::string& given, bool report) {
  if (!variable || !variable->m_pOwner) return 0;
  if (IsTableKind(variable->m_nKind)) return RenameTableVariable(variable, given, report ? 1 : 0);
  const std::string name = TrimWhiteSpace(given);
  // Stands before the lookup, so the variable's own name is not taken for another's.
  if (name.empty() || EqualIgnoringCase(name, variable->GetName())) return 1;
  CSymbolHouse& house = *variable->m_pOwner;
  // Names are looked up in upper case, so case alone cannot tell two names apart.
  if (house.GetVariable(UpperAscii(name))) {
    if (report) Host().MessageBox(name + " already existing", kBoxOk, 0);
    return 0;
  }
  house.RenameVariable(variable, name);
  return 1;
}
