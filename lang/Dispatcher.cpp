#include "lang/Dispatcher.h"

#include <array>
#include <atomic>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/ControlFlow.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeFrame.h"
#include "lang/StatementRunner.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "matrix/RaiseError.h"
#include "matrix/StackGuard.h"

namespace {

constexpr int kReadFaultMessage = 63101;

std::array<NodeRunner, static_cast<std::size_t>(RunnerId::Count)>& Runners() {
  static std::array<NodeRunner, static_cast<std::size_t>(RunnerId::Count)> runners{};
  return runners;
}

// Runs a registered runner, or ends the run when nothing is registered.
RunValue Call(RunnerId id, CEnvironment& env, ProgramNode* node) {
  if (NodeRunner runner = FindNodeRunner(id)) return runner(env, node);
  RaiseError("missing code for run node type %d", node->type);
  return RunValue{};
}

RunValue RunStatementNode(CEnvironment& env, ProgramNode* node) {
  PollCancel(env);
  if (node->subtype == Run_Model_Node) {
    if (env.m_bSilent) {
      RaiseError("don't run me while silent");
      return RunValue{};
    }
    return Call(RunnerId::RunModel, env, node);
  }
  if (NodeRunner replaced = FindNodeRunner(RunnerId::Statement)) return replaced(env, node);
  return RunStatement(env, node);
}

RunValue RunPrintNode(CEnvironment& env, ProgramNode* node) {
  if (env.m_bSilent) return RunValue{};
  // While a model is solved (run mode 3) only the passes outside the
  // constant adjustment print.
  const bool prints =
      env.m_iRunMode == 4 ||
      (env.m_iRunMode == 3 && env.m_pCurrentModel && !env.m_pCurrentModel->m_bConstantAdjustmentPass);
  if (!prints) return RunValue{};
  return Call(RunnerId::PrintStatement, env, node);
}

RunValue RunElementAssignNode(CEnvironment& env, ProgramNode* node) {
  if (env.m_bSimulationMode && node->subtype == Scalar_Assign_Node) {
    Call(RunnerId::ScalarModelEquation, env, node);
    return RunValue{};
  }
  return Call(RunnerId::AssignStatement, env, node);
}

RunValue RunMatrixAssignNode(CEnvironment& env, ProgramNode* node) {
  if (node->subtype == Forecast_Assign_Node || node->subtype == Constant_Forecast_Assign_Node) {
    Call(RunnerId::SimulationAssignment, env, node);
    return RunValue{};
  }
  if (env.m_bSimulationMode == 1) return Call(RunnerId::MatrixModelEquation, env, node);
  return Call(RunnerId::MatrixAssignment, env, node);
}

RunValue RunStringNode(CEnvironment& env, ProgramNode* node) {
  RunValue kept;
  kept.text = Call(RunnerId::StringExpress, env, node).text;
  return kept;
}

RunValue Dispatch(CEnvironment& env, ProgramNode* node) {
  switch (node->type) {
    case Statement_Type: return RunStatementNode(env, node);
    case Print_Type: return RunPrintNode(env, node);
    case ElementAssign_Type: return RunElementAssignNode(env, node);
    case MatrixAssign_Type: return RunMatrixAssignNode(env, node);
    case StringExpr_Type: return RunStringNode(env, node);
    case ScalarExpr_Type: return Call(RunnerId::ScalarExpress, env, node);
    case MatrixExpr_Type:
      return Call(env.m_bSimulationMode == 1 ? RunnerId::MatrixOnePoint : RunnerId::MatrixExpress, env,
                  node);
    case StringArray_Type: return Call(RunnerId::StringArrayNode, env, node);
    case Time_Type: return Call(RunnerId::TimeNode, env, node);
    case Series_Type: return Call(RunnerId::SeriesNode, env, node);
    case Option_Type: return Call(RunnerId::OptionNode, env, node);
    case Regression_Type: return Call(RunnerId::RegressionNode, env, node);
    case SetDeclare_Type: return Call(RunnerId::SetNode, env, node);
    case Group_Type: return Call(RunnerId::GroupNode, env, node);
    case General_Type: return Call(RunnerId::GeneralNode, env, node);
    case Derivative_Type: return Call(RunnerId::DerivativeExpress, env, node);
    case TableExpr_Type: return Call(RunnerId::TableExpress, env, node);
    case TableStatement_Type: return Call(RunnerId::TableStatement, env, node);
    default:
      RaiseError("missing code for run node type %d", node->type);
      return RunValue{};
  }
}

}  // namespace

