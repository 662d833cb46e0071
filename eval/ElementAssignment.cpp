#include "eval/ElementAssignment.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "util/StringArrayFields.h"
#include "eval/KeptLookups.h"
#include "eval/NumberText.h"
#include "eval/OperationSubtypes.h"
#include "lang/CompiledBlocks.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarExpressions.h"
#include "matrix/TokenCodes.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Kinds whose value word is a plain number, so a number can be stored
// without freeing anything.
bool HoldsNumber(int kind) {
  return kind == tok::SCALAR_NAME || kind == tok::PARAM_SCALAR_NAME || kind == tok::BLANK_NAME || kind == 0;
}

bool HoldsText(int kind) {
  return kind == tok::STRING_NAME || kind == tok::FORMAT_NAME || kind == tok::BLANK_NAME || kind == 0;
}

// A number into a variable that may take one; a variable of another kind
// (whose value word is a pointer it owns) is refused rather than overwritten.
void StoreNumber(CVariable* variable, double value) {
  if (!HoldsNumber(variable->m_nKind)) {
    RaiseError("%s is not a scalar variable", variable->GetName().c_str());
    return;
  }
  if (variable->m_nKind != tok::PARAM_SCALAR_NAME) variable->m_nKind = tok::SCALAR_NAME;
  variable->SetScalar(value);
}

void StoreText(CEnvironment& env, CVariable* variable, const char* text) {
  if (!HoldsText(variable->m_nKind)) {
    RaiseError("%s is not a string variable", variable->GetName().c_str());
    return;
  }
  if (variable->m_nKind != tok::FORMAT_NAME) variable->m_nKind = tok::STRING_NAME;
  variable->StoreValue(VariableValue(KeepStringValue(env, variable, text ? text : "")));
}

// The value record of a variable whose kind owns one, made when missing.
// Null (after an error) when the variable is of another kind.
template <class Record>
Record* OwnRecord(CVariable* variable, int kind, const char* what) {
  if (variable->m_nKind != kind) {
    RaiseError("%s is not a %s variable", variable->GetName().c_str(), what);
    return nullptr;
  }
  if (!variable->GetValuePointer()) variable->StoreValue(VariableValue(new Record()));
  return variable->GetValueAs<Record>();
}

// Makes the statement the variable's defining node when the program
// declares parameters (the derivative engine follows these links).
void RecordDefiningNode(CEnvironment& env, CVariable* variable, ProgramNode* node) {
  if (env.m_bParametersDeclared && variable) env.m_Nodes.state().definingNodes[variable] = node;
}

double RunNumber(CEnvironment& env, const NodeSlot& slot) { return RunScalarNumber(env, slot.node()); }

// The environment's own scalar of the parsed name, made when absent; a
// loop looks it up on its first pass only (see FindKept).
struct ScalarTargetLookup {};
CVariable* OwnScalarTarget(CSymbolHouse& house, CVariable* parsed) {
  return FindKept<ScalarTargetLookup>(house, parsed, [&] {
    CVariable* target = house.GetVariable(parsed->GetName());
    return target ? target : house.CreateVariable(parsed->GetName(), tok::SCALAR_NAME);
  });
}

void AssignScalar(CEnvironment& env, ProgramNode* node) {
  CVariable* parsed = node->child1.variable();
  if (!parsed || !env.m_pHouse) return;
  RecordDefiningNode(env, parsed, node);
  // The assignment makes or updates the environment's own scalar; a
  // project scalar of the same name is never changed.
  CVariable* target = OwnScalarTarget(*env.m_pHouse, parsed);
  if (!target) return;
  const double value = RunNumber(env, node->child2);
  StoreNumber(target, value);
}

