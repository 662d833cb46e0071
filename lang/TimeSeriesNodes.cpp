/*
 * Turns time expressions and series lists of a program tree into RunValues. Control enters through
 * the two runners registered at the end, which switch on the node's subtype; operand nodes go back
 * through RunNode, so expressions nest. Time results travel in timePeriod, where a single point is
 * a period whose start equals its end, and series results travel in itemList, whose vector the
 * environment owns. A raised error is followed by a return because the error routine can come
 * back, and a negative startYear from MakeTimePoint marks such a failure.
 */
#include "lang/TimeSeriesNodes.h"

#include <cmath>
#include <memory>
#include <vector>

#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ParserActions.h"
#include "matrix/TokenCodes.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Raised when a node has no variable behind it, or the variable lacks the period or list node to
// be read.
constexpr int kUnreadableValueMessage = 63101;

// Whole-number conversion that stays defined for values out of range.
int DefaultFrequency(CEnvironment& env) { return env.m_pHouse ? env.m_pHouse->m_tpCommon.frequency : 0; }

// The period a TIME_NAME or TIME_PERIOD_NAME variable holds. A variable
// without its period cannot be read: the run ends with the message of an
// unreadable value.
RunValue VariablePeriod(const ProgramNode* node) {
  RunValue result;
  const CVariable* variable = node->child1.variable();
  const TimePeriod* period = variable ? variable->GetValueAs<TimePeriod>() : nullptr;
  if (!period) {
    RaiseResourceError(kUnreadableValueMessage);
    return result;
  }
  result.timePeriod = *period;
  return result;
}

RunValue TimePoint(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  const double n = RunNode(env, node->child1.node()).value;
  TimePeriod point = MakeTimePoint(env, n);
  if (point.startYear < 0) return result;  // the error routine returned
  // Without a second child the point keeps the default frequency set by MakeTimePoint; with one,
  // the given frequency replaces it.
  if (ProgramNode* frequencyNode = node->child2.node()) {
    const double f = RunNode(env, frequencyNode).value;
    // The negated comparison refuses NaN along with zero and negative values.
    if (!(f > 0)) {
      RaiseError("Time express must be > 0 (curr=%d)", TruncateToInt(f));
      return result;
    }
    if (f != std::floor(f)) {
      RaiseError("Frequency should be integer number (curr=%f).", f);
      return result;
    }
    point.frequency = TruncateToInt(f);
  }
  result.timePeriod = point;
  return result;
}

RunValue PeriodBetween(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  const TimePeriod a = RunNode(env, node->child1.node()).timePeriod;
  const TimePeriod b = RunNode(env, node->child2.node()).timePeriod;
  // The resulting period has a single frequency field, so both ends must agree on it.
  if (a.frequency != b.frequency) {
    RaiseError("Frequncy should be the same (curr: %d != %d)", a.frequency, b.frequency);
    return result;
  }
  // Just the start of each operand is used: 1990.1 and 1995.4 give the period from 1990.1 to
  // 1995.4, and if b were itself a longer period, its end would be dropped.
  const TimePeriod period(a.startYear, a.startSub, b.startYear, b.startSub, b.frequency);
  if (!CheckPeriodLength(period)) return result;
  result.timePeriod = period;
  return result;
}

RunValue PeriodAfterFirstPoint(const ProgramNode* node) {
  RunValue result;
  const CVariable* variable = node->child1.variable();
  if (!variable) {
    RaiseResourceError(kUnreadableValueMessage);
    return result;
  }
  const char* name = variable->GetName().c_str();
  if (variable->m_nKind != tok::MATRIX_NAME && variable->m_nKind != tok::PARAM_MATRIX_NAME) {
    RaiseError("%s is not a matrix.", name);
    return result;
  }
  const Matrix* matrix = variable->GetMatrix();
  if (!matrix) {
    RaiseError("matrix %s has not been created.", name);
    return result;
  }
  // A matrix without labels gets a period whose start equals its end, so it ends in the error
  // below just like a matrix with a single time point.
  TimePeriod period = matrix->labels() ? matrix->labels()->m_TimePeriod : TimePeriod(-1, 1, -1, 1, 0);
  if (period.startYear == period.endYear && period.startSub == period.endSub) {
    RaiseError("lack of enough tiem period for matrix %s (&s).", name);
    return result;
  }
  // Moves the start on by one sub-period and leaves the end alone. With frequency 4, 1990.3
  // becomes 1990.4, while 1990.4 carries over to 1991.1.
  if (period.startSub < period.frequency) {
    ++period.startSub;
  } else {
    ++period.startYear;
    period.startSub = 1;
  }
  result.timePeriod = period;
  return result;
}

