#pragma once
// A book: an ordered set of sheets that share their column and row items.
//
// A registered book keeps its sheets as variables (the child-variable map of
// ChildTables, keyed by upper-cased short name); it owns those variables,
// which the house lists as well without owning them. A free-standing book
// keeps its sheets as tables (the child-table map). Slices built from the
// book live in its slice cache until the book's values or layout change.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/TableOfChildren.h"

class C4DTable;

class C3DTable : public TableOfChildren<C3DTable, C2DTable, 2> {
 public:
  // Defaults: temporary, named "Book%d" with the next book number.
  C3DTable();
  explicit C3DTable(CSymbolHouse* owningHouse);
  virtual ~C3DTable();
  C3DTable(const C3DTable&) = delete;
  C3DTable& operator=(const C3DTable&) = delete;

  // ---- fields (and those of TableCommon: flags, name, axis names, the
  // column, row and sheet items, house and own variable)
  std::string m_strGroupName;
  std::string m_strSpareName;
  std::int32_t m_bStored = 1;
  CVariable* m_pParentVariable = nullptr;  // own variable of the group above

  // ---- names and accessors (Table3D.cpp)
  void SetAxisName(int axis, std::string_view text);
  // Sets the book name of every registered sheet, then the name.
  void SetName(std::string_view name);
  std::string GetFullName();
  std::string GetInfoText() const;
  // The group held by the parent variable (null when none).
  C4DTable* GetParentGroup() const;
  // The sheet lookups of ChildTables (FindChildVariable comes from there).
  C2DTable* FindRegisteredSheet(const std::string& key) const { return FindRegisteredChild(key); }
  C2DTable* FindSheet(const std::string& key) const { return FindChild(key); }
  std::vector<C2DTable*> RegisteredSheets() const { return RegisteredChildren(); }
  std::vector<C2DTable*> AllSheets() const { return AllChildren(); }

  // ---- slices (TableSlices.cpp)
  Matrix* GetSheetMatrix(int n) const;
  // A child sheet (identity codes) or a cached slice; null after an error.
  // The pointer stays valid until the book drops its slice cache or goes;
  // keep a TableViewHandle instead of the pointer across changes.
  C2DTable* GetChildByCode(int code);

  // ---- binary record (TableRecords.cpp)
  std::string GetRecordName() const;
  // listedName: the name its group lists the book under (the spelling the
  // record keeps), empty for the book's own name.
  bool WriteBinary(CBinaryFile& file, int sharedHeader, std::string_view listedName = {}) const;
  // Reads the stored flag, the header (from previous when given), the name
  // and the group and spare names. False (and an error) when damaged.
  bool ReadHeader(CBinaryFile& file, const C3DTable* previous);
  bool ReadHeader(TableRecordReader& reader, const C3DTable* previous);

  // ---- building (TableBuild.cpp)
  void TakeLayoutFrom2DTable(C2DTable* sheet);

  // ---- element statements, arithmetic, grouping, inserting, deleting and
  // moving items: TableOfChildren

  // ---- item names (TableItems.cpp)
  void SetItems(int axis, const CStringArray* items, int number, std::string_view text);
  int RenameItem(int axis, int index, std::string_view newName);

  // ---- copying and registering (TableCopy.cpp)
  void CopyFrom(const C3DTable* source);
  void RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable);

 private:
  friend class TableOfChildren<C3DTable, C2DTable, 2>;
  // A copied sheet's name must be free under the book's full name, and the
  // copy carries the book's name.
  std::string ChildNamePrefix() { return GetFullName(); }
  void NameAsParentOf(C2DTable& sheet) const { sheet.m_strBookName = m_strName; }
};
