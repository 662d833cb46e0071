/*
 * Solves a chain of derivatives by writing it as a simulation model and running that through the
 * ordinary statement path. RunRecursiveDerivativeModel hands over to Solve, which has
 * BuildDerivativeModel turn the chain into assignment statements, stores them as the value of a
 * model variable, runs a generated run statement and reads the answer from the record that run
 * leaves. The environment carries the shared state: its model records, its house and the flags of
 * the run. The dispatcher receives the solver during static initialization.
 */
#include "estim/RecursiveDerivatives.h"

#include <string>

#include "eval/DerivativeValues.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kForecastOption = 4;  // CBS_FORECAST
constexpr int kResolvedBase = 99;   // the On target is a record, not a scope node
constexpr const char* kUntitledCase = "Untitled";

// The elapse count and the derivative flag belong to one solve; they are
// cleared however it ends.
class DerivativeRunScope {
 public:
  DerivativeRunScope(CEnvironment& env, int length) : env_(env) {
    env.m_nElapseCount = length;
    env.m_bDerivativeRun = 1;
  }
  ~DerivativeRunScope() {
    env_.m_nElapseCount = 0;
    env_.m_bDerivativeRun = 0;
  }
  DerivativeRunScope(const DerivativeRunScope&) = delete;
  DerivativeRunScope& operator=(const DerivativeRunScope&) = delete;

 private:
  CEnvironment& env_;
};

bool IsMatrixVariable(const CVariable* variable) {
  return variable->m_nKind == tok::MATRIX_NAME || variable->m_nKind == tok::PARAM_MATRIX_NAME ||
         variable->m_nKind == tok::MATRIX_DERIVATIVE_NAME;
}

// A model runs On the record of the last model the program ran, so that the
// derivatives are taken at that model's solution; records of regression
// equations (" (Ln=" in their names) are no models to run on.
void RunOnCurrentModel(CEnvironment& env, CVariable* autoModel) {
  // The walk goes from the newest record back. The first record that is not a regression equation
  // only decides that there is a model to run on; the target itself is m_pCurrentModel. With
  // records "M" and "y (Ln=3)" the second is skipped and "M" settles it. Without such a record the
  // model gets no target here.
  for (auto it = env.m_aModels.rbegin(); it != env.m_aModels.rend(); ++it) {
    if ((*it)->m_strModelName.find(" (Ln=") != std::string::npos) continue;
    if (!env.m_pCurrentModel) return;
    autoModel->m_pRunTarget = env.m_pCurrentModel;
    autoModel->m_iListItem = kResolvedBase;
    return;
  }
}

ProgramNode* ForecastOption(CEnvironment& env, const SourceLocation& at) {
  return env.NewNode(at, at, ScalarExpr_Type, Integer_Node, {},
                     NodeSlot::NumberCell(env.NewNumberCell(kForecastOption)));
}

// A node made here stands where the chain does and prints as its text.
SourceLocation GeneratedAt(const ProgramNode* from) {
  SourceLocation at = from ? from->location : SourceLocation{};
  // This line number marks the node as having no program text of its own; GetEstimatedEquationText
  // tests for it before it cuts source spans.
  at.line = kGeneratedNodeLine;
  return at;
}

RunValue Solve(CEnvironment& env, ProgramNode* chain) {
  const int length = RecursiveDerivativeLength(env, chain->value.node());
  CVariable* first = nullptr;
  ProgramNode* body = BuildDerivativeModel(env, chain, nullptr, &first);
  if (!first || !body) {
    RaiseError("can not make derivatives become a simulation model");
    return RunValue{};
  }

  // The number is the count of records plus one, so with two models recorded the name ends in " 3
  // ". The same string, trailing space included, has to find the record after the run.
  const std::string name =
      "Auto-model " + first->GetName() + " " + std::to_string(env.m_aModels.size() + 1) + " ";
  CVariable* autoModel = env.m_pHouse->FindOrCreateVariable(name, tok::MODEL_NAME);
  autoModel->FreeValue();
  autoModel->m_nKind = tok::MODEL_NAME;
  autoModel->StoreValue(VariableValue(static_cast<const void*>(body)));
  RunOnCurrentModel(env, autoModel);

  const SourceLocation at = GeneratedAt(chain);
  ProgramNode* run = env.NewNode(at, at, Statement_Type, Run_Model_Node, {}, autoModel, {}, ForecastOption(env, at));
  {
    // The inner block ends the scope right after the run, so the flags are cleared before the
    // solution is read.
    DerivativeRunScope scope(env, length);
    RunNode(env, run);
  }

  ModelRecord* record = FindModelRecord(env.m_aModels, name, kUntitledCase);
  // The solution lives in the record's own house under the first variable's name. If the record or
  // the variable is absent, the caller gets an empty RunValue.
  CVariable* solved = record && record->m_pHouse ? record->m_pHouse->GetVariable(first->GetName()) : nullptr;
  RunValue result;
  if (!solved) return result;
  if (IsMatrixVariable(first))
    result.SetMatrix(solved->GetMatrix());
  else
    result.value = solved->GetScalar();
  return result;
}

}  // namespace

ProgramNode* AppendDerivativeEquation(CEnvironment& env, CVariable* variable, ProgramNode* list,
                                      ProgramNode* expression) {
  const SourceLocation at = GeneratedAt(expression);
  const bool matrixExpression = expression->type == MatrixExpr_Type;
  ProgramNode* statement = nullptr;
  if (IsMatrixVariable(variable)) {
    statement = env.NewNode(at, at, MatrixAssign_Type, matrixExpression ? Matrix_Assign_Node : Matrix_Assign_Scalar_Node,
                            {}, variable, expression);
  } else {
    // A matrix variable takes a matrix or a scalar expression, each with its own assignment node.
    // A scalar variable can't take a matrix, and the list is then returned unchanged.
    if (matrixExpression) {
      RaiseError("Can not assign matrixi value to a scalar derivative name %s", variable->GetName().c_str());
      return list;
    }
    statement = env.NewNode(at, at, ElementAssign_Type, Scalar_Assign_Node, {}, variable, expression);
  }
  return env.NewNode(at, at, Statement_Type, Statement_List_Node, {}, list, statement);
}

ProgramNode* BuildDerivativeModel(CEnvironment& env, ProgramNode* chain, ProgramNode* list, CVariable** first) {
  // Iterative, so that a long chain does not use one stack frame per element.
  std::vector<ProgramNode*> elements;
  for (ProgramNode* element = chain; element && element->subtype == Derivative_Chain_Node;
       element = element->child1.node())
    elements.push_back(element);
  // The child1 links lead from the last element back to the first, so the collected nodes are
  // walked in reverse. For a chain C3 -> C2 -> C1 the statements come out as C1, C2, C3, and first
  // receives the variable of C1.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    CVariable* variable = (*it)->child2.variable();
    ProgramNode* expression = variable ? variable->m_pDerivModelExpression : nullptr;
    if (!expression) {
      RaiseError("Encounter null derivatives, %s", variable ? variable->GetName().c_str() : "");
      return list;
    }
    variable->m_bElapseColumns = 1;
    if (first && it == elements.rbegin()) *first = variable;
    list = AppendDerivativeEquation(env, variable, list, expression);
  }
  return list;
}

RunValue RunRecursiveDerivativeModel(CEnvironment& env, ProgramNode* chain) {
  if (!chain || !env.m_pHouse) return RunValue{};
  return Solve(env, chain);
}

namespace {
const bool registered = [] {
  RegisterRecursiveDerivativeSolver(&RunRecursiveDerivativeModel);
  return true;
}();
}  // namespace
