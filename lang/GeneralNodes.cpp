/*
 * Runs program nodes of the general type: cells and ranges, in-line arrays, data scopes and the
 * statements that save or load data, and completes data blocks once their numbers are in matrices.
 * RunGeneralNode picks the case by subtype and answers with a RunValue in which the case decides
 * what is filled: a time period, a matrix, an item list or a data scope. Matrices, lists and
 * scopes made here are owned by the environment, so results carry plain pointers to them. Save and
 * load statements go through hooks that have to be set before such a node runs. FinishDataBlock
 * takes the time marks, label list and zero count from the environment and clears them on every
 * way out, so the next block starts fresh.
 */
#include "lang/GeneralNodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "lang/ArrayNumberRun.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarExpressions.h"
#include "lang/NumberBuffer.h"
#include "lang/ParserActions.h"
#include "lang/TimeSeriesNodes.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kUnreadableValueMessage = 63101;
// A data block's period grows its frequency up to this value to fit its rows.
constexpr int kHighestBlockFrequency = 37;

// A cell travels in the time period: start year = column, start sub-period = row.
TimePeriod Cell(CEnvironment& env, const ProgramNode* node) {
  // Without a node the cell stays at column -1, row 1, with frequency 0.
  TimePeriod cell(-1, 1, -1, 1, 0);
  if (!node) return cell;
  // The first child is the row and is evaluated before the column.
  cell.startSub = TruncateToInt(RunScalarNumber(env, node->child1.node()));
  cell.startYear = TruncateToInt(RunScalarNumber(env, node->child2.node()));
  return cell;
}

// The second cell's start fields become the end of the period. Cells (2,3) and (5,7), row first,
// give startSub 2, startYear 3, endSub 5, endYear 7. The corners stay in the order they were
// written.
RunValue RangeOfCells(CEnvironment& env, const ProgramNode* node) {
  RunValue result;
  const TimePeriod first = Cell(env, node->child1.node());
  const TimePeriod second = Cell(env, node->child2.node());
  result.timePeriod.startYear = first.startYear;
  result.timePeriod.startSub = first.startSub;
  result.timePeriod.endYear = second.startYear;
  result.timePeriod.endSub = second.startSub;
  return result;
}

// --- in-line arrays: |1, 2, 3| (a column) and [1, 2, 3] (a row) ---

// The parts of an array chain (a first element, more elements, runs of
// plain numbers) in source order.
std::vector<const ProgramNode*> ArrayParts(const ProgramNode* last) {
  // Each element links to the one before it through child1, so the walk starts at the last element
  // and the list is reversed at the end. For |1, 2, 3| the nodes may be met as 3, 2, 1 and are
  // returned as 1, 2, 3.
  std::vector<const ProgramNode*> parts;
  for (const ProgramNode* node = last; node && node->type == General_Type;) {
    // The start element has no predecessor and ends the chain. Any other subtype ends it too,
    // without being counted as a part.
    if (node->subtype != Scalar_Row_More_Node && node->subtype != Scalar_Row_Numbers_Node) {
      if (node->subtype == Scalar_Row_Start_Node) parts.push_back(node);
      break;
    }
    parts.push_back(node);
    node = node->child1.node();
  }
  std::reverse(parts.begin(), parts.end());
  return parts;
}

// The cast is unchecked, so callers pass only nodes of the number-run subtype. Null means that the
// node carries no run.
const std::vector<double>* RunNumbers(const ProgramNode* part) {
  const auto* run = static_cast<const ArrayNumberRun*>(part->value.record());
  return run ? &run->values : nullptr;
}

