/*
 * Evaluates the matrix nodes for element-wise functions, powers and sums, each handler being
 * entered in the subtype table during static initialization. Apart from the sum over a set and the
 * form that evaluates nothing, a handler runs its operand through RunMatrixChild, stops if no
 * matrix came back, and fills a separate result matrix dated like the operand. That result is
 * attached to the returned value before it is filled, so a later failure has to clear it again.
 * The sum over a set instead re-evaluates its operand for each member and adds the terms with
 * MatrixElementOperation, changing the set's loop state meanwhile.
 */
#include "eval/ElementFunctions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "util/StringArrayFields.h"
#include "lang/BuiltinFunctionCalls.h"
#include "eval/DefinitionChooser.h"
#include "eval/ElementOperations.h"
#include "eval/MatrixExpress.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

// Turns a missing matrix into a run error that quotes the operand's source text. RaiseError can
// return, so callers must still test for null before using the result.
Matrix* OperandMatrix(CEnvironment& env, const RunValue& value, const ProgramNode* operand) {
  Matrix* matrix = value.GetMatrix();
  if (!matrix) RaiseError("Matrix has not been created %s.", env.GetNodeSourceText(operand).c_str());
  return matrix;
}

// A zero matrix of the given size dated like the operand; null when the
// size error was raised and returned.
std::unique_ptr<Matrix> ResultLike(const Matrix& m, std::int32_t rows, std::int32_t cols) {
  if (!CheckMatrixSize(rows, cols)) return nullptr;
  // The elements must start at zero, because the column and row sums add straight into them.
  auto made = std::make_unique<Matrix>(rows, cols);
  if (m.labels()) made->labels()->m_TimePeriod = m.labels()->m_TimePeriod;
  return made;
}

// Compares the whole name without case, so LOG and Log match but log10 does not; a null function
// is simply not a logarithm.
bool IsNaturalLog(const CVariable* function) {
  if (!function) return false;
  std::string name = function->GetName();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name == "log";
}

// The name a bad-logarithm message gives the operand.
std::string OperandName(const ProgramNode* operand, const Matrix& m) {
  if (operand && operand->subtype == Matrix_Name_Node && operand->child1.variable())
    return operand->child1.variable()->GetName();
  if (!m.labels()) return std::string();
  return GetArrayField(m.labels()->m_ColumnTexts, 0, 0);
}

// Applies a one-argument routine to every element of source into target
// (same size), column by column; the strict logarithm check comes first.
void ApplyOneArgument(const BuiltinRoutine& routine, const Matrix& source, Matrix& target, bool checkLog,
                      const std::string& name) {
  const auto* plain = std::get_if<BuiltinOneArgRoutine>(&routine);
  const auto* integer = std::get_if<BuiltinIntRoutine>(&routine);
  const std::int32_t rows = source.rows();
  for (std::int32_t j = 1; j <= source.cols(); ++j) {
    for (std::int32_t i = 1; i <= rows; ++i) {
      // Elements are stored column after column: with 5 rows, row 3 of column 2 is at (2 - 1) * 5
      // + 2 = 7. The product is formed in 64 bits so that it cannot overflow.
      const std::int64_t k = static_cast<std::int64_t>(j - 1) * rows + (i - 1);
      const double x = source.data()[k];
      // Written as a negated comparison so that NaN, which compares false with everything, is
      // caught along with zero and negatives.
      if (checkLog && !(x > 0.0)) {
        RaiseError("Non-positive argument for Log(%s) function: Log(%f), Element No %d at Column %d",
                   name.c_str(), x, i, j);
      }
      // An integer routine gets the element cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
      // NaN is passed as 0 and values beyond 32 bits are clamped first, 3e9 to 2147483647, since
      // converting them directly would be undefined behaviour.
      if (plain)
        target.data()[k] = (*plain)(x);
      else if (integer)
        target.data()[k] = (*integer)(std::isnan(x) ? 0 : static_cast<std::int32_t>(std::clamp(x, -2147483648.0, 2147483647.0)));
    }
  }
}

