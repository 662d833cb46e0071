#include "datafile/RemoveVariables.h"

#include "datafile/InsertVariables.h"
#include "host/Host.h"
#include "matrix/TokenCodes.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

constexpr int kNoteReplaced = 5400;

// Unkeys name in the house when the entry still holds the variable (or is
// empty), so that a variable of the same name elsewhere is never touched.
void Unkey(CSymbolHouse& house, const std::string& key) {
  auto it = house.m_mapVariables.find(key);
  if (it != house.m_mapVariables.end()) house.m_mapVariables.erase(it);
}

// Deletes a variable that the house owns, or that a book or group holds
// as one of its children.
void DeleteVariable(CVariable* variable) { delete variable; }

}  // namespace

int RemoveVariable(CSymbolHouse& house, HostHandle treeItem, CVariable* variable) {
  IHost& host = Host();
  if (!variable) return 1;
  const std::string key = VariableKey(variable->GetName());
  switch (variable->m_nKind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME:
    case tok::SCALAR_NAME:
      host.ListRemoveVariableItem(*variable);
      host.SecondListRemoveVariable(*variable);
      DeleteVariable(variable);
      Unkey(house, key);
      break;
    case tok::C4DTABLE_NAME:
      RemoveC4DTableVariable(house, treeItem, variable);
      Unkey(house, key);
      break;
    case tok::C3DTABLE_NAME:
      RemoveC3DTableVariable(house, treeItem, variable);
      Unkey(house, key);
      break;
    case tok::C2DTABLE_NAME:
      RemoveC2DTableVariable(house, treeItem, variable);
      Unkey(house, key);
      break;
    default:
      break;
  }
  host.ClearCurrentVariable();
  return 1;
}

// A group or book goes with its children: the panes forget each child,
// then the table itself goes with its variable.
int RemoveC4DTableVariable(CSymbolHouse& house, HostHandle treeItem, CVariable* variable) {
  IHost& host = Host();
  if (auto* group = variable ? variable->GetValueAs<C4DTable>() : nullptr) {
    for (C3DTable* book : group->RegisteredBooks())
      if (book && book->m_pOwnVariable) {
        for (C2DTable* sheet : book->RegisteredSheets())
          if (sheet && sheet->m_pOwnVariable) {
            host.TableSelectorRemoveTable(VariableKey(sheet->GetFullName()));
            host.ListRemoveVariableItem(*sheet->m_pOwnVariable);
          }
        host.TableSelectorRemoveTable(VariableKey(book->GetFullName()));
        host.ListRemoveVariableItem(*book->m_pOwnVariable);
      }
  }
  if (treeItem) host.TreeDeleteItemAndEmptyParents(treeItem);
  host.TableSelectorRemoveTable(VariableKey(variable->GetName()));
  host.ListRemoveVariableItem(*variable);
  DeleteVariable(variable);
  (void)house;
  return 1;
}

int RemoveC3DTableVariable(CSymbolHouse& house, HostHandle treeItem, CVariable* variable) {
  IHost& host = Host();
  auto* book = variable ? variable->GetValueAs<C3DTable>() : nullptr;
  if (book) {
    for (C2DTable* sheet : book->RegisteredSheets())
      if (sheet && sheet->m_pOwnVariable) {
        host.TableSelectorRemoveTable(VariableKey(sheet->GetFullName()));
        host.ListRemoveVariableItem(*sheet->m_pOwnVariable);
      }
  }
  if (treeItem) host.TreeDeleteItemAndEmptyParents(treeItem);
  host.TableSelectorRemoveTable(VariableKey(variable->GetName()));
  host.ListRemoveVariableItem(*variable);
  // A book inside a group belongs to the group, which deletes it.
  if (!book || !book->m_pParentVariable) DeleteVariable(variable);
  (void)house;
  return 1;
}

int RemoveC2DTableVariable(CSymbolHouse& house, HostHandle treeItem, CVariable* variable) {
  IHost& host = Host();
  auto* sheet = variable ? variable->GetValueAs<C2DTable>() : nullptr;
  const std::string fullName = sheet ? sheet->GetFullName() : variable->GetName();
  if (treeItem) host.TreeDeleteItemAndEmptyParents(treeItem);
  host.ListRemoveVariableItem(*variable);
  host.TableSelectorRemoveTable(VariableKey(fullName));
  if (!sheet || !sheet->m_pParentVariable) {
    DeleteVariable(variable);
    Unkey(house, VariableKey(variable == nullptr ? fullName : fullName));
    return 1;
  }
  // A sheet of a book: the book owns its variable and deletes it.
  C3DTable* book = sheet->GetParentBook();
  const std::string key = TableChildKey(sheet->m_strName);
  if (book) {
    auto entry = book->FindEntryOfChild(variable, sheet);
    if (entry != book->m_mapChildVariables.end()) book->m_mapChildVariables.erase(entry);
  }
  DeleteVariable(variable);
  Unkey(house, VariableKey(fullName));
  if (book && book->m_mapChildVariables.empty() && book->m_mapChildTables.empty() && book->m_bTemporary &&
      book->m_pOwnVariable) {
    CVariable* bookVariable = book->m_pOwnVariable;
    CVariable* groupVariable = book->m_pParentVariable;
    host.TableSelectorRemoveTable(VariableKey(book->GetFullName()));
    host.ListRemoveVariableItem(*bookVariable);
    if (bookVariable->m_hTreeItem) host.TreeDeleteItemAndEmptyParents(bookVariable->m_hTreeItem);
    Unkey(house, VariableKey(bookVariable->GetName()));
    if (!groupVariable) DeleteVariable(bookVariable);
  }
  return 1;
}

int DiscardReplacedVariable(CSymbolHouse& house, CVariable* variable) {
  if (!variable) return 1;
  AppendOutputBarNote(kNoteReplaced, variable->GetName());
  if (variable->m_hTreeItem) {
    RemoveVariable(house, variable->m_hTreeItem, variable);
  } else {
    const std::string key = VariableKey(variable->GetName());
    auto* sheet = variable->m_nKind == tok::C2DTABLE_NAME ? variable->GetValueAs<C2DTable>() : nullptr;
    if (sheet && sheet->m_pParentVariable) {
      RemoveC2DTableVariable(house, 0, variable);
    } else {
      delete variable;
      Unkey(house, key);
    }
  }
  return 1;
}
