#include "lang/StatementRunner.h"

#include <algorithm>
#include <deque>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lang/BlockRunners.h"
#include "lang/CompiledBlocks.h"
#include "lang/ControlFlow.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeFrame.h"
#include "lang/NodeKinds.h"
#include "lang/ParserActions.h"
#include "lang/ScalarExpressions.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/StackGuard.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Registered statement runners by subtype. Subtypes are small numbers, so
// the runner of a statement is found by index, not by a search per run.
std::vector<NodeRunner>& StatementRunners() {
  static std::vector<NodeRunner> runners;
  return runners;
}
NodeRunner StatementRunnerOf(std::int32_t subtype) {
  const std::vector<NodeRunner>& runners = StatementRunners();
  return subtype >= 0 && static_cast<std::size_t>(subtype) < runners.size() ? runners[subtype] : nullptr;
}
RegressionRunner& RegressionHook() {
  static RegressionRunner runner = nullptr;
  return runner;
}
// The data block code registers the runner of a list whose statement is a
// data block under the block's subtype.
NodeRunner DataBlockHook() { return StatementRunnerOf(kDataBlockSubtype); }
ModelPathResolver& PathResolver() {
  static ModelPathResolver resolver = nullptr;
  return resolver;
}

// The stop check before a block waits only at a block with a stop point.
inline void StopCheckBeforeBlock(CEnvironment& env, ProgramNode* block) {
  if (block->stopPoint) CheckStopBeforeBlock(env, block);
}

void RunOneStatement(CEnvironment& env, ProgramNode* list, ProgramNode* statement) {
  CheckBeforeStatement(env, list, statement);
  StatementTemporaries temporaries(env);
  RunNode(env, statement);
}

// The lists being walked by every statement-list run of the thread, one
// stretch per run: lists nest (a loop body inside a loop inside a program),
// and one shared stack, grown once, spares each run an allocation.
std::vector<ProgramNode*>& ListStack() {
  static thread_local std::vector<ProgramNode*> stack;
  return stack;
}

// Gives a run's stretch of the list stack back on every way out.
class ListStretch {
 public:
  ListStretch() : stack_(ListStack()), mark_(stack_.size()) {}
  ~ListStretch() { stack_.resize(mark_); }
  ListStretch(const ListStretch&) = delete;
  ListStretch& operator=(const ListStretch&) = delete;
  void Push(ProgramNode* list) { stack_.push_back(list); }
  // The lists pushed by this run, the outermost at 0.
  std::size_t Count() const { return stack_.size() - mark_; }
  ProgramNode* At(std::size_t index) const { return stack_[mark_ + index]; }

 private:
  std::vector<ProgramNode*>& stack_;
  std::size_t mark_;
};

// A list is a left-leaning chain: (((s1) s2) s3). It is walked down to its
// first element and run back up, so a long program does not nest one call
// per statement. A list whose statement is a data block goes to the data
// block runner, which runs the statements before the block itself.
RunValue RunStatementList(CEnvironment& env, ProgramNode* list) {
  // The compiled form, when the list has one, runs the same statements
  // with the same checks; it is held here while it runs.
  if (const std::shared_ptr<CompiledList> compiled = FindCompiledList(env, list)) {
    compiled->Run(env);
    return RunValue{};
  }
  ListStretch lists;
  ProgramNode* first = list;
  while (IsStatementList(first) && !IsDataBlock(first->child2.node())) {
    lists.Push(first);
    first = first->child1.node();
  }
  if (IsStatementList(first)) {
    if (!DataBlockHook()) {
      RaiseError("missing code for run statement node type %d", kDataBlockSubtype);
      return RunValue{};
    }
    DataBlockHook()(env, first);
  } else if (first) {
    StatementTemporaries temporaries(env);
    RunNode(env, first);
  }
  // Indexes, not iterators: statements run in between push their own lists.
  for (std::size_t k = lists.Count(); k-- > 0;) {
    ProgramNode* each = lists.At(k);
    RunOneStatement(env, each, each->child2.node());
  }
  return RunValue{};
}

// --- RUN of a Sub ---

// The body of a block (a loop's round, an IF branch). A statement list
// runs here as RunNode would run it (the stack check, the dispatcher's
// cancel poll; a list names no location of its own) but without a node
// frame and a run value for the list; anything else, or a list while a
// replacement statement runner is registered, goes through RunNode.
void RunBlockBody(CEnvironment& env, ProgramNode* body) {
  if (!IsStatementList(body) || StatementRunnerReplaced(Statement_List_Node)) {
    RunNode(env, body);
    return;
  }
  if (!CheckStackDepth()) return;
  PollCancel(env);
  RunStatementList(env, body);
}

