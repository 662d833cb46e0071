/*
 * Evaluates expressions over 2D, 3D and 4D tables, passing each table as an untyped pointer inside
 * the run value. The pointer carries neither class nor ownership: the node's value kind selects
 * the casts, and IsFreeTable decides whether a table may be changed or deleted. Names normally
 * yield copies; arithmetic, joining and grouping then work in place on a free operand, or on a
 * copy of one that is held. Child selectors switch copying off while their parent runs, and lend
 * out a table that lives inside that parent.
 */
#include "eval/TableExpressions.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "util/NamesAndFlags.h"
#include "eval/ElementAssignment.h"
#include "eval/MatrixEvaluation.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarOperators.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/Variable.h"

namespace {

// The table pointer rides in the last two working words of the run value.
constexpr std::size_t kTableWord = 2;
// The copy in ValueTable and SetValueTable starts at word 2 and may cover two 32-bit words, so a
// pointer must not be wider than that.
static_assert(sizeof(void*) <= 2 * sizeof(std::int32_t));

// Environments whose child selector is running its parent expression.
std::unordered_map<const CEnvironment*, int>& CopyOffDepths() {
  // A count is kept rather than a flag because selectors nest: when the parent of a selector is
  // itself a selector, the inner one raises the count to 2 and must not switch copying back on
  // when it ends.
  static std::unordered_map<const CEnvironment*, int> depths;
  return depths;
}

// Copied results are off for the selector's lifetime and back on when it
// ends, also when an error unwinds it: a reused (silent) environment must
// not go on handing out variables' own tables.
class CopyResultsOff {
 public:
  explicit CopyResultsOff(const CEnvironment& env) : env_(&env) { ++CopyOffDepths()[env_]; }
  ~CopyResultsOff() {
    auto& depths = CopyOffDepths();
    auto it = depths.find(env_);
    // The entry is removed at zero because CopyResultsFlag tests only for its presence. It also
    // keeps a later environment at the same address from inheriting the state.
    if (it != depths.end() && --it->second <= 0) depths.erase(it);
  }
  // A copy would lower the count a second time when destroyed, without ever having raised it.
  CopyResultsOff(const CopyResultsOff&) = delete;
  CopyResultsOff& operator=(const CopyResultsOff&) = delete;

