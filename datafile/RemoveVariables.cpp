/*
 * Announces a replaced variable by name, then deletes it from the house; null counts as done.
 */
#include "datafile/RemoveVariables.h"

#include "datafile/InsertVariables.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kNoteReplaced = 5400;

}  // namespace

int DiscardReplacedVariable(CSymbolHouse& house, CVariable* variable) {
  if (!variable) return 1;
  // The note goes first because it reads the name from the variable deleted next.
  AppendOutputBarNote(kNoteReplaced, variable->GetName());
  house.DeleteVariableWithPanes(variable);
  return 1;
}
