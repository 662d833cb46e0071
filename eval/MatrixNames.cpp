/*
 * Evaluates the name nodes of matrix expressions, each through a handler that the registration at
 * the end ties to its node subtype. Reading a name finds a variable in a symbol house and passes
 * it to NameResult, which falls back to a placeholder column and applies the cut to the current
 * period. Declaring a name with a period works the other way: it replaces the variable's value
 * with a new zero column that the variable then owns. The symbol house and the model lists of the
 * environment are shared by these paths, and the table making state is read only for `$`.
 */
#include "eval/MatrixNames.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/MatrixExpress.h"
#include "eval/OperationSubtypes.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {


// Decides whether the on-demand variables are consulted at all; models of the previous list count
// as well as the current ones.
bool HasAnyModel(const CEnvironment& env) { return !env.m_aModels.empty() || !env.m_aPreviousModels.empty(); }

// The map is keyed by VariableKey of the name, not by the name as written. Null means there is no
// on-demand variable, and the callers then try GetVariable.
CVariable* OnDemandVariable(CSymbolHouse& house, const std::string& name) {
  const auto found = house.m_mapOnDemand.find(VariableKey(name));
  return found != house.m_mapOnDemand.end() ? found->second : nullptr;
}

// The matrix of a found variable, or the placeholder column of its name
// (flag 1); then cut to the current period when names are cut.
RunValue NameResult(CEnvironment& env, const CVariable& variable) {
  RunValue result;
  Matrix* matrix = MatrixOfVariable(&variable);
  int isNew = 0;
  if (!matrix) {
    matrix = PlaceholderColumnForName(env, variable.GetName());
    isNew = 1;
  }
  // The cut comes after the placeholder has been made, so a placeholder column is cut like a
  // variable's own matrix. While a text data file is read, names keep their full period.
  if (!ReadingTextDataFile() && env.m_bTimeChecked) matrix = CutToCurrentPeriod(env, matrix, isNew);
  if (isNew) result.SetTempMatrix(matrix);
  else result.SetMatrix(matrix);
  return result;
}

// The node's value word links to an earlier declaration, which is run first; by recursion a whole
// chain runs from its oldest member on. The result carries the parsed variable only, with no
// matrix, and nothing is created in the symbol house.
RunValue RunDeclaration(CEnvironment& env, ProgramNode* node) {
  if (ProgramNode* earlier = node->value.node()) RunNode(env, earlier);
  RunValue result;
  result.variable = node->child1.variable();
  return result;
}

// A new zero column over the period, named after the variable, which owns
// it from now on; null when the period has no points.
Matrix* GiveZeroColumn(CVariable& variable, const TimePeriod& period) {
  const std::int32_t rows = period.GetPointCount();
  // This test must stay ahead of FreeValue: when the size is refused, the variable keeps its old
  // value and period.
  if (!CheckMatrixSize(rows, 1)) return nullptr;
  auto matrix = std::make_unique<Matrix>(rows, 1);
  matrix->labels()->m_TimePeriod = period;
  SetArrayField(matrix->labels()->m_ColumnTexts, 0, 0, variable.GetName());
  Matrix* owned = matrix.release();
  // The old value goes before the new pointer is stored. From StoreValue on the variable owns the
  // matrix, so callers pass the returned pointer on with SetMatrix, not as a temporary.
  variable.FreeValue();
  variable.StoreValue(VariableValue(static_cast<const void*>(owned)));
  variable.m_Period = period;
  return owned;
}

// Every member of an array of matrices gets a zero column of the period;
// the result is the last member's matrix.
RunValue DeclareArrayMembers(CEnvironment& env, CVariable& array, const TimePeriod& period) {
  RunValue result;
  result.variable = &array;
  std::vector<std::string> names;
  GetSetElementNames(&array, names);
  for (const std::string& name : names) {
    if (name.empty()) continue;
    CVariable* member = nullptr;
    // An on-demand variable takes precedence over one of the same name in the house, and a new
    // variable is created only when both lookups fail.
    if (HasAnyModel(env)) member = OnDemandVariable(*env.m_pHouse, name);
    if (!member) member = env.m_pHouse->GetVariable(name);
    if (!member) member = env.m_pHouse->CreateVariable(name, tok::MATRIX_NAME);
    // A member name already used by a variable of another kind is skipped, so that its value is
    // not overwritten by a matrix.
    if (!member || member->m_nKind != tok::MATRIX_NAME) continue;
    if (Matrix* made = GiveZeroColumn(*member, period)) result.SetMatrix(made);
  }
  return result;
}