 private:
  const CEnvironment* env_;
};

// Returns a reference so callers can both read and set the flag. The table must not be null, and
// any kind other than 3D or 4D is treated as 2D.
std::int32_t& FreeFlag(void* table, int kind) {
  switch (kind) {
    case tok::C4DTABLE_NAME: return static_cast<C4DTable*>(table)->m_bTemporary;
    case tok::C3DTABLE_NAME: return static_cast<C3DTable*>(table)->m_bTemporary;
    default: return static_cast<C2DTable*>(table)->m_bTemporary;
  }
}

bool HeldByVariable(const CVariable* variable, const void* table) {
  return variable && variable->GetValuePointer() == table;
}

// A table that the run value of a parent expression made for the selector
// (not one a variable holds) must outlive the child it lends out: the
// environment keeps it.
void KeepParentAlive(CEnvironment& env, void* table, int kind) {
  // A table with an owner needs no help: whoever holds it decides how long the child stays valid.
  if (!table || !IsFreeTable(table, kind)) return;
  switch (kind) {
    case tok::C4DTABLE_NAME: env.KeepObject(std::unique_ptr<C4DTable>(static_cast<C4DTable*>(table))); break;
    case tok::C3DTABLE_NAME: env.KeepObject(std::unique_ptr<C3DTable>(static_cast<C3DTable*>(table))); break;
    default: env.KeepObject(std::unique_ptr<C2DTable>(static_cast<C2DTable*>(table))); break;
  }
  // Ownership has just passed to the environment. With the flag cleared, IsFreeTable rejects the
  // table, so later code neither takes it over nor deletes it a second time.
  FreeFlag(table, kind) = 0;
}

// The parent of a child selection, run as the variable's own table.
void* RunParent(CEnvironment& env, ProgramNode* parent, int kind) {
  // Callers run this while copying is switched off, so a named parent yields the variable's own
  // table and the child is found in the real data.
  void* table = ValueTable(RunNode(env, parent));
  if (!table)
    RaiseError(kind == tok::C4DTABLE_NAME ? "4DTable has not been created %s" : "3DTable has not been created %s",
               env.GetNodeSourceText(parent).c_str());
  return table;
}

// The key is the normalised name used for the search; the name as given appears only in the error
// message. A 4D parent yields a 3D child, and any other parent is read as 3D and yields a 2D
// child.
void* LookUpChild(CEnvironment& env, void* parent, int kind, const std::string& key, std::string_view name) {
  void* child = nullptr;
  if (kind == tok::C4DTABLE_NAME) {
    auto* group = static_cast<C4DTable*>(parent);
    child = group->FindBook(key);
    if (!child) {
      RaiseError("%s is not a child 3DTable of %s", std::string(name).c_str(), group->m_strName.c_str());
      return nullptr;
    }
    // The child still belongs to its parent. With its flag off, a later operation copies it
    // instead of changing the parent's data in place.
    static_cast<C3DTable*>(child)->m_bTemporary = 0;
  } else {
    auto* book = static_cast<C3DTable*>(parent);
    child = book->FindSheet(key);
    if (!child) {
      RaiseError("%s is not a child 2DTable of %s", std::string(name).c_str(), book->GetFullName().c_str());
      return nullptr;
    }
    static_cast<C2DTable*>(child)->m_bTemporary = 0;
  }
  // The flag is raised first so that the ownership fields alone decide whether KeepParentAlive
  // hands the parent to the environment.
  FreeFlag(parent, kind) = 1;
  KeepParentAlive(env, parent, kind);
  return child;
}

// Taken from the node, so the kind is known before the parent has been run. It must match the
// class of the table that comes back, because the casts rely on it.
int ParentKind(const ProgramNode* parent) { return parent ? parent->valueKind : 0; }

// --- the subtypes ---

RunValue TableName(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  // For an array of tables this is the element its loop is at. The variable is then looked up
  // again by name in the environment, and that one supplies the value.
  CVariable* v = GetTableByNameNode(env, node->child1.variable());
  if (!v) return result;
  const int kind = node->valueKind;
  CVariable* f = FindSymbol(env, v->GetName());
  // A variable of another class is read as no table, never misread.
  if (!f || !f->HasValue() || PlainTableKind(f->m_nKind) != kind) {
    RaiseError("%s has no been created", v->GetName().c_str());
    return result;
  }
  void* own = f->GetValuePointer();
  // A copy lets the consumer change the result without touching the variable. The variable's own
  // table is handed out only while a child selector is running its parent.
  if (CopyResultsFlag(env)) {
    void* copy = NewTable(kind);
    CopyTableInto(copy, own, kind);
    SetValueTable(result, copy);
  } else {
    SetValueTable(result, own);
  }
  return result;
}

// Changes w in place and only reads the other operands. Those that do not apply to the subtype
// arrive as null or 0, and the subtype tells which side of the operator the table was on.
void Calculate(void* w, int kind, int subtype, double number, const Matrix* matrix, const void* other, int op) {
  switch (kind) {
    case tok::C4DTABLE_NAME:
      static_cast<C4DTable*>(w)->CalculateWithTable(subtype, number, matrix, static_cast<const C4DTable*>(other), op);
      break;
    case tok::C3DTABLE_NAME:
      static_cast<C3DTable*>(w)->CalculateWithTable(subtype, number, matrix, static_cast<const C3DTable*>(other), op);
      break;
    default:
      static_cast<C2DTable*>(w)->CalculateWithOperand(subtype, number, matrix, static_cast<const C2DTable*>(other), op);
      break;
  }
}

RunValue Arithmetic(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  const int kind = node->valueKind;
  const int op = node->value.integer();
  void* left = nullptr;
  void* right = nullptr;
  const Matrix* matrix = nullptr;
  RunValue matrixValue;  // keeps an owned matrix alive while it is used
  double number = 0.0;
  // Operands made for this evaluation go when it ends, also when it fails.
  HeldTable heldLeft(kind);
  HeldTable heldRight(kind);
  // The table to be changed always ends up in left, even where it is the second operand. For 5 -
  // T, number is 5, left is T, and the subtype passed to Calculate preserves the order. Operands
  // are still run in source order.
  switch (node->subtype) {
    case Table_Op_Table_Node:
      left = heldLeft.Hold(ValueTable(RunNode(env, node->child1.node())));
      right = heldRight.Hold(ValueTable(RunNode(env, node->child2.node())));
      break;
    case Table_Op_Matrix_Node:
      left = heldLeft.Hold(ValueTable(RunNode(env, node->child1.node())));
      matrixValue = EvaluateMatrixExpression(env, node->child2.node());
      matrix = matrixValue.GetMatrix();
      break;
    case Matrix_Op_Table_Node:
      matrixValue = EvaluateMatrixExpression(env, node->child1.node());
      matrix = matrixValue.GetMatrix();
      left = heldLeft.Hold(ValueTable(RunNode(env, node->child2.node())));
      break;
    case Table_Op_Scalar_Node:
      left = heldLeft.Hold(ValueTable(RunNode(env, node->child1.node())));
      number = RunNode(env, node->child2.node()).value;
      break;
    default:  // Scalar_Op_Table_Node; unary minus has no number and is 0 - T
      if (ProgramNode* scalar = node->child1.node()) number = RunNode(env, scalar).value;
      left = heldLeft.Hold(ValueTable(RunNode(env, node->child2.node())));
      break;
  }
  HeldTable heldResult(kind);
  void* w = TakeOrCopyTable(left, kind);
  // If the operand itself was taken over, its first holder must let go before the result's holder
  // takes it, or both would be responsible for one table. If w is a copy, the operand stays with
  // its holder.
  heldLeft.ReleaseIf(w);
  heldResult.Hold(w);
  if (w) Calculate(w, kind, node->subtype, number, matrix, right, op);
  // Released only after the calculation, so an error that unwinds from it still finds the result
  // in a holder. A null operand skips the calculation and gives a null table.
  heldResult.Release();
  SetValueTable(result, w);
  return result;
}

// The selectors differ only in how the child is named: by a set's current member, a variable's
// name, a computed text, a position or a code. Running the parent and finding the child is left to
// the GetChildTable functions.
RunValue ChildSelection(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  ProgramNode* parent = node->child1.node();
  switch (node->subtype) {
    case Table_Child_By_Set_Node: {
      CVariable* set = node->child2.variable();
      const auto* value = set ? set->GetValueAs<SetValue>() : nullptr;
      if (!value || !value->m_bLooping) {
        RaiseError("Set %s must be looping.", set ? set->GetName().c_str() : "");
        return result;
      }
      SetValueTable(result, GetChildTableByName(env, parent, value->m_strCurrentMember));
      break;
    }
    case Table_Child_By_Name_Node: {
      CVariable* name = node->child2.variable();
      // The name of the variable is the key here, not its value.
      SetValueTable(result, GetChildTableByName(env, parent, name ? name->GetName() : std::string()));
      break;
    }
    case Table_Child_By_Text_Node: {
      // Kept in a local so the text remains available until the lookup has finished.
      const RunValue text = RunNode(env, node->child2.node());
      SetValueTable(result, GetChildTableByName(env, parent, text.text ? text.text : ""));
      break;
    }
    case Table_Child_By_Index_Node: {
      const int n = TruncateToInt32(RunNode(env, node->child2.node()).value);
      // The lower bound is tested here and the upper one in GetChildTableByIndex, where the number
      // of children is known.
      if (n < 1) {
        RaiseError("Index of child table must be >=1, curr =%d", n);
        return result;
      }
      SetValueTable(result, GetChildTableByIndex(env, parent, n));
      break;
    }
    default:  // Table_Sheet_Node
      // The code is truncated but not range-checked here; GetChildTableByCode raises if it matches
      // no child.
      SetValueTable(result, GetChildTableByCode(env, parent, TruncateToInt32(RunNode(env, node->child2.node()).value)));
      break;
  }
  return result;
}

// Follows the ownership steps of Arithmetic: the first operand is taken over or copied and then
// extended, while the second is only read and stays with its holder until the function ends.
RunValue Join(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  const int kind = node->valueKind;
  HeldTable heldFirst(kind);
  HeldTable heldSecond(kind);
  void* first = heldFirst.Hold(ValueTable(RunNode(env, node->child1.node())));
  void* second = heldSecond.Hold(ValueTable(RunNode(env, node->child2.node())));
  HeldTable heldResult(kind);
  void* w = TakeOrCopyTable(first, kind);
  heldFirst.ReleaseIf(w);
  heldResult.Hold(w);
  if (w) {
    switch (kind) {
      case tok::C4DTABLE_NAME:
        static_cast<C4DTable*>(w)->Combine(node->subtype, static_cast<const C4DTable*>(second));
        break;
      case tok::C3DTABLE_NAME:
        static_cast<C3DTable*>(w)->Combine(node->subtype, static_cast<const C3DTable*>(second));
        break;
      default: static_cast<C2DTable*>(w)->Combine(node->subtype, static_cast<const C2DTable*>(second)); break;
    }
  }
  heldResult.Release();
  SetValueTable(result, w);
  return result;
}

RunValue Grouping(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  const int kind = node->valueKind;
  HeldTable heldResult(kind);
  // The operand goes straight into TakeOrCopyTable, so only the table that will be changed needs a
  // holder.
  void* w = heldResult.Hold(TakeOrCopyTable(ValueTable(RunNode(env, node->child1.node())), kind));
  CVariable* group = node->child2.variable();
  // The node's value is inverted: 0 selects grouping with columns = 1, and any other value gives
  // 0.
  const int columns = node->value.integer() == 0 ? 1 : 0;
  if (w) {
    switch (kind) {
      case tok::C4DTABLE_NAME: static_cast<C4DTable*>(w)->GroupItems(group, columns); break;
      case tok::C3DTABLE_NAME: static_cast<C3DTable*>(w)->GroupItems(group, columns); break;
      default: static_cast<C2DTable*>(w)->GroupItems(group, columns); break;
    }
  }
  heldResult.Release();
  SetValueTable(result, w);
  return result;
}

}  // namespace

