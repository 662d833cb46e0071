// Removing variables from a house and from the panes that show them: a
// released data file's variables, or a variable a load replaces. Tables go
// child by child, a temporary book going when its last sheet has gone.
#include "host/Host.h"
#include "matrix/TokenCodes.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

// The panes forget a sheet or book listed under its full name.
template <class Table>
void ForgetChildInPanes(IHost& host, Table& table) {
  host.TableSelectorRemoveTable(VariableKey(table.GetFullName()));
  host.ListRemoveVariableItem(*table.m_pOwnVariable);
}

}  // namespace

void CSymbolHouse::DropKey(const std::string& key, const CVariable* gone) {
  // The entry of a deleted variable has turned null (or still names it, when
  // another house owned it, or a group keeps it); an entry that holds
  // another variable, one that took the name since, stays.
  auto it = m_mapVariables.find(key);
  if (it != m_mapVariables.end() && (it->second == nullptr || it->second == gone)) {
    m_mapVariables.erase(it);
    NamesChanged();
  }
}

void CSymbolHouse::RemoveVariable(CVariable* variable, HostHandle treeItem) {
  if (!variable) return;
  IHost& host = Host();
  const std::string key = VariableKey(variable->GetName());
  switch (variable->m_nKind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME:
    case tok::SCALAR_NAME:
      host.ListRemoveVariableItem(*variable);
      host.SecondListRemoveVariable(*variable);
      delete variable;
      DropKey(key, variable);
      break;
    case tok::C4DTABLE_NAME:
      RemoveGroupVariable(variable, treeItem);
      DropKey(key, variable);
      break;
    case tok::C3DTABLE_NAME:
      RemoveBookVariable(variable, treeItem);
      DropKey(key, variable);
      break;
    case tok::C2DTABLE_NAME:
      RemoveSheetVariable(variable, treeItem);
      DropKey(key, variable);
      break;
    default:
      break;
  }
  host.ClearCurrentVariable();
}

void CSymbolHouse::DeleteVariableWithPanes(CVariable* variable) {
  if (!variable) return;
  const std::string key = VariableKey(variable->GetName());
  const int kind = variable->m_nKind;
  RemoveVariable(variable, variable->m_hTreeItem);
  // Kinds the panes never show go all the same.
  const bool shown = kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME || kind == tok::SCALAR_NAME ||
                     kind == tok::C2DTABLE_NAME || kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME;
  if (!shown) {
    delete variable;
    DropKey(key, variable);
  }
}

// A group goes with its books and their sheets: the panes forget each, then
// the group goes with its variable, which deletes the children.
void CSymbolHouse::RemoveGroupVariable(CVariable* variable, HostHandle treeItem) {
  IHost& host = Host();
  if (auto* group = variable->GetValueAs<C4DTable>()) {
    for (C3DTable* book : group->RegisteredBooks())
      if (book && book->m_pOwnVariable) {
        for (C2DTable* sheet : book->RegisteredSheets())
          if (sheet && sheet->m_pOwnVariable) ForgetChildInPanes(host, *sheet);
        ForgetChildInPanes(host, *book);
      }
  }
  if (treeItem) host.TreeDeleteItemAndEmptyParents(treeItem);
  host.TableSelectorRemoveTable(VariableKey(variable->GetName()));
  host.ListRemoveVariableItem(*variable);
  delete variable;
}

void CSymbolHouse::RemoveBookVariable(CVariable* variable, HostHandle treeItem) {
  IHost& host = Host();
  auto* book = variable->GetValueAs<C3DTable>();
  if (book) {
    for (C2DTable* sheet : book->RegisteredSheets())
      if (sheet && sheet->m_pOwnVariable) ForgetChildInPanes(host, *sheet);
  }
  if (treeItem) host.TreeDeleteItemAndEmptyParents(treeItem);
  host.TableSelectorRemoveTable(VariableKey(variable->GetName()));
  host.ListRemoveVariableItem(*variable);
  // A book inside a group belongs to the group, which deletes it.
  if (!book || !book->m_pParentVariable) delete variable;
}

void CSymbolHouse::RemoveSheetVariable(CVariable* variable, HostHandle treeItem) {
  IHost& host = Host();
  auto* sheet = variable->GetValueAs<C2DTable>();
  const std::string fullName = sheet ? sheet->GetFullName() : variable->GetName();
  if (treeItem) host.TreeDeleteItemAndEmptyParents(treeItem);
  host.ListRemoveVariableItem(*variable);
  host.TableSelectorRemoveTable(VariableKey(fullName));
  if (!sheet || !sheet->m_pParentVariable) {
    delete variable;
    DropKey(VariableKey(fullName), variable);
    return;
  }
  // A sheet of a book: the book lists its variable among its children; it
  // leaves the book, then goes.
  C3DTable* book = sheet->GetParentBook();
  if (book) {
    auto entry = book->FindEntryOfChild(variable, sheet);
    if (entry != book->m_mapChildVariables.end()) book->m_mapChildVariables.erase(entry);
  }
  delete variable;
  DropKey(VariableKey(fullName), variable);
  // The last sheet of a temporary book takes the book along.
  if (book && book->m_mapChildVariables.empty() && book->m_mapChildTables.empty() && book->m_bTemporary &&
      book->m_pOwnVariable) {
    CVariable* bookVariable = book->m_pOwnVariable;
    CVariable* groupVariable = book->m_pParentVariable;
    host.TableSelectorRemoveTable(VariableKey(book->GetFullName()));
    host.ListRemoveVariableItem(*bookVariable);
    if (bookVariable->m_hTreeItem) host.TreeDeleteItemAndEmptyParents(bookVariable->m_hTreeItem);
    const std::string bookKey = VariableKey(bookVariable->GetName());
    // A group keeps the book's variable; only the house's key goes then.
    if (!groupVariable) delete bookVariable;
    DropKey(bookKey, bookVariable);
  }
}
