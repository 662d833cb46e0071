#pragma once
// A group: an ordered set of books that share their column, row and sheet
// items. Ownership of children and slices is that of a book (Table3D.h).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/MatrixLabels.h"
#include "matrix/Table3D.h"
#include "matrix/TableOfChildren.h"

class C4DTable : public TableOfChildren<C4DTable, C3DTable, 3> {
 public:
  // Defaults: temporary, named "Group%d" with the next group number.
  explicit C4DTable(CSymbolHouse* owningHouse = nullptr);
  virtual ~C4DTable();
  C4DTable(const C4DTable&) = delete;
  C4DTable& operator=(const C4DTable&) = delete;

  // One spare name shared by every group of the process.
  static std::string& SpareName();

  // ---- fields: those of TableCommon (flags, name, axis names, the column,
  // row, sheet and book items, house and own variable)

  // ---- names and accessors (Table4D.cpp)
  void SetAxisName(int axis, std::string_view text);
  std::string GetInfoText() const;
  // The book lookups of ChildTables (FindChildVariable comes from there).
  C3DTable* FindRegisteredBook(const std::string& key) const { return FindRegisteredChild(key); }
  C3DTable* FindBook(const std::string& key) const { return FindChild(key); }
  std::vector<C3DTable*> RegisteredBooks() const { return RegisteredChildren(); }
  std::vector<C3DTable*> AllBooks() const { return AllChildren(); }

  // ---- slices (TableSlices.cpp)
  C2DTable* GetChildByCode(int code);
  C2DTable* GetCrossBookSlice(int asRows, int B, int code3);

  // ---- binary record (TableRecords.cpp)
  bool WriteBinary(CBinaryFile& file) const;
  bool ReadHeader(CBinaryFile& file);
  bool ReadHeader(TableRecordReader& reader);

  // ---- building (TableBuild.cpp)
  void AddChild(C3DTable* book);

  // ---- element statements, arithmetic, grouping, inserting, deleting and
  // moving items: TableOfChildren

  // ---- item names (TableItems.cpp)
  void SetItems(int axis, const CStringArray* items, int number, std::string_view text);
  int RenameItem(int axis, int index, std::string_view newName);

  // ---- copying and registering (TableCopy.cpp)
  void CopyFrom(const C4DTable* source);
  void RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable);

 private:
  friend class TableOfChildren<C4DTable, C3DTable, 3>;
  // A copied book's name must be free under the group's name, and the copy
  // carries the group's name.
  std::string ChildNamePrefix() const { return m_strName; }
  void NameAsParentOf(C3DTable& book) const { book.m_strGroupName = m_strName; }
};
