// The operations that books and groups pass to their children.
#include "matrix/TableOfChildren.h"

#include "util/StringArrayFields.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableItems.h"
#include "matrix/TableSupport.h"

namespace {

// Carries operations on a book or group down to its sheets or books. An axis below ChildAxis is
// handed to the children, while an item of ChildAxis stands for a child, found by the key of its
// listed name. The item lists kept here must agree with those of the children, so a change of
// items is either copied back from a child or made on both sides. Slices built earlier no longer
// match after such changes, so the changing methods finish by dropping them.
constexpr const char* kBlankPrefix = "Blank_";
constexpr const char* kCopyPrefix = "Copy_";

bool HasIndex(const CStringArray& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Takes the 0-based index and reports it counted from 1.
void RefuseItemIndex(int index) { RaiseError("Item %d is out of the table's items", index + 1); }

// A name whose full name (prefix + "." + name, or the name alone) is free in
// house: the prefix is put in front until it is.
std::string FreeChildName(CSymbolHouse* house, const std::string& parentFullName, std::string name,
                          const std::string& prefix) {
  // The prefix goes on at least once, so a copy of A is Copy_A, or Copy_Copy_A when the first is
  // taken. Without a house nothing is looked up and one prefix is enough.
  do {
    name = prefix + name;
  } while (house && house->GetVariable(parentFullName.empty() ? name : parentFullName + "." + name));
  return name;
}

// The one operation a sheet and a book name differently: the whole table
// with an operand.
void CalculateChild(C2DTable& sheet, int kind, double value, const Matrix* matrix, const C2DTable* other, int op) {
  sheet.CalculateWithOperand(kind, value, matrix, other, op);
}
void CalculateChild(C3DTable& book, int kind, double value, const Matrix* matrix, const C3DTable* other, int op) {
  book.CalculateWithTable(kind, value, matrix, other, op);
}

// The class names that messages give the table and its children.
constexpr const char* ClassName(int childAxis) { return childAxis == 2 ? "C3DTable" : "C4DTable"; }
constexpr const char* ChildClassName(int childAxis) { return childAxis == 2 ? "C2DTable" : "C3DTable"; }

}  // namespace

template <class Self, class Child, int ChildAxis>
int TableOfChildren<Self, Child, ChildAxis>::GetAxisIndex(std::string_view name) const {
  for (int i = 0; i <= ChildAxis; ++i)
    if (TableNamesEqual(name, this->m_strAxisNames[static_cast<std::size_t>(i)])) return i;
  // An unknown name gives the same result as the name of axis 0, so callers cannot use this to
  // test whether an axis exists.
  return 0;
}

template <class Self, class Child, int ChildAxis>
void TableOfChildren<Self, Child, ChildAxis>::DropSliceCache() {
  // The slices are swapped into a local first, so the member map is already empty while they are
  // destroyed at the end of the scope.
  std::map<std::string, std::unique_ptr<C2DTable>> slices;
  slices.swap(m_mapSlices);
}

template <class Self, class Child, int ChildAxis>
void TableOfChildren<Self, Child, ChildAxis>::ApplyCalculation(int kind, int op, double value, CEnvironmentCore* env,
                                                               ProgramNode* at, ProgramNode* from, int atNumber,
                                                               int fromNumber, int hasFactor, double factor) {
  ThenDropCache(*this, [&] {
    for (Child* child : this->RegisteredChildren())
      child->ApplyCalculation(kind, op, value, env, at, from, atNumber, fromNumber, hasFactor, factor);
  });
}

template <class Self, class Child, int ChildAxis>
void TableOfChildren<Self, Child, ChildAxis>::CalculateWithTable(int kind, double value, const Matrix* matrix,
                                                                 const Self* other, int op) {
  ThenDropCache(*this, [&] {
    for (Child* child : this->AllChildren()) {
      const Child* partner = nullptr;
      // Only kind 356 has a table as its operand. For the other kinds partner stays null and the
      // operand is in value or matrix.
      if (kind == 356) {
        const std::string key = TableChildKey(child->m_strName);
        partner = other ? other->FindChild(key) : nullptr;
        if (!partner) {
          RaiseError("%s %s has no %s of %s", this->m_strName.c_str(), ClassName(ChildAxis),
                     ChildClassName(ChildAxis), key.c_str());
          // Leaves the lambda, not the method. Children handled before the missing partner keep
          // their new values, as nothing is rolled back.
          return;
        }
      }
      CalculateChild(*child, kind, value, matrix, partner, op);
    }
  });
}

template <class Self, class Child, int ChildAxis>
int TableOfChildren<Self, Child, ChildAxis>::Combine(int joinKind, const Self* other) {
  ThenDropCache(*this, [&] {
    for (Child* child : this->AllChildren()) {
      const std::string key = TableChildKey(child->m_strName);
      const Child* partner = other ? other->FindChild(key) : nullptr;
      if (!partner) {
        RaiseError("%s %s has no %s of %s", this->m_strName.c_str(), ClassName(ChildAxis), ChildClassName(ChildAxis),
                   key.c_str());
        // Children joined before this one stay joined, and Combine still returns 1.
        return;
      }
      child->Combine(joinKind, partner);
      // Kind 366 changes the items of axis 0 and kind 367 those of axis 1. The list is overwritten
      // for each child, so the last one's remains.
      if (joinKind == 366) this->m_aItems[0] = child->m_aItems[0];
      if (joinKind == 367) this->m_aItems[1] = child->m_aItems[1];
    }
  });
  return 1;
}

template <class Self, class Child, int ChildAxis>
void TableOfChildren<Self, Child, ChildAxis>::CalculateItem(int axis, int index, double value, int op) {
  ThenDropCache(*this, [&] {
    if (axis >= 0 && axis < ChildAxis) {
      for (Child* child : this->RegisteredChildren()) child->CalculateItem(axis, index, value, op);
    } else if (axis == ChildAxis) {
      // The index leads to a child through its listed name. Kind 359 then applies the plain value
      // to that whole child; when none is registered under the name, nothing happens.
      if (Child* child = this->FindRegisteredChild(TableChildKey(ItemName(this->m_aItems[ChildAxis], index))))
        CalculateChild(*child, 359, value, nullptr, nullptr, op);
    }
  });
}

template <class Self, class Child, int ChildAxis>
void TableOfChildren<Self, Child, ChildAxis>::CalculateItemWithItem(int axis, int source, int target, int op) {
  ThenDropCache(*this, [&] {
    if (axis >= 0 && axis < ChildAxis) {
      for (Child* child : this->RegisteredChildren()) child->CalculateItemWithItem(axis, source, target, op);
    } else if (axis == ChildAxis) {
      const CStringArray& items = this->m_aItems[ChildAxis];
      Child* from = this->FindRegisteredChild(TableChildKey(ItemName(items, source)));
      Child* to = this->FindRegisteredChild(TableChildKey(ItemName(items, target)));
      // The target child is changed and the source child is only its operand. If either is not
      // registered, neither is touched.
      if (from && to) CalculateChild(*to, 356, 0.0, nullptr, from, op);
    }
  });
}

template <class Self, class Child, int ChildAxis>
int TableOfChildren<Self, Child, ChildAxis>::GroupItems(CVariable* groupVariable, int columns) {
  ThenDropCache(*this, [&] {
    for (Child* child : this->AllChildren()) {
      child->GroupItems(groupVariable, columns);
      // Taken from the child after grouping, since the joined group names are made there. A table
      // without children keeps its old list.
      this->m_aItems[columns ? 0 : 1] = child->m_aItems[columns ? 0 : 1];
    }
  });
  return 1;
}

template <class Self, class Child, int ChildAxis>
void TableOfChildren<Self, Child, ChildAxis>::InsertItem(int axis, int index, int blank, int after) {
  if (axis >= 0 && axis < ChildAxis) {
    Child* last = nullptr;
    for (Child* child : this->RegisteredChildren()) {
      child->InsertItem(axis, index, blank, after);
      last = child;
    }
    // The children choose the name of the new line, so the list is copied back from the last one.
    // Without registered children it stays as it is.
    if (last) this->m_aItems[static_cast<std::size_t>(axis)] = last->m_aItems[static_cast<std::size_t>(axis)];
  } else if (axis == ChildAxis) {
    CStringArray& children = this->m_aItems[ChildAxis];
    const Child* source = this->FindRegisteredChild(TableChildKey(ItemName(children, index)));
    if (!source) {
      RefuseItemIndex(index);
      DropSliceCache();
      return;
    }
    // The name is settled before the child is made, because the same text goes into the child, the
    // house, the item list and the map key.
    const std::string name = FreeChildName(this->m_pOwningHouse, AsSelf().ChildNamePrefix(),
                                           ItemName(children, index), blank ? kBlankPrefix : kCopyPrefix);
    auto child = std::make_unique<Child>();
    // The flag is set only around CopyFrom, so that a blank copy does not remain marked as
    // structure only.
    child->m_bStructureOnly = blank ? 1 : 0;
    child->CopyFrom(source);
    child->m_bStructureOnly = 0;
    // Name, parent names and parent variable are set after CopyFrom, which could overwrite them,
    // and before registration, which needs the final full name.
    child->m_strName = name;
    AsSelf().NameAsParentOf(*child);
    child->m_pParentVariable = this->m_pOwnVariable;
    child->RegisterInSymbolHouse(this->m_pOwningHouse, nullptr);
    // With items A, B and index 0, a copy goes in as A, Copy_A, B when after is set, and as
    // Copy_A, A, B otherwise.
    children.insert(children.begin() + (after ? index + 1 : index), name);
    this->AdoptChild(TableChildKey(name), std::move(child));
  }
  DropSliceCache();
}

template <class Self, class Child, int ChildAxis>
void TableOfChildren<Self, Child, ChildAxis>::DeleteItem(int axis, int index) {
  if (axis >= 0 && axis < ChildAxis) {
    CStringArray& list = this->m_aItems[static_cast<std::size_t>(axis)];
    if (HasIndex(list, index)) list.erase(list.begin() + index);
    // The children get the index even when this table's own list is too short for it.
    for (Child* child : this->RegisteredChildren()) child->DeleteItem(axis, index);
  } else if (axis == ChildAxis && HasIndex(this->m_aItems[ChildAxis], index)) {
    CStringArray& children = this->m_aItems[ChildAxis];
    const std::string key = TableChildKey(ItemName(children, index));
    // The variable is looked up while the name is still listed. A name without a variable is
    // simply taken off the list.
    if (CVariable* variable = this->FindChildVariable(key)) {
      // The child and its variable stay in the house, no longer in this table.
      if (Child* child = variable->GetValueAs<Child>()) child->m_pParentVariable = nullptr;
      this->m_mapChildVariables.erase(key);
    }
    children.erase(children.begin() + index);
  }
  DropSliceCache();
}

template <class Self, class Child, int ChildAxis>
void TableOfChildren<Self, Child, ChildAxis>::MoveItem(int axis, int index, int offset) {
  if (axis >= 0 && axis <= ChildAxis) {
    // On ChildAxis only the order of names changes. The children are found by key, so their map
    // entries need no move.
    MoveArrayItem(&this->m_aItems[static_cast<std::size_t>(axis)], index, offset);
    // A sheet moves its own column, row and sheet items; a book those of
    // the axes it shares with the group.
    if (axis <= 2)
      for (Child* child : this->RegisteredChildren()) child->MoveItem(axis, index, offset);
  }
  DropSliceCache();
}

// The members are defined in this source file, so other files can link only to the pairs
// instantiated here. A further pair of classes needs its own line.
template class TableOfChildren<C3DTable, C2DTable, 2>;
template class TableOfChildren<C4DTable, C3DTable, 3>;
