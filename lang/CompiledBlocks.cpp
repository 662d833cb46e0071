#include "lang/CompiledBlocks.h"

#include <algorithm>
#include <utility>

#include "lang/BlockRunners.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeFrame.h"
#include "lang/NodeKinds.h"
#include "lang/ParserActions.h"
#include "lang/ProgramNode.h"
#include "matrix/TokenCodes.h"
#include "matrix/StackGuard.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Blocks nested deeper than this inside one compiled list are compiled
// when the node walk reaches them, so compiling never recurses far.
constexpr int kCompiledNesting = 32;

// Lists of more statements than this are compiled a window at a time
// (see CompiledList::windowLists).
constexpr std::size_t kWholeListSteps = 4096;
constexpr std::size_t kWindowSteps = 1024;

bool g_compiling = true;
std::uint64_t g_compiledSteps = 0;

std::vector<StepCompiler>& StepCompilers() {
  static std::vector<StepCompiler> compilers;
  return compilers;
}

StepCompiler StepCompilerOf(std::int32_t type) {
  const std::vector<StepCompiler>& compilers = StepCompilers();
  return type >= 0 && static_cast<std::size_t>(type) < compilers.size() ? compilers[type] : nullptr;
}

// The entry kept for a list: its compiled form, or a mark that the list is
// walked as nodes, for the registrations it was decided under.
struct KeptForm {
  std::shared_ptr<CompiledList> compiled;
  std::uint64_t registrations = 0;
};

std::shared_ptr<CompiledList> FindOrCompile(CEnvironment& env, ProgramNode* list, int nesting);

void CompileStatementStep(CEnvironment& env, CompiledStep& step, int nesting) {
  ProgramNode* statement = step.statement;
  if (StatementRunnerReplaced(statement->subtype)) return;
  switch (statement->subtype) {
    case If_Node:
      step.kind = StepKind::If;
      step.third.Compile(statement->value.node());
      step.body = FindOrCompile(env, statement->child1.node(), nesting + 1);
      step.otherBody = FindOrCompile(env, statement->child2.node(), nesting + 1);
      break;
    case While_Node:
      step.kind = StepKind::While;
      step.third.Compile(statement->value.node());
      step.body = FindOrCompile(env, statement->child1.node(), nesting + 1);
      break;
    case For_Next_Node:
      step.kind = StepKind::For;
      step.body = FindOrCompile(env, statement->child2.node(), nesting + 1);
      break;
    case Run_Sub_Node: {
      const auto* record = static_cast<const RunSubRecord*>(statement->child1.record());
      if (!record) return;
      step.kind = StepKind::Sub;
      step.arguments.reserve(record->m_aArguments.size());
      for (ProgramNode* argument : record->m_aArguments) step.arguments.emplace_back(argument);
      const CVariable* sub = record->m_pSub;
      const auto* definition = sub && sub->m_nKind == tok::SUB_NAME ? sub->GetValueAs<SubDefinition>() : nullptr;
      if (definition) {
        step.definition = definition;
        step.definitionBody = definition->m_pBody;
        step.body = FindOrCompile(env, definition->m_pBody, nesting + 1);
      }
      break;
    }
    default: break;
  }
}

CompiledStep CompileStep(CEnvironment& env, ProgramNode* statement, ProgramNode* list, int nesting) {
  CompiledStep step;
  step.statement = statement;
  step.list = list;
  // A list's first statement runs without the checks before a statement;
  // it stays with the node walk.
  if (!statement || !list || nesting > kCompiledNesting) return step;
  if (statement->type == Statement_Type) {
    CompileStatementStep(env, step, nesting);
  } else if (const StepCompiler compiler = StepCompilerOf(statement->type)) {
    if (compiler(statement, step) && step.run) step.kind = StepKind::Registered;
  }
  if (step.kind != StepKind::Node) ++g_compiledSteps;
  return step;
}