// The parsed variable supplies only the name. The variable that gets the column is the one of that
// name in the environment's house, created there if it does not exist yet.
RunValue RunDeclarationWithPeriod(CEnvironment& env, ProgramNode* node) {
  if (ProgramNode* earlier = node->value.node()) RunNode(env, earlier);
  RunValue result;
  CVariable* declared = node->child1.variable();
  // The period expression runs before the checks below, so its effects and errors occur even when
  // no variable can be declared.
  const TimePeriod period = RunNode(env, node->child2.node()).timePeriod;
  if (!declared || !env.m_pHouse) return result;
  CVariable* variable = env.m_pHouse->GetVariable(declared->GetName());
  if (!variable) variable = env.m_pHouse->CreateVariable(declared->GetName(), tok::MATRIX_NAME);
  result.variable = variable;
  if (variable && variable->m_nKind == tok::ARRAY_MATRIX_NAME) return DeclareArrayMembers(env, *variable, period);
  // A declaration of another kind (a scalar declared with a period) gets no
  // matrix: its value is not a matrix and is left alone.
  if (!variable || variable->m_nKind != tok::MATRIX_NAME) return result;
  if (Matrix* made = GiveZeroColumn(*variable, period)) result.SetMatrix(made);
  return result;
}

// Looks for the name on demand, then in the house, and last falls back to the parsed variable
// itself. An unknown name is therefore no error here: it ends in NameResult with the parsed
// variable's matrix or a placeholder.
RunValue RunMatrixName(CEnvironment& env, ProgramNode* node) {
  CVariable* parsed = node->child1.variable();
  if (!parsed) return {};
  CVariable* variable = nullptr;
  if (env.m_pHouse) {
    if (HasAnyModel(env)) variable = OnDemandVariable(*env.m_pHouse, parsed->GetName());
    if (!variable) variable = env.m_pHouse->GetVariable(parsed->GetName());
  }
  if (!variable) variable = parsed;
  return NameResult(env, *variable);
}

// Serves the error text for scope indexes 0 to 2 only; index 2 takes the default branch.
const char* ScopeTitle(std::int32_t number) {
  switch (number) {
    case 0: return "project data";
    case 1: return "project result data";
    default: return "all models";
  }
}

// The scope's index selects the place to search: -1 a model and case by name, 0 the parent of the
// current house, 1 the current house, 2 the same house with on-demand variables first, and 3
// upwards a model by number. Unlike RunMatrixName it has no fallback, so a name missing from the
// scope raises an error and gives an empty result.
RunValue RunNameInScope(CEnvironment& env, ProgramNode* node) {
  CVariable* parsed = node->child1.variable();
  const RunValue scopeValue = RunNode(env, node->child2.node());
  const DataScope* scope = scopeValue.dataScope;
  if (!scope) {
    RaiseError("Failed to get Data.");
    return {};
  }
  if (!parsed) return {};
  const std::string name = parsed->GetName();
  CVariable* variable = nullptr;
  if (scope->m_iIndex == -1) {
    ModelRecord* record = FindModelRecord(env.m_aModels, scope->m_ModelName, scope->m_SubName);
    if (!record) {
      RaiseError("Model Case of %s[%s] not found", scope->m_ModelName.c_str(), scope->m_SubName.c_str());
      return {};
    }
    variable = record->m_pHouse ? record->m_pHouse->GetVariable(name) : nullptr;
    if (!variable) {
      RaiseError("Matrix %s not found at Model Case of %s[%s]", name.c_str(), record->m_strModelName.c_str(),
                 record->m_strCaseName.c_str());
      return {};
    }
  } else if (scope->m_iIndex >= 0 && scope->m_iIndex <= 2) {
    CSymbolHouse* house = env.m_pHouse.get();
    // A house without a parent leaves null here, which ends in the same error as a missing name.
    if (house && scope->m_iIndex == 0) house = house->m_pParent;
    if (house) {
      if (scope->m_iIndex == 2) variable = OnDemandVariable(*house, name);
      if (!variable) variable = house->GetVariable(name);
    }
    if (!variable) {
      RaiseError("Matrix %s not found in %s", name.c_str(), ScopeTitle(scope->m_iIndex));
      return {};
    }
  } else {
    // Index 3 is model 1, the first element of the list. Index 5 gives n = 3 and reads element 2;
    // with only two models it is refused, as is an index below -1, whose n is negative.
    const std::int32_t n = scope->m_iIndex - 2;
    const std::int32_t count = static_cast<std::int32_t>(env.m_aModels.size());
    if (n < 1 || n > count) {
      RaiseError("Model index %d not found in total %d models", n, count);
      return {};
    }
    ModelRecord* record = env.m_aModels[static_cast<std::size_t>(n - 1)].get();
    variable = record && record->m_pHouse ? record->m_pHouse->GetVariable(name) : nullptr;
    if (!variable) {
      RaiseError("Matrix %s not found in model %d", name.c_str(), n);
      return {};
    }
  }
  return NameResult(env, *variable);
}

