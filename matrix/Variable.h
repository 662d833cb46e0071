#pragma once
// One named value of a symbol house.
//
// The kind of a variable is the parser's token code for names of that kind
// (tok::MATRIX_NAME, tok::SCALAR_NAME, ...), so the scanner hands the parser
// a name's kind straight from the variable it finds.
//
// The value is one 8-byte word: a double for the scalar kinds, otherwise a
// pointer whose type the kind gives. Which values the variable owns, and so
// frees when it is destroyed or its value is freed, is fixed per kind:
//   MATRIX_NAME, PARAM_MATRIX_NAME   Matrix*                    owned
//   DATA_SCOPE_NAME                  DataScope*                 owned
//   SET_NAME                         SetValue*                  owned
//   STRING_ARRAY_NAME                std::vector<std::string>*  owned
//   GROUP_NAME                       GroupValue*                the list is owned, its entries are not
//   TIME_PERIOD_NAME, TIME_NAME      TimePeriod*                owned
//   STRING_NAME                      const char*                not owned (the environment's texts)
//   FUNCTION*                        BuiltinFunctionAddress     not owned
//   any other kind                   as its class registers (RegisterVariableValueHooks)
// Classes built elsewhere (tables, Sub definitions, regression equations)
// register a destroy function for their kind in the .cpp that defines their
// constructor, so a variable can own them without this header knowing them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/HostTypes.h"
#include "matrix/TokenCodes.h"
#include "matrix/DataSource.h"
#include "matrix/TimePeriod.h"

class CSymbolHouse;
class CVariable;
class Matrix;
struct ProgramNode;

// Address of a built-in function's computing routine; the function table
// casts it back to its own signature.
using BuiltinFunctionAddress = void (*)();

// The 8-byte value word of a variable.
class VariableValue {
 public:
  VariableValue() = default;
  VariableValue(std::nullptr_t) {}
  VariableValue(const void* pointer) { Store(pointer); }
  VariableValue(BuiltinFunctionAddress function) { Store(function); }
  static VariableValue Double(double value) {
    VariableValue v;
    v.Store(value);
    return v;
  }
  // An int32 in the first four bytes, the other four zero.
  static VariableValue Int32(std::int32_t value) {
    VariableValue v;
    v.Store(value);
    return v;
  }

  double AsDouble() const { return Load<double>(); }
  void* AsPointer() const { return Load<void*>(); }
  BuiltinFunctionAddress AsFunction() const { return Load<BuiltinFunctionAddress>(); }
  std::int32_t AsInt32() const { return Load<std::int32_t>(); }
  // True when all eight bytes are zero: the variable has no value.
  bool IsZero() const {
    static constexpr unsigned char kZero[8] = {};
    return std::memcmp(bytes_, kZero, sizeof bytes_) == 0;
  }

 private:
  template <class T>
  void Store(T value) {
    static_assert(sizeof(T) <= 8);
    std::memset(bytes_, 0, sizeof bytes_);
    std::memcpy(bytes_, &value, sizeof value);
  }
  template <class T>
  T Load() const {
    T value;
    std::memcpy(&value, bytes_, sizeof value);
    return value;
  }
  unsigned char bytes_[8] = {};
};

// Value of a SET_NAME variable.
struct SetValue {
  std::vector<std::string> m_aMembers;  // member names in declaration order, as spelled
  std::string m_strCurrentMember;       // the member a LOOP over the set has reached
  std::int32_t m_bLooping = 0;          // 1 while a LOOP over the set runs
};

// One group of a GROUP_NAME variable: word 0 the group's number, the words
// after it the item numbers the group adds together. Entries belong to the
// environment whose parser made them.
using GroupEntry = std::vector<std::uint16_t>;

// Value of a GROUP_NAME variable: its entries in the order of the lines.
struct GroupValue {
  std::vector<GroupEntry*> m_aEntries;
};

// Per-kind handling of values whose classes live outside this library.
struct VariableValueHooks {
  // Frees a value that a variable of the kind owns; null: not owned.
  void (*destroy)(void* value) = nullptr;
  // Links a value declared into a variable back to that variable (the own
  // variable of a table); null: nothing to link.
  void (*attach)(void* value, CVariable* variable) = nullptr;
};

// Registers the hooks of a kind (replacing earlier ones). Kinds whose
// ownership is listed above as built in cannot be changed.
void RegisterVariableValueHooks(int kind, VariableValueHooks hooks);
// The hooks of a kind, or null when none are registered.
const VariableValueHooks* FindVariableValueHooks(int kind);

