/*
 * Computes the number a matrix expression has at one time point by walking its node tree.
 * RunMatrixOnePoint dispatches through PointNumber, whose helpers write a point into a child's
 * evaluationPoint before running it with RunChild. Lags shift that point and add their distance to
 * env.m_iLagOffset while the operand runs, and the derivative reads use that sum. Variable reads
 * end in GetVariableValueAtPoint, where m_iRunMode decides between recording a series and reading
 * the model's copy or the environment's data. Failed divisions and log arguments collect on the
 * current model's list instead of stopping the run, unless a plain run asks for the error.
 */
#include "eval/OnePointEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "util/TextCase.h"
#include "lang/BuiltinFunctionCalls.h"
#include "eval/OperationSubtypes.h"
#include "eval/TimeAccess.h"
#include "host/ProcessState.h"
#include "lang/Dispatcher.h"
#include "lang/NodeFrame.h"
#include "lang/ScalarExpressions.h"
#include "lang/ScalarOperators.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/ModelSeriesMarks.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/StackGuard.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Wraps a plain number; the other fields of the run value keep their defaults.
RunValue Number(double value) {
  RunValue result;
  result.value = value;
  return result;
}

// The matrix lookups take a period, so a point becomes one whose start and end are the same. Just
// the start fields are read.
TimePeriod PointPeriod(const NodeTimePoint& p) {
  return TimePeriod(p.startYear, p.startSub, p.startYear, p.startSub, p.frequency);
}

// The point k sub-periods after p (before it for negative k).
NodeTimePoint ShiftedPoint(NodeTimePoint p, std::int32_t k) {
  // Works on a running count of sub-periods, in 64 bits so that year times frequency cannot
  // overflow. A frequency or sub-period below 1 counts as 1. With frequency 4, one step back from
  // 2000/1 gives 8000 + 0 - 1 = 7999, which is year 1999 and remainder 3, so 1999/4.
  const std::int64_t f = std::max(p.frequency, 1);
  const std::int64_t index = std::int64_t{p.startYear} * f + (std::max(p.startSub, 1) - 1) + k;
  std::int64_t year = index / f;
  std::int64_t sub = index % f;
  // Division truncates toward zero, so a negative index leaves a negative remainder. With
  // frequency 4 and index -1 the year is 0 and the remainder -1; the correction makes them -1 and
  // 3.
  if (sub < 0) {
    sub += f;
    --year;
  }
  p.startYear = p.endYear = static_cast<std::int32_t>(year);
  p.startSub = p.endSub = static_cast<std::int32_t>(sub + 1);
  return p;
}