// Copied bytewise because the words are 32-bit integers: reading a pointer through a cast could
// break alignment and aliasing rules.
void* ValueTable(const RunValue& value) {
  void* table = nullptr;
  std::memcpy(&table, &value.work[kTableWord], sizeof table);
  return table;
}

void SetValueTable(RunValue& value, void* table) {
  std::memcpy(&value.work[kTableWord], &table, sizeof table);
}

// An array variable counts as the kind of its elements, so an array of 3D tables gives the plain
// 3D kind. Zero stands for anything that is not a table and matches none of the table kinds.
int PlainTableKind(int kind) {
  switch (kind) {
    case tok::C2DTABLE_NAME:
    case tok::ARRAY_C2DTABLE_NAME: return tok::C2DTABLE_NAME;
    case tok::C3DTABLE_NAME:
    case tok::ARRAY_C3DTABLE_NAME: return tok::C3DTABLE_NAME;
    case tok::C4DTABLE_NAME:
    case tok::ARRAY_C4DTABLE_NAME: return tok::C4DTABLE_NAME;
    default: return 0;
  }
}

// Symbols that are not arrays pass through unchanged. An array must resolve to exactly one element
// name; none or several means it is not in a loop. Null is returned after an error, and also for a
// null symbol without one.
CVariable* GetTableByNameNode(CEnvironment& env, CVariable* symbol) {
  if (!symbol) return nullptr;
  const int kind = symbol->m_nKind;
  if (kind != tok::ARRAY_C2DTABLE_NAME && kind != tok::ARRAY_C3DTABLE_NAME && kind != tok::ARRAY_C4DTABLE_NAME)
    return symbol;
  std::vector<std::string> names;
  GetSetElementNames(symbol, names);
  if (names.size() != 1) {
    RaiseError("%s must be looping...", symbol->GetName().c_str());
    return nullptr;
  }
  CVariable* member = env.m_pHouse ? env.m_pHouse->GetVariable(names.front()) : nullptr;
  if (!member) RaiseError("%s has not been declared", names.front().c_str());
  return member;
}