void AssignParameter(CEnvironment& env, ProgramNode* node) {
  const double value = RunNumber(env, node->child2);
  const double index = RunNumber(env, node->child1);
  // Whole to one decimal (2.05 passes, 2.5 does not); the upper limit keeps
  // the number an int.
  if (!(index >= 0.0) || index > static_cast<double>(INT_MAX) ||
      std::fmod(std::trunc(index * 10.0), 10.0) != 0.0) {
    RaiseError("Param index (curr=%f) should be an integer >= 0", index);
    return;
  }
  if (env.m_pHouse) env.m_pHouse->SetParamValue(static_cast<int>(index), value);
}

// The one member variable an array name stands for now, declared in the
// environment's house with kind when new; null after an error.
CVariable* ArrayMember(CEnvironment& env, CVariable* arrayVariable, int kind) {
  std::vector<std::string> names;
  GetSetElementNames(arrayVariable, names);
  if (names.size() != 1) {
    RaiseError("Set %s must be looping when assigning value, unless its element number is 1.",
               arrayVariable->GetName().c_str());
    return nullptr;
  }
  if (!env.m_pHouse) return nullptr;
  if (CVariable* found = env.m_pHouse->FindVariable(names.front())) return found;
  return env.m_pHouse->DeclareVariable(names.front(), kind);
}

void AssignArrayNumber(CEnvironment& env, ProgramNode* node) {
  CVariable* arrayVariable = node->child1.variable();
  if (!arrayVariable) return;
  CVariable* member = ArrayMember(env, arrayVariable, tok::SCALAR_NAME);
  if (!member) return;
  const double value = RunNumber(env, node->child2);
  StoreNumber(member, value);
}

void AssignArrayText(CEnvironment& env, ProgramNode* node) {
  CVariable* arrayVariable = node->child1.variable();
  if (!arrayVariable) return;
  CVariable* member = ArrayMember(env, arrayVariable, tok::STRING_NAME);
  if (!member) return;
  const RunValue text = RunNode(env, node->child2.node());
  StoreText(env, member, text.text);
}

void AssignText(CEnvironment& env, ProgramNode* node) {
  CVariable* variable = node->child1.variable();
  if (!variable) return;
  const RunValue text = RunNode(env, node->child2.node());
  StoreText(env, variable, text.text);
}

void AssignDataScope(CEnvironment& env, ProgramNode* node) {
  CVariable* variable = node->child1.variable();
  if (!variable) return;
  const RunValue scope = RunNode(env, node->child2.node());
  DataScope* target = OwnRecord<DataScope>(variable, tok::DATA_SCOPE_NAME, "data scope");
  if (!target) return;
  if (scope.dataScope) {
    if (scope.dataScope == target) return;
    target->m_ModelName = scope.dataScope->m_ModelName;
    target->m_SubName = scope.dataScope->m_SubName;
    target->m_iIndex = scope.dataScope->m_iIndex;
  } else {
    target->m_iIndex = TruncateTowardZero(scope.value);
  }
}

void AssignStringArray(CEnvironment& env, ProgramNode* node) {
  CVariable* variable = node->child1.variable();
  if (!variable) return;
  // The members of an array of strings are separate string variables; the
  // array name itself holds no string array to assign to.
  if (variable->m_nKind != tok::STRING_ARRAY_NAME) {
    RaiseError("%s is not a string array", variable->GetName().c_str());
    return;
  }
  const RunValue list = RunNode(env, node->child2.node());
  auto* target = OwnRecord<std::vector<std::string>>(variable, tok::STRING_ARRAY_NAME, "string array");
  if (!target) return;
  if (list.stringList == target) return;
  if (list.stringList) *target = *list.stringList;
  else target->clear();
}

void AssignPeriod(CEnvironment& env, ProgramNode* node, int kind) {
  CVariable* variable = node->child1.variable();
  if (!variable) return;
  const RunValue period = RunNode(env, node->child2.node());
  TimePeriod* target =
      OwnRecord<TimePeriod>(variable, kind, kind == tok::TIME_NAME ? "time" : "time period");
  if (target) *target = period.timePeriod;
}

