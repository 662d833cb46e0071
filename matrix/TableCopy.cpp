// Copies of sheets, books and groups, and the registration of free-standing
// tables in a symbol house.
#include <memory>

#include "app/common/StringArrayFields.h"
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

// The own variable of a copied sheet in its owning house, under its full name.
void RegisterCopiedSheet(C2DTable& sheet, const C2DTable& source) {
  if (!sheet.m_pOwningHouse) return;
  const std::string full = sheet.GetFullName();
  CVariable* variable = FindOrCreateTableVariable(sheet.m_pOwningHouse, full, tok::C2DTABLE_NAME);
  // A copy never takes over the variable of its own source.
  if (!variable || variable->GetValuePointer() == &source) return;
  SetTableVariableValue(variable, &sheet);
  sheet.m_pOwnVariable = variable;
}

}  // namespace

void C2DTable::CopyFrom(const C2DTable* source) {
  if (!source) return;
  DropTransposedTwin();
  CopySheetContent(*this, *source);
  RegisterCopiedSheet(*this, *source);
}

void C3DTable::CopyFrom(const C3DTable* source) {
  if (!source) return;
  m_strName = source->m_strName;
  m_strSpareName = source->m_strSpareName;
  m_strGroupName = source->m_strGroupName;
  m_bStored = source->m_bStored;

  // Every sheet item is visited, so a missing sheet is reported rather than
  // the items after it being left out.
  const CStringArray& sheetItems = source->m_aItems[2];
  for (int i = 0; i < static_cast<int>(sheetItems.size()); ++i) {
    const std::string name = ItemName(sheetItems, i);
    if (name.empty()) continue;
    const C2DTable* from = source->FindSheet(TableChildKey(name));
    if (!from) {
      RaiseError("3dtable %s not found", name.c_str());
      continue;
    }
    auto sheet = std::make_unique<C2DTable>(m_pOwningHouse);
    sheet->m_bStructureOnly = m_bStructureOnly;
    CopySheetContent(*sheet, *from);
    // The copy carries this book's name; the source sheet stays as it is.
    if (!TableNamesEqual(sheet->m_strBookName, m_strName)) sheet->m_strBookName = m_strName;
    RegisterCopiedSheet(*sheet, *from);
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
  }
  m_strAxisNames = source->m_strAxisNames;
  if (m_pOwningHouse) {
    CVariable* variable = FindOrCreateTableVariable(m_pOwningHouse, GetFullName(), tok::C3DTABLE_NAME);
    if (variable && variable->GetValuePointer() != source) {
      SetTableVariableValue(variable, this);
      m_pOwnVariable = variable;
    }
  }
  m_aItems = source->m_aItems;
}

void C4DTable::CopyFrom(const C4DTable* source) {
  if (!source) return;
  m_strName = source->m_strName;
  const CStringArray& bookItems = source->m_aItems[3];
  for (int i = 0; i < static_cast<int>(bookItems.size()); ++i) {
    const std::string name = ItemName(bookItems, i);
    if (name.empty()) continue;
    const C3DTable* from = source->FindBook(TableChildKey(name));
    if (!from) {
      RaiseError("3dtable %s not found", name.c_str());
      continue;
    }
    auto book = std::make_unique<C3DTable>(m_pOwningHouse);
    book->m_bStructureOnly = m_bStructureOnly;
    book->CopyFrom(from);
    book->m_bStructureOnly = 0;
    C3DTable* raw = book.get();
    // A book owned by its variable belongs to that variable from here on.
    if (raw->m_pOwnVariable && raw->m_pOwnVariable->GetValuePointer() == raw) book.release();
    AddChild(raw);
    if (book && FindBook(TableChildKey(raw->m_strName)) == raw) book.release();
    raw->m_pParentVariable = m_pOwnVariable;
  }
  m_strAxisNames = source->m_strAxisNames;
  if (m_pOwningHouse) {
    CVariable* variable = FindOrCreateTableVariable(m_pOwningHouse, m_strName, tok::C4DTABLE_NAME);
    if (variable && variable->GetValuePointer() != source) {
      SetTableVariableValue(variable, this);
      m_pOwnVariable = variable;
    }
  }
}

void C2DTable::RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable) {
  if (m_pOwningHouse || !house) return;
  m_pOwningHouse = house;
  m_pOwnVariable = variable;
  if (m_pParentVariable) {
    if (C3DTable* book = GetParentBook(); book && !TableNamesEqual(m_strBookName, book->m_strName))
      m_strBookName = book->m_strName;
  }
  if (variable) {
    m_strName = variable->GetName();
  } else {
    m_pOwnVariable = FindOrCreateTableVariable(house, GetFullName(), tok::C2DTABLE_NAME);
  }
  SetTableVariableValue(m_pOwnVariable, this);
}

void C3DTable::RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable) {
  if (m_pOwningHouse || !house) return;
  m_pOwningHouse = house;
  m_pOwnVariable = variable;
  if (variable)
    m_strName = variable->GetName();
  else
    m_pOwnVariable = FindOrCreateTableVariable(house, GetFullName(), tok::C3DTABLE_NAME);
  SetTableVariableValue(m_pOwnVariable, this);

  std::map<std::string, std::unique_ptr<C2DTable>> tables;
  tables.swap(m_mapChildTables);
  for (auto& [key, sheet] : tables) {
    if (!sheet) continue;
    sheet->m_pParentVariable = m_pOwnVariable;
    sheet->m_strGroupName = m_strGroupName;
    sheet->m_strBookName = m_strName;
    sheet->RegisterInSymbolHouse(house, sheet->m_pOwnVariable);
    CVariable* own = sheet->m_pOwnVariable;
    if (own && own->GetValuePointer() == sheet.get()) {
      sheet.release();
      m_mapChildVariables[TableChildKey(own->GetValueAs<C2DTable>()->m_strName)] = own;
    } else {
      m_mapChildTables[key] = std::move(sheet);  // not registered: stays a table child
    }
  }
}

void C4DTable::RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable) {
  if (m_pOwningHouse || !house) return;
  m_pOwningHouse = house;
  m_pOwnVariable = variable;
  if (variable)
    m_strName = variable->GetName();
  else
    m_pOwnVariable = FindOrCreateTableVariable(house, m_strName, tok::C4DTABLE_NAME);
  SetTableVariableValue(m_pOwnVariable, this);

  std::map<std::string, std::unique_ptr<C3DTable>> tables;
  tables.swap(m_mapChildTables);
  for (auto& [key, book] : tables) {
    if (!book) continue;
    book->m_pParentVariable = m_pOwnVariable;
    book->m_strGroupName = m_strName;
    book->RegisterInSymbolHouse(house, book->m_pOwnVariable);
    CVariable* own = book->m_pOwnVariable;
    if (own && own->GetValuePointer() == book.get()) {
      C3DTable* raw = book.release();
      m_mapChildVariables[TableChildKey(raw->m_strName)] = own;
    } else {
      m_mapChildTables[key] = std::move(book);
    }
  }
}