// A block body with its compiled form, when it has a current one: run as
// RunBlockBody runs a list, without looking the form up again.
void RunBody(CEnvironment& env, ProgramNode* body, CompiledList* compiled) {
  if (!compiled || !compiled->IsCurrent()) {
    RunBlockBody(env, body);
    return;
  }
  if (!CheckStackDepth()) return;
  PollCancel(env);
  compiled->Run(env);
}

// Matrix parameters share their arguments' matrices. A parameter does not
// own such a matrix (it holds it lent: an assignment to the parameter in the
// body lets go of it instead of freeing it): matrices made for an argument
// are kept alive, and every binding is undone, when the outermost Sub call
// of the environment ends, so no parameter is left pointing at a matrix
// someone else frees.
struct SubBindings {
  int activeCalls = 0;
  std::vector<std::pair<CVariable*, Matrix*>> bound;
  std::vector<std::unique_ptr<Matrix>> kept;
};

std::unordered_map<const CEnvironment*, SubBindings>& AllBindings() {
  static std::unordered_map<const CEnvironment*, SubBindings> bindings;
  return bindings;
}

class SubCallScope {
 public:
  SubCallScope(CEnvironment& env, SubBindings& bindings) : env_(env), bindings_(bindings) { ++bindings_.activeCalls; }
  ~SubCallScope() {
    if (--bindings_.activeCalls > 0) return;
    for (auto& [parameter, matrix] : bindings_.bound) {
      if (parameter->IsValueLent() && parameter->GetMatrix() == matrix) parameter->StoreValue(VariableValue());
    }
    // The environment's entry stays, emptied, so the next call in a loop
    // finds it without making it again.
    bindings_.bound.clear();
    bindings_.kept.clear();
  }
  SubCallScope(const SubCallScope&) = delete;
  SubCallScope& operator=(const SubCallScope&) = delete;

  void BindMatrix(CVariable* parameter, RunValue& argument) {
    Matrix* matrix = argument.GetMatrix();
    if (argument.OwnsMatrix() || argument.IsNewMatrix()) {
      // Made for this call: kept until the outermost call ends.
      bindings_.kept.push_back(argument.TakeMatrix());
      matrix = bindings_.kept.back().get();
    }
    // Passing a parameter to itself (a recursive call) changes nothing.
    if (parameter->GetMatrix() == matrix) return;
    parameter->FreeValue();  // a matrix of its own is freed, a shared one let go
    parameter->LendValue(VariableValue(static_cast<const void*>(matrix)));
    bindings_.bound.emplace_back(parameter, matrix);
  }

  // The argument's text may be a temporary of the RUN statement, and the
  // parameter keeps its value after the call: it gets a copy that lives
  // with the environment, as an assigned text does.
  void BindText(CVariable* parameter, const char* text) {
    parameter->StoreValue(VariableValue(static_cast<const void*>(env_.KeepHeapText(text ? text : ""))));
  }

 private:
  CEnvironment& env_;
  SubBindings& bindings_;
};

void BindArgument(SubCallScope& scope, CVariable* parameter, RunValue argument) {
  switch (parameter->m_nKind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: scope.BindMatrix(parameter, argument); break;
    case tok::SCALAR_NAME: parameter->SetScalar(argument.value); break;
    case tok::STRING_NAME: scope.BindText(parameter, argument.text); break;
    default: break;  // other kinds are left as they are
  }
}

// The call bindings of the environment; a compiled step keeps the entry
// of the environment it last ran in (entries are never removed).
SubBindings& BindingsOf(CEnvironment& env, CompiledStep* compiled) {
  if (!compiled) return AllBindings()[&env];
  if (compiled->bindingsOwner != &env) {
    compiled->bindings = &AllBindings()[&env];
    compiled->bindingsOwner = &env;
  }
  return *static_cast<SubBindings*>(compiled->bindings);
}

// Runs a Sub's body list (its compiled form given) one Sub level deeper,
// as RunSubBody runs it through RunNode.
void RunCompiledSubBody(CEnvironment& env, ProgramNode* body, CompiledList& compiled) {
  DepthGuard depth(env.m_nSubDepth);
  try {
    if (!CheckStackDepth()) return;
    RunInNodeFrame<RunValue>(env, body, [&] {
      PollCancel(env);
      compiled.Run(env);
      return RunValue{};
    });
  } catch (const ExitSignal& signal) {
    if (signal.kind != ExitKind::Sub) RaiseStrayExit(signal);
  }
}

}  // namespace