class CVariable {
 public:
  CVariable();
  // Frees the value by kind and the second matrix; in the owning house the
  // entry of this variable becomes null (its key stays).
  virtual ~CVariable();
  CVariable(const CVariable&) = delete;
  CVariable& operator=(const CVariable&) = delete;

  // --- value ---
  bool HasValue() const { return !m_Value.IsZero(); }
  double GetScalar() const { return m_Value.AsDouble(); }
  void SetScalar(double value) {
    m_Value = VariableValue::Double(value);
    m_bValueLent = false;
  }
  void* GetValuePointer() const { return m_Value.AsPointer(); }
  template <class T>
  T* GetValueAs() const {
    return static_cast<T*>(m_Value.AsPointer());
  }
  // The matrix of a matrix kind (null when none).
  Matrix* GetMatrix() const { return GetValueAs<Matrix>(); }
  // Takes the value word as it stands; the old value is not freed (see
  // FreeValue). What the new value's kind owns is freed by FreeValue or
  // the destructor.
  void StoreValue(VariableValue value) {
    m_Value = value;
    m_bValueLent = false;
  }
  // Takes a value word that someone else owns (the matrix a Sub's parameter
  // shares with its argument): FreeValue and the destructor let go of it
  // without freeing it, and the next StoreValue simply replaces it.
  void LendValue(VariableValue value) {
    m_Value = value;
    m_bValueLent = true;
  }
  bool IsValueLent() const { return m_bValueLent; }
  const VariableValue& GetValue() const { return m_Value; }
  // Frees what the variable owns of its value by its kind (nothing of a
  // lent value); the value becomes 0.
  void FreeValue();

  // The name as written by the user or the file (not upper-cased).
  const std::string& GetName() const { return m_strName; }

  // --- the record ---
  DataSource m_Source;                   // where a loaded variable came from
  CSymbolHouse* m_pOwner = nullptr;      // the house that created it
  std::int32_t m_nReserved1 = 0;
  void* m_pRunTarget = nullptr;          // model variable: data-scope node or ModelRecord*
  std::int32_t m_nReserved2 = 0;
  std::int32_t m_iFunctionId = 0;        // built-in function number
  std::string m_strName;
  std::string m_strDescription;          // empty when none; help text of a function
  std::int32_t m_nKind = 0;              // a name token code
  HostHandle m_hTreeItem = 0;            // node in the project tree, 0 when not shown
  HostHandle m_hTreeWindow = 0;          // that tree control
  HostHandle m_hListWindow = 0;          // the variable list that shows it
  std::int32_t m_bDerivative = 0;        // 1 on the "Deriv(%s On %s)" variables
  std::int32_t m_iListItem = -1;         // item number in that list + 1; -1 when not listed
  VariableValue m_Value;
  bool m_bValueLent = false;             // the value is someone else's (LendValue)
  std::int32_t m_nDeclaredKind = 0;      // a name token code some declarations store
  std::int32_t m_nReserved3 = 0;
  std::int32_t m_iModelRole = 0;         // 2 when a model equation computes the variable
  TimePeriod m_Period{-1, 1, -1, 1, -1}; // period of the stored matrix
  std::int32_t m_bAssigned = 0;          // set by matrix assignments and MAKE
  std::unique_ptr<Matrix> m_pSecondMatrix;  // a further matrix owned by the variable
  ProgramNode* m_pDerivModelExpression = nullptr;  // scalar expression of DERIV MODEL
  std::int32_t m_nReserved4 = 0;
  ProgramNode* m_pSubDefiningNode = nullptr;       // defining node of a Sub
  std::int32_t m_nReserved5 = 0;
  std::int32_t m_bFresh = 1;             // set on a new variable, cleared on derivative variables
  // Model copies of series and scalars: the equation that defines the
  // variable in its model, the Let flag of that equation, one column per
  // elapse of a derivative model, and the earliest point an equation reads.
  ProgramNode* m_pModelEquation = nullptr;
  std::int32_t m_bDefinition = 0;
  std::int32_t m_bElapseColumns = 0;
  TimePeriod m_RequiredPeriod{-1, 1, -1, 1, 0};
  // A program variable's copy in the model being solved, valid while the
  // serial number is that model's (see ModelRecord::ModelCopyOf).
  CVariable* m_pModelCopy = nullptr;
  std::int64_t m_nModelCopySerial = 0;
};

// One numbered parameter value of a house.
struct ParamValue {
  std::int32_t m_nNumber = 0;
  double m_dValue = 0.0;
};
// At most one record per number, in the order in which they were last set.
using CParamValueArray = std::vector<ParamValue>;
