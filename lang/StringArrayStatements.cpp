/*
 * Evaluates string-array expressions to a RunValue whose stringList points at a vector of texts.
 * RunStringArrayNode, registered with the dispatcher, picks the source by node subtype. Variables,
 * matrix labels and table axes hand out a pointer to their own vector, so a change made through
 * the result changes the owner; brace lists build a new vector that the environment keeps.
 * Failures raise an error and leave stringList null. While a scanner is active, the list is also
 * left in the environment as the label list.
 */
#include "lang/StringArrayStatements.h"

#include <memory>
#include <string>
#include <vector>

#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ParserActions.h"
#include "matrix/TokenCodes.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/Variable.h"

namespace {

// Raised both for a matrix without labels and for a string array variable without a value.
constexpr int kUnreadableValueMessage = 63101;

// Gives error texts an empty name for a null variable, since %s needs a valid pointer.
const char* NameOf(const CVariable* variable) { return variable ? variable->GetName().c_str() : ""; }

// Column texts (axis 0) or row names (axis 1) of the labels of a matrix.
RunValue MatrixItemNames(CEnvironment& env, const CVariable* named, int axis) {
  RunValue result;
  // The environment's own copy: a matrix known only to the project is copied in.
  CVariable* variable = named ? GetOrImportMatrix(env, named->GetName()) : nullptr;
  Matrix* matrix = variable ? variable->GetMatrix() : nullptr;
  if (!matrix) {
    // Reports the name as written in the program, because the looked-up variable may be null here.
    RaiseError("%s has not been initiated", NameOf(named));
    return result;
  }
  MatrixLabels* labels = matrix->labels();
  if (!labels) {
    RaiseResourceError(kUnreadableValueMessage);
    return result;
  }
  result.stringList = axis == 0 ? &labels->m_ColumnTexts : &labels->m_RowNames;
  return result;
}

RunValue AxisItemNamesOfMatrix(CEnvironment& env, ProgramNode* node) {
  // The axis is an expression evaluated at run time, so its range is checked here before
  // MatrixItemNames, which takes any value but 0 as rows.
  const int axis = TruncateToInt(RunNode(env, node->child2.node()).value);
  if (axis != 0 && axis != 1) {
    RaiseError("Axis index of a matrix should be 0 (column) or 1 (row), curr=%d", axis);
    return RunValue();
  }
  return MatrixItemNames(env, node->child1.variable(), axis);
}

// The item list of one axis of a table variable, with the number of axes
// of its kind; null when the variable holds no table.
std::vector<std::string>* TableAxisItems(CVariable* variable, int axis, int& axes) {
  // Tells the caller which kind of null it got: axes stays 0 when there is no table, but holds the
  // table's axis count when only the index is out of range. Axis 2 of a 2D table gives null with
  // axes 2; on a 3D table it gives the third list.
  axes = 0;
  if (!variable || !variable->GetValuePointer()) return nullptr;
  switch (variable->m_nKind) {
    case tok::C2DTABLE_NAME:
      axes = 2;
      return axis >= 0 && axis < 2 ? &variable->GetValueAs<C2DTable>()->m_aItems[static_cast<std::size_t>(axis)]
                                   : nullptr;
    case tok::C3DTABLE_NAME:
      axes = 3;
      return axis >= 0 && axis < 3 ? &variable->GetValueAs<C3DTable>()->m_aItems[static_cast<std::size_t>(axis)]
                                   : nullptr;
    case tok::C4DTABLE_NAME:
      axes = 4;
      return axis >= 0 && axis < 4 ? &variable->GetValueAs<C4DTable>()->m_aItems[static_cast<std::size_t>(axis)]
                                   : nullptr;
    default:
      return nullptr;
  }
}

// The table variable a table name stands for: the name's own variable, or
// for an array table name the member table at the current member of its
// looping set.
CVariable* TableVariableOfName(CEnvironment& env, CVariable* symbol) {
  if (!symbol) return nullptr;
  const int kind = symbol->m_nKind;
  if (kind != tok::ARRAY_C2DTABLE_NAME && kind != tok::ARRAY_C3DTABLE_NAME && kind != tok::ARRAY_C4DTABLE_NAME)
    return symbol;
  std::vector<std::string> names;
  if (HouseServices().setElementNames) HouseServices().setElementNames(symbol, names);
  // Exactly one name means the looping set stands at a single member. Without a registered
  // setElementNames service the list stays empty and ends in this error too.
  if (names.size() != 1) {
    RaiseError("%s must be looping...", symbol->GetName().c_str());
    return nullptr;
  }
  CVariable* member = env.m_pHouse ? env.m_pHouse->GetVariable(names[0]) : nullptr;
  if (!member) RaiseError("%s has not been declared", names[0].c_str());
  return member;
}

RunValue AxisItemNamesOfTable(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  CVariable* variable = TableVariableOfName(env, node->child1.variable());
  // TableVariableOfName has already raised the error when a looping array has no usable member, so
  // no second one is added.
  if (!variable) return result;
  const int axis = TruncateToInt(RunNode(env, node->child2.node()).value);
  int axes = 0;
  std::vector<std::string>* items = TableAxisItems(variable, axis, axes);
  // Must come before the test of items, which is null in this case as well and would blame the
  // axis index.
  if (axes == 0) {
    RaiseError("Table %s has not been made", NameOf(node->child1.variable()));
    return result;
  }
  if (!items) {
    RaiseError("Axis index number of a table is over total Axis-s, curr=%d", axis);
    return result;
  }
  result.stringList = items;
  return result;
}

// Each item of a brace list ends in a newline; a null text becomes just "\n".
std::string ItemText(CEnvironment& env, ProgramNode* stringNode) {
  const char* text = RunNode(env, stringNode).text;
  return std::string(text ? text : "") + "\n";
}

}  // namespace