// Takes a node off the failed list once its division has worked, so that the list reflects the
// latest evaluation of that node. Without a current model there is no list and nothing happens.
void Unlist(CEnvironment& env, ProgramNode* node) {
  if (!env.m_pCurrentModel) return;
  auto& list = env.m_pCurrentModel->m_aFailedDivisions;
  list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

// An invalid division or argument: raised in a plain run with the
// stop-on-zero-division option set; otherwise recorded on the current
// model's list (each node once). The message is formatted only when raised.
template <typename... Args>
void FailedDivision(CEnvironment& env, ProgramNode* listed, const char* format, Args... args) {
  if (env.m_iRunMode == 4 && Process().stopOnZeroDivision == 1) {
    RaiseError(format, args...);
    return;
  }
  if (!env.m_pCurrentModel) return;
  auto& list = env.m_pCurrentModel->m_aFailedDivisions;
  if (std::find(list.begin(), list.end(), listed) == list.end()) list.push_back(listed);
}

// The argument text of the Dot and Log messages.
std::string ArgumentText(CEnvironment& env, ProgramNode* argument) {
  // A plain variable is shown by its name; any other argument, null included, goes to
  // GetNodeSourceText.
  if (argument && argument->subtype == Matrix_Name_Node && argument->child1.variable())
    return argument->child1.variable()->GetName();
  return env.GetNodeSourceText(argument);
}

double PointNumber(CEnvironment& env, ProgramNode* node);

// A number literal, signed or parenthesised (as a lag number is), read as
// the scalar runner reads it; false for any other node. (Literal sums and
// quotients are left to the runner: inside a model pass its division also
// updates the failed-division list.)
bool ReadLiteral(const ProgramNode* node, double& value) {
  if (!node || node->type != ScalarExpr_Type) return false;
  switch (node->subtype) {
    case Integer_Node:
    case Double_Node: {
      const double* cell = node->child1.numberCell();
      // A literal node without a number cell still counts as a literal and reads as 0.
      value = cell ? *cell : 0.0;
      return true;
    }
    case Scalar_Negate_Node:
      if (!ReadLiteral(node->child1.node(), value)) return false;
      value = -value;
      return true;
    case Scalar_Unary_Plus_Node:
    case Scalar_Paren_Node: return ReadLiteral(node->child1.node(), value);
    default: return false;
  }
}

// RunNode(env, child).value. Number literals and, while this evaluator runs
// matrix nodes, one-point matrix nodes are evaluated here without building
// a run value, in the frame RunNode gives a runner.
double RunChild(CEnvironment& env, ProgramNode* child) {
  // A missing child counts as 0. Arithmetic relies on this for negation and parentheses, which it
  // runs through the same two-operand path.
  if (!child) return 0.0;
  double literal = 0.0;
  // The shortcut holds only while the built-in scalar runner is the registered one. If another
  // runner has been registered, the literal goes through RunNode like any other node.
  if (child->type == ScalarExpr_Type && FindNodeRunner(RunnerId::ScalarExpress) == &RunScalarExpress &&
      ReadLiteral(child, literal))
    return literal;
  // One-point matrix nodes may skip RunNode only in simulation mode 1 and while this evaluator is
  // the registered one. Scalar expressions that are not literals, and any other node types, take
  // the general path.
  if (child->type != MatrixExpr_Type || env.m_bSimulationMode != 1 ||
      FindNodeRunner(RunnerId::MatrixOnePoint) != &RunMatrixOnePoint)
    return RunNode(env, child).value;
  // The shortcut past RunNode keeps its guard against nesting too deeply.
  if (!CheckStackDepth()) return 0.0;
  return RunInNodeFrame<double>(env, child, [&] { return PointNumber(env, child); });
}

// Must come before the child runs, because a child takes its time from its own evaluationPoint and
// not from its parent.
void GivePoint(ProgramNode* node, ProgramNode* child) {
  if (child) child->evaluationPoint = node->evaluationPoint;
}

// Inside a model the environment's point replaces the node's, so a shift made by an enclosing lag
// does not reach this value. Yearly data give the year itself; otherwise the result is a running
// count, for example 2000 * 4 + 3 = 8003 for the third quarter of 2000.
double TimeValue(const CEnvironment& env, const ProgramNode* node) {
  std::int64_t y = node->evaluationPoint.startYear, s = node->evaluationPoint.startSub,
               f = node->evaluationPoint.frequency;
  if (env.m_pCurrentModel) {
    y = env.m_EvaluationTimePoint.startYear;
    s = env.m_EvaluationTimePoint.startSub;
    f = env.m_EvaluationTimePoint.frequency;
  }
  if (f <= 1) return static_cast<double>(y);
  return static_cast<double>(y * f + std::max<std::int64_t>(s, 1));
}

// Gives 1 inside the span, both ends included, and 0 outside. i1 and i2 are the point's positions
// counted from the span's start and end, each of which is position 1. For a quarterly span 2000/2
// to 2001/1, the point 2000/4 has i1 = 3 and i2 = 0 and gives 1; the point 2001/2 has i2 = 2 and
// gives 0.
double DummyValue(CEnvironment& env, ProgramNode* node) {
  const TimePeriod span = RunNode(env, node->child1.node()).timePeriod;
  const std::int64_t f = std::max(span.frequency, 1);
  const std::int64_t y = node->evaluationPoint.startYear, s = node->evaluationPoint.startSub;
  const std::int64_t i1 = (y - span.startYear) * f - std::max(span.startSub, 1) + s + 1;
  const std::int64_t i2 = (y - span.endYear) * f - std::max(span.endSub, 1) + s + 1;
  return i1 >= 1 && i2 <= 1 ? 1.0 : 0.0;
}

// The operand at the point k sub-periods away, run by run (RunNode for the
// whole result, RunChild for its number); the lag offset counts k meanwhile.
template <class Result, class Run>
Result Lagged(CEnvironment& env, ProgramNode* node, Run run) {
  // The lag number is evaluated before the offset changes, so it runs under the offset of the
  // enclosing lags alone.
  const std::int32_t k = TruncateToInt32(RunChild(env, node->child2.node()));
  ProgramNode* operand = node->child1.node();
  // Offsets of nested lags add up: a lag of -2 inside a lag of -1 runs its operand with -3. Each
  // way out of this function has to subtract k again, the exception path included, or later nodes
  // would read shifted elapse columns.
  env.m_iLagOffset += k;
  Result result{};
  if (operand) {
    operand->evaluationPoint = ShiftedPoint(node->evaluationPoint, k);
    try {
      result = run(env, operand);
    } catch (...) {
      env.m_iLagOffset -= k;
      throw;
    }
  }
  // The check pass keeps the greatest distance reached, as an absolute value, so leads count like
  // lags. This has to happen before k is taken off again, since the full nested offset is what is
  // measured.
  if (env.m_iRunMode == 1 && env.m_pCurrentModel)
    env.m_pCurrentModel->m_nMostLag = std::max(env.m_pCurrentModel->m_nMostLag, std::abs(env.m_iLagOffset));
  env.m_iLagOffset -= k;
  return result;
}

RunValue Lag(CEnvironment& env, ProgramNode* node) { return Lagged<RunValue>(env, node, RunNode); }
double LagNumber(CEnvironment& env, ProgramNode* node) { return Lagged<double>(env, node, RunChild); }

// Dot (172) and Delt (195): the argument at the point and one sub-period back.
double GrowthOrDifference(CEnvironment& env, ProgramNode* node, bool growth) {
  ProgramNode* argument = node->child2.node();
  if (!argument) return 0.0;
  argument->evaluationPoint = node->evaluationPoint;
  const double now = RunChild(env, argument);
  // The same argument node serves both evaluations, so its point is overwritten between them and
  // the first number must already be in hand.
  argument->evaluationPoint = ShiftedPoint(node->evaluationPoint, -1);
  const double before = RunChild(env, argument);
  // The early return stands after both evaluations on purpose of effect: in the check pass running
  // the argument is what records its series at both points, although the number itself is dropped.
  if (env.m_iRunMode < 3) return 0.0;
  if (!growth) return now - before;
  if (before == 0.0) {
    FailedDivision(env, argument, "Zero argument for Dot(%s) function: Dot(%f), Year = %d",
                   ArgumentText(env, argument).c_str(), before, env.m_EvaluationTimePoint.startYear);
    return 0.0;
  }
  // A solving pass may list the argument at one evaluation and find a usable value at the next, so
  // success takes it off again.
  if (env.m_iRunMode == 3) Unlist(env, argument);
  // Growth in percent of the earlier value: 105 after 100 gives 5.
  return (now - before) * 100.0 / before;
}

double Function(CEnvironment& env, ProgramNode* node) {
  const CVariable* function = node->child1.variable();
  ProgramNode* argument = node->child2.node();
  GivePoint(node, argument);
  const bool isDot = function && EqualIgnoringCase(function->GetName(), "dot");
  if (isDot || (function && EqualIgnoringCase(function->GetName(), "delt"))) {
    // The node becomes the growth-rate or difference node for good.
    node->subtype = isDot ? Matrix_Dot_Node : Matrix_Delt_Node;
    // Running the node again dispatches on its new subtype and so reaches GrowthOrDifference,
    // which finds the argument in child2 as well. Later evaluations go there directly, without the
    // name comparisons.
    return RunNode(env, node).value;
  }
  // The argument runs before the mode is tested, so that the register and check passes still visit
  // the variables below it.
  const double x = RunChild(env, argument);
  if (env.m_iRunMode < 3) return 0.0;
  // Zero and negative arguments are caught before the function is called; the result is then 0 and
  // the argument node goes on the failed list.
  if (function && EqualIgnoringCase(function->GetName(), "log") && x <= 0.0) {
    FailedDivision(env, argument, "Non-positive argument for Log(%s) function: Log(%f), Year = %d",
                   ArgumentText(env, argument).c_str(), x, env.m_EvaluationTimePoint.startYear);
    return 0.0;
  }
  return CallFunction1(function, x);
}

// A divisor of exactly 0 gives 0 and lists the division node itself, whereas Dot and Log list
// their argument. A later evaluation with a non-zero divisor removes the entry through Unlist.
double Divide(CEnvironment& env, ProgramNode* node, double a, double b) {
  if (b == 0.0) {
    const char* format = node->subtype == Matrix_Divide_Scalar_Node
                             ? "zero division error %s."
                             : "zero division error when dividing a matrix element, %s.";
    FailedDivision(env, node, format, env.GetNodeSourceText(node->child2.node()).c_str());
    return 0.0;
  }
  Unlist(env, node);
  return a / b;
}

// Rows 173 to 191: the children get the node's point first.
double Arithmetic(CEnvironment& env, ProgramNode* node) {
  GivePoint(node, node->child1.node());
  GivePoint(node, node->child2.node());
  const double a = RunChild(env, node->child1.node());
  const double b = RunChild(env, node->child2.node());
  // The range test needs the four matrix-with-matrix subtypes to have consecutive numbers. They
  // are computed in each run mode; the other operations give 0 in modes 0 and 1, but only after
  // both operands have run.
  const bool everyMode = node->subtype >= Matrix_Plus_Matrix_Node && node->subtype <= Matrix_Divide_Matrix_Node;
  if (!everyMode && env.m_iRunMode < 2) return 0.0;
  switch (node->subtype) {
    case Matrix_Negate_Node: return -a;
    case Matrix_Unary_Plus_Node:
    case Matrix_Paren_Node: return a;
    case Scalar_Plus_Matrix_Node:
    case Matrix_Plus_Scalar_Node:
    case Matrix_Plus_Matrix_Node: return a + b;
    case Scalar_Minus_Matrix_Node:
    case Matrix_Minus_Scalar_Node:
    case Matrix_Minus_Matrix_Node: return a - b;
    case Scalar_Times_Matrix_Node:
    case Matrix_Times_Scalar_Node:
    case Matrix_Times_Matrix_Node: return a * b;
    case Scalar_Divide_Matrix_Node:
    case Matrix_Divide_Scalar_Node:
    case Matrix_Divide_Matrix_Node: return Divide(env, node, a, b);
    case Matrix_Power_Node: return std::pow(a, b);
    default: return 0.0;
  }
}

// Reads the one variable that a name with set references stands for at the moment. While a loop
// over Region stands at BJ, GDP.[Region] expands to GDP.BJ, which is looked up and read at the
// node's point. Several names mean that a set is not looping, and no single number exists.
double ArrayMember(CEnvironment& env, ProgramNode* node) {
  CVariable* array = node->child1.variable();
  if (!array) return 0.0;
  std::vector<std::string> names;
  GetSetElementNames(array, names);
  if (names.empty()) {
    RaiseError("Variable %s not found.", array->GetName().c_str());
    return 0.0;
  }
  if (names.size() > 1) {
    RaiseError("SET is not looping. SET must be looping. (%s)", array->GetName().c_str());
    return 0.0;
  }
  CVariable* member = FindSymbol(env, names[0]);
  if (!member) {
    RaiseError("Variable %s not found.", names[0].c_str());
    return 0.0;
  }
  return GetVariableValueAtPoint(env, member, node);
}

// Builds the whole literal on each call and takes the value at the node's point from column 0. The
// simulation mode is restored on the throwing path too, since the nodes evaluated afterwards
// depend on it.
double LiteralArray(CEnvironment& env, ProgramNode* node) {
  ProgramNode* literal = node->child1.node();
  if (!literal) return 0.0;
  const int mode = env.m_bSimulationMode;
  env.m_bSimulationMode = 0;  // the literal is built as a whole
  RunValue whole;
  try {
    whole = RunNode(env, literal);
  } catch (...) {
    env.m_bSimulationMode = mode;
    throw;
  }
  env.m_bSimulationMode = mode;
  return GetMatrixValueAtTime(env, whole.GetMatrix(), PointPeriod(node->evaluationPoint), 0, "", 0);
}

// The variable a model-run read takes, by run mode (step 1).
CVariable* ChooseVariable(CEnvironment& env, CVariable* variable, ProgramNode* node) {
  ModelRecord* model = env.m_pCurrentModel;
  const std::string& name = variable->GetName();
  if (env.m_iRunMode == 4 || !model) return FindSymbol(env, name);
  if (env.m_iRunMode == 2)
    return env.m_bSimulationMode ? GetModelMatrix(env, model, name) : FindSymbol(env, name);
  // Compares the node's point, which lags have shifted, with the point being solved. A lagged read
  // therefore counts as not current.
  const bool atCurrentPoint = node->evaluationPoint.startYear == env.m_EvaluationTimePoint.startYear &&
                              node->evaluationPoint.startSub == env.m_EvaluationTimePoint.startSub;
  return ModelReadVariable(env, *model, variable, atCurrentPoint);
}

// A derivative variable's value at the current point in the column of the
// current elapse, moved by the enclosing lags and the term's own lag; a
// column before elapse 0 is 0. While a model runs, the model's copy is read
// (the register and check passes read nothing).
double DerivativeRead(CEnvironment& env, ProgramNode* node) {
  CVariable* variable = nullptr;
  std::int32_t k = 0;
  // The plain name node holds the variable directly. The other form keeps it one level down and
  // has its own lag number in child2.
  if (node->subtype == Matrix_Derivative_Name_Node) {
    variable = node->child1.variable();
  } else {
    ProgramNode* inner = node->child1.node();
    variable = inner ? inner->child1.variable() : nullptr;
    if (node->child2.node()) k = TruncateToInt32(RunChild(env, node->child2.node()));
  }
  if (!variable) return 0.0;
  // Lags move the column here, while the row stays at the environment's current point. With elapse
  // 3, enclosing lags of -1 and an own lag of -1 the column is 1; with elapse 0 and a lag of -1 it
  // is -1, which reads as 0.
  const std::int32_t column = env.m_iCurrentElapse + env.m_iLagOffset + k;
  if (column < 0) return 0.0;
  if (env.m_pCurrentModel && (env.m_iRunMode == 0 || env.m_iRunMode == 1)) return 0.0;
  CVariable* chosen = ChooseVariable(env, variable, node);
  if (!chosen) chosen = variable;
  return GetMatrixValueAtTime(env, chosen->GetMatrix(), env.m_EvaluationTimePoint, 0, chosen->GetName(), column);
}

// Gives 1 while the lagged elapse is still 0 or later, otherwise 0: elapse 1 with a lag of -2
// arrives at -1 and gives 0. It is the same limit below which DerivativeRead gives 0.
double ZeroIfLag(CEnvironment& env, ProgramNode* node) {
  const std::int32_t k =
      node->child2.node() ? TruncateToInt32(RunChild(env, node->child2.node())) : 0;
  return env.m_iCurrentElapse + env.m_iLagOffset + k >= 0 ? 1.0 : 0.0;
}

// Lets a case of the switch raise its message and still yield a number in one expression.
double Raise(const char* text) {
  RaiseErrorText(text);
  return 0.0;
}

}  // namespace