RunValue RunSubCall(CEnvironment& env, ProgramNode* node, CompiledStep* compiled) {
  auto* record = static_cast<RunSubRecord*>(node->child1.record());
  CVariable* sub = record ? record->m_pSub : nullptr;
  auto* definition = sub && sub->m_nKind == tok::SUB_NAME ? sub->GetValueAs<SubDefinition>() : nullptr;
  if (!definition) return RunValue{};
  // The step's arguments are the record's own, compiled; its body holds
  // while the Sub keeps the definition it was compiled from.
  const bool compiledArguments = compiled && compiled->arguments.size() == record->m_aArguments.size();
  CompiledList* body = compiled && compiled->definition == definition &&
                               compiled->definitionBody == definition->m_pBody && compiled->body &&
                               compiled->body->IsCurrent()
                           ? compiled->body.get()
                           : nullptr;
  SubCallScope scope(env, BindingsOf(env, compiled));
  const std::size_t count = std::min(definition->m_aParameters.size(), record->m_aArguments.size());
  for (std::size_t i = 0; i < count; ++i) {
    CVariable* parameter = definition->m_aParameters[i];
    // A scalar parameter takes only the number of its argument.
    if (parameter && parameter->m_nKind == tok::SCALAR_NAME) {
      parameter->SetScalar(compiledArguments ? compiled->arguments[i].Evaluate(env)
                                             : RunScalarNumber(env, record->m_aArguments[i]));
      continue;
    }
    RunValue argument = RunNode(env, record->m_aArguments[i]);
    if (parameter) BindArgument(scope, parameter, std::move(argument));
  }
  if (body) RunCompiledSubBody(env, definition->m_pBody, *body);
  else RunSubBody(env, definition->m_pBody);
  return RunValue{};
}

// --- blocks ---

RunValue RunIfBlock(CEnvironment& env, ProgramNode* node, const CompiledScalar* compiledCondition,
                    CompiledList* taken, CompiledList* otherwise) {
  StopCheckBeforeBlock(env, node);
  RunValue result;
  if (ProgramNode* earlier = node->child3.node()) {
    if (std::trunc(RunScalarNumber(env, earlier)) != 0.0) {
      result.value = 1.0;
      return result;
    }
  }
  ProgramNode* condition = node->value.node();
  if (!condition) {
    RunBody(env, node->child1.node(), taken);
    result.value = 1.0;
    return result;
  }
  const double value = compiledCondition ? compiledCondition->Evaluate(env) : RunScalarNumber(env, condition);
  if (value == 0.0) {
    RunBody(env, node->child2.node(), otherwise);
    result.value = 0.0;
  } else {
    RunBody(env, node->child1.node(), taken);
    result.value = 1.0;
  }
  return result;
}

namespace {

RunValue RunSelect(CEnvironment& env, ProgramNode* node) {
  StopCheckBeforeBlock(env, node);
  const double selector = RunNode(env, node->value.node()).value;
  ProgramNode* cases = node->child1.node();
  if (cases) cases->workDouble = selector;
  if (RunNode(env, cases).value == 1.0) return RunValue{};
  RunNode(env, node->child2.node());
  return RunValue{};
}

RunValue RunCase(CEnvironment& env, ProgramNode* node) {
  StopCheckBeforeBlock(env, node);
  RunValue result;
  if (ProgramNode* before = node->child2.node()) {
    before->workDouble = node->workDouble;
    const double earlier = RunNode(env, before).value;
    if (earlier != 0.0) {
      result.value = earlier;
      return result;
    }
  }
  if (RunNode(env, node->value.node()).value == node->workDouble) {
    RunNode(env, node->child1.node());
    result.value = 1.0;
  }
  return result;
}

// One round of a loop. Statement nodes poll for a cancel as they run; an
// empty body or a lone expression node polls here, so that even such a loop
// can be cancelled.
void RunLoopBody(CEnvironment& env, ProgramNode* body, CompiledList* compiled) {
  if (!body || body->type != Statement_Type) PollCancel(env);
  RunBody(env, body, compiled);
}

}  // namespace

