#include "lang/GroupStatements.h"

#include <algorithm>

#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

constexpr int kUnreadableValueMessage = 63101;

// Group and item numbers are truncated toward zero and kept as 16 bits.
std::uint16_t ItemNumber(const NodeSlot& cell) {
  const double* value = cell.numberCell();
  if (!value) return 0;
  const double x = *value;
  const std::int32_t whole = (x > -2147483648.0 && x < 2147483648.0) ? static_cast<std::int32_t>(x) : 0;
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole));
}

// The group variable travels down the lines in their value words.
void HandDown(ProgramNode* node, const NodeSlot& group) {
  if (node) node->value = group;
}

GroupEntry* RunLine(CEnvironment& env, ProgramNode* node) {
  HandDown(node->child1.node(), node->value);
  return RunNode(env, node->child1.node()).groupEntry;
}

GroupEntry* StartLine(ProgramNode* node) {
  auto* entry = static_cast<GroupEntry*>(node->child1.record());
  const CVariable* group = node->value.variable();
  auto* list = group ? group->GetValueAs<GroupValue>() : nullptr;
  if (!entry || entry->empty() || !list) {
    RaiseResourceError(kUnreadableValueMessage);
    return nullptr;
  }
  // The entry keeps only its group number from an earlier run, so running
  // the statement again gives the same items.
  entry->resize(1);
  entry->push_back(ItemNumber(node->child2));
  list->m_aEntries.push_back(entry);
  return entry;
}

// p TO q adds the numbers strictly between p and q in rising order, then q
// itself (9 TO 6 adds 7, 8, 6); p TO p adds nothing.
void AppendRange(GroupEntry& entry, std::uint16_t q) {
  const std::uint16_t p = entry.back();
  if (p == q) return;
  const int low = std::min<int>(p, q), high = std::max<int>(p, q);
  for (int n = low + 1; n < high; ++n) entry.push_back(static_cast<std::uint16_t>(n));
  entry.push_back(q);
}

}  // namespace

RunValue RunGroupNode(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  switch (node->subtype) {
    case Group_Declare_Node: {
      CVariable* group = node->child1.variable();
      auto* list = group ? group->GetValueAs<GroupValue>() : nullptr;
      if (!list) {
        RaiseResourceError(kUnreadableValueMessage);
        return result;
      }
      list->m_aEntries.clear();
      HandDown(node->child2.node(), NodeSlot(group));
      RunNode(env, node->child2.node());
      return result;
    }
    case Group_List_Node:
      HandDown(node->child1.node(), node->value);
      HandDown(node->child2.node(), node->value);
      RunNode(env, node->child1.node());
      RunNode(env, node->child2.node());
      return result;
    case Group_Start_Node:
      result.groupEntry = StartLine(node);
      return result;
    case Group_Member_Node:
    case Group_Member_Range_Node: {
      GroupEntry* entry = RunLine(env, node);
      if (!entry) return result;
      if (node->subtype == Group_Member_Node) entry->push_back(ItemNumber(node->child2));
      else AppendRange(*entry, ItemNumber(node->child2));
      result.groupEntry = entry;
      return result;
    }
    default:
      RaiseError("missing code for group node type %d", node->subtype);
      return result;
  }
}

static const bool kGroupRunnerRegistered = RegisterNodeRunner(RunnerId::GroupNode, &RunGroupNode);
