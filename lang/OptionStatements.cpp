/*
 * Carries out option statements by changing state in the environment that later statements read.
 * RunOptionNode picks the action from the node's subtype, and operands are evaluated through
 * RunNode before their results are stored. Model options take a longer path: ApplyModelOptions
 * walks a sum of constants and hands each one to SetModelOption, which writes into the settings it
 * is given. Registration at start-up connects this code to the dispatcher.
 */
#include "lang/OptionStatements.h"

#include <cstring>

#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "lang/ParserActions.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

// Words of the output options that the graph options write.
constexpr int kGraphTitleWord = 3;
constexpr int kGraphXTitleWord = 4;
constexpr int kGraphYTitleWord = 5;
constexpr int kGraphLegendWord = 7;
constexpr int kGraphWidthWord = 22;
constexpr int kGraphHeightWord = 23;

// The graph sizes are float32 words of the options block.
void StoreFloatWord(OutputOptions& options, int word, float value) {
  std::int32_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  options[static_cast<std::size_t>(word)] = bits;
}

// The period expression is evaluated even when the environment has no symbol house, but then
// nothing is changed or printed. Otherwise setting a period also turns the time check on, and the
// cached point count is updated along with the period so that the two agree.
void SetCommonPeriod(CEnvironment& env, ProgramNode* periodNode) {
  const TimePeriod period = RunNode(env, periodNode).timePeriod;
  if (!env.m_pHouse) return;
  env.m_pHouse->m_tpCommon = period;
  env.m_bTimeChecked = 1;
  OutputText(env, "Time Period Changed to ");
  PrintTimeLine(env, period, true);
  env.m_nCommonPeriodPoints = period.GetPointCount();
}

void SetGraphSize(CEnvironment& env, ProgramNode* node) {
  const double width = RunNode(env, node->child1.node()).value;
  const double height = RunNode(env, node->child2.node()).value;
  // Both sizes are evaluated and tested before either is written, so a bad height can't leave a
  // new width behind. Writing the test as !(x > 0) also turns away NaN, which x <= 0 would let
  // through. Rejected sizes are ignored without a message.
  if (!(width > 0) || !(height > 0)) return;
  StoreFloatWord(env.m_aOutputOptions, kGraphWidthWord, static_cast<float>(width));
  StoreFloatWord(env.m_aOutputOptions, kGraphHeightWord, static_cast<float>(height));
}

void SetWord(CEnvironment& env, int word, int on) { env.m_aOutputOptions[static_cast<std::size_t>(word)] = on; }

}  // namespace

RunValue RunOptionNode(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue();
  switch (node->subtype) {
    case Option_Time_On_Node: env.m_bTimeChecked = 1; break;
    case Option_Time_Off_Node: env.m_bTimeChecked = 0; break;
    case Option_Time_Period_Node: SetCommonPeriod(env, node->child1.node()); break;
    case Option_Model_Node: ApplyModelOptions(env, env.m_SimulationSettings, node->child1.node()); break;
    case Option_On_Zero_Node: env.m_dZeroOption = RunNode(env, node->child1.node()).value; break;
    case Option_Graph_Size_Node: SetGraphSize(env, node); break;
    case Option_Graph_Title_On_Node: SetWord(env, kGraphTitleWord, 1); break;
    case Option_Graph_Title_Off_Node: SetWord(env, kGraphTitleWord, 0); break;
    case Option_Graph_YTitle_On_Node: SetWord(env, kGraphYTitleWord, 1); break;
    case Option_Graph_YTitle_Off_Node: SetWord(env, kGraphYTitleWord, 0); break;
    case Option_Graph_XTitle_On_Node: SetWord(env, kGraphXTitleWord, 1); break;
    case Option_Graph_XTitle_Off_Node: SetWord(env, kGraphXTitleWord, 0); break;
    case Option_Graph_Legend_On_Node: SetWord(env, kGraphLegendWord, 1); break;
    case Option_Graph_Legend_Off_Node: SetWord(env, kGraphLegendWord, 0); break;
    case Option_Graph_One_By_One_On_Node: env.m_bOneByOne = 1; break;
    case Option_Graph_One_By_One_Off_Node: env.m_bOneByOne = 0; break;
    case 271: break;  // a subtype without a statement
    default: RaiseError("missing code for run option node type %d", node->subtype); break;
  }
  return RunValue();
}

// A sum nests to the left, so child2 is the rightmost constant and child1 the rest still to walk.
// For 5 - 8 + 3, the walk sets 3 (SimulationType = 2), clears 8 (ShowSummary = 0) and ends by
// setting 5 (AutoConst = 1). A null expression goes straight to the error at the end.
void ApplyModelOptions(CEnvironment& env, ModelSettings& settings, ProgramNode* expression) {
  ProgramNode* node = expression;
  while (node) {
    if (node->type != ScalarExpr_Type) break;
    switch (node->subtype) {
      case Integer_Node:
        SetModelOption(env, settings, node, true);
        return;
      // A sign in front can only end the walk: its operand must be a single constant, so a negated
      // sum is refused by SetModelOption.
      case Scalar_Negate_Node:
        SetModelOption(env, settings, node->child1.node(), false);
        return;
      case Scalar_Unary_Plus_Node:
        SetModelOption(env, settings, node->child1.node(), true);
        return;
      case Scalar_Plus_Node:
        SetModelOption(env, settings, node->child2.node(), true);
        node = node->child1.node();
        continue;
      case Scalar_Minus_Node:
        SetModelOption(env, settings, node->child2.node(), false);
        node = node->child1.node();
        continue;
      default:
        break;
    }
    // Leaves the loop for the error below. Constants to the right of the unsupported part have
    // already been applied by then, and they aren't rolled back.
    break;
  }
  RaiseError("Use CBS_??? and +/- only to set model options");
}

// Only an integer constant node is accepted, so a variable or a nested sum is refused before
// anything is evaluated.
void SetModelOption(CEnvironment& env, ModelSettings& settings, ProgramNode* constant, bool set) {
  if (!constant || !constant->Is(ScalarExpr_Type, Integer_Node)) {
    RaiseError("Unknown option for model simulation");
    return;
  }
  const int value = TruncateToInt(RunNode(env, constant).value);
  auto onOff = [set](std::int32_t& word) { word = set ? 1 : 0; };
  switch (value) {
    // These four values share one word, so setting one replaces another: 3 stores 2. Since one of
    // them must be in force, deletion is an error, unlike for the on/off options. Values 10 to 12
    // follow the same pattern and store 0 to 2.
    case 1: case 2: case 3: case 4:
      if (set) settings.SimulationType = value - 1;
      else RaiseError("Simulation type can not be deleted");
      return;
    case 5: onOff(settings.AutoConst); return;
    case 6: onOff(settings.UseActualY); return;
    case 7: onOff(settings.UseActualX); return;
    case 8: onOff(settings.ShowSummary); return;
    case 9: onOff(settings.ShowDetail); return;
    case 10: case 11: case 12:
      if (set) settings.LackOfDataAction = value - 10;
      else RaiseError("Action taken when lacking of exogenous data can not be deleted");
      return;
    default:
      RaiseError("Unknown option for model simulation");
      return;
  }
}

// Runs during static initialization, so option nodes can be dispatched once start-up is done. The
// constant itself exists only to make the call happen.
static const bool kOptionRunnerRegistered = RegisterNodeRunner(RunnerId::OptionNode, &RunOptionNode);
