// Copies of sheets, books and groups, and the registration of free-standing
// tables in a symbol house.
#include <memory>

#include "util/StringArrayFields.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

// Names, items, layout and values of source (or zeros of its size).
void CopySheetContent(C2DTable& target, const C2DTable& source) {
  target.m_strName = source.m_strName;
  for (int i = 0; i < 3; ++i) target.m_strAxisNames[i] = source.m_strAxisNames[i];
  target.m_aItems = source.m_aItems;
  target.m_strBookName = source.m_strBookName;
  target.m_strGroupName = source.m_strGroupName;
  target.m_strSpareName = source.m_strSpareName;
  target.m_aSliceAxisOrder = source.m_aSliceAxisOrder;
  target.m_iFirstDataRow = source.m_iFirstDataRow;
  target.m_iFirstDataCol = source.m_iFirstDataCol;
  target.m_iLastDataRow = source.m_iLastDataRow;
  target.m_iLastDataCol = source.m_iLastDataCol;
  Matrix* copy = nullptr;
  if (source.m_pMatrix) {
    copy = target.m_bStructureOnly ? new Matrix(source.m_pMatrix->rows(), source.m_pMatrix->cols())
                                   : new Matrix(*source.m_pMatrix);
  }
  target.ReplaceMatrix(copy, false);
}

// The name a table is registered under in its house: the full name of a
// sheet or book, the name of a group.
std::string HouseName(C2DTable& sheet) { return sheet.GetFullName(); }
std::string HouseName(C3DTable& book) { return book.GetFullName(); }
std::string HouseName(C4DTable& group) { return group.m_strName; }

// The own variable of a copy in its owning house, under its house name.
template <class Table>
void RegisterCopiedTable(Table& copy, const Table& source, int kind) {
  if (!copy.m_pOwningHouse) return;
  CVariable* variable = FindOrCreateTableVariable(copy.m_pOwningHouse, HouseName(copy), kind);
  // A copy never takes over the variable of its own source.
  if (!variable || variable->GetValuePointer() == &source) return;
  SetTableVariableValue(variable, &copy);
  copy.m_pOwnVariable = variable;
}

// Calls copy with each child of source that items name. Every item is
// visited, so a missing child is reported rather than the items after it
// being left out.
template <class Child, class Copy>
void CopyEachChild(const ChildTables<Child>& source, const CStringArray& items, Copy copy) {
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const std::string name = ItemName(items, i);
    if (name.empty()) continue;
    const Child* from = source.FindChild(TableChildKey(name));
    if (!from) {
      RaiseError("3dtable %s not found", name.c_str());
      continue;
    }
    copy(*from);
  }
}

// Makes house the owner of table and variable its own variable; without a
// variable, the one under its house name (created when missing).
template <class Table>
void TakeHouseVariable(Table& table, CSymbolHouse* house, CVariable* variable, int kind) {
  table.m_pOwningHouse = house;
  table.m_pOwnVariable = variable;
  if (variable)
    table.m_strName = variable->GetName();
  else
    table.m_pOwnVariable = FindOrCreateTableVariable(house, HouseName(table), kind);
  SetTableVariableValue(table.m_pOwnVariable, &table);
}

// Registers every free-standing child of owner in house, after adopt has
// made it a child of owner. A child its variable now holds moves to the
// variable map under the key of its name; any other stays a table child.
//
// A child's variable takes it over while the child is still held here, and
// registering the child's own children may raise an error (a name it cannot
// be registered under). Whatever happens, each child ends with exactly one
// owner: its variable or owner's table map.
template <class Child, class Adopt>
void RegisterChildTables(ChildTables<Child>& owner, CSymbolHouse* house, Adopt adopt) {
  typename ChildTables<Child>::TableMap tables;
  tables.swap(owner.m_mapChildTables);
  auto settle = [&owner](const std::string& key, std::unique_ptr<Child>& child) {
    if (!child) return;
    CVariable* own = child->m_pOwnVariable;
    if (own && own->GetValuePointer() == child.get()) {
      Child* raw = child.release();
      owner.m_mapChildVariables[TableChildKey(raw->m_strName)] = own;
    } else {
      owner.m_mapChildTables[key] = std::move(child);
    }
  };
  auto it = tables.begin();
  try {
    for (; it != tables.end(); ++it) {
      auto& [key, child] = *it;
      if (!child) continue;
      adopt(*child);
      child->RegisterInSymbolHouse(house, child->m_pOwnVariable);
      settle(key, child);
    }
  } catch (...) {
    for (; it != tables.end(); ++it) settle(it->first, it->second);
    throw;
  }
}

}  // namespace