// `$` in table making: the column of the source matrix being evaluated.
RunValue RunDollar(CEnvironment& env, ProgramNode*) {
  RunValue result;
  const TableMakingState& making = CurrentTableMaking();
  Matrix* matrix = making.matrix;
  if (!matrix) {
    RaiseError("$ can only be used in table-making.");
    return result;
  }
  // A column number outside 1 .. cols() means the whole matrix, which is passed on itself and not
  // copied.
  if (making.column < 1 || making.column > matrix->cols()) {
    result.SetMatrix(matrix);
    return result;
  }
  auto column = std::make_unique<Matrix>(matrix->rows(), 1);
  // Values are stored column after column: with 10 rows, column 3 starts at element 20.
  const double* from = matrix->data() + static_cast<std::size_t>(making.column - 1) * matrix->rows();
  std::copy(from, from + matrix->rows(), column->data());
  if (matrix->labels()) {
    column->labels()->m_TimePeriod = matrix->labels()->m_TimePeriod;
    column->labels()->m_RowNames = matrix->labels()->m_RowNames;
    // The text array can be shorter than the matrix is wide; a column beyond its end is left
    // without a text.
    if (static_cast<std::size_t>(making.column) <= matrix->labels()->m_ColumnTexts.size())
      column->labels()->m_ColumnTexts.assign(1, matrix->labels()->m_ColumnTexts[static_cast<std::size_t>(making.column) - 1]);
  }
  result.SetTempMatrix(env.AddTempMatrix(std::move(column)));
  return result;
}

// Initialising this constant is what makes the handlers known to the dispatcher. The && chain
// stops at the first registration that returns false, leaving the later ones undone.
const bool registered = RegisterMatrixSubtype(Declare_Node, &RunDeclaration) &&
                        RegisterMatrixSubtype(Declare_With_Period_Node, &RunDeclarationWithPeriod) &&
                        RegisterMatrixSubtype(Matrix_In_Scope_Node, &RunNameInScope) &&
                        RegisterMatrixSubtype(Matrix_Name_Node, &RunMatrixName) &&
                        RegisterMatrixSubtype(Param_Matrix_Name_Node, &RunMatrixName) &&
                        RegisterMatrixSubtype(Dollar_Matrix_Node, &RunDollar) &&
                        RegisterMatrixSubtype(Matrix_Derivative_Name_Node, &RunMatrixName);

}  // namespace

bool HoldsMatrix(const CVariable* variable) {
  return variable && (variable->m_nKind == tok::MATRIX_NAME || variable->m_nKind == tok::PARAM_MATRIX_NAME);
}

// The kind is tested before GetMatrix is called, so a null variable or one of another kind gives
// null without its value being read as a matrix.
Matrix* MatrixOfVariable(const CVariable* variable) { return HoldsMatrix(variable) ? variable->GetMatrix() : nullptr; }
