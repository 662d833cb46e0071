// Item names of tables: whole item lists from string arrays, single names,
// and the renaming of sheets and books together with their variables.
#include "matrix/TableItems.h"

#include <vector>

#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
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

// The item names of an owner's children (the sheets of a book, the books of
// a group), which are listed on the owner's axis `axis`: the whole list from
// items, or the name of item number. A listed child is renamed with its
// entry; one that refuses keeps its old item, and refused alone it leaves
// the list as it was.
template <class Child>
void SetChildItems(ChildTables<Child>& owner, int axis, CStringArray& list, const CStringArray* items, int number,
                   std::string_view text) {
  if (items) {
    CStringArray result = *items;
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      if (i >= static_cast<int>(items->size())) {
        RaiseError("Number of new array item has only %d (need %d)", i, count);
        return;
      }
      const std::string oldKey = TableChildKey(ItemName(list, i));
      const std::string& name = (*items)[static_cast<std::size_t>(i)];
      Child* child = owner.FindRegisteredChild(oldKey);
      if (child && child->RenameItem(axis, i, name))
        MoveChildEntry(owner.m_mapChildVariables, oldKey, TableChildKey(name));
      else if (child)
        result[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(i)];
    }
    list = result;
    return;
  }
  const int i = number - 1;
  const std::string oldKey = TableChildKey(ItemName(list, i));
  Child* child = owner.FindRegisteredChild(oldKey);
  if (child && !child->RenameItem(axis, i, text)) return;
  if (child) MoveChildEntry(owner.m_mapChildVariables, oldKey, TableChildKey(text));
  SetArrayField(list, i, 0, std::string(text));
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
    SetChildItems(*this, 2, m_aItems[2], items, number, text);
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
    // The book's own variable first, so that a name another variable has is
    // refused before any sheet takes it.
    const std::string old = m_strName;
    m_strName = std::string(newName);
    if (m_pOwnVariable && !RenameTableVariable(m_pOwnVariable, GetFullName(), 1)) {
      m_strName = old;
      return 0;
    }
    std::vector<C2DTable*> renamed;
    for (C2DTable* sheet : RegisteredSheets()) {
      if (!sheet->RenameItem(3, index, newName)) {
        // A sheet refused its new full name: the sheets renamed so far and
        // the book go back to the names they left.
        for (C2DTable* back : renamed) back->RenameItem(3, index, old);
        m_strName = old;
        if (m_pOwnVariable) RenameTableVariable(m_pOwnVariable, GetFullName(), 0);
        return 0;
      }
      renamed.push_back(sheet);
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
    SetChildItems(*this, 3, m_aItems[3], items, number, text);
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
