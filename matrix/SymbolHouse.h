#pragma once
// The variable table of one scope: the project's data, one run environment,
// one model or model case, a result document, a data window, or the
// process-wide house of key words and built-in names.
//
// Variables are keyed by their upper-cased name and keep the spelling of
// their declaration. A key may stand without a variable (lookups of absent
// names and destroyed variables leave such keys), so every walk over the
// maps skips null entries. The house owns its variables.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostTypes.h"
#include "matrix/DataSource.h"
#include "matrix/TimePeriod.h"
#include "matrix/Variable.h"

class C2DTable;
class CEnvironmentCore;
class ModelRecord;
class Matrix;

// Upper-cased name -> variable; null entries are keys without a variable.
using VariableMap = std::map<std::string, CVariable*>;

// The lookup key of a name: ASCII letters upper-cased, nothing trimmed
// (other bytes, among them UTF-8 sequences, stay as they are).
std::string VariableKey(std::string_view name);
// The key of a name after trimming white space at both ends.
std::string TrimmedVariableKey(std::string_view name);

// Services of the language layers that houses call; each is optional and
// installed once by the layer that provides it.
struct SymbolHouseServices {
  // Fills names with the variable names an array name stands for at the
  // current members of its sets. Without it an array declares no elements.
  void (*setElementNames)(CVariable* arrayVariable, std::vector<std::string>& names) = nullptr;
  // The own house of an environment. Without it no paused run is visible
  // to lookups.
  CSymbolHouse* (*environmentHouse)(const CEnvironmentCore* environment) = nullptr;
  // The variable a result house builds on demand from its source
  // environment's models. applies is set when that environment takes over
  // the lookup (it holds two or more models and does not simulate); the
  // result then replaces the house's own entry. Without it nothing is built
  // on demand.
  CVariable* (*onDemandVariable)(CSymbolHouse& house, std::string_view name, bool& applies) = nullptr;
};
SymbolHouseServices& HouseServices();

// The house of the run paused at a stop point, or null.
CSymbolHouse* PausedRunHouse();

// What a loaded value does to a variable of its name that the house holds
// already: takes its place, joins its value, or is dropped.
enum class SameNameRule { kReplace, kJoin, kKeep };

// Frees a loaded value of a kind (a Matrix*, C2DTable*, C3DTable* or
// C4DTable*) that no variable took; other kinds hold nothing to free.
void FreeLoadedValue(int kind, void* value);

class CSymbolHouse {
 public:
  CSymbolHouse();
  // Deletes every variable of both maps.
  virtual ~CSymbolHouse();
  CSymbolHouse(const CSymbolHouse&) = delete;
  CSymbolHouse& operator=(const CSymbolHouse&) = delete;

  // --- lookups (an absent name gives null) ---
  // This house only, by the upper-cased name (not trimmed); in a result
  // house while no program runs, the variable its source environment's
  // models build on demand.
  CVariable* GetVariable(std::string_view name);
  // The trimmed name in this house, then in the parent's own map, then in
  // the house of a run paused at a stop point.
  CVariable* FindVariable(std::string_view name);

  // --- creation and declaration ---
  // A new empty variable under the upper-cased name. An existing variable
  // under it raises "%s already existing at symbol house."; when that
  // returns (silent environment) the old entry is dropped, not deleted.
  CVariable* CreateVariable(std::string_view name, int kind);
  // The variable found anywhere in the chain (kind unchecked), else a new
  // one in this house.
  CVariable* FindOrCreateVariable(std::string_view name, int kind);
  // The declaration of the parser, the model loader, the scanner and the
  // built-in tables; updates a variable found in the chain.
  CVariable* DeclareVariable(std::string_view name, int kind, VariableValue value = {},
                             int id = 0, std::string_view description = {});
  // Re-keys the variable under its new name, which it takes as spelled.
  CVariable* RenameVariable(CVariable* variable, std::string_view newName);
  // The variable's matrix becomes a copy of matrix (null: no matrix).
  void SetVariableMatrix(const Matrix* matrix, CVariable* variable);
  // The variable takes matrix (owned from now on; null: no matrix) as its
  // value, its old value freed, its period the matrix's.
  static void KeepVariableMatrix(std::unique_ptr<Matrix> matrix, CVariable* variable);
  // Deletes every variable that is not a matrix, scalar, table or parameter
  // matrix, and every on-demand variable.
  void RemoveTransientVariables();

  // --- numbered parameter values ---
  // The value of parameter n; 0.0 when it was never set.
  double GetParamValue(int n) const;
  // Moves the record of n (new or not) to the end with the value.
  void SetParamValue(int n, double value);

  // --- attribute titles ---
  // Index of the title (an attribute keyword stands for its string-table
  // title), compared without regard to case; -1 when absent.
  int FindAttributeColumn(std::string_view title) const;
  // Index of the title, adding it before the equation and file titles when
  // absent; -1 for an empty title.
  int AddAttributeColumn(std::string_view title);
  // Makes sure the note and unit titles exist.
  void AddNoteAndUnitColumns();