RunValue RunWhileBlock(CEnvironment& env, ProgramNode* node, const CompiledScalar* condition,
                       CompiledList* compiledBody) {
  StopCheckBeforeBlock(env, node);
  DepthGuard depth(env.m_nWhileDepth);
  try {
    ProgramNode* body = node->child1.node();
    ProgramNode* conditionNode = node->value.node();
    if (condition) {
      while (condition->Evaluate(env) != 0.0) RunLoopBody(env, body, compiledBody);
    } else {
      while (RunScalarNumber(env, conditionNode) != 0.0) RunLoopBody(env, body, compiledBody);
    }
  } catch (const ExitSignal& signal) {
    if (signal.kind != ExitKind::While) RaiseStrayExit(signal);
  }
  return RunValue{};
}

RunValue RunForBlock(CEnvironment& env, ProgramNode* node, CompiledList* body) {
  StopCheckBeforeBlock(env, node);
  DepthGuard depth(env.m_nForDepth);
  ProgramNode* head = node->child1.node();
  if (!head) return RunValue{};
  CVariable* variable = head->child1.variable();
  const double start = RunNode(env, head->child2.node()).value;
  const double limit = RunNode(env, head->value.node()).value;
  ProgramNode* stepNode = head->child3.node();
  const double step = stepNode ? RunNode(env, stepNode).value : 1.0;
  if (!variable) return RunValue{};
  variable->SetScalar(start);
  if (step == 0.0) {
    RaiseError("The STEP of a For...Next sentence is 0, so the loop never reaches its limit");
    return RunValue{};
  }
  const bool up = start <= limit;
  // A step that moves away from the limit could never end the loop: such a
  // loop runs zero times.
  if ((up && step < 0.0) || (!up && step > 0.0)) return RunValue{};
  try {
    if (up) {
      while (variable->GetScalar() <= limit) {
        RunLoopBody(env, node->child2.node(), body);
        variable->SetScalar(variable->GetScalar() + step);
      }
    } else {
      while (variable->GetScalar() >= limit) {
        RunLoopBody(env, node->child2.node(), body);
        variable->SetScalar(variable->GetScalar() + step);
      }
    }
  } catch (const ExitSignal& signal) {
    if (signal.kind != ExitKind::For) RaiseStrayExit(signal);
  }
  return RunValue{};
}

namespace {

// The node walk's blocks run with their compiled parts when they have
// them, held while the block runs.
RunValue RunIf(CEnvironment& env, ProgramNode* node) {
  const std::shared_ptr<CompiledList> block = FindCompiledBlock(env, node);
  if (!block) return RunIfBlock(env, node, nullptr, nullptr, nullptr);
  CompiledStep& step = block->steps.front();
  return RunIfBlock(env, node, &step.third, step.body.get(), step.otherBody.get());
}

RunValue RunWhile(CEnvironment& env, ProgramNode* node) {
  const std::shared_ptr<CompiledList> block = FindCompiledBlock(env, node);
  if (!block) return RunWhileBlock(env, node, nullptr, nullptr);
  CompiledStep& step = block->steps.front();
  return RunWhileBlock(env, node, &step.third, step.body.get());
}

RunValue RunFor(CEnvironment& env, ProgramNode* node) {
  const std::shared_ptr<CompiledList> block = FindCompiledBlock(env, node);
  return RunForBlock(env, node, block ? block->steps.front().body.get() : nullptr);
}

RunValue RunSub(CEnvironment& env, ProgramNode* node) {
  const std::shared_ptr<CompiledList> block = FindCompiledBlock(env, node);
  return RunSubCall(env, node, block ? &block->steps.front() : nullptr);
}

RunValue RunLoop(CEnvironment& env, ProgramNode* node) {
  StopCheckBeforeBlock(env, node);
  CVariable* setVariable = node->value.variable();
  auto* set = setVariable && setVariable->m_nKind == tok::SET_NAME ? setVariable->GetValueAs<SetValue>() : nullptr;
  if (!set) return RunValue{};
  const std::string savedMember = set->m_strCurrentMember;
  const std::int32_t savedLooping = set->m_bLooping;
  // An exit that leaves the loop leaves the set at the round in progress;
  // only a loop that ends normally restores it.
  for (std::size_t i = 0; i < set->m_aMembers.size(); ++i) {
    set->m_bLooping = 1;
    set->m_strCurrentMember = set->m_aMembers[i];
    RunNode(env, node->child1.node());
  }
  set->m_strCurrentMember = savedMember;
  set->m_bLooping = savedLooping;
  return RunValue{};
}

// --- exits and stops ---

RunValue RunExit(CEnvironment& env, ExitKind kind) {
  switch (kind) {
    case ExitKind::For:
      if (env.m_nForDepth != 0) throw ExitSignal{kind};
      RaiseError("No For...Next sentence is found.");
      break;
    case ExitKind::While:
      if (env.m_nWhileDepth != 0) throw ExitSignal{kind};
      RaiseError("No while sentence is found.");
      break;
    case ExitKind::Sub:
      if (env.m_nSubDepth != 0) throw ExitSignal{kind};
      RaiseError("Not in Sub().");
      break;
  }
  return RunValue{};
}

RunValue RunStop(CEnvironment& env, ProgramNode* node) {
  if (!env.m_bStep && !WaitAtStopPoint(env, node)) RaiseError("Exit");
  return RunValue{};
}

// --- LOADMODEL splice ---

RunValue RunLoadModelReturn(CEnvironment& env) {
  if (env.m_aReturnPoints.empty()) {
    RaiseError("Can not find where to return after sub program.");
    return RunValue{};
  }
  ProgramNode* before = env.m_aReturnPoints.back();
  env.m_aReturnPoints.pop_back();
  return RunNode(env, before);
}

class CurrentFileRestorer {
 public:
  explicit CurrentFileRestorer(CEnvironment& env) : env_(env), saved_(env.m_strCurrentFile) {}
  ~CurrentFileRestorer() { env_.m_strCurrentFile = saved_; }
  CurrentFileRestorer(const CurrentFileRestorer&) = delete;
  CurrentFileRestorer& operator=(const CurrentFileRestorer&) = delete;