// Null when the list must be walked as nodes: it holds a data block
// (whose runner takes the list itself).
std::shared_ptr<CompiledList> CompileList(CEnvironment& env, ProgramNode* list, int nesting) {
  std::vector<ProgramNode*> lists;
  ProgramNode* first = list;
  while (IsStatementList(first) && !IsDataBlock(first->child2.node())) {
    lists.push_back(first);
    first = first->child1.node();
  }
  if (IsStatementList(first)) return nullptr;
  auto compiled = std::make_shared<CompiledList>();
  compiled->registrations = RunnerRegistrations();
  if (lists.size() >= kWholeListSteps) {
    compiled->windowed = true;
    compiled->windowFirst = first;
    compiled->windowLists.assign(lists.rbegin(), lists.rend());
    compiled->windowNesting = nesting;
    return compiled;
  }
  compiled->steps.reserve(lists.size() + 1);
  if (first) compiled->steps.push_back(CompileStep(env, first, nullptr, nesting));
  for (std::size_t k = lists.size(); k-- > 0;)
    compiled->steps.push_back(CompileStep(env, lists[k]->child2.node(), lists[k], nesting));
  return compiled;
}

// The kept form of a node, made by compile when there is none for the
// current registrations.
template <class Compile>
std::shared_ptr<CompiledList> FindOrMake(CEnvironment& env, ProgramNode* node, int nesting, Compile compile) {
  auto& forms = env.m_Nodes.derivedForms();
  const auto kept = forms.find(node);
  if (kept != forms.end()) {
    const auto* form = static_cast<const KeptForm*>(kept->second.get());
    if (form->registrations == RunnerRegistrations()) return form->compiled;
  }
  if (nesting > kCompiledNesting || !env.m_Nodes.Owns(node)) return nullptr;
  auto form = std::make_shared<KeptForm>();
  form->registrations = RunnerRegistrations();
  form->compiled = compile();
  std::shared_ptr<CompiledList> compiled = form->compiled;
  forms[node] = std::move(form);
  return compiled;
}

std::shared_ptr<CompiledList> FindOrCompile(CEnvironment& env, ProgramNode* list, int nesting) {
  if (!g_compiling || !IsStatementList(list) || StatementRunnerReplaced(Statement_List_Node)) return nullptr;
  return FindOrMake(env, list, nesting, [&] { return CompileList(env, list, nesting); });
}

// IF, WHILE, FOR and RUN of a Sub as RunNode runs them: the stack check,
// the node frame, the dispatcher's cancel poll for a statement node, and
// the statement's temporaries.
void RunBlockStep(CEnvironment& env, CompiledStep& step) {
  StatementTemporaries temporaries(env);
  if (!CheckStackDepth()) return;
  ProgramNode* node = step.statement;
  RunInNodeFrame<RunValue>(env, node, [&] {
    PollCancel(env);
    switch (step.kind) {
      case StepKind::If: return RunIfBlock(env, node, &step.third, step.body.get(), step.otherBody.get());
      case StepKind::While: return RunWhileBlock(env, node, &step.third, step.body.get());
      case StepKind::For: return RunForBlock(env, node, step.body.get());
      default: return RunSubCall(env, node, &step);
    }
  });
}

}  // namespace

bool RegisterStepCompiler(std::int32_t type, StepCompiler compiler) {
  if (type < 0) return false;
  std::vector<StepCompiler>& compilers = StepCompilers();
  if (static_cast<std::size_t>(type) >= compilers.size()) compilers.resize(static_cast<std::size_t>(type) + 1);
  compilers[type] = compiler;
  NoteRunnerRegistration();
  return true;
}

CVariable* KeptVariable::Find(const CSymbolHouse* inHouse, const CVariable* parsed) const {
  const CSymbolHouse* owner = parsed ? parsed->m_pOwner : nullptr;
  if (variable && inHouse == house && owner && inHouse->NameGeneration() == houseGeneration &&
      owner->NameGeneration() == ownerGeneration)
    return variable;
  return nullptr;
}