// The caller owns the new table and must pass the same kind to DeleteTable or to a holder.
void* NewTable(int kind) {
  switch (kind) {
    case tok::C4DTABLE_NAME: return new C4DTable(nullptr);
    case tok::C3DTABLE_NAME: return new C3DTable();
    default: return new C2DTable();
  }
}

// Both pointers must really be of the given kind, since nothing here checks them.
void CopyTableInto(void* target, const void* source, int kind) {
  switch (kind) {
    case tok::C4DTABLE_NAME:
      static_cast<C4DTable*>(target)->CopyFrom(static_cast<const C4DTable*>(source));
      break;
    case tok::C3DTABLE_NAME:
      static_cast<C3DTable*>(target)->CopyFrom(static_cast<const C3DTable*>(source));
      break;
    default: static_cast<C2DTable*>(target)->CopyFrom(static_cast<const C2DTable*>(source)); break;
  }
}

// The flag alone is not enough: a table may be marked temporary and still belong to a house or a
// variable. The own variable counts only if it currently holds this very table. For 2D and 3D
// tables a parent variable also makes the table held.
bool IsFreeTable(const void* table, int kind) {
  if (!table) return false;
  switch (kind) {
    case tok::C4DTABLE_NAME: {
      const auto* t = static_cast<const C4DTable*>(table);
      return t->m_bTemporary != 0 && !t->m_pOwningHouse && !HeldByVariable(t->m_pOwnVariable, t);
    }
    case tok::C3DTABLE_NAME: {
      const auto* t = static_cast<const C3DTable*>(table);
      return t->m_bTemporary != 0 && !t->m_pOwningHouse && !t->m_pParentVariable &&
             !HeldByVariable(t->m_pOwnVariable, t);
    }
    default: {
      const auto* t = static_cast<const C2DTable*>(table);
      return t->m_bTemporary != 0 && !t->m_pOwningHouse && !t->m_pParentVariable &&
             !HeldByVariable(t->m_pOwnVariable, t);
    }
  }
}