 private:
  CEnvironment& env_;
  std::string saved_;
};

RunValue RunLoadModel(CEnvironment& env, ProgramNode* node) {
  ProgramNode* fileName = node->value.node();
  const auto key = std::to_string(reinterpret_cast<std::uintptr_t>(fileName));
  const auto entry = env.m_ReturnPointMap.find(key);
  env.m_aReturnPoints.push_back(entry != env.m_ReturnPointMap.end() ? entry->second : nullptr);
  RunNode(env, node->child1.node());
  CurrentFileRestorer restorer(env);
  const char* text = RunNode(env, fileName).text;
  const std::string name = text ? text : "";
  env.m_strCurrentFile = PathResolver() ? PathResolver()(env, name) : name;
  RunNode(env, node->child2.node());
  return RunValue{};
}

// --- RUN of equations ---

RunValue RunEquationVariable(CEnvironment& env, CVariable* equation, ProgramNode* equationNode) {
  switch (equation ? equation->m_nKind : 0) {
    case tok::MATRIX_EQ_NAME:
    case tok::SCALAR_EQ_NAME: RunNode(env, equation->GetValueAs<ProgramNode>()); break;
    case tok::REGRESS_EQ_NAME:
      // A regression equation keeps its statement beside its estimate.
      if (RegressionHook())
        RegressionHook()(env, equation, equationNode ? equationNode : equation->m_pDerivModelExpression);
      else
        RaiseError("missing code for run statement node type %d", Run_Equation_Name_Node);
      break;
    default: RaiseError("unknown eqaution type of %s", equation ? equation->GetName().c_str() : ""); break;
  }
  return RunValue{};
}

RunValue RunEquationDefinition(CEnvironment& env, ProgramNode* node) {
  ProgramNode* definition = node->child1.node();
  if (!definition) return RunValue{};
  CVariable* equation = definition->child1.variable();
  ProgramNode* expression = definition->child2.node();
  if (equation && equation->m_nKind == tok::REGRESS_EQ_NAME)
    equation->m_pDerivModelExpression = expression;
  else if (equation)
    equation->StoreValue(VariableValue(static_cast<const void*>(expression)));
  return RunEquationVariable(env, equation, expression);
}

RunValue RunEquationSet(CEnvironment& env, ProgramNode* node) {
  CVariable* setVariable = node->child1.variable();
  auto* set = setVariable && setVariable->m_nKind == tok::SET_NAME ? setVariable->GetValueAs<SetValue>() : nullptr;
  if (!set || set->m_bLooping != 1) {
    RaiseError("Set %s is not looping", setVariable ? setVariable->GetName().c_str() : "");
    return RunValue{};
  }
  CVariable* equation = env.m_pHouse ? env.m_pHouse->FindVariable(set->m_strCurrentMember) : nullptr;
  if (!equation) {
    RaiseError("unknown eqaution type of %s", set->m_strCurrentMember.c_str());
    return RunValue{};
  }
  return RunEquationVariable(env, equation, nullptr);
}

// --- SUB MODEL ---

RunValue RunSubModelSub(CEnvironment& env, ProgramNode* node) {
  CVariable* sub = node->child3.variable();
  auto* definition = sub && sub->m_nKind == tok::SUB_NAME ? sub->GetValueAs<SubDefinition>() : nullptr;
  if (definition) RunNode(env, definition->m_pBody);
  return RunValue{};
}

RunValue RunSubModelModel(CEnvironment& env, ProgramNode* node) {
  CVariable* model = node->child3.variable();
  auto* body = model && model->m_nKind == tok::MODEL_NAME ? model->GetValueAs<ProgramNode>() : nullptr;
  if (body) RunNode(env, body->child3.node());
  return RunValue{};
}

RunValue RunRegisteredOrMissing(CEnvironment& env, ProgramNode* node, bool dropResult) {
  const NodeRunner runner = StatementRunnerOf(node->subtype);
  if (!runner) {
    RaiseError("missing code for run statement node type %d", node->subtype);
    return RunValue{};
  }
  RunValue result = runner(env, node);
  return dropResult ? RunValue{} : result;
}

}  // namespace