void KeptVariable::Keep(const CSymbolHouse* inHouse, const CVariable* parsed, CVariable* found) {
  const CSymbolHouse* owner = parsed ? parsed->m_pOwner : nullptr;
  if (!inHouse || !owner || !found) {
    *this = KeptVariable{};
    return;
  }
  *this = KeptVariable{found, inHouse, inHouse->NameGeneration(), owner->NameGeneration()};
}

void RunStepThroughNodes(CEnvironment& env, CompiledStep& step) {
  StatementTemporaries temporaries(env);
  RunNode(env, step.statement);
}

void RunStepThroughNodesKeepingTarget(CEnvironment& env, CompiledStep& step) {
  const CVariable* parsed = step.statement->child1.variable();
  CSymbolHouse* house = env.m_pHouse.get();
  RunStepThroughNodes(env, step);
  if (house && parsed && house == env.m_pHouse.get() && !step.target.Find(house, parsed))
    step.target.Keep(house, parsed, house->GetVariable(parsed->GetName()));
}

namespace {

void RunSteps(CEnvironment& env, std::vector<CompiledStep>& steps) {
  for (CompiledStep& step : steps) {
    if (step.list) CheckBeforeStatement(env, step.list, step.statement);
    switch (step.kind) {
      case StepKind::Node: RunStepThroughNodes(env, step); break;
      case StepKind::Registered: step.run(env, step); break;
      default: RunBlockStep(env, step); break;
    }
  }
}

}  // namespace

void CompiledList::Run(CEnvironment& env) {
  if (windowed && windowedRunStarted) {
    // Run again: compile it whole once and keep it. Nothing iterates the
    // kept steps while the list is windowed, so filling them is safe even
    // inside a windowed run of the same list, whose windows go on reading
    // the statement list, which stays.
    steps.reserve(windowLists.size() + 1);
    if (windowFirst) steps.push_back(CompileStep(env, windowFirst, nullptr, windowNesting));
    for (ProgramNode* list : windowLists) steps.push_back(CompileStep(env, list->child2.node(), list, windowNesting));
    windowed = false;
  }
  if (!windowed) {
    RunSteps(env, steps);
    return;
  }
  windowedRunStarted = true;
  // The window is the run's own: nothing another run of the list does can
  // reach the steps this run is taking.
  std::vector<CompiledStep> window;
  window.reserve(kWindowSteps);
  if (windowFirst) {
    window.push_back(CompileStep(env, windowFirst, nullptr, windowNesting));
    RunSteps(env, window);
  }
  for (std::size_t from = 0; from < windowLists.size(); from += kWindowSteps) {
    window.clear();
    const std::size_t to = std::min(windowLists.size(), from + kWindowSteps);
    for (std::size_t k = from; k < to; ++k)
      window.push_back(CompileStep(env, windowLists[k]->child2.node(), windowLists[k], windowNesting));
    RunSteps(env, window);
  }
}

std::shared_ptr<CompiledList> FindCompiledList(CEnvironment& env, ProgramNode* list) {
  return FindOrCompile(env, list, 0);
}

std::shared_ptr<CompiledList> FindCompiledBlock(CEnvironment& env, ProgramNode* block) {
  if (!g_compiling || !block || block->type != Statement_Type) return nullptr;
  return FindOrMake(env, block, 0, [&]() -> std::shared_ptr<CompiledList> {
    CompiledStep step;
    step.statement = block;
    CompileStatementStep(env, step, 0);
    if (step.kind == StepKind::Node) return nullptr;
    ++g_compiledSteps;
    auto compiled = std::make_shared<CompiledList>();
    compiled->registrations = RunnerRegistrations();
    compiled->steps.push_back(std::move(step));
    return compiled;
  });
}

void SetStatementCompiling(bool on) { g_compiling = on; }
bool StatementCompilingOn() { return g_compiling; }
std::uint64_t CompiledStepsMade() { return g_compiledSteps; }