// The array's elements are evaluated in source order and copied into a new
// matrix registered as a temporary of the environment.
RunValue InlineArrayMatrix(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  const std::vector<const ProgramNode*> parts = ArrayParts(node->child1.node());
  // This count only sizes the reservation. A number run without a record counts as 1 here but adds
  // nothing later, which is why the matrix is sized from the values collected.
  std::size_t count = 0;
  for (const ProgramNode* part : parts) {
    const std::vector<double>* numbers = part->subtype == Scalar_Row_Numbers_Node ? RunNumbers(part) : nullptr;
    count += numbers ? numbers->size() : 1;
  }
  std::vector<double> values;
  values.reserve(count);
  for (const ProgramNode* part : parts) {
    switch (part->subtype) {
      case Scalar_Row_Start_Node: values.push_back(RunNode(env, part->child1.node()).value); break;
      case Scalar_Row_More_Node: values.push_back(RunNode(env, part->child2.node()).value); break;
      // ArrayParts returns three subtypes only, so what is left here is a number run.
      default:
        if (const std::vector<double>* numbers = RunNumbers(part))
          values.insert(values.end(), numbers->begin(), numbers->end());
        break;
    }
  }
  const auto n = static_cast<std::int32_t>(values.size());
  // The closing node's value 1 makes a 1 by n row; any other value makes an n by 1 column.
  const bool row = node->value.integer() == 1;
  auto matrix = std::make_unique<Matrix>(row ? 1 : n, row ? n : 1);
  std::copy(values.begin(), values.end(), matrix->data());
  result.SetMatrix(env.AddTempMatrix(std::move(matrix)));
  return result;
}

// An array part run on its own: an item list of number cells, both kept by
// the environment.
RunValue ArrayPart(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (node->subtype == Scalar_Row_Start_Node) {
    result.itemList = env.KeepObject(std::make_unique<std::vector<NodeSlot>>());
    const double x = RunNode(env, node->child1.node()).value;
    result.itemList->push_back(NodeSlot::NumberCell(env.NewNumberCell(x)));
    return result;
  }
  // The part to the left runs first and returns the list built so far, and this part appends to
  // that same list. This recursion keeps source order: for 1, 2, 3 the innermost call makes the
  // list with 1, then 2 and 3 are added on the way back.
  result = RunNode(env, node->child1.node());
  if (!result.itemList) result.itemList = env.KeepObject(std::make_unique<std::vector<NodeSlot>>());
  if (node->subtype == Scalar_Row_Numbers_Node) {
    if (const std::vector<double>* numbers = RunNumbers(node))
      for (double x : *numbers) result.itemList->push_back(NodeSlot::NumberCell(env.NewNumberCell(x)));
    return result;
  }
  const double x = RunNode(env, node->child2.node()).value;
  result.itemList->push_back(NodeSlot::NumberCell(env.NewNumberCell(x)));
  return result;
}

// --- data scopes ---

// A scope made here is kept by the environment; a receiver that keeps it
// beyond the statement copies it.
DataScope* NewScope(CEnvironment& env, std::string model, std::string sub, int index) {
  auto scope = std::make_unique<DataScope>();
  scope->m_ModelName = std::move(model);
  scope->m_SubName = std::move(sub);
  scope->m_iIndex = index;
  return env.KeepObject(std::move(scope));
}

// Hands out the scope the variable already holds instead of making one. A missing variable and one
// holding no scope end the same way: the message is raised and the result has a null scope.
RunValue ScopeOfVariable(const ProgramNode* node) {
  RunValue result;
  const CVariable* variable = node->child1.variable();
  result.dataScope = variable ? variable->GetValueAs<DataScope>() : nullptr;
  if (!result.dataScope) RaiseResourceError(kUnreadableValueMessage);
  return result;
}

// Index -1 goes with a scope chosen by names. A node without a sub variable gets "Untitled", while
// a missing model leaves the model name empty.
RunValue ModelCaseScope(CEnvironment& env, const ProgramNode* node) {
  RunValue result;
  const CVariable* model = node->child2.variable();
  const CVariable* sub = node->child1.variable();
  result.dataScope = NewScope(env, model ? model->GetName() : std::string(),
                              sub ? sub->GetName() : std::string("Untitled"), -1);
  return result;
}

RunValue ModelIndexScope(CEnvironment& env, const ProgramNode* node) {
  RunValue result;
  const int n = TruncateToInt(RunNode(env, node->child1.node()).value);
  if (n < 1) {
    RaiseError("Model index must be >=1, (curr=%d)", n);
    return result;
  }
  // Indices 0 to 2 are taken by the scopes of IndexScope, so model numbers are shifted past them:
  // model 1 is stored as 3, model 2 as 4.
  result.dataScope = NewScope(env, std::string(), std::string(), n + 2);
  return result;
}

RunValue IndexScope(CEnvironment& env, const ProgramNode* node) {
  RunValue result;
  const double k = RunNode(env, node->child1.node()).value;
  // The test is made on the unrounded number, so 1.5 is refused rather than read as 1, and so is
  // NaN.
  if (!(k == 0.0 || k == 1.0 || k == 2.0)) {
    RaiseError(
        "Scope index (curr=%d) must be an integer of 0 (project data), 1 (result data), or 2 (all model data)",
        TruncateToInt(k));
    return result;
  }
  result.dataScope = NewScope(env, std::string(), std::string(), static_cast<int>(k));
  return result;
}

