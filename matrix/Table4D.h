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

#include "matrix/ChildTables.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table3D.h"

class C4DTable : public ChildTables<C3DTable> {
 public:
  // Defaults: temporary, named "Group%d" with the next group number.
  explicit C4DTable(CSymbolHouse* owningHouse = nullptr);
  virtual ~C4DTable();
  C4DTable(const C4DTable&) = delete;
  C4DTable& operator=(const C4DTable&) = delete;

  // One spare name shared by every group of the process.
  static std::string& SpareName();

  // ---- fields
  std::int32_t m_bStructureOnly = 0;
  std::int32_t m_bTemporary = 1;
  std::array<CStringArray, 4> m_aItems;  // column, row, sheet and book items
  std::string m_strName;
  std::map<std::string, std::unique_ptr<C2DTable>> m_mapSlices;
  std::array<std::string, 4> m_strAxisNames{"Column", "Row", "Sheet", "Book"};
  CSymbolHouse* m_pOwningHouse = nullptr;
  CVariable* m_pOwnVariable = nullptr;

  // ---- names and accessors (Table4D.cpp)
  int GetAxisIndex(std::string_view name) const;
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

  // ---- element statements (TableElements.cpp)
  void ApplyCalculation(int kind, int op, double value, CEnvironmentCore* env, ProgramNode* at,
                        ProgramNode* from, int atNumber, int fromNumber, int hasFactor,
                        double factor);
  void DropSliceCache();

  // ---- arithmetic and joins (TableArithmetic.cpp)
  void CalculateWithTable(int kind, double value, const Matrix* matrix, const C4DTable* other,
                          int op);
  int Combine(int joinKind, const C4DTable* other);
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
  void CopyFrom(const C4DTable* source);
  void RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable);

  const std::shared_ptr<const int>& LifeToken() const { return m_pLifeToken; }

 private:
  std::shared_ptr<const int> m_pLifeToken = std::make_shared<const int>(0);
};
