#pragma once
// Statement lists compiled to a flat vector of steps, run in place of the
// walk over their nodes.
//
// A list is compiled on its first run and kept with the environment's
// nodes (dropped whenever nodes are freed). Each statement becomes a step:
// IF, WHILE and FOR with their bodies compiled in turn, RUN of a Sub with
// scalar arguments, the statements the evaluators compile (registered by
// node type), and, for any other statement, a step that runs the node as
// before. Before each statement a step polls for a cancel and checks stop
// points exactly as the node walk does, and each step keeps the location
// bookkeeping of the node frame, so error lines, cancels and stops name
// the same statement either way.
//
// A compiled step that meets anything it does not handle at run time (a
// name whose variable changed, a model pass, a failing operation) runs its
// statement through the node path, before anything of it has been stored.
#include <cstdint>
#include <memory>
#include <vector>

#include "lang/CompiledScalar.h"
#include "lang/Dispatcher.h"

class CEnvironment;
class CSymbolHouse;
class CVariable;
class CompiledList;
struct ProgramNode;
struct CompiledStep;

// Runs a registered step. It must leave the step to RunStepThroughNodes
// when it cannot run it itself.
using StepRunner = void (*)(CEnvironment& env, CompiledStep& step);
// Fills the step of a statement of one node type; false leaves the
// statement to the node path.
using StepCompiler = bool (*)(ProgramNode* statement, CompiledStep& step);
// Registers the compiler of statements of a node type (not statements of
// type 1, which are compiled here). Returns true to initialise a static.
bool RegisterStepCompiler(std::int32_t type, StepCompiler compiler);

// A variable a step found under a parsed name, kept while the houses keep
// their name generations (see eval/KeptLookups.h).
struct KeptVariable {
  CVariable* variable = nullptr;
  const CSymbolHouse* house = nullptr;
  std::uint64_t houseGeneration = 0;
  std::uint64_t ownerGeneration = 0;

  // The kept variable when house and the parsed variable's owner are
  // unchanged, else null.
  CVariable* Find(const CSymbolHouse* house, const CVariable* parsed) const;
  void Keep(const CSymbolHouse* house, const CVariable* parsed, CVariable* found);
};

enum class StepKind : std::uint8_t { Node, Registered, If, While, For, Sub };

struct CompiledStep {
  ProgramNode* statement = nullptr;
  // The list node of the statement, for the cancel poll and the stop-point
  // check before it; null for a list's first statement, which has none.
  ProgramNode* list = nullptr;
  StepKind kind = StepKind::Node;
  StepRunner run = nullptr;  // Registered
  // Expressions of the statement: values, indices, the condition.
  CompiledScalar first, second, third;
  std::vector<CompiledScalar> arguments;  // Sub
  std::shared_ptr<CompiledList> body, otherBody;
  KeptVariable target;
  std::shared_ptr<void> state;  // what a registered step keeps of its own
  // Sub: the definition the body was compiled from, and the call bindings
  // of the environment last seen.
  const void* definition = nullptr;
  ProgramNode* definitionBody = nullptr;
  const CEnvironment* bindingsOwner = nullptr;
  void* bindings = nullptr;
};

// Runs a step's statement as the node walk runs it after the checks before
// a statement: the statement's temporaries released after it.
void RunStepThroughNodes(CEnvironment& env, CompiledStep& step);
// The same for a step whose target is the variable its statement names
// (child1): after the run the step keeps the variable the name now finds,
// unless the houses changed or it keeps a current one already.
void RunStepThroughNodesKeepingTarget(CEnvironment& env, CompiledStep& step);

class CompiledList {
 public:
  // Whether the runner registrations are the ones the list was compiled
  // under.
  bool IsCurrent() const { return registrations == RunnerRegistrations(); }
  // Runs the steps in order; the caller has made the checks the list node
  // itself gets (stack, cancel poll).
  void Run(CEnvironment& env);

  std::vector<CompiledStep> steps;
  std::uint64_t registrations = 0;

  // A long list on its first run (a program of a million statements, run
  // once, would keep a step of some 300 bytes each): its statements, the
  // first then each list node, oldest first, compiled a window at a time
  // as the run reaches them and dropped after. A list that runs again (a
  // loop body, a Sub) is compiled whole then and kept. Steps check at run
  // time whatever they took from the program when compiled, so compiling a
  // statement just before it runs gives the same run.
  ProgramNode* windowFirst = nullptr;
  std::vector<ProgramNode*> windowLists;
  int windowNesting = 0;
  bool windowed = false;
  bool windowedRunStarted = false;
};

// The compiled form of a statement list node of the environment, made on
// first use; null when the list is not compiled (another node, a data
// block in it, a node of another environment, compiling switched off).
std::shared_ptr<CompiledList> FindCompiledList(CEnvironment& env, ProgramNode* list);

// The compiled form of a block statement (IF, WHILE, FOR, RUN of a Sub)
// that the node walk reached, made on first use: a list of that one step,
// whose parts the block's runner takes. Null when not compiled.
std::shared_ptr<CompiledList> FindCompiledBlock(CEnvironment& env, ProgramNode* block);

// Test hook: false makes every run walk the nodes, for comparing the two.
void SetStatementCompiling(bool on);
bool StatementCompilingOn();
// Test hook: how many statements have been compiled to steps of their own
// (not node steps) so far, so a test can see that the compiled path ran.
std::uint64_t CompiledStepsMade();