// A hook that has not been set arrives as null and becomes a run error naming the subtype, with an
// empty result.
RunValue DataFileStatement(CEnvironment& env, ProgramNode* node,
                           RunValue (*runner)(CEnvironment&, ProgramNode*)) {
  if (runner) return runner(env, node);
  RaiseError("missing code for run general node type %d", node->subtype);
  return RunValue();
}

// --- the data block finisher ---

int PointCount(const TimePeriod& period) { return period.GetPointCount(); }

// The period of a block's rows: from its two time marks, or the common
// period when it has none, with the frequency raised until the rows fit.
TimePeriod BlockPeriod(CEnvironment& env, int rows) {
  // Frequency 0 stands for no period. It is returned unchanged when the marks are neither both
  // positive nor both zero.
  TimePeriod period(-1, 1, -1, 1, 0);
  const double first = env.m_dFirstTimeMark, last = env.m_dLastTimeMark;
  if (first > 0 && last > 0) {
    const TimePeriod a = MakeTimePoint(env, first);
    const TimePeriod b = MakeTimePoint(env, last);
    period = TimePeriod(a.startYear, a.startSub, b.startYear, b.startSub, 1);
  } else if (first == 0 && last == 0) {
    if (env.m_pHouse) period = env.m_pHouse->m_tpCommon;
  } else {
    return period;
  }
  // The start and end points stay fixed while the frequency rises by one per pass. The cap ends
  // the loop even if the rows still do not fit, so the result can have fewer points than rows.
  while (PointCount(period) < rows && period.frequency < kHighestBlockFrequency)
    period.frequency = std::max(period.frequency, 1) + 1;
  if (PointCount(period) == 1) {
    // A single point dates the rows yearly from that point on.
    // Years stop at the largest int: a mark near it keeps its year.
    const std::int64_t endYear = static_cast<std::int64_t>(period.startYear) + std::max(rows, 1) - 1;
    // Five rows from 2000 end in 2004. The sum is made in 64 bits so that it cannot overflow
    // before it is capped.
    period.endYear = static_cast<std::int32_t>(std::min<std::int64_t>(endYear, INT32_MAX));
    period.frequency = 1;
  }
  return period;
}

// The label of a target: the entry of its position in the label list with
// tabs made line feeds and carriage returns dropped.
std::string BlockLabel(const std::vector<std::string>* labels, std::size_t index, const std::string& name) {
  // The name stands in only when the list has no entry at this position; an entry that is empty,
  // or holds only tabs, gives an empty label. "Real\tGDP\t" becomes "Real", a line feed and "GDP",
  // since trailing line feeds are cut.
  if (!labels || index >= labels->size()) return name;
  std::string label;
  for (char c : (*labels)[index]) {
    if (c == '\r') continue;
    label.push_back(c == '\t' ? '\n' : c);
  }
  while (!label.empty() && label.back() == '\n') label.pop_back();
  return label;
}

// Zero marks mean that a block has none, which sends BlockPeriod to the common period. The label
// list is owned elsewhere, so only the pointer is dropped.
void ForgetBlockState(CEnvironment& env) {
  env.m_dFirstTimeMark = 0;
  env.m_dLastTimeMark = 0;
  env.m_pLabelList = nullptr;
  env.m_nBlockRowZeros = 0;
}

}  // namespace

// The static is built on the first call, so hooks can be set from other static initialisers
// whatever their order.
DataFileStatementRunners& DataFileStatementHooks() {
  static DataFileStatementRunners runners;
  return runners;
}