RunValue RunStatement(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue{};
  if (const NodeRunner registered = StatementRunnerOf(node->subtype)) return registered(env, node);
  switch (node->subtype) {
    case Statement_List_Node: return RunStatementList(env, node);
    case Run_Sub_Node: return RunSub(env, node);
    case If_Node: return RunIf(env, node);
    case Select_Case_Node: return RunSelect(env, node);
    case Case_Node: return RunCase(env, node);
    case While_Node: return RunWhile(env, node);
    case For_Head_Node: return RunValue{};
    case For_Next_Node: return RunFor(env, node);
    case Loop_Set_Node: return RunLoop(env, node);
    case ExitForNode: return RunExit(env, ExitKind::For);
    case ExitWhileNode: return RunExit(env, ExitKind::While);
    case Exit_Loop_Node: return RunValue{};
    case ExitSubNode: return RunExit(env, ExitKind::Sub);
    case Exit_Node: RaiseError("Exit"); return RunValue{};
    case Stop_Node: return RunStop(env, node);
    case Load_Model_Return_Node: return RunLoadModelReturn(env);
    case Load_Model_Node: return RunLoadModel(env, node);
    case 21:  // MAKE of a two-dimensional table
    case Make_3D_Table_Part_Node:
    case Make_4D_Table_Part_Node: return RunRegisteredOrMissing(env, node, true);
    case Sub_Model_Sub_Node: return RunSubModelSub(env, node);
    case Sub_Model_Model_Node: return RunSubModelModel(env, node);
    case End_Model_Node: return RunValue{};
    case Run_Equation_Name_Node: return RunEquationVariable(env, node->child1.variable(), nullptr);
    case Run_Equation_Node: return RunEquationDefinition(env, node);
    case Run_Equation_Set_Node: return RunEquationSet(env, node);
    default:
      RaiseError("missing code for run statement node type %d", node->subtype);
      return RunValue{};
  }
}

int RunSubBody(CEnvironment& env, ProgramNode* body) {
  {
    DepthGuard depth(env.m_nSubDepth);
    try {
      RunNode(env, body);
    } catch (const ExitSignal& signal) {
      if (signal.kind != ExitKind::Sub) RaiseStrayExit(signal);
    }
  }
  return env.m_nSubDepth;
}

bool StatementRunnerReplaced(std::int32_t subtype) {
  return FindNodeRunner(RunnerId::Statement) || StatementRunnerOf(subtype);
}

bool RegisterStatementRunner(std::int32_t subtype, NodeRunner runner) {
  if (subtype < 0) return false;
  NoteRunnerRegistration();
  std::vector<NodeRunner>& runners = StatementRunners();
  if (static_cast<std::size_t>(subtype) >= runners.size()) runners.resize(static_cast<std::size_t>(subtype) + 1);
  runners[subtype] = runner;
  return true;
}

bool RegisterRegressionRunner(RegressionRunner runner) {
  RegressionHook() = runner;
  return true;
}

bool RegisterModelPathResolver(ModelPathResolver resolver) {
  PathResolver() = resolver;
  return true;
}
