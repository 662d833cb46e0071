#include "lang/SetStatements.h"

#include <cstdint>
#include <cstdlib>

#include "util/TextCase.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"
#include "matrix/Variable.h"

namespace {

constexpr int kUnreadableValueMessage = 63101;
// Numbers of a numbered range are read up to this value; a longer digit run
// stands for a range far past every set size limit, which is refused.
constexpr std::int64_t kRangeNumberCeiling = 1'000'000'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The number that follows the prefix, when the rest of the name is exactly
// that number in decimal, without sign or leading zeros. Numbers of any
// length count (X1 TO X99999999999 is a range); past kRangeNumberCeiling
// the value stays at the ceiling, so that the range's size is refused
// instead of wrapping in 32 bits.
bool PlainNumberAfter(std::string_view name, std::size_t prefixLength, std::int64_t& number) {
  const std::string_view digits = name.substr(prefixLength);
  if (digits.empty()) return false;
  for (char c : digits)
    if (!IsDigit(c)) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;
  number = 0;
  for (char c : digits) {
    number = number * 10 + (c - '0');
    if (number >= kRangeNumberCeiling) {
      number = kRangeNumberCeiling;
      break;
    }
  }
  return true;
}

SetValue* SetOf(const CVariable* variable) {
  SetValue* set = variable ? variable->GetValueAs<SetValue>() : nullptr;
  if (!set) RaiseResourceError(kUnreadableValueMessage);
  return set;
}

// Raises "Set too large ..." when a set of count members would hold more
// than kMaxSetMembers; true when it may grow to count.
bool CheckSetSize(std::int64_t count) {
  if (count <= kMaxSetMembers) return true;
  RaiseError("Set too large: %lld members, more than %lld", static_cast<long long>(count),
             static_cast<long long>(kMaxSetMembers));
  return false;
}

void AppendMembersOf(SetValue& set, const CVariable* other) {
  const SetValue* source = SetOf(other);
  if (!source) return;
  if (!CheckSetSize(static_cast<std::int64_t>(set.m_aMembers.size()) +
                    static_cast<std::int64_t>(source->m_aMembers.size())))
    return;
  // Copied first: a set may be declared from itself.
  const std::vector<std::string> members = source->m_aMembers;
  set.m_aMembers.insert(set.m_aMembers.end(), members.begin(), members.end());
}

const std::string& NameOf(const CVariable* variable) {
  static const std::string kNone;
  return variable ? variable->GetName() : kNone;
}

}  // namespace

void ExpandSetRange(std::vector<std::string>& members, std::string_view endName) {
  if (!members.empty()) {
    const std::string last = members.back();
    std::size_t prefixLength = 1;
    while (prefixLength < last.size() && !IsDigit(last[prefixLength])) ++prefixLength;
    std::int64_t from = 0, to = 0;
    const bool numbered = !last.empty() && !endName.empty() && EqualIgnoringCase(last.substr(0, 1), endName.substr(0, 1)) &&
                          IsLetter(last[0]) && IsDigit(last.back()) && IsDigit(endName.back()) &&
                          endName.size() > prefixLength &&
                          EqualIgnoringCase(endName.substr(0, prefixLength), std::string_view(last).substr(0, prefixLength)) &&
                          PlainNumberAfter(last, prefixLength, from) && PlainNumberAfter(endName, prefixLength, to);
    if (numbered) {
      const std::string prefix = last.substr(0, prefixLength);
      const std::int64_t low = from < to ? from : to;
      const std::int64_t high = from < to ? to : from;
      if (!CheckSetSize(static_cast<std::int64_t>(members.size()) + (high - low))) return;
      for (std::int64_t n = low + 1; n < high; ++n) members.push_back(prefix + std::to_string(n));
    }
  }
  members.emplace_back(endName);
}

RunValue RunSetNode(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  CVariable* setVariable = nullptr;
  switch (node->subtype) {
    case Set_Declare_Node:
    case Set_Declare_From_Set_Node:
      setVariable = node->child1.variable();
      break;
    case Set_Member_Node:
    case Set_Members_Of_Set_Node:
    case Set_Member_Range_Node:
      setVariable = RunNode(env, node->child1.node()).variable;
      break;
    default:
      RaiseError("missing code for set and name node type %d", node->subtype);
      return result;
  }
  SetValue* set = SetOf(setVariable);
  if (!set) return result;
  const CVariable* operand = node->child2.variable();
  switch (node->subtype) {
    case Set_Declare_Node:
      set->m_aMembers.clear();
      set->m_aMembers.push_back(NameOf(operand));
      break;
    case Set_Declare_From_Set_Node: {
      const SetValue* other = SetOf(operand);
      if (!other) return result;
      const std::vector<std::string> members = other->m_aMembers;
      set->m_aMembers = members;
      break;
    }
    case Set_Member_Node:
      set->m_aMembers.push_back(NameOf(operand));
      break;
    case Set_Members_Of_Set_Node:
      AppendMembersOf(*set, operand);
      break;
    case Set_Member_Range_Node:
      ExpandSetRange(set->m_aMembers, NameOf(operand));
      break;
    default:
      break;
  }
  result.variable = setVariable;
  return result;
}

static const bool kSetRunnerRegistered = RegisterNodeRunner(RunnerId::SetNode, &RunSetNode);
