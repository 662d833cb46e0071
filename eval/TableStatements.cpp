/*
 * Carries out the table statements of a parsed program: assignment, element arithmetic, naming of
 * axes and items, restructuring and the MAKE forms. RunTableStatement picks a handler by the
 * node's subtype, and the handler reads its operands from child slots whose meaning depends on
 * that subtype. Handlers that change an existing table find it through LookUp and cast the untyped
 * pointer by the kind found there, so the two must stay together. Whole-table assignment goes to
 * the house directly and settles ownership with HeldTable. At start-up the code also installs the
 * callbacks that read index expressions.
 */
#include "eval/TableStatements.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
#include "eval/MatrixEvaluation.h"
#include "eval/MatrixExpress.h"
#include "eval/TableExpressions.h"
#include "eval/TableMaking.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarOperators.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableBuild.h"
#include "matrix/TableElements.h"
#include "matrix/Variable.h"

namespace {

// An absent operand counts as 0, which callers rely on: a missing item number, for example, fails
// their test for a 1-based index.
double NumberOf(CEnvironment& env, ProgramNode* node) { return node ? RunNode(env, node).value : 0.0; }

int AxisCount(int kind) {
  switch (kind) {
    case tok::C4DTABLE_NAME: return 4;
    case tok::C3DTABLE_NAME: return 3;
    default: return 2;
  }
}

// The table a variable holds when it is of the kind; null otherwise, so a
// value of another class is never read as a table.
void* TableOf(const CVariable* variable, int kind) {
  if (!variable || !variable->HasValue() || PlainTableKind(variable->m_nKind) != kind) return nullptr;
  return variable->GetValuePointer();
}

// The name can be set while the table is null; handlers test the table before using it and take
// the name for their error message. The kind is the plain one, also for a member of a table array.
struct Target {
  CVariable* name = nullptr;      // the variable the name stands for
  CVariable* variable = nullptr;  // the variable whose table the statement changes
  int kind = 0;
  void* table = nullptr;
};

// The lookup of the table statements: the environment's own copy of the
// table (made on first use), or the project's table while a text data file
// is read back.
Target LookUp(CEnvironment& env, ProgramNode* node) {
  Target target;
  target.name = GetTableByNameNode(env, node->child1.variable());
  if (!target.name) return target;
  target.kind = PlainTableKind(target.name->m_nKind);
  CSymbolHouse* house = env.m_pHouse.get();
  if (!house) return target;
  if (ReadingTextDataFile())
    target.variable = house->m_pParent ? house->m_pParent->GetVariable(target.name->GetName()) : nullptr;
  else
    target.variable = CopyTableVariable(house, target.name->GetName(), target.kind, 1);
  target.table = TableOf(target.variable, target.kind);
  return target;
}

const char* NameOf(const Target& target) { return target.name ? target.name->GetName().c_str() : ""; }

// Changes the first table in place and only reads the other. The casts are unchecked, so both
// pointers must be tables of the given kind.
void CombineElementwise(void* table, int kind, const void* other, int op) {
  switch (kind) {
    case tok::C4DTABLE_NAME:
      static_cast<C4DTable*>(table)->CalculateWithTable(Table_Op_Table_Node, 0, nullptr,
                                                        static_cast<const C4DTable*>(other), op);
      break;
    case tok::C3DTABLE_NAME:
      static_cast<C3DTable*>(table)->CalculateWithTable(Table_Op_Table_Node, 0, nullptr,
                                                        static_cast<const C3DTable*>(other), op);
      break;
    default:
      static_cast<C2DTable*>(table)->CalculateWithOperand(Table_Op_Table_Node, 0, nullptr,
                                                          static_cast<const C2DTable*>(other), op);
      break;
  }
}

// An operation other than plain assignment combines into the table already there. When the target
// has none, the operation is ignored and the right side is stored as it is, just as in a plain
// assignment.
void AssignTable(CEnvironment& env, ProgramNode* node) {
  CVariable* v = GetTableByNameNode(env, node->child1.variable());
  CSymbolHouse* house = env.m_pHouse.get();
  if (!v || !house) return;
  const int kind = PlainTableKind(v->m_nKind);
  const int op = node->value.integer();
  CVariable* t = house->GetVariable(v->GetName());
  if (!t) t = house->CreateVariable(v->GetName(), kind);
  if (!t) return;
  // The old table goes before the right side runs, so a right side naming
  // the target finds no table.
  if (op == kTableAssign && t->HasValue()) t->FreeValue();
  // The new table goes when the statement ends unless t keeps it, also when
  // combining or registering it fails.
  HeldTable held(kind);
  // A lent right side is copied here, so when the target is combined with itself the operand is a
  // separate table and the elements read do not change during the work. The holder then deletes
  // that operand on return.
  void* n = held.Hold(TakeOrCopyTable(ValueTable(RunNode(env, node->child2.node())), kind));
  if (!n) return;
  // TableOf also gives null for a value of another kind, so such a value is not combined with but
  // freed and replaced below.
  if (void* old = TableOf(t, kind); op != kTableAssign && old) {
    CombineElementwise(old, kind, n, op);
    return;
  }
  if (t->HasValue()) t->FreeValue();  // a value of another kind
  switch (kind) {
    case tok::C4DTABLE_NAME: {
      auto* group = static_cast<C4DTable*>(n);
      group->m_strName = v->GetName();
      group->RegisterInSymbolHouse(house, t);
      break;
    }
    case tok::C3DTABLE_NAME: {
      auto* book = static_cast<C3DTable*>(n);
      book->m_strGroupName.clear();
      book->m_strName = v->GetName();
      book->RegisterInSymbolHouse(house, t);
      break;
    }
    default: static_cast<C2DTable*>(n)->RegisterInSymbolHouse(house, t); break;
  }
  // Registration makes the table t's value; one that did not become it
  // (no house) has no owner and goes with the holder.
  if (t->GetValuePointer() == n) held.Release();
}

// Sorts the operands by subtype before one call to the table class. Assignments of a number take
// it from child2 and their place from child3; copies take the source from child2, the place from
// child3 and an optional factor from child4.
void ElementArithmetic(CEnvironment& env, ProgramNode* node) {
  const Target target = LookUp(env, node);
  if (!target.table) {
    RaiseError("%s has no been created", NameOf(target));
    return;
  }
  const int subtype = node->subtype;
  const int op = node->value.integer();
  double number = 0.0;
  ProgramNode* at = nullptr;
  ProgramNode* from = nullptr;
  int hasFactor = 0;
  double factor = 0.0;
  switch (subtype) {
    case Table_Assign_Scalar_Node: number = NumberOf(env, node->child2.node()); break;
    case Table_Cell_Assign_Node:
    case Table_Range_Assign_Node:
    case Table_Row_Group_Assign_Node:
    case Table_Col_Group_Assign_Node:
      number = NumberOf(env, node->child2.node());
      at = node->child3.node();
      break;
    default:  // the copies between cells, rows and columns
      at = node->child3.node();
      from = node->child2.node();
      // The flag keeps a factor of 0 apart from no factor: an expression that yields 0 gives
      // hasFactor 1 and factor 0, a missing child4 gives hasFactor 0.
      if (ProgramNode* k = node->child4.node()) {
        factor = NumberOf(env, k);
        hasFactor = 1;
      }
      break;
  }
  // Assigning a number to the whole table has no index expressions to evaluate, so it passes no
  // environment; the other subtypes need one for EvaluateIndexNode.
  CEnvironmentCore* core = subtype == Table_Assign_Scalar_Node ? nullptr : &env;
  switch (target.kind) {
    case tok::C4DTABLE_NAME:
      static_cast<C4DTable*>(target.table)
          ->ApplyCalculation(subtype, op, number, core, at, from, -1, -1, hasFactor, factor);
      break;
    case tok::C3DTABLE_NAME:
      static_cast<C3DTable*>(target.table)
          ->ApplyCalculation(subtype, op, number, core, at, from, -1, -1, hasFactor, factor);
      break;
    default:
      static_cast<C2DTable*>(target.table)
          ->ApplyCalculation(subtype, op, number, core, at, from, -1, -1, hasFactor, factor);
      break;
  }
}

void SetAxisName(void* table, int kind, int axis, std::string_view text) {
  switch (kind) {
    case tok::C4DTABLE_NAME: static_cast<C4DTable*>(table)->SetAxisName(axis, text); break;
    case tok::C3DTABLE_NAME: static_cast<C3DTable*>(table)->SetAxisName(axis, text); break;
    default: static_cast<C2DTable*>(table)->SetAxisName(axis, text); break;
  }
}

void AxisNamesFromList(CEnvironment& env, ProgramNode* node) {
  const Target target = LookUp(env, node);
  const RunValue list = RunNode(env, node->child2.node());
  if (!target.table) {
    RaiseError("Table %s has not been made", NameOf(target));
    return;
  }
  const int axes = AxisCount(target.kind);
  // The loop runs one step past the axes because the list may end with the spare name, kept in
  // slot 4. For a 2D table entries 0 and 1 name the axes and entry 2 goes to slot 4; further
  // entries are ignored.
  for (int i = 0; i <= axes; ++i) {
    std::string text;
    if (list.stringList && static_cast<std::size_t>(i) < list.stringList->size()) text = (*list.stringList)[i];
    text = TrimTrailingWhiteSpace(text);
    // A blank or missing entry leaves the present name alone, so a list can rename the second axis
    // without touching the first.
    if (text.empty()) continue;
    SetAxisName(target.table, target.kind, i < axes ? i : 4, text);
  }
}

// An axis index of the table; any other index addresses the spare name.
int AxisOrSpare(int axis, int kind) { return axis < 0 || axis >= AxisCount(kind) ? 4 : axis; }

// Unlike the list form, this one passes the text on untrimmed and even when empty.
void OneAxisName(CEnvironment& env, ProgramNode* node) {
  const Target target = LookUp(env, node);
  if (!target.table) {
    RaiseError("Table %s has not been made", NameOf(target));
    return;
  }
  const int axis = AxisOrSpare(TruncateToInt32(NumberOf(env, node->value.node())), target.kind);
  const RunValue text = RunNode(env, node->child2.node());
  SetAxisName(target.table, target.kind, axis, text.text ? text.text : "");
}

// Serves two forms. With an item number, SetItems gets a null list, the 1-based number and one
// text; without it, a list, -1 and an empty text. The number is tested before LookUp, so a bad one
// ends the statement before any table is looked up or copied.
void ItemNames(CEnvironment& env, ProgramNode* node) {
  const bool one = node->subtype == Item_Name_Assign_At_Node;
  int item = -1;
  std::string text;
  // Declared outside the branches because items points to its string list until SetItems has run.
  RunValue list;
  if (one) {
    item = TruncateToInt32(NumberOf(env, node->child3.node()));
    if (item <= 0) {
      RaiseError("The item number of a axis is a 1 based index");
      return;
    }
    const RunValue value = RunNode(env, node->child2.node());
    // Tab-separated fields of an item become its lines.
    for (const char* p = value.text ? value.text : ""; *p; ++p) {
      // Carriage returns are dropped, so a text of a, tab, b, carriage return becomes two lines, a
      // and b.
      if (*p == '\t')
        text += '\n';
      else if (*p != '\r')
        text += *p;
    }
  } else {
    list = RunNode(env, node->child2.node());
  }
  const Target target = LookUp(env, node);
  if (!target.table) {
    RaiseError("Table %s has not been made", NameOf(target));
    return;
  }
  const int axis = AxisOrSpare(TruncateToInt32(NumberOf(env, node->value.node())), target.kind);
  const CStringArray* items = one ? nullptr : list.stringList;
  static const CStringArray kNoItems;
  // An expression without a list is passed as an empty list, which keeps a null pointer as the
  // mark of the single-item form.
  if (!one && !items) items = &kNoItems;
  switch (target.kind) {
    case tok::C4DTABLE_NAME: static_cast<C4DTable*>(target.table)->SetItems(axis, items, item, text); break;
    case tok::C3DTABLE_NAME: static_cast<C3DTable*>(target.table)->SetItems(axis, items, item, text); break;
    default: static_cast<C2DTable*>(target.table)->SetItems(axis, items, item, text); break;
  }
}

// Clears the time-cut flag for its lifetime, so that a name yields its own
// matrix and not a cut of it to the current period.
class NoTimeCut {
 public:
  // The old value is saved, not assumed to be 1, so nested uses restore correctly, and the
  // destructor restores it also when an error unwinds.
  explicit NoTimeCut(CEnvironment& env) : env_(env), saved_(env.m_bTimeChecked) { env.m_bTimeChecked = 0; }
  ~NoTimeCut() { env_.m_bTimeChecked = saved_; }
  NoTimeCut(const NoTimeCut&) = delete;
  NoTimeCut& operator=(const NoTimeCut&) = delete;

