// Item names of tables: whole item lists from string arrays, single names,
// and the renaming of sheets and books together with their variables.
#include "matrix/TableItems.h"

#include "app/common/StringArrayFields.h"
#include "app/common/WhiteSpaceTrim.h"
#include "host/Host.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

int RenameTableVariable(CVariable* variable, std::string_view newName, int report) {
  if (!variable) return 0;
  const std::string name = TrimWhiteSpace(newName);
  if (name.empty() || TableNamesEqual(name, variable->GetName())) return 1;
  CSymbolHouse* house = variable->m_pOwner;
  if (!house) {
    variable->m_strName = name;
    return 1;
  }
  if (house->GetVariable(name)) {
    if (report) Host().MessageBox(name + " already existing", 0, 0);
    return 0;
  }
  house->RenameVariable(variable, name);
  return 1;
}

namespace {

// The common step: the whole list from an array, or the name of one item.
void SetListItems(CStringArray& list, const CStringArray* items, int number, std::string_view text) {
  if (items)
    list = *items;
  else
    SetArrayField(list, number - 1, 0, std::string(text));
}

bool HasIndex(const CStringArray& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Moves a child's map entry to the key of its new name.
template <class Map>
void MoveChildEntry(Map& map, const std::string& oldKey, const std::string& newKey) {
  auto it = map.find(oldKey);
  if (it == map.end() || oldKey == newKey) return;
  auto value = it->second;
  map.erase(it);
  map[newKey] = value;
}

}  // namespace

// ------------------------------------------------------------------ sheets

void C2DTable::SetItems(int axis, const CStringArray* items, int number, std::string_view text) {
  if (axis == 0 || axis == 1) {
    SetListItems(m_aItems[static_cast<std::size_t>(axis)], items, number, text);
    DropTransposedTwin();
  } else if (items) {
    m_strSpareName = items->empty() ? std::string(text) : items->front();
  }
}

int C2DTable::RenameItem(int axis, int index, std::string_view newName) {
  if (axis == 0 || axis == 1) {
    CStringArray& list = m_aItems[static_cast<std::size_t>(axis)];
    if (HasIndex(list, index)) list[static_cast<std::size_t>(index)] = std::string(newName);
  } else if (axis == 2) {
    const std::string old = m_strName;
    m_strName = std::string(newName);
    if (m_pOwnVariable && !RenameTableVariable(m_pOwnVariable, GetFullName(), 1)) {
      m_strName = old;
      return 0;
    }
    if (HasIndex(m_aItems[2], index)) m_aItems[2][static_cast<std::size_t>(index)] = std::string(newName);
  } else if (axis == 3) {
    const std::string old = m_strBookName;
    m_strBookName = std::string(newName);
    if (m_pOwnVariable && !RenameTableVariable(m_pOwnVariable, GetFullName(), 1)) {
      m_strBookName = old;
      return 0;
    }
  } else {
    return 1;
  }
  DropTransposedTwin();
  return 1;
}

// ------------------------------------------------------------------- books

void C3DTable::SetItems(int axis, const CStringArray* items, int number, std::string_view text) {
  if (axis == 0 || axis == 1) {
    SetListItems(m_aItems[static_cast<std::size_t>(axis)], items, number, text);
    for (C2DTable* sheet : RegisteredSheets()) sheet->SetItems(axis, items, number, text);
  } else if (axis == 2) {
    CStringArray& sheets = m_aItems[2];
    if (items) {
      CStringArray result = *items;
      const int count = static_cast<int>(sheets.size());
      for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(items->size())) {
          RaiseError("Number of new array item has only %d (need %d)", i, count);
          DropSliceCache();
          return;
        }
        const std::string oldKey = TableChildKey(ItemName(sheets, i));
        const std::string& name = (*items)[static_cast<std::size_t>(i)];
        C2DTable* sheet = FindRegisteredSheet(oldKey);
        // A refused rename keeps the sheet, its key and its item as they were.
        if (sheet && sheet->RenameItem(2, i, name))
          MoveChildEntry(m_mapChildVariables, oldKey, TableChildKey(name));
        else if (sheet)
          result[static_cast<std::size_t>(i)] = sheets[static_cast<std::size_t>(i)];
      }
      sheets = result;
    } else {
      const int i = number - 1;
      const std::string oldKey = TableChildKey(ItemName(sheets, i));
      C2DTable* sheet = FindRegisteredSheet(oldKey);
      if (sheet && !sheet->RenameItem(2, i, text)) {
        DropSliceCache();
        return;
      }
      if (sheet) MoveChildEntry(m_mapChildVariables, oldKey, TableChildKey(text));
      SetArrayField(sheets, i, 0, std::string(text));
    }
  } else if (items) {
    m_strSpareName = items->empty() ? std::string(text) : items->front();
  }
  DropSliceCache();
}

