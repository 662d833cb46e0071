#pragma once
// A sheet: one matrix of doubles whose columns and rows are named items.
//
// Axis 0 is the columns, axis 1 the rows, axis 2 the sheets, axis 3 the
// books. An item text is a series of newline-ended lines, the first line
// being the item's name. A sheet is either free-standing or registered in a
// symbol house under its full name (group.book.sheet, book.sheet or sheet).
//
// Ownership: the sheet owns its matrix unless m_bMatrixShared is 1, and owns
// its transposed twin. A sheet that is a child of a registered book detaches
// itself from that book when it is destroyed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "matrix/MatrixLabels.h"
#include "matrix/TableCommon.h"

class C3DTable;
class CBinaryFile;
class CEnvironmentCore;
class CSymbolHouse;
class CVariable;
class Matrix;
class TableRecordReader;
struct ProgramNode;

// Assignment operators of the table operations: 0 "+=", 1 "-=", 2 "*=",
// 3 "/=", 4 "=".
enum TableOperator : int { kTableAdd = 0, kTableSubtract = 1, kTableMultiply = 2, kTableDivide = 3, kTableAssign = 4 };

class C2DTable : public TableCommon<3> {
 public:
  // Defaults: temporary, named "Sheet%d" with the next sheet number.
  C2DTable();
  explicit C2DTable(CSymbolHouse* owningHouse);
  virtual ~C2DTable();
  C2DTable(const C2DTable&) = delete;
  C2DTable& operator=(const C2DTable&) = delete;

  // ---- fields (and those of TableCommon: flags, name, axis names, the
  // column, row and sheet items, house and own variable)
  std::int32_t m_bMatrixShared = 0;    // 1: the matrix belongs to someone else
  CVariable* m_pParentVariable = nullptr;  // own variable of the book above
  std::string m_strBookName;
  std::string m_strGroupName;
  std::string m_strSpareName;
  std::string m_strNote;               // text of the corner cells of a table read from a workbook
  // For a slice: source axis of its columns, of its rows, and the fixed axis.
  std::array<std::int32_t, 3> m_aSliceAxisOrder{0, 0, 0};
  std::int32_t m_iFirstDataRow = 0;
  std::int32_t m_iFirstDataCol = 0;
  std::int32_t m_iLastDataRow = 0;
  std::int32_t m_iLastDataCol = 0;
  Matrix* m_pMatrix = nullptr;
  std::unique_ptr<C2DTable> m_pTransposed;  // built on demand

  // ---- names and small accessors (Table2D.cpp)
  // 0 when name equals axis name 0 ignoring case, else 1.
  int GetAxisIndex(std::string_view name) const;
  // Axis 0-3, any other index the spare name.
  void SetAxisName(int axis, std::string_view text);
  void SetBookName(std::string_view name) { m_strBookName = std::string(name); }
  // Trims the three name fields in place; group.book.name, book.name or
  // name. A group name without a book name raises and yields "".
  std::string GetFullName();
  // The full name of the book held by the parent variable, else the book name.
  std::string GetParentName();
  // The book held by the parent variable (null when none).
  C3DTable* GetParentBook() const;
  // Replaces the matrix (deleting the old one unless shared); the new one is
  // owned unless shared is set.
  void ReplaceMatrix(Matrix* matrix, bool shared = false);
  // Sets the data area from the item lines and the matrix size.
  void SetDataAreaFromItems();
  std::int32_t MatrixRows() const;
  std::int32_t MatrixCols() const;

  // ---- transposed twin and slices (TableSlices.cpp)
  C2DTable* GetTransposed();
  void TakeSliceLayout(CVariable* bookVariable, int n, int d2, int d1, int d0);
  void BuildSliceMatrix(CVariable* bookVariable, int n, int d2, int d1, int d0);

  // ---- binary record (TableRecords.cpp)
  // sharedHeader != 0 leaves out the slice axis order, data area, axis
  // names, item lists and book, group and spare names. False on a refused write.
  bool WriteBinary(CBinaryFile& file, int sharedHeader) const;
  // The header comes from previous when previous is given, else from the
  // file. False (and an error) when the record is damaged.
  bool ReadBinary(CBinaryFile& file, const C2DTable* previous);
  bool ReadBinary(TableRecordReader& reader, const C2DTable* previous);

  // ---- building (TableBuild.cpp)
  // Appends other's columns; 0 (after a message box) when the row counts differ.
  int AppendColumns(const C2DTable* other);

  // ---- element statements (TableElements.cpp)
  void ApplyCalculation(int kind, int op, double value, CEnvironmentCore* env, ProgramNode* at,
                        ProgramNode* from, int atNumber, int fromNumber, int hasFactor,
                        double factor);
  void DropTransposedTwin();

  // ---- arithmetic and joins (TableArithmetic.cpp)
  void CalculateWithOperand(int kind, double value, const Matrix* matrix, const C2DTable* other,
                            int op);
  int Combine(int joinKind, const C2DTable* other);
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
  void CopyFrom(const C2DTable* source);
  void RegisterInSymbolHouse(CSymbolHouse* house, CVariable* variable);


 private:
  void DetachFromParentBook();
};

// The key of a child table: its name trimmed on both sides and upper-cased.
std::string TableChildKey(std::string_view name);
// Number of newline characters in a text.
int CountNewlines(std::string_view text);
// The first line of item i, trimmed ("" when absent).
std::string ItemName(const CStringArray& items, int i);