CVariable* ModelReadVariable(CEnvironment& env, ModelRecord& model, CVariable* variable, bool atCurrentPoint) {
  CVariable* own = model.ModelCopyOf(variable);
  if (!own) return FindSymbol(env, variable->GetName());
  // Only copies with role 2 depend on the simulation type; a copy with another role is read from
  // the model in each of them.
  if (own->m_iModelRole != 2) return own;
  switch (model.m_SimulationSettings.SimulationType) {
    case 0: return FindSymbol(env, variable->GetName());  // every endogenous value from the data
    case 1: return atCurrentPoint ? own : FindSymbol(env, variable->GetName());  // lags from the data
    // In the other simulation types the lagged values come from the model's copy as well, so
    // earlier solved points feed later ones.
    default: return own;
  }
}

CVariable* AddFactorTarget(const CEnvironment& env) { return env.m_pAddFactorTarget; }

// While a target is set, reads of its name are diverted to its add-factor series, so the setter
// has to clear it with null when the assignment ends.
void SetAddFactorTarget(CEnvironment& env, CVariable* target) { env.m_pAddFactorTarget = target; }

double GetVariableValueAtPoint(CEnvironment& env, CVariable* variable, ProgramNode* node) {
  if (!variable || !node) return 0.0;
  if (env.m_iRunMode == 0) return 0.0;
  if (env.m_iRunMode == 1 && env.m_pCurrentModel) {
    // The check pass reads nothing: it records the series and the point.
    ModelRecord* model = env.m_pCurrentModel;
    // A name that the model's own house holds with role 2 is marked there; any other one is marked
    // as a series of the model, together with the node that reads it.
    CVariable* own = model->m_pHouse ? model->m_pHouse->GetVariable(variable->GetName()) : nullptr;
    const TimePeriod point = PointPeriod(node->evaluationPoint);
    if (own && own->m_iModelRole == 2)
      MarkHouseSeries(env, own, point);
    else
      MarkModelSeries(env, variable, point, node);
    return 0.0;
  }
  CVariable* chosen = ChooseVariable(env, variable, node);
  if (!chosen) chosen = variable;  // the name as the program declared it
  const TimePeriod point = PointPeriod(node->evaluationPoint);
  Matrix* series = chosen->GetMatrix();
  // In the constant-adjustment pass a point without a row in the series counts as 0, and the
  // ordinary lookup below is not reached.
  if (env.m_pCurrentModel && env.m_pCurrentModel->m_bConstantAdjustmentPass && series &&
      RowOfTimePoint(IndexingPeriod(env, *series), point) < 1)
    return 0.0;
  // Compared by name because the chosen variable may be the model's copy or the environment's
  // variable, different objects with the same name. The value comes from the target's second
  // matrix, not from its series.
  if (CVariable* target = env.m_pAddFactorTarget;
      target && EqualIgnoringCase(target->GetName(), chosen->GetName()))
    return GetMatrixValueAtTimeOrZero(env, target->m_pSecondMatrix.get(), point, 0, chosen->GetName());
  // A running dated assignment writes its target's series in place, so a
  // read of the target sees the points already assigned.
  if (env.m_pTargetVariable && env.m_pTargetVariable != chosen &&
      EqualIgnoringCase(env.m_pTargetVariable->GetName(), chosen->GetName()))
    series = env.m_pTargetVariable->GetMatrix();
  return GetMatrixValueAtTime(env, series, point, 0, chosen->GetName(), 0);
}

