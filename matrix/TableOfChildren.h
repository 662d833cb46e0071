#pragma once
// What books and groups share: a table whose children (the sheets of a
// book, the books of a group) are listed on an axis of its own, ChildAxis
// (2 for a book, 3 for a group), and which hands every operation on an axis
// below that one to each child, keeping its own item lists the children's.
// Self is the book or group class itself (C3DTable, C4DTable), which gives
// the names a new child takes.
//
// The members are defined in TableOfChildren.cpp for books and groups only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "matrix/ChildTables.h"
#include "matrix/TableCommon.h"

class C2DTable;
class CEnvironmentCore;
class Matrix;
struct ProgramNode;

template <class Self, class Child, int ChildAxis>
class TableOfChildren : public TableCommon<ChildAxis + 1>, public ChildTables<Child> {
 public:
  std::map<std::string, std::unique_ptr<C2DTable>> m_mapSlices;  // code text -> slice

  // First axis 0..ChildAxis whose name equals name ignoring case; 0 when none.
  int GetAxisIndex(std::string_view name) const;
  // Forgets every slice built from the table.
  void DropSliceCache();

  // ---- element statements: run on every registered child
  void ApplyCalculation(int kind, int op, double value, CEnvironmentCore* env, ProgramNode* at,
                        ProgramNode* from, int atNumber, int fromNumber, int hasFactor,
                        double factor);

  // ---- arithmetic and joins
  // Each child with the operand; kind 356 pairs each child with the child
  // of other of its name.
  void CalculateWithTable(int kind, double value, const Matrix* matrix, const Self* other, int op);
  // Each child joined with the child of other of its name.
  int Combine(int joinKind, const Self* other);
  // Item index of an axis below ChildAxis in every child, or the child
  // that item index of ChildAxis names.
  void CalculateItem(int axis, int index, double value, int op);
  void CalculateItemWithItem(int axis, int source, int target, int op);

  // ---- grouping: every child's rows or columns
  int GroupItems(CVariable* groupVariable, int columns);

  // ---- restructuring along one axis: below ChildAxis in every child, on
  // ChildAxis the children themselves (a copy, a blank copy, or one leaving)
  void InsertItem(int axis, int index, int blank, int after);
  void DeleteItem(int axis, int index);
  void MoveItem(int axis, int index, int offset);

 protected:
  TableOfChildren(int dimensionIndex, CSymbolHouse* owningHouse)
      : TableCommon<ChildAxis + 1>(dimensionIndex, owningHouse) {}
  ~TableOfChildren() = default;

 private:
  Self& AsSelf() { return static_cast<Self&>(*this); }
};