// Expects the targets to hold their matrices already, and takes the first one's row count for the
// whole block. With withTime 0 only names and labels are written, and sizes and periods stay as
// they are.
void FinishDataBlock(CEnvironment& env, ProgramNode* block, int withTime) {
  const std::vector<CVariable*>* targets = block ? BlockTargets(block) : nullptr;
  CVariable* first = targets && !targets->empty() ? targets->front() : nullptr;
  if (!first || !first->GetMatrix()) {
    ForgetBlockState(env);
    return;
  }
  const int rows = first->GetMatrix()->rows();
  if (withTime) {
    const TimePeriod period = BlockPeriod(env, rows);
    // Time marks are program text: a period too long to hold is refused
    // before the series are widened to it.
    if (period.frequency >= 1 && !CheckPeriodLength(period)) {
      ForgetBlockState(env);
      return;
    }
    // A mark of -1 at either end skips dating and widening, but names and labels are still written
    // below.
    if (env.m_dFirstTimeMark != -1.0 && env.m_dLastTimeMark != -1.0) {
      const int points = PointCount(period);
      if (env.m_bCollectLoaded && (env.m_nBlockRowZeros > 0 || points > rows)) {
        CEnvironment::DataBlockFill fill;
        fill.firstName = first->GetName();
        fill.series = targets->size();
        // The row zeros are part of the rows, so they are taken off here and counted as added
        // below. With 3 series of 10 rows, 2 row zeros and 12 points, values is 28 and zeros is 2
        // + 2 * 3 = 8, together the 36 cells of the widened series.
        fill.values = static_cast<std::int64_t>(rows) * static_cast<std::int64_t>(fill.series) - env.m_nBlockRowZeros;
        fill.period = period;
        fill.zeros = env.m_nBlockRowZeros +
                     (points > rows ? static_cast<std::int64_t>(points - rows) * static_cast<std::int64_t>(fill.series) : 0);
        env.m_aBlockFills.push_back(fill);
      }
      // A target without a matrix ends the block here: those before it are already widened and
      // dated, but no names or labels have been written.
      for (CVariable* target : *targets) {
        Matrix* matrix = target ? target->GetMatrix() : nullptr;
        if (!matrix) {
          RaiseError("data not found for %s", target ? target->GetName().c_str() : "");
          ForgetBlockState(env);
          return;
        }
        // Series are only lengthened; a period with fewer points than rows cuts nothing off.
        if (points > rows) matrix->resize(points, 1);
        if (matrix->labels()) matrix->labels()->m_TimePeriod = period;
      }
    }
  }
  // The index is the target's position in the block, so a skipped target still uses up its label
  // and the later ones stay matched.
  for (std::size_t i = 0; i < targets->size(); ++i) {
    CVariable* target = (*targets)[i];
    Matrix* matrix = target ? target->GetMatrix() : nullptr;
    if (!matrix || !matrix->labels()) continue;
    std::vector<std::string>& texts = matrix->labels()->m_ColumnTexts;
    // Field 0 of the column text holds the variable's name and field 1 its label.
    SetArrayField(texts, 0, 0, target->GetName());
    SetArrayField(texts, 0, 1, BlockLabel(env.m_pLabelList, i, target->GetName()));
    if (env.m_bCollectLoaded) env.m_aLoadedVariables.push_back(target);
  }
  ForgetBlockState(env);
}

RunValue RunGeneralNode(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  switch (node->subtype) {
    case Cell_Node:
      result.timePeriod = Cell(env, node);
      return result;
    case Range_Node:
      return RangeOfCells(env, node);
    case Matrix_Save_Node:
    case Table_Save_Node:
    case Report_Save_Node:
      return DataFileStatement(env, node, DataFileStatementHooks().saveData);
    // Reached when a part is run by itself. A closed array does not come through here, since
    // InlineArrayMatrix walks the parts directly.
    case Scalar_Row_Start_Node:
    case Scalar_Row_More_Node:
    case Scalar_Row_Numbers_Node:
      return ArrayPart(env, node);
    case Scalar_Row_Close_Node:
      return InlineArrayMatrix(env, node);
    case Data_Scope_Name_Node:
      return ScopeOfVariable(node);
    case Model_Case_Scope_Node:
      return ModelCaseScope(env, node);
    case Model_Index_Scope_Node:
      return ModelIndexScope(env, node);
    case Index_Scope_Node:
      return IndexScope(env, node);
    case Load_Data_Node:
      return DataFileStatement(env, node, DataFileStatementHooks().loadDataFile);
    case Load_Data_Block_Node:
      // Running the node passes 0, so it renews names and labels without dating the series.
      FinishDataBlock(env, node, 0);
      return result;
    default:
      RaiseError("missing code for run general node type %d", node->subtype);
      return result;
  }
}

// The variable exists for its initialiser, which registers the runner before any node can be
// dispatched to it.
static const bool kGeneralRunnerRegistered = RegisterNodeRunner(RunnerId::GeneralNode, &RunGeneralNode);