void AssignTableData(CEnvironment& env, ProgramNode* node) {
  CVariable* variable = node->child1.variable();
  ProgramNode* list = node->child2.node();
  if (!variable || !list) return;
  if (variable->m_nKind != tok::TABLE_DATA_NAME) {
    RaiseError("%s is not a table data variable", variable->GetName().c_str());
    return;
  }
  // The list is evaluated now so that a faulty list fails here; the
  // variable keeps the list node, from which the series runner reads its
  // items and its source text back.
  RunNode(env, list);
  variable->StoreValue(VariableValue(static_cast<const void*>(list)));
}

// The own matrix variable of the environment for an attribute text; a
// matrix known only to the parent house is copied in first, since the new
// own variable would otherwise have no column texts to set.
Matrix* OwnMatrixForAttribute(CEnvironment& env, CVariable* parsed) {
  CSymbolHouse& house = *env.m_pHouse;
  CVariable* own = house.GetVariable(parsed->GetName());
  if (!own) own = house.CreateVariable(parsed->GetName(), tok::MATRIX_NAME);
  if (!own) return nullptr;
  if (own->m_nKind != tok::MATRIX_NAME && own->m_nKind != tok::PARAM_MATRIX_NAME) {
    RaiseError("%s is not a matrix.", own->GetName().c_str());
    return nullptr;
  }
  if (!own->GetMatrix() && house.m_pParent) {
    CVariable* outer = house.m_pParent->FindVariable(parsed->GetName());
    if (outer && outer != own &&
        (outer->m_nKind == tok::MATRIX_NAME || outer->m_nKind == tok::PARAM_MATRIX_NAME) && outer->GetMatrix())
      house.SetVariableMatrix(outer->GetMatrix(), own);
  }
  if (!own->GetMatrix()) {
    RaiseError("%s has no value", own->GetName().c_str());
    return nullptr;
  }
  return own->GetMatrix();
}

void AssignAttributeText(CEnvironment& env, ProgramNode* node) {
  CVariable* parsed = node->child1.variable();
  if (!parsed || !env.m_pHouse) return;
  const RunValue titleValue = RunNode(env, node->value.node());
  const std::string title = titleValue.text ? titleValue.text : "";
  const int column = env.m_pHouse->FindAttributeColumn(title);
  if (column == -1) {
    RaiseError("Can not find the group name of %s in the data base you have loaded", title.c_str());
    return;
  }
  const RunValue textValue = RunNode(env, node->child2.node());
  const std::string text = textValue.text ? textValue.text : "";
  Matrix* matrix = OwnMatrixForAttribute(env, parsed);
  if (!matrix || !matrix->labels()) return;
  SetArrayField(matrix->labels()->m_ColumnTexts, 0, column, text);
}

void Increment(CVariable* variable, bool up) {
  if (!variable) return;
  StoreNumber(variable, variable->GetScalar() + (up ? 1.0 : -1.0));
}

// Named equations keep their statement, which RUN of the name runs later:
// a matrix or scalar equation in its value word; a regression equation,
// whose value word holds its estimated equation, in its equation link.
void DefineEquation(ProgramNode* node) {
  CVariable* variable = node->child1.variable();
  ProgramNode* statement = node->child2.node();
  if (!variable) return;
  if (variable->m_nKind == tok::MATRIX_EQ_NAME || variable->m_nKind == tok::SCALAR_EQ_NAME)
    variable->StoreValue(VariableValue(static_cast<const void*>(statement)));
  else if (variable->m_nKind == tok::REGRESS_EQ_NAME)
    variable->m_pDerivModelExpression = statement;
}

NodeRunner& DerivativeAssignment() {
  static NodeRunner runner = nullptr;
  return runner;
}

}  // namespace

bool RegisterDerivativeAssignmentRunner(NodeRunner runner) {
  DerivativeAssignment() = runner;
  return true;
}