RunValue RunStringArrayNode(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  switch (node->subtype) {
    case String_Array_Name_Node: {
      const CVariable* variable = node->child1.variable();
      result.stringList = variable ? variable->GetValueAs<std::vector<std::string>>() : nullptr;
      if (!result.stringList) RaiseResourceError(kUnreadableValueMessage);
      break;
    }
    case Item_Names_Of_Matrix_Node:
      // Here the axis is a constant stored in the node, not an expression to run.
      result = MatrixItemNames(env, node->child1.variable(), node->child2.integer());
      break;
    case Item_Names_Of_Axis_Node:
      result = AxisItemNamesOfMatrix(env, node);
      break;
    case Item_Names_Of_Table_Node:
      result = AxisItemNamesOfTable(env, node);
      break;
    case String_List_Node:
      // The environment owns the new vector, so the raw pointer in the result outlives this call.
      result.stringList = env.KeepObject(std::make_unique<std::vector<std::string>>());
      result.stringList->push_back(ItemText(env, node->child1.node()));
      break;
    case String_List_More_Node: {
      // The shorter list runs first and is extended in place, which keeps source order: for {"a",
      // "b"} the inner node yields "a\n" and this one appends "b\n" to the same vector.
      result.stringList = RunNode(env, node->child1.node()).stringList;
      if (!result.stringList) result.stringList = env.KeepObject(std::make_unique<std::vector<std::string>>());
      result.stringList->push_back(ItemText(env, node->child2.node()));
      break;
    }
    case String_Array_Literal_Node:
      result.stringList = RunNode(env, node->child1.node()).stringList;
      break;
    default:
      RaiseError("missing code for run string array express node type %d", node->subtype);
      // Returns at once, leaving the label list untouched.
      return RunValue();
  }
  // While a program is parsed, string arrays run only as the labels of an
  // in-line data block; the block's finisher reads them as its label list.
  if (env.m_pScanner && result.stringList) env.m_pLabelList = result.stringList;
  return result;
}

// The initializer is there for its side effect: it registers the runner during static
// initialization, before any node of this kind is run.
static const bool kStringArrayRunnerRegistered =
    RegisterNodeRunner(RunnerId::StringArrayNode, &RunStringArrayNode);