int C3DTable::RenameItem(int axis, int index, std::string_view newName) {
  if (axis == 0 || axis == 1) {
    CStringArray& list = m_aItems[static_cast<std::size_t>(axis)];
    for (C2DTable* sheet : RegisteredSheets())
      if (!sheet->RenameItem(axis, index, newName)) return 0;
    // Renamed here too when the book has no sheets, so "done" means done.
    if (HasIndex(list, index)) list[static_cast<std::size_t>(index)] = std::string(newName);
  } else if (axis == 2) {
    const std::string oldKey = TableChildKey(ItemName(m_aItems[2], index));
    C2DTable* sheet = FindRegisteredSheet(oldKey);
    if (!sheet || !sheet->RenameItem(2, index, newName)) return 0;
    if (HasIndex(m_aItems[2], index)) m_aItems[2][static_cast<std::size_t>(index)] = std::string(newName);
    MoveChildEntry(m_mapChildVariables, oldKey, TableChildKey(newName));
  } else if (axis == 3) {
    for (C2DTable* sheet : RegisteredSheets())
      if (!sheet->RenameItem(3, index, newName)) return 0;
    const std::string old = m_strName;
    m_strName = std::string(newName);
    if (m_pOwnVariable && !RenameTableVariable(m_pOwnVariable, GetFullName(), 1)) {
      m_strName = old;
      return 0;
    }
  } else {
    return 1;
  }
  DropSliceCache();
  return 1;
}

// ------------------------------------------------------------------ groups

void C4DTable::SetItems(int axis, const CStringArray* items, int number, std::string_view text) {
  if (axis >= 0 && axis <= 2) {
    SetListItems(m_aItems[static_cast<std::size_t>(axis)], items, number, text);
    for (C3DTable* book : RegisteredBooks()) book->SetItems(axis, items, number, text);
  } else if (axis == 3) {
    CStringArray& books = m_aItems[3];
    if (items) {
      CStringArray result = *items;
      const int count = static_cast<int>(books.size());
      for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(items->size())) {
          RaiseError("Number of new array item has only %d (need %d)", i, count);
          DropSliceCache();
          return;
        }
        const std::string oldKey = TableChildKey(ItemName(books, i));
        const std::string& name = (*items)[static_cast<std::size_t>(i)];
        C3DTable* book = FindRegisteredBook(oldKey);
        if (book && book->RenameItem(3, i, name))
          MoveChildEntry(m_mapChildVariables, oldKey, TableChildKey(name));
        else if (book)
          result[static_cast<std::size_t>(i)] = books[static_cast<std::size_t>(i)];
      }
      books = result;
    } else {
      const int i = number - 1;
      const std::string oldKey = TableChildKey(ItemName(books, i));
      C3DTable* book = FindRegisteredBook(oldKey);
      if (book && !book->RenameItem(3, i, text)) {
        DropSliceCache();
        return;
      }
      if (book) MoveChildEntry(m_mapChildVariables, oldKey, TableChildKey(text));
      SetArrayField(books, i, 0, std::string(text));
    }
  } else if (items) {
    SpareName() = items->empty() ? std::string(text) : items->front();
  }
  DropSliceCache();
}

int C4DTable::RenameItem(int axis, int index, std::string_view newName) {
  if (axis >= 0 && axis <= 2) {
    CStringArray& list = m_aItems[static_cast<std::size_t>(axis)];
    for (C3DTable* book : RegisteredBooks())
      if (!book->RenameItem(axis, index, newName)) return 0;
    // Renamed here too when the group has no books, so "done" means done.
    if (HasIndex(list, index)) list[static_cast<std::size_t>(index)] = std::string(newName);
  } else if (axis == 3) {
    const std::string oldKey = TableChildKey(ItemName(m_aItems[3], index));
    C3DTable* book = FindRegisteredBook(oldKey);
    if (!book || !book->RenameItem(3, index, newName)) return 0;
    MoveChildEntry(m_mapChildVariables, oldKey, TableChildKey(newName));
    if (HasIndex(m_aItems[3], index)) m_aItems[3][static_cast<std::size_t>(index)] = std::string(newName);
  } else {
    return 1;
  }
  DropSliceCache();
  return 1;
}