// The cast is needed for the right destructor to run, as deleting through an untyped pointer is
// undefined.
void DeleteTable(void* table, int kind) {
  if (!table) return;
  switch (kind) {
    case tok::C4DTABLE_NAME: delete static_cast<C4DTable*>(table); break;
    case tok::C3DTABLE_NAME: delete static_cast<C3DTable*>(table); break;
    default: delete static_cast<C2DTable*>(table); break;
  }
}

void DeleteIfFree(void* table, int kind) {
  if (IsFreeTable(table, kind)) DeleteTable(table, kind);
}

// Returns a table the caller may change: the operand itself when it is free, otherwise a new copy.
// Null stays null.
void* TakeOrCopyTable(void* table, int kind) {
  if (!table) return nullptr;
  // A table some owner holds is never taken over, whatever its flag says:
  // changing it would change its owner's data.
  const bool free = IsFreeTable(table, kind);
  // Ownership was read just before, and that order matters: once the flag is set, an unowned table
  // that had been marked as not temporary would pass for free and be taken over.
  FreeFlag(table, kind) = 1;
  if (free) return table;
  void* copy = NewTable(kind);
  CopyTableInto(copy, table, kind);
  return copy;
}

// Copying is off only within the inner block, while the parent runs, so the lookup afterwards
// works under the normal setting again.
void* GetChildTableByName(CEnvironment& env, ProgramNode* parent, std::string_view name) {
  const std::string key = NormalizeName(std::string(name));
  const int kind = ParentKind(parent);
  void* table = nullptr;
  {
    CopyResultsOff off(env);
    table = RunParent(env, parent, kind);
  }
  if (!table) return nullptr;
  return LookUpChild(env, table, kind, key, name);
}