 private:
  CEnvironment& env_;
  int saved_;
};

// A value of 0 replaces the column texts, any other value the row names. A missing list acts as an
// empty one and so clears them.
void MatrixItemNames(CEnvironment& env, ProgramNode* node) {
  NoTimeCut noCut(env);
  const RunValue matrixValue = EvaluateMatrixExpression(env, node->child1.node());
  Matrix* m = matrixValue.GetMatrix();
  const RunValue list = RunNode(env, node->child2.node());
  if (!m) return;
  MatrixLabels* labels = m->labels();
  if (!labels) return;
  static const CStringArray kNoTexts;
  const CStringArray& texts = list.stringList ? *list.stringList : kNoTexts;
  if (node->value.integer() == 0) {
    // Must come before the texts are replaced: an unnamed matrix takes over its old first column
    // text as its name, which would otherwise be lost.
    if (std::string(m->name()).empty() && !labels->m_ColumnTexts.empty())
      m->set_name(GetArrayField(labels->m_ColumnTexts, 0, 0));
    labels->m_ColumnTexts = texts;
  } else {
    labels->m_RowNames = texts;
    labels->m_TimePeriod.frequency = 0;  // the rows are no longer dated
  }
}

// The axis indexes the array unchecked, here and in AxisNameOf; Restructure tests it against
// AxisCount before calling either.
int ItemCount(const void* table, int kind, int axis) {
  switch (kind) {
    case tok::C4DTABLE_NAME: return static_cast<int>(static_cast<const C4DTable*>(table)->m_aItems[axis].size());
    case tok::C3DTABLE_NAME: return static_cast<int>(static_cast<const C3DTable*>(table)->m_aItems[axis].size());
    default: return static_cast<int>(static_cast<const C2DTable*>(table)->m_aItems[axis].size());
  }
}

std::string AxisNameOf(const void* table, int kind, int axis) {
  switch (kind) {
    case tok::C4DTABLE_NAME: return static_cast<const C4DTable*>(table)->m_strAxisNames[axis];
    case tok::C3DTABLE_NAME: return static_cast<const C3DTable*>(table)->m_strAxisNames[axis];
    default: return static_cast<const C2DTable*>(table)->m_strAxisNames[axis];
  }
}

// Inserts, removes or moves items along one axis. The code in child3 packs axis and operation as
// decimal digits: 23 means axis 2, counted from 0, and operation 3, a move. The item number p
// counts from 1, while the table classes are called with p - 1. The sign of step gives the
// direction, and a missing step counts as 1.
void Restructure(CEnvironment& env, ProgramNode* node) {
  const int code = node->child3.integer();
  const int axis = code / 10;
  const int operation = code % 10;
  const int p = TruncateToInt32(NumberOf(env, node->child2.node()));
  const int step = node->value ? TruncateToInt32(NumberOf(env, node->value.node())) : 1;
  if (step == 0) return;

  CVariable* v = GetTableByNameNode(env, node->child1.variable());
  // Testing the named variable first raises the error before LookUp asks for a copy in the
  // environment's house.
  if (!v || !v->HasValue()) {
    RaiseError("%s has not created tables", v ? v->GetName().c_str() : "");
    return;
  }
  const Target target = LookUp(env, node);
  if (!target.table) {
    RaiseError("%s has not created tables", v->GetName().c_str());
    return;
  }
  const char* name = v->GetName().c_str();
  const int kind = target.kind;
  const int axes = AxisCount(kind);
  if (axis < 0 || axis > axes - 1) {
    RaiseError("Table %s has only %d Axis-s, but you specified the %d(th) Axis", name, axes, axis + 1);
    return;
  }
  const int count = ItemCount(target.table, kind, axis);
  const std::string axisName = AxisNameOf(target.table, kind, axis);
  if (p < 1) {
    RaiseError("The processing target item must be equal or greater than 1, but you specified %d(th) Item", p);
    return;
  }
  if (p > count) {
    RaiseError("The %d(th) Axis (%s) of Table %s has only %d Items, but you specified the %d(th) Item", axis,
               axisName.c_str(), name, count, p);
    return;
  }
  void* table = target.table;
  auto insert = [&](int index, int blank, int after) {
    switch (kind) {
      case tok::C4DTABLE_NAME: static_cast<C4DTable*>(table)->InsertItem(axis, index, blank, after); break;
      case tok::C3DTABLE_NAME: static_cast<C3DTable*>(table)->InsertItem(axis, index, blank, after); break;
      default: static_cast<C2DTable*>(table)->InsertItem(axis, index, blank, after); break;
    }
  };
  auto remove = [&](int index) {
    switch (kind) {
      case tok::C4DTABLE_NAME: static_cast<C4DTable*>(table)->DeleteItem(axis, index); break;
      case tok::C3DTABLE_NAME: static_cast<C3DTable*>(table)->DeleteItem(axis, index); break;
      default: static_cast<C2DTable*>(table)->DeleteItem(axis, index); break;
    }
  };
  switch (operation) {
    case 0:
    case 1: {
      const int times = step < 0 ? -step : step;
      // The index advances by one per insertion to keep pace with the items already added. For p =
      // 2 and step = -2 the calls use indexes 1 and 2 with after 0; for step = 2 they use the same
      // indexes with after 1.
      for (int k = 0; k < times; ++k) insert(p - 1 + k, operation == 0 ? 1 : 0, step > 0 ? 1 : 0);
      break;
    }
    case 2: {
      // The range is inclusive, counts from 1 and contains p at one end. Both p = 2 with step 3
      // and p = 4 with step -3 give items 2 to 4.
      const int first = step > 0 ? p : p + step + 1;
      const int last = step > 0 ? p + step - 1 : p;
      if (first < 1 || last > count) {
        RaiseError(
            "The %d(th) Axis (%s) of Table %s has only %d Items, but you specified a removal from item %d to the "
            "%d(th) Item",
            axis, axisName.c_str(), name, count, first, last);
        return;
      }
      // At least one item must remain on the axis: with 3 items, p = 1 and step 3 passes the range
      // test but is refused here.
      if ((step < 0 ? -step : step) >= count) {
        RaiseError("The %d(th) Axis (%s) of Table %s has only %d Items. You can not remove all these items", axis,
                   axisName.c_str(), name, count);
        return;
      }
      // Going from the last item down keeps the indexes of those still to be removed valid; items
      // 2 to 4 go as indexes 3, 2, 1.
      for (int i = last - 1; i >= first - 1; --i) remove(i);
      break;
    }
    case 3: {
      // Only the destination needs testing, since p is already known to lie within 1 to count.
      // MoveItem receives the signed distance, not the destination.
      const int to = p + step;
      if (to <= 0 || to > count) {
        RaiseError("The %d(th) Axis (%s) of Table %s has only %d Items, but you specified a movement to the %d(th) Item",
                   axis, axisName.c_str(), name, count, to);
        return;
      }
      switch (kind) {
        case tok::C4DTABLE_NAME: static_cast<C4DTable*>(table)->MoveItem(axis, p - 1, step); break;
        case tok::C3DTABLE_NAME: static_cast<C3DTable*>(table)->MoveItem(axis, p - 1, step); break;
        default: static_cast<C2DTable*>(table)->MoveItem(axis, p - 1, step); break;
      }
      break;
    }
    default: break;
  }
}

// How the element statements of the tables read their index expressions.
double EvaluateIndexNode(CEnvironmentCore* core, ProgramNode* node) {
  // The table classes know only the core type, so the full environment is recovered by a checked
  // cast. A null core, another core type or a null node gives index 0.
  auto* env = dynamic_cast<CEnvironment*>(core);
  return env && node ? RunNode(*env, node).value : 0.0;
}

ProgramNode* IndexChild(ProgramNode* node, int which) {
  if (!node) return nullptr;
  return which == 0 ? node->child1.node() : which == 1 ? node->child2.node() : nullptr;
}

// Returns true only so that the call can initialise a constant at namespace scope.
bool InstallTableIndexes() {
  TableIndexes().evaluate = &EvaluateIndexNode;
  TableIndexes().child = &IndexChild;
  return true;
}

}  // namespace

