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

#include "matrix/ChildTables.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"

class C4DTable;

class C3DTable : public ChildTables<C2DTable> {
 public:
  // Defaults: temporary, named "Book%d" with the next book number.
  C3DTable();
  explicit C3DTable(CSymbolHouse* owningHouse);
  virtual ~C3DTable();
  C3DTable(const C3DTable&) = delete;
  C3DTable& operator=(const C3DTable&) = delete;

  // ---- fields
  std::int32_t m_bStructureOnly = 0;
  std::int32_t m_bTemporary = 1;
  std::array<CStringArray, 3> m_aItems;  // column, row and sheet items
  std::string m_strName;
  std::string m_strGroupName;
  std::string m_strSpareName;
  std::array<std::string, 4> m_strAxisNames{"Column", "Row", "Sheet", "Book"};
  std::int32_t m_bStored = 1;
  std::map<std::string, std::unique_ptr<C2DTable>> m_mapSlices;        // code text -> slice
  CVariable* m_pParentVariable = nullptr;  // own variable of the group above
  CSymbolHouse* m_pOwningHouse = nullptr;
  CVariable* m_pOwnVariable = nullptr;

  // ---- names and accessors (Table3D.cpp)
  // First axis 0-2 whose name equals name ignoring case; 0 when none.
  int GetAxisIndex(std::string_view name) const;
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
  bool WriteBinary(CBinaryFile& file, int sharedHeader) const;
  // Reads the stored flag, the header (from previous when given), the name
  // and the group and spare names. False (and an error) when damaged.
  bool ReadHeader(CBinaryFile& file, const C3DTable* previous);
  bool ReadHeader(TableRecordReader& reader, const C3DTable* previous);

  // ---- building (TableBuild.cpp)
  void TakeLayoutFrom2DTable(C2DTable* sheet);

  // ---- element statements (TableElements.cpp)
  void ApplyCalculation(int kind, int op, double value, CEnvironmentCore* env, ProgramNode* at,
                        ProgramNode* from, int atNumber, int fromNumber, int hasFactor,
                        double factor);
  void DropSliceCache();

  // ---- arithmetic and joins (TableArithmetic.cpp)
  void CalculateWithTable(int kind, double value, const Matrix* matrix, const C3DTable* other,
                          int op);
  int Combine(int joinKind, const C3DTable* other);
  void CalculateItem(int axis, int index, double value, int op);
  void CalculateItemWithItem(int axis, int source, int target, int op);

  // ---- grouping (TableGrouping.cpp)
  int GroupItems(CVariable* groupVariable, int columns);

  // ---- item names and restructuring (TableItems.cpp, TableRestructure.cpp)
  void SetItems(int axis, const CStringArray* items, int number, std::string_view text);
  int RenameItem(int axis, int index, std::string_view newName);
  void InsertItem(int axis, int index, int blank, int after);
  void DeleteItem(int axis, int index);
  void MoveItem(int axis, int index, int offset);

  // ---- copying and registering (TableCopy.cpp)
  void CopyFrom(const C3DTable* source);
  void RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable);

  const std::shared_ptr<const int>& LifeToken() const { return m_pLifeToken; }

 private:
  std::shared_ptr<const int> m_pLifeToken = std::make_shared<const int>(0);
};