  // --- loaded variables (SymbolHouseLoading.cpp) ---
  // A loaded value enters the house under name: value is a Matrix*,
  // C2DTable*, C3DTable* or C4DTable* by kind, null for a scalar (whose
  // number the caller stores into the variable returned); the house takes
  // it over in every case. A new name is declared with it and shown in the
  // panes under treeParent (0: in none); a name the house holds follows
  // rule. Returns the variable that holds the value; null when the old
  // variable was kept or could not join it.
  CVariable* InsertLoadedVariable(std::string_view name, int kind, void* value, const DataSource& source,
                                  HostHandle treeParent, SameNameRule rule);
  // The variable takes the loaded value, and its kind when that differs;
  // its old value is freed and the panes show it afresh (in a top house).
  // Returns the variable now holding the value: a sheet is replaced whole,
  // by a new variable of its name in the old sheet's book.
  CVariable* ReplaceLoadedValue(CVariable* variable, int kind, void* value, const DataSource& source,
                                HostHandle treeParent);
  // Joins the loaded value onto the variable's: a matrix at its dates
  // (CombineMatrixInto), a sheet's columns after the old ones; a scalar
  // takes the new number, which the caller stores. Other kinds, and kinds
  // that differ, are refused with a message box and the old value stays.
  // Takes the value over; false when nothing was joined.
  bool JoinLoadedValue(CVariable* variable, int kind, void* value);
  // Puts matrix s into the variable's matrix at s's dates, growing it; the
  // common period takes s's period in. When either has no dates, the rows
  // join by position (JoinByPosition).
  void CombineMatrixInto(CVariable* variable, const Matrix& s);
  void JoinByPosition(CVariable* variable, Matrix& t, const Matrix& s, const TimePeriod& oldPeriod,
                      const TimePeriod& sPeriod);
  // A loaded sheet joins the book of bookVariable under the full name of
  // book and sheet, listed among the book's sheets; a variable the house
  // holds under that name goes first. Returns the sheet's variable (null
  // when bookVariable holds no book).
  CVariable* AddLoadedSheetToBook(CVariable* bookVariable, std::unique_ptr<C2DTable> sheet,
                                  const DataSource& source);
  // Shows a loaded variable in the panes under treeParent by its kind and
  // gives it its source.
  void ShowLoadedVariable(CVariable* variable, const DataSource& source, HostHandle treeParent);

  // --- removing variables (SymbolHouseRemoval.cpp) ---
  // Removes the variable from the house and from the panes, a group or
  // book with its children's pane entries; a sheet leaves its book, and
  // the last sheet of a temporary book takes the book along. treeItem, the
  // variable's tree node, goes for tables; that of a matrix or scalar is
  // left to the caller. Kinds the panes do not show stay in the house.
  void RemoveVariable(CVariable* variable, HostHandle treeItem);
  // Removes the variable as RemoveVariable does, with its own tree node,
  // and a variable of any other kind all the same.
  void DeleteVariableWithPanes(CVariable* variable);

  // Called by a variable of this house as it is destroyed: its entry, when
  // the entry still holds it, becomes null (the key stays).
  void ForgetVariable(const CVariable* variable);

  // Changes whenever a name of this house may come to stand for another
  // variable (one is stored, dropped, renamed, forgotten or deleted), to a
  // value no house had before: a runner may keep a variable it looked up
  // here for as long as the value stays the same. Code that writes
  // m_mapVariables itself calls NamesChanged.
  std::uint64_t NameGeneration() const { return m_nNameGeneration; }
  void NamesChanged();

  // --- the record ---
  std::string m_strFilePath;                       // data file most recently read in
  CEnvironmentCore* m_pEnvironment = nullptr;      // environment that created the house
  CEnvironmentCore* m_pSourceEnvironment = nullptr;  // model environment of a result house
  CParamValueArray m_aParamValues;
  CSymbolHouse* m_pParent = nullptr;               // consulted after this house
  std::vector<std::string> m_aAttributeTitles;
  std::int32_t m_nAttributeSpare = 0;              // the word after the titles
  ModelRecord* m_pModel = nullptr;                 // model whose house this is
  TimePeriod m_tpCommon{-1, 1, -1, 1, 1};          // covers every dated series loaded
  VariableMap m_mapVariables;
  VariableMap m_mapOnDemand;                       // variables built on demand
  // Working state of the workbook reader: block type text, queue of pending
  // blocks (sheet, row, column triples with a parallel list of type texts)
  // and the blocks already visited.
  std::string m_strBlockType;
  std::vector<std::uint16_t> m_aPendingBlocks;
  std::vector<std::uint16_t> m_aVisitedBlocks;
  std::vector<std::string> m_aPendingBlockTypes;

 private:
  std::uint64_t m_nNameGeneration = 0;
  void TakeLoadedValue(CVariable* variable, void* newValue);
  void RemoveGroupVariable(CVariable* variable, HostHandle treeItem);
  void RemoveBookVariable(CVariable* variable, HostHandle treeItem);
  void RemoveSheetVariable(CVariable* variable, HostHandle treeItem);
  // Erases key when its entry is null or still names gone (a variable just
  // deleted or kept by a group).
  void DropKey(const std::string& key, const CVariable* gone);
  // A new variable of this house stored under key.
  CVariable* StoreNewVariable(const std::string& key, std::string_view name, int kind);
  void DeclareArrayElements(CVariable* arrayVariable, int elementKind);
  static void DeleteAll(VariableMap& map);
};

// Copies the value matrix and the second matrix of from into to. Either
// null raises "Copy matrix data form to failed".
void CopyVariableMatrixData(const CVariable* from, CVariable* to);
