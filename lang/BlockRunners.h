#pragma once
// The parts of the statement runner that compiled statement lists share
// with the node walk, so both run blocks, Sub calls and the checks before
// a statement with the same code.
#include <cstddef>
#include <cstdint>

#include "lang/ControlFlow.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ProgramNode.h"
#include "lang/RunValue.h"

class CompiledList;
class CompiledScalar;
struct CompiledStep;
struct ProgramNode;

// Releases the temporary matrices and texts registered while one
// statement ran, on every way out of it, so that a loop that evaluates
// without assigning does not grow memory.
class StatementTemporaries {
 public:
  explicit StatementTemporaries(CEnvironment& env)
      : env_(env), mark_(env.m_TempMatrices.size()), textMark_(env.m_StatementTexts.size()) {}
  ~StatementTemporaries() {
    if (env_.m_TempMatrices.size() > mark_) env_.m_TempMatrices.resize(mark_);
    // Texts are released newest first, so texts of enclosing statements stay put.
    while (env_.m_StatementTexts.size() > textMark_) env_.m_StatementTexts.pop_back();
  }
  StatementTemporaries(const StatementTemporaries&) = delete;
  StatementTemporaries& operator=(const StatementTemporaries&) = delete;

 private:
  CEnvironment& env_;
  std::size_t mark_;
  std::size_t textMark_;
};

// The subtype (type General_Type) of a data block statement; a list whose
// statement is one goes to the data block runner, never to a compiled form.
inline constexpr std::int32_t kDataBlockSubtype = 329;

inline bool IsStatementList(const ProgramNode* node) {
  return node && node->Is(Statement_Type, Statement_List_Node);
}
inline bool IsDataBlock(const ProgramNode* node) { return node && node->Is(General_Type, kDataBlockSubtype); }

// What a list does before each statement but its first: the statement
// becomes the current location, a cancel is polled (for the list node, as
// the dispatcher would) and stop points are checked. Inline: it runs before
// every statement; the stop check is called only when it could stop.
inline void CheckBeforeStatement(CEnvironment& env, ProgramNode* list, ProgramNode* statement) {
  if (env.m_bTrackLocation && statement && statement->location.line != kGeneratedNodeLine)
    env.m_CurrentLocation = statement->location;
  PollCancel(env);
  if (env.m_bStep || (list && list->stopPoint)) CheckStopBeforeStatement(env, list, statement);
}

// Whether a statement of the subtype (type 1) runs through a replacement
// runner, or every statement does.
bool StatementRunnerReplaced(std::int32_t subtype);

// The block runners, with the compiled parts a compiled step holds (null
// parts are run through the nodes).
RunValue RunIfBlock(CEnvironment& env, ProgramNode* node, const CompiledScalar* condition,
                    CompiledList* taken, CompiledList* otherwise);
RunValue RunWhileBlock(CEnvironment& env, ProgramNode* node, const CompiledScalar* condition,
                       CompiledList* body);
RunValue RunForBlock(CEnvironment& env, ProgramNode* node, CompiledList* body);
// RUN of a Sub; a compiled step supplies its arguments and the body it
// compiled, used while the Sub keeps that definition.
RunValue RunSubCall(CEnvironment& env, ProgramNode* node, CompiledStep* compiled);