// Restores a set's looping state and current member when it goes.
class SetLoopGuard {
 public:
  // Holds a reference to the set, so the set must outlive the guard. Restoring in the destructor
  // covers early returns and lets sums over the same set nest.
  explicit SetLoopGuard(SetValue& set)
      : set_(set), looping_(set.m_bLooping), member_(set.m_strCurrentMember) {}
  ~SetLoopGuard() {
    set_.m_bLooping = looping_;
    set_.m_strCurrentMember = member_;
  }
  // A copy would write the saved state back a second time, possibly after the set had moved on.
  SetLoopGuard(const SetLoopGuard&) = delete;
  SetLoopGuard& operator=(const SetLoopGuard&) = delete;

 private:
  SetValue& set_;
  std::int32_t looping_;
  std::string member_;
};

// The chain short-circuits: a registration that returns false keeps the ones after it from being
// made.
const bool registered = RegisterMatrixSubtype(Matrix_Function_Node, &RunElementFunction) &&
                        RegisterMatrixSubtype(Matrix_Function2_Node, &RunElementFunction) &&
                        RegisterMatrixSubtype(Matrix_Function3_Node, &RunElementFunction) &&
                        RegisterMatrixSubtype(Matrix_Power_Node, &RunElementPower) &&
                        RegisterMatrixSubtype(Matrix_Sum_Set_Name_Node, &RunSumOverSet) &&
                        RegisterMatrixSubtype(Matrix_Sum_Col_Node, &RunSumColumns) &&
                        RegisterMatrixSubtype(Matrix_Sum_Row_Node, &RunSumRows) &&
                        RegisterMatrixSubtype(Sum_Matrix_Set_Node, &RunSumWithoutEvaluation);

}  // namespace

// The subtype decides which kind of routine is acceptable, and a mismatch is raised as an
// unavailable function. The operand is evaluated before that check, so its own errors come first.
RunValue RunElementFunction(CEnvironment& env, ProgramNode* node) {
  (void)registered;
  RunValue result;
  const CVariable* function = node->child1.variable();
  ProgramNode* operand = node->child2.node();
  RunValue value = RunMatrixChild(env, operand);
  Matrix* source = OperandMatrix(env, value, operand);
  if (!source) return result;
  std::unique_ptr<Matrix> made = ResultLike(*source, source->rows(), source->cols());
  if (!made) return result;
  Matrix* target = SetFreshResult(env, result, std::move(made));
  const BuiltinRoutine routine = ResolveBuiltinRoutine(function);

  if (node->subtype == Matrix_Function_Node) {
    if (!std::holds_alternative<BuiltinOneArgRoutine>(routine) &&
        !std::holds_alternative<BuiltinIntRoutine>(routine)) {
      // The result already carries the zero matrix here, so it is cleared to keep the caller from
      // taking it for an answer.
      RaiseFunctionNotAvailable(function);
      result.ClearMatrix();
      return result;
    }
    const bool checkLog = StrictCalculation(env) && IsNaturalLog(function) && !env.m_bSilent;
    ApplyOneArgument(routine, *source, *target, checkLog,
                     checkLog ? OperandName(operand, *source) : std::string());
    MakeColumnTextsFromSource(env, target, node);
    return result;
  }

  ClearMatrixColumnTexts(target);
  MakeColumnTextsFromSource(env, target, node);
  // Extra arguments are scalars evaluated once, after the operand, and reused for every element.
  const double a = RunNode(env, node->value.node()).value;
  const double* x = source->data();
  double* r = target->data();
  const std::int32_t n = source->element_count();
  if (node->subtype == Matrix_Function2_Node) {
    const auto* f = std::get_if<BuiltinTwoArgRoutine>(&routine);
    if (!f) {
      RaiseFunctionNotAvailable(function);
      result.ClearMatrix();
      return result;
    }
    for (std::int32_t k = 0; k < n; ++k) r[k] = (*f)(x[k], a);
    return result;
  }
  // Only the three-argument subtype gets this far; its last argument is evaluated after the
  // second.
  const double b = RunNode(env, node->child3.node()).value;
  const auto* f = std::get_if<BuiltinThreeArgRoutine>(&routine);
  if (!f) {
    RaiseFunctionNotAvailable(function);
    result.ClearMatrix();
    return result;
  }
  for (std::int32_t k = 0; k < n; ++k) r[k] = (*f)(x[k], a, b);
  return result;
}