// Only the two MAKE forms put a variable into the result; the other statements work through their
// side effects and return an empty value, as does a null node.
RunValue RunTableStatement(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  switch (node->subtype) {
    case Table_Assign_Node: AssignTable(env, node); break;
    case Table_Assign_Scalar_Node:
    case Table_Cell_Assign_Node:
    case Table_Cell_Copy_Node:
    case Table_Range_Assign_Node:
    case Table_Row_Group_Assign_Node:
    case Table_Col_Group_Assign_Node:
    case Table_Row_Group_Copy_Node:
    case Table_Col_Group_Copy_Node: ElementArithmetic(env, node); break;
    case Axis_Names_Assign_Node: AxisNamesFromList(env, node); break;
    case Axis_Name_Assign_Node: OneAxisName(env, node); break;
    case Item_Names_Assign_Node:
    case Item_Name_Assign_At_Node: ItemNames(env, node); break;
    case Matrix_Item_Names_Assign_Node: MatrixItemNames(env, node); break;
    case Table_Restructure_Node: Restructure(env, node); break;
    case Make_3D_Table_Node: result.variable = RunMakeC3DTableStatement(env, node, 0); break;
    case Make_4D_Table_Node: result.variable = RunMakeC4DTableStatement(env, node, 0); break;
    default: RaiseError("missing code for run table node type %d", node->subtype); break;
  }
  return result;
}

static const bool kTableStatementRegistered = RegisterNodeRunner(RunnerId::TableStatement, &RunTableStatement);
static const bool kTableIndexesInstalled = InstallTableIndexes();