RunValue RunAssignStatement(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue{};
  switch (node->subtype) {
    case Scalar_Assign_Node: AssignScalar(env, node); break;
    case Param_Assign_Node: AssignParameter(env, node); break;
    case Array_Scalar_Assign_Node: AssignArrayNumber(env, node); break;
    case String_Assign_Node: AssignText(env, node); break;
    case Array_String_Assign_Node: AssignArrayText(env, node); break;
    case Data_Scope_Assign_Node: AssignDataScope(env, node); break;
    case String_Array_Assign_Node: AssignStringArray(env, node); break;
    case Time_Assign_Node: AssignPeriod(env, node, tok::TIME_NAME); break;
    case Time_Period_Assign_Node: AssignPeriod(env, node, tok::TIME_PERIOD_NAME); break;
    case Table_Data_Assign_Node: AssignTableData(env, node); break;
    case Item_Name_Assign_Node: AssignAttributeText(env, node); break;
    case Increment_Statement_Node: Increment(node->child1.variable(), node->child2.integer() == 1); break;
    case Matrix_Equation_Define_Node:
    case Scalar_Equation_Define_Node:
    case Regress_Equation_Define_Node: DefineEquation(node); break;
    case Scalar_Derivative_Assign_Node:
    case Matrix_Derivative_Assign_Node:
      if (DerivativeAssignment()) DerivativeAssignment()(env, node);
      else RaiseError("Derivative assignments are not evaluated yet");
      break;
    default: break;  // declaring heads (models, subs) and subtypes without an effect
  }
  return RunValue{};
}

const char* KeepStringValue(CEnvironment& env, const CVariable* variable, std::string_view text) {
  if (variable && variable->m_pOwner == env.m_pHouse.get()) return env.KeepHeapText(std::string(text));
  // A variable of another house (the project data) outlives this
  // environment, so its text must too: kept for the life of the process.
  static std::deque<std::string> processTexts;
  processTexts.emplace_back(text);
  return processTexts.back().c_str();
}

static const bool kAssignRunnerRegistered = RegisterNodeRunner(RunnerId::AssignStatement, &RunAssignStatement);

// --- scalar assignments in compiled statement lists ---

namespace {

// The value is compiled and the target kept while the houses keep their
// names. Anything else (a model equation in simulation mode, declared
// parameters whose defining nodes are recorded, a target that holds no
// number, a name that may mean another variable now) runs the statement
// through the node path before anything is stored.
void RunCompiledScalarAssign(CEnvironment& env, CompiledStep& step) {
  CVariable* parsed = step.statement->child1.variable();
  CSymbolHouse* house = env.m_pHouse.get();
  CVariable* target =
      house && !env.m_bSimulationMode && !env.m_bParametersDeclared ? step.target.Find(house, parsed) : nullptr;
  if (!target || !HoldsNumber(target->m_nKind)) {
    RunStepThroughNodesKeepingTarget(env, step);
    return;
  }
  const double value = step.first.Evaluate(env);
  if (target->m_nKind != tok::PARAM_SCALAR_NAME) target->m_nKind = tok::SCALAR_NAME;
  target->SetScalar(value);
}

// Only a scalar assignment whose value has no side effects is compiled, so
// the node path can always take the statement over from the start.
bool CompileAssignStep(ProgramNode* statement, CompiledStep& step) {
  if (statement->subtype != Scalar_Assign_Node || !statement->child1.variable() ||
      FindNodeRunner(RunnerId::AssignStatement) != &RunAssignStatement)
    return false;
  step.first.Compile(statement->child2.node());
  if (!step.first.IsPure()) return false;
  step.run = &RunCompiledScalarAssign;
  return true;
}

const bool kAssignStepRegistered = RegisterStepCompiler(ElementAssign_Type, &CompileAssignStep);

}  // namespace

// The symbol houses, the scanner and the other evaluators reach the
// expansion of array names through the house services.
static void ExpandArrayName(CVariable* arrayVariable, std::vector<std::string>& names) {
  GetSetElementNames(arrayVariable, names);
}
static const bool kArrayNamesInstalled = [] {
  if (!HouseServices().setElementNames) HouseServices().setElementNames = &ExpandArrayName;
  return true;
}();
