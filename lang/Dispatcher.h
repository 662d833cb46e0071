#pragma once
// The node dispatcher: the single entry by which any node of a compiled
// program is run.
//
// RunNode chooses the runner by the node's type (and, for a few types, by
// the environment's run and simulation modes), keeps the current location
// while location tracking is on, polls for cancel before statements, and
// turns a fault inside a runner into an orderly run error.
//
// Runners live with the statements and expressions they run and plug in by
// registration: a runner's .cpp registers it once at start-up,
//
//   static const bool registered =
//       RegisterNodeRunner(RunnerId::ScalarExpress, &RunScalarExpress);
//
// A runner that is not registered ends the run with
// "missing code for run node type %d".
#include <atomic>
#include <cstdint>
#include <string_view>

#include "lang/RunValue.h"

class CEnvironment;
class CVariable;
class ModelRecord;
struct ProgramNode;

using NodeRunner = RunValue (*)(CEnvironment& env, ProgramNode* node);

// The runners RunNode chooses among, named after what they run.
enum class RunnerId : int {
  Statement,              // type 1 except RUN of a model (RunStatement unless replaced)
  RunModel,               // type 1, subtype 5 (not in a silent environment)
  PrintStatement,         // type 27
  AssignStatement,        // type 42
  ScalarModelEquation,    // type 42 subtype 44 in simulation mode (result dropped)
  MatrixAssignment,       // type 60
  MatrixModelEquation,    // type 60 in simulation mode 1
  SimulationAssignment,   // type 60 subtypes 64 and 65 (result dropped)
  StringExpress,          // type 70 (only the text is kept)
  ScalarExpress,          // type 82
  MatrixExpress,          // type 142
  MatrixOnePoint,         // type 142 in simulation mode 1
  StringArrayNode,        // type 244
  TimeNode,               // type 252
  SeriesNode,             // type 261
  OptionNode,             // type 269
  RegressionNode,         // type 293
  SetNode,                // type 299
  GroupNode,              // type 309
  GeneralNode,            // type 315
  DerivativeExpress,      // type 330
  TableExpress,           // type 354
  TableStatement,         // type 369
  Count
};

// Registers (or replaces) a runner; returns true so that it can initialise
// a static. A null runner removes the registration.
bool RegisterNodeRunner(RunnerId id, NodeRunner runner);
// The registered runner, null when none.
NodeRunner FindNodeRunner(RunnerId id);

// A count that changes with every registration of a runner (node,
// statement or compiled step runners), so that forms compiled under other
// registrations are not used.
namespace dispatcher_detail {
inline std::atomic<std::uint64_t> registrations{0};
}  // namespace dispatcher_detail
inline std::uint64_t RunnerRegistrations() {
  return dispatcher_detail::registrations.load(std::memory_order_relaxed);
}
void NoteRunnerRegistration();

// Runs a node. A null node gives the default run value and polls nothing.
RunValue RunNode(CEnvironment& env, ProgramNode* node);

// The parts of RunNode's frame around a runner (lang/NodeFrame.h): whether
// the node becomes the current location while it runs, and the run error a
// fault (a std::exception) inside a runner becomes.
bool TracksLocationOf(const CEnvironment& env, const ProgramNode* node);
void RaiseRunnerFault();

// The cancel poll before a statement (skipped under fast calculation):
// pumps the host, takes a pending Pause as the step flag, and raises
// "Calculation Cancelled..." when the user cancelled.
void PollCancel(CEnvironment& env);

// --- name lookups the runners share (all by name, case-insensitive) ---

// The variable in the environment's own house, else in its parent (the
// project data); null when neither has it.
CVariable* FindSymbol(CEnvironment& env, std::string_view name);
// The model's own house first (when a model is given), then as FindSymbol.
CVariable* FindSymbolForModel(CEnvironment& env, ModelRecord* model, std::string_view name);
// The matrix variable of the environment's own house; when it has none, one
// of kind MATRIX_NAME is made there with both matrices of the parent
// house's variable of that name copied into it.
CVariable* GetOrImportMatrix(CEnvironment& env, std::string_view name);
// The model's own variable; when absent, one of kind MATRIX_NAME is made
// there with both matrices copied from FindSymbol's variable of that name.
CVariable* GetModelMatrix(CEnvironment& env, ModelRecord* model, std::string_view name);
// The model's own scalar, made when absent; on every call it takes the
// value of FindSymbol's variable of that name when there is one.
CVariable* GetModelScalar(CEnvironment& env, ModelRecord* model, std::string_view name);