namespace {

// Dispatches one node by its subtype. The model-only terms yield fixed numbers, and forms that
// have no value at a single point raise a message and count as 0.
double PointNumber(CEnvironment& env, ProgramNode* node) {
  switch (node->subtype) {
    case Matrix_In_Scope_Node: return Raise("scope changing inside model is not applicable.");
    case Matrix_Name_Node: return GetVariableValueAtPoint(env, node->child1.variable(), node);
    case Constant_Matrix_Node: return 1.0;
    case AR_Term_Node:
    case AR1TO_Term_Node: return 0.0;
    case MA_Term_Node:
    case MA1TO_Term_Node: return Raise("MA has not been confirmed");
    case PDL_Matrix_Node: return Raise("code needed PDL_Matrix_Node");
    case Matrix_Lag_Range_Node: return Raise("Don's use this expression for dynamic assignment");
    case Time_Matrix_Node: return TimeValue(env, node);
    case Matrix_Lag_Node: return LagNumber(env, node);
    case Dummy_At_Time_Node:
    case Dummy_In_Period_Node: return DummyValue(env, node);
    case Matrix_Function_Node: return Function(env, node);
    case Matrix_Dot_Node: return GrowthOrDifference(env, node, true);
    case Matrix_Delt_Node: return GrowthOrDifference(env, node, false);
    case Sum_Matrix_Set_Node: return Raise("code needed Sum_Matrix_Set_Node");
    case Matrix_Sum_Set_Name_Node: return Raise("code needed Matrix_Sum_Set_Name_Node");
    case Matrix_Sum_Col_Node: return Raise("code needed Matrix_Sum_Col_Node");
    case Matrix_Sum_Row_Node: return Raise("code needed Matrix_Sum_Row_Node");
    case Array_Matrix_Name_Node: return ArrayMember(env, node);
    case Scalar_List_Matrix_Node: return LiteralArray(env, node);
    case 199: case 200: case 201: case 202: case 203: case 204:
      return Raise("code needed Matrix_Made_By_Matrix_And_Matrix_Node");
    case 209: return Raise("code needed Matrix_Made_By_Name_And_Latter_Name_Exp_Node");
    case 210: return Raise("code needed Matrix_Made_By_Set_Name_And_Latter_Name_Exp_Node");
    case Matrix_Derivative_Name_Node:
    case 232: return DerivativeRead(env, node);
    // The same test as ZeroIfLag, for a term without a lag of its own.
    case 233: return env.m_iCurrentElapse + env.m_iLagOffset >= 0 ? 1.0 : 0.0;
    case Zero_If_Lag_Node: return ZeroIfLag(env, node);
    case 235: return Raise("code needed Weighted_Matrix_Node");
    default:
      // IsPointArithmeticSubtype and the switch in Arithmetic must list the same subtypes: one
      // added to the predicate alone would silently evaluate to 0.
      if (IsPointArithmeticSubtype(node->subtype)) return Arithmetic(env, node);
      RaiseError("missing code for matrix one point node type %d", node->subtype);
      return 0.0;
  }
}

}  // namespace

RunValue RunMatrixOnePoint(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue{};
  // A lag hands on its operand's whole result.
  if (node->subtype == Matrix_Lag_Node) return Lag(env, node);
  return Number(PointNumber(env, node));
}

namespace {
// Registers the runner during static initialization. RunChild compares the registered function
// with this one before it takes its shortcut.
const bool registered = RegisterNodeRunner(RunnerId::MatrixOnePoint, &RunMatrixOnePoint);
}