void C2DTable::CopyFrom(const C2DTable* source) {
  if (!source) return;
  DropTransposedTwin();
  CopySheetContent(*this, *source);
  RegisterCopiedTable(*this, *source, tok::C2DTABLE_NAME);
}

void C3DTable::CopyFrom(const C3DTable* source) {
  if (!source) return;
  m_strName = source->m_strName;
  m_strSpareName = source->m_strSpareName;
  m_strGroupName = source->m_strGroupName;
  m_bStored = source->m_bStored;

  CopyEachChild(*source, source->m_aItems[2], [this](const C2DTable& from) {
    auto sheet = std::make_unique<C2DTable>(m_pOwningHouse);
    sheet->m_bStructureOnly = m_bStructureOnly;
    CopySheetContent(*sheet, from);
    // The copy carries this book's name; the source sheet stays as it is.
    if (!TableNamesEqual(sheet->m_strBookName, m_strName)) sheet->m_strBookName = m_strName;
    RegisterCopiedTable(*sheet, from, tok::C2DTABLE_NAME);
    sheet->m_bStructureOnly = 0;
    TakeLayoutFrom2DTable(sheet.get());
    const std::string key = TableChildKey(sheet->m_strName);
    if (m_pOwningHouse && sheet->m_pOwnVariable) {
      CVariable* variable = sheet->m_pOwnVariable;
      SetTableVariableValue(variable, sheet.release());
      m_mapChildVariables[key] = variable;
    } else {
      m_mapChildTables[key] = std::move(sheet);
    }
  });
  m_strAxisNames = source->m_strAxisNames;
  RegisterCopiedTable(*this, *source, tok::C3DTABLE_NAME);
  m_aItems = source->m_aItems;
}

void C4DTable::CopyFrom(const C4DTable* source) {
  if (!source) return;
  m_strName = source->m_strName;
  CopyEachChild(*source, source->m_aItems[3], [this](const C3DTable& from) {
    auto book = std::make_unique<C3DTable>(m_pOwningHouse);
    book->m_bStructureOnly = m_bStructureOnly;
    book->CopyFrom(&from);
    book->m_bStructureOnly = 0;
    C3DTable* raw = book.get();
    // A book owned by its variable belongs to that variable from here on.
    if (raw->m_pOwnVariable && raw->m_pOwnVariable->GetValuePointer() == raw) book.release();
    AddChild(raw);
    if (book && FindBook(TableChildKey(raw->m_strName)) == raw) book.release();
    raw->m_pParentVariable = m_pOwnVariable;
  });
  m_strAxisNames = source->m_strAxisNames;
  RegisterCopiedTable(*this, *source, tok::C4DTABLE_NAME);
}

void C2DTable::RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable) {
  if (m_pOwningHouse || !house) return;
  if (m_pParentVariable) {
    if (C3DTable* book = GetParentBook(); book && !TableNamesEqual(m_strBookName, book->m_strName))
      m_strBookName = book->m_strName;
  } else if (variable) {
    // A sheet that becomes a variable's table of its own (a copy of a
    // book's sheet assigned to a 2-D table) belongs to no book: the names
    // of the book and group it came from would make it a child by name.
    m_strBookName.clear();
    m_strGroupName.clear();
  }
  TakeHouseVariable(*this, house, variable, tok::C2DTABLE_NAME);
}

void C3DTable::RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable) {
  if (m_pOwningHouse || !house) return;
  TakeHouseVariable(*this, house, variable, tok::C3DTABLE_NAME);
  RegisterChildTables(*this, house, [this](C2DTable& sheet) {
    sheet.m_pParentVariable = m_pOwnVariable;
    sheet.m_strGroupName = m_strGroupName;
    sheet.m_strBookName = m_strName;
  });
}

void C4DTable::RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable) {
  if (m_pOwningHouse || !house) return;
  TakeHouseVariable(*this, house, variable, tok::C4DTABLE_NAME);
  RegisterChildTables(*this, house, [this](C3DTable& book) {
    book.m_pParentVariable = m_pOwnVariable;
    book.m_strGroupName = m_strName;
  });
}