void PollCancel(CEnvironment& env) {
  // The process state is one object for the life of the process.
  static ProcessState& process = Process();
  if (process.options.fastCalculation) return;
  IHost& host = Host();
  if (host.TakePauseRequest()) env.m_bStep = 1;
  if (host.CheckCancel()) RaiseError("Calculation Cancelled...");
}

void NoteRunnerRegistration() { dispatcher_detail::registrations.fetch_add(1, std::memory_order_relaxed); }

bool RegisterNodeRunner(RunnerId id, NodeRunner runner) {
  const auto index = static_cast<std::size_t>(id);
  if (index >= Runners().size()) return false;
  NoteRunnerRegistration();
  Runners()[index] = runner;
  return true;
}

NodeRunner FindNodeRunner(RunnerId id) {
  const auto index = static_cast<std::size_t>(id);
  return index < Runners().size() ? Runners()[index] : nullptr;
}

RunValue RunNode(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue{};
  // Every level of a program's nesting passes here: stop with an error line
  // before the stack runs out.
  if (!CheckStackDepth()) return RunValue{};
  // While tracking, the node being run is the current location; an error
  // line then names the innermost node that failed. Generated nodes carry
  // no place in the text, and a statement list stands where the parser read
  // past its end: both leave the location as it is. After a normal return
  // the location is the caller's again, so an error its runner raises
  // afterwards names the caller.
  return RunInNodeFrame<RunValue>(env, node, [&] { return Dispatch(env, node); });
}

bool TracksLocationOf(const CEnvironment& env, const ProgramNode* node) { return node_frame::Tracks(env, node); }

void RaiseRunnerFault() { RaiseResourceError(kReadFaultMessage); }

// --- name lookups ---

CVariable* FindSymbol(CEnvironment& env, std::string_view name) {
  return env.m_pHouse ? env.m_pHouse->FindVariable(name) : nullptr;
}

CVariable* FindSymbolForModel(CEnvironment& env, ModelRecord* model, std::string_view name) {
  if (model && model->m_pHouse) {
    if (CVariable* own = model->m_pHouse->GetVariable(name)) return own;
  }
  return FindSymbol(env, name);
}

namespace {
// The variable of a house, made there with MATRIX_NAME and both matrices
// of the source copied when the house has none.
CVariable* OwnMatrixCopy(CSymbolHouse& house, std::string_view name, const CVariable* source) {
  if (CVariable* own = house.GetVariable(name)) return own;
  CVariable* made = house.CreateVariable(name, tok::MATRIX_NAME);
  if (made && source) CopyVariableMatrixData(source, made);
  return made;
}
}  // namespace

CVariable* GetOrImportMatrix(CEnvironment& env, std::string_view name) {
  if (!env.m_pHouse) return nullptr;
  CSymbolHouse* parent = env.m_pHouse->m_pParent;
  const CVariable* source = parent ? parent->GetVariable(name) : nullptr;
  return OwnMatrixCopy(*env.m_pHouse, name, source);
}

CVariable* GetModelMatrix(CEnvironment& env, ModelRecord* model, std::string_view name) {
  if (!model || !model->m_pHouse) return nullptr;
  return OwnMatrixCopy(*model->m_pHouse, name, FindSymbol(env, name));
}

CVariable* GetModelScalar(CEnvironment& env, ModelRecord* model, std::string_view name) {
  if (!model || !model->m_pHouse) return nullptr;
  CVariable* own = model->m_pHouse->GetVariable(name);
  if (!own) own = model->m_pHouse->CreateVariable(name, tok::SCALAR_NAME);
  if (!own) return nullptr;
  if (const CVariable* outer = FindSymbol(env, name)) own->SetScalar(outer->GetScalar());
  return own;
}