void* GetChildTableByIndex(CEnvironment& env, ProgramNode* parent, int n) {
  const int kind = ParentKind(parent);
  void* table = nullptr;
  {
    CopyResultsOff off(env);
    table = RunParent(env, parent, kind);
  }
  if (!table) return nullptr;
  std::size_t count = 0;
  const CStringArray* items = nullptr;
  if (kind == tok::C4DTABLE_NAME) {
    const auto* group = static_cast<const C4DTable*>(table);
    // A table that belongs to a house keeps its children as variables, and others keep them as
    // tables; the count has to come from the map in use.
    count = group->m_pOwningHouse ? group->m_mapChildVariables.size() : group->m_mapChildTables.size();
    items = &group->m_aItems[3];
  } else {
    const auto* book = static_cast<const C3DTable*>(table);
    count = book->m_pOwningHouse ? book->m_mapChildVariables.size() : book->m_mapChildTables.size();
    items = &book->m_aItems[2];
  }
  // The count is unsigned, so a negative n would convert to a huge value and be rejected as well.
  if (static_cast<std::size_t>(n) > count) {
    RaiseError("Index (%d) of child table is more than the total tables (%d)", n, static_cast<int>(count));
    return nullptr;
  }
  // The position is turned into a name through the item list, and the child is then found by that
  // name. Positions are one-based, so n = 2 reads item 1.
  const std::string name = NormalizeName(ItemName(*items, n - 1));
  return LookUpChild(env, table, kind, name, name);
}

// Always yields a 2D table, even from a 4D parent, unlike the selectors by name and position,
// which go down one level.
C2DTable* GetChildTableByCode(CEnvironment& env, ProgramNode* parent, int code) {
  const int kind = ParentKind(parent);
  void* table = nullptr;
  {
    CopyResultsOff off(env);
    table = RunParent(env, parent, kind);
  }
  if (!table) return nullptr;
  C2DTable* slice = nullptr;
  if (kind == tok::C4DTABLE_NAME) {
    auto* group = static_cast<C4DTable*>(table);
    slice = group->GetChildByCode(code);
    if (!slice) RaiseError("Can not get a child 2DTable of %s by %d", group->m_strName.c_str(), code);
  } else {
    auto* book = static_cast<C3DTable*>(table);
    slice = book->GetChildByCode(code);
    if (!slice) RaiseError("Can not get a child 2DTable of %s by %d", book->GetFullName().c_str(), code);
  }
  if (!slice) return nullptr;
  // The slice is only lent out, so it is marked as not temporary; changing it later makes a copy.
  // The parent is then kept alive if nothing else owns it, because the slice pointer depends on
  // it.
  slice->m_bTemporary = 0;
  KeepParentAlive(env, table, kind);
  return slice;
}

// Gives 1 when table names should yield copies, and 0 while at least one selector of this
// environment is running its parent.
int CopyResultsFlag(const CEnvironment& env) {
  const auto& depths = CopyOffDepths();
  return depths.find(&env) == depths.end() ? 1 : 0;
}

// A null node gives an empty run value without an error, while an unknown subtype raises and then
// gives the same. Every subtype listed here must also be handled by the function it is sent to, as
// some of those treat their last case as the default.
RunValue RunTableExpress(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue{};
  switch (node->subtype) {
    case Table_Name_Node: return TableName(env, node);
    case Table_Op_Table_Node:
    case Table_Op_Matrix_Node:
    case Matrix_Op_Table_Node:
    case Table_Op_Scalar_Node:
    case Scalar_Op_Table_Node: return Arithmetic(env, node);
    case Table_Child_By_Set_Node:
    case Table_Child_By_Name_Node:
    case Table_Child_By_Text_Node:
    case Table_Child_By_Index_Node:
    case Table_Sheet_Node: return ChildSelection(env, node);
    case Table_Append_Columns_Node:
    case Table_Append_Rows_Node: return Join(env, node);
    case Table_Group_Node: return Grouping(env, node);
    default: RaiseError("missing code for run table node type %d", node->subtype); return RunValue{};
  }
}

// Registration happens as a side effect of initialising this constant, before the program starts
// running table nodes.
static const bool kTableExpressRegistered = RegisterNodeRunner(RunnerId::TableExpress, &RunTableExpress);