RunValue RunElementPower(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  ProgramNode* operand = node->child1.node();
  RunValue value = RunMatrixChild(env, operand);
  Matrix* source = OperandMatrix(env, value, operand);
  if (!source) return result;
  std::unique_ptr<Matrix> made = ResultLike(*source, source->rows(), source->cols());
  if (!made) return result;
  Matrix* target = SetFreshResult(env, result, std::move(made));
  ClearMatrixColumnTexts(target);
  MakeColumnTextsFromSource(env, target, node);
  const double s = RunNode(env, node->child2.node()).value;
  const double* x = source->data();
  double* r = target->data();
  // std::pow decides the edge cases: 0 to the power 0 gives 1, and a negative element with a
  // fractional exponent gives NaN without an error.
  for (std::int32_t k = 0; k < source->element_count(); ++k) r[k] = std::pow(x[k], s);
  return result;
}

RunValue RunSumOverSet(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  CVariable* setVariable = node->value.variable();
  // Anything but a set variable yields an empty value without an error, as does a set without
  // members.
  SetValue* set = setVariable && setVariable->m_nKind == tok::SET_NAME ? setVariable->GetValueAs<SetValue>() : nullptr;
  if (!set) return result;
  // Iterates over a copy, so evaluating a term cannot disturb the loop by changing the member
  // list.
  const std::vector<std::string> members = set->m_aMembers;
  SetLoopGuard restore(*set);
  for (std::size_t k = 0; k < members.size(); ++k) {
    // Both fields are set again on each pass, because evaluating the previous term may have
    // altered them.
    set->m_bLooping = 1;
    set->m_strCurrentMember = members[k];
    RunValue term = RunMatrixChild(env, node->child1.node());
    if (k == 0) {
      // The first term is the sum so far as it stands; it is never written.
      result.SetMatrix(term.GetMatrix());
      continue;
    }
    if (!term.GetMatrix() || !result.GetMatrix()) {
      RaiseError("Matrix has not been created %s.", env.GetNodeSourceText(node->child1.node()).c_str());
      result.ClearMatrix();
      return result;
    }
    // Code 0 is addition, and without a fresh matrix neither operand is written. Dated terms are
    // added over their common period, so the sum can shrink: 2000-2005 plus 2002-2007 leaves
    // 2002-2005.
    result = MatrixElementOperation(env, result.GetMatrix(), term.GetMatrix(), 0, node);
  }
  return result;
}

RunValue RunSumColumns(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  ProgramNode* operand = node->child1.node();
  RunValue value = RunMatrixChild(env, operand);
  Matrix* source = OperandMatrix(env, value, operand);
  if (!source) return result;
  std::unique_ptr<Matrix> made = ResultLike(*source, source->rows(), 1);
  if (!made) return result;
  Matrix* target = SetFreshResult(env, result, std::move(made));
  MakeColumnTextsFromSource(env, target, node);
  const std::int32_t rows = source->rows();
  double* sum = target->data();
  for (std::int32_t j = 0; j < source->cols(); ++j) {
    const double* column = source->data() + static_cast<std::int64_t>(j) * rows;
    // Adds whole columns in storage order: columns (1, 2) and (10, 20) give the single column (11,
    // 22).
    for (std::int32_t i = 0; i < rows; ++i) sum[i] += column[i];
  }
  return result;
}

RunValue RunSumRows(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  ProgramNode* operand = node->child1.node();
  RunValue value = RunMatrixChild(env, operand);
  Matrix* source = OperandMatrix(env, value, operand);
  if (!source) return result;
  // One row that still carries the operand's period.
  std::unique_ptr<Matrix> made = ResultLike(*source, 1, source->cols());
  if (!made) return result;
  Matrix* target = SetFreshResult(env, result, std::move(made));
  ClearMatrixColumnTexts(target);
  MakeColumnTextsFromSource(env, target, node);
  const std::int32_t rows = source->rows();
  double* sum = target->data();
  // Each column collapses into its own element: columns (1, 2) and (10, 20) give the row (3, 30).
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < source->cols(); ++j) sum[j] += source->data()[static_cast<std::int64_t>(j) * rows + i];
  return result;
}

// Neither child is run, so errors or side effects of the operands do not occur.
RunValue RunSumWithoutEvaluation(CEnvironment&, ProgramNode*) { return RunValue{}; }
