#pragma once
// Early exits from blocks, and the checks the statement runner makes before
// it enters a statement or a block.
//
// EXIT FOR, EXIT WHILE and EXIT SUB leave their block by throwing an
// ExitSignal that names the block kind. Only a block of that kind catches
// it; any other block that it reaches first turns it into a run error. The
// signal is not a std::exception, so neither the dispatcher's fault guard
// nor the compile and run sequences see it.
#include <cstdint>

class CEnvironment;
struct ProgramNode;

enum class ExitKind : std::int32_t { For, While, Sub };

struct ExitSignal {
  ExitKind kind;
  // The constant text of the signal: "ExitForNode", "ExitWhileNode", "ExitSubNode".
  const char* Text() const;
};

// Raises the run error of a signal that reached a block of another kind.
// Ends the run; returns only when the error routine does.
void RaiseStrayExit(const ExitSignal& signal);

// Raises and lowers one of the environment's depth counters for the
// lifetime of the guard, however the block is left.
class DepthGuard {
 public:
  explicit DepthGuard(int& counter) : counter_(counter) { ++counter_; }
  ~DepthGuard() { --counter_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& counter_;
};

// The stop-point check before a statement of a list: when the step flag is
// set or the list node carries a stop point, the run waits at the
// statement. Skipped under fast calculation. Raises "Exit" when the user
// chose stop.
void CheckStopBeforeStatement(CEnvironment& env, ProgramNode* listNode, ProgramNode* statement);
// The stop-point check before a block (IF, SELECT CASE, CASE, WHILE, FOR,
// LOOP): only when the step flag is clear and the block carries a stop point.
void CheckStopBeforeBlock(CEnvironment& env, ProgramNode* block);

// Waits at a stop point before a statement: 1 go on, 0 the user chose stop.
// Without a user interface nobody answers and the run goes on.
int WaitAtStopPoint(CEnvironment& env, ProgramNode* statement);