// The item list of a series result; made here, owned by the environment.
std::vector<NodeSlot>* NewItemList(CEnvironment& env) {
  return env.KeepObject(std::make_unique<std::vector<NodeSlot>>());
}

RunValue TableDataOfVariable(CEnvironment& env, const ProgramNode* node) {
  // A table-data variable holds the brace-list node assigned to it; its
  // item list is that node's.
  RunValue result;
  const CVariable* variable = node->child1.variable();
  auto* source = variable ? static_cast<ProgramNode*>(variable->GetValuePointer()) : nullptr;
  // The cast proves nothing about what the pointer refers to, so the node is run only after the
  // environment confirms that it owns it.
  if (!source || !env.m_Nodes.Owns(source)) {
    RaiseResourceError(kUnreadableValueMessage);
    return result;
  }
  return RunNode(env, source);
}

}  // namespace

TimePeriod MakeTimePoint(CEnvironment& env, double x) {
  if (!(x > 0)) {
    RaiseError("Time express must be > 0 (curr=%d)", TruncateToInt(x));
    return TimePeriod(-1, 1, -1, 1, 0);
  }
  const int year = TruncateToInt(x);
  int sub = 1;
  if (x != static_cast<double>(year)) {
    bool found = false;
    // Tries one, two, then three decimals and stops at the first scale that leaves a whole number.
    // For 1990.12, scale 10 leaves about 1.2 and fails, then scale 100 leaves 199012 - 199000 =
    // 12. The shortest form wins, so 1990.10, being the same number as 1990.1, gives sub-period 1.
    for (double scale : {10.0, 100.0, 1000.0}) {
      const double digits = x * scale - year * scale;
      if (digits == std::floor(digits)) {
        sub = TruncateToInt(digits);
        found = true;
        break;
      }
    }
    if (!found) {
      RaiseError("Found too large frequency %d", TruncateToInt(x * 10000));
      return TimePeriod(-1, 1, -1, 1, 0);
    }
  }
  return TimePeriod(year, sub, year, sub, DefaultFrequency(env));
}

RunValue RunTimeNode(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue();
  switch (node->subtype) {
    case Time_Name_Node:
    case Time_Period_Name_Node:
      return VariablePeriod(node);
    case Time_Point_Node:
      return TimePoint(env, node);
    case Time_Period_Node:
      return PeriodBetween(env, node);
    case Period_After_First_Point_Node:
      return PeriodAfterFirstPoint(node);
    default:
      RaiseError("missing code for time node type %d", node->subtype);
      return RunValue();
  }
}

RunValue RunSeriesNode(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  switch (node->subtype) {
    case Scalar_List_Node:
      result.itemList = NewItemList(env);
      // The slot is stored without running it, so the items stay unevaluated expressions.
      result.itemList->push_back(node->child1);
      return result;
    case Scalar_List_More_Node: {
      // A list a, b, c, ... is left-recursive: it is walked down to its first
      // item in a loop and its items appended back up, so a long list of data
      // costs no stack.
      std::vector<ProgramNode*> chain;
      ProgramNode* first = node;
      while (first && first->Is(Series_Type, Scalar_List_More_Node)) {
        chain.push_back(first);
        first = first->child1.node();
      }
      result = RunNode(env, first);
      if (!result.itemList) result.itemList = NewItemList(env);
      // The chain runs from the outermost node inwards, so it is read backwards: for a, b, c it
      // holds the nodes carrying c and b, the first item a is already in the list, and b and then
      // c follow.
      for (auto step = chain.rbegin(); step != chain.rend(); ++step) result.itemList->push_back((*step)->child2);
      return result;
    }
    case Table_Data_Literal_Node: {
      ProgramNode* inner = node->child1.node();
      RunValue list = RunNode(env, inner);
      result.itemList = list.itemList;
      result.sourceNode = inner;
      return result;
    }
    case Table_Data_Name_Node:
      return TableDataOfVariable(env, node);
    default:
      RaiseError("missing code for series node type %d", node->subtype);
      return result;
  }
}

// The bool exists so that its initialiser runs during static initialisation, which registers the
// runner before any program node is run.
static const bool kTimeRunnerRegistered = RegisterNodeRunner(RunnerId::TimeNode, &RunTimeNode);
static const bool kSeriesRunnerRegistered = RegisterNodeRunner(RunnerId::SeriesNode, &RunSeriesNode);
