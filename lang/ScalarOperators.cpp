/*
 * Computes the scalar operators that can fail and decides whether a failure raises an error or
 * quietly yields 0. Division and power share one test for that, while remainder and the Log and
 * Sqrt check apply their own. Quiet failures of division and power go into the current model's
 * list, and a later success in the solving pass takes them out. The evaluation environment is
 * shared by the whole file, so it must be set before expressions run in it.
 */
#include "lang/ScalarOperators.h"

#include <algorithm>
#include <cmath>

#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

constexpr std::int32_t kLogId = 7;
constexpr std::int32_t kSqrtId = 12;
constexpr int kOrdinaryRun = 4;
constexpr int kSolvingPass = 3;

// Compared by address only; while it is null, no environment matches.
const CEnvironment* g_evaluationEnvironment = nullptr;

bool StopOnZeroDivision() { return Process().stopOnZeroDivision != 0; }

bool InModelPass(const CEnvironment& env) { return env.m_iRunMode >= 0 && env.m_iRunMode <= 3; }

// Errors of '/' and '^' belong to ordinary runs with the option on; the
// evaluation environment never raises them.
bool DivisionFailureIsError(const CEnvironment& env) {
  return env.m_iRunMode == kOrdinaryRun && StopOnZeroDivision() &&
         !IsApplicationEvaluationEnvironment(env);
}

// Only pass 3 removes an entry; a success in another run mode leaves an earlier failure listed.
void ClearWhenSolving(CEnvironment& env, ProgramNode* node) {
  if (env.m_iRunMode == kSolvingPass) ClearFailedDivision(env, node);
}

}  // namespace

void SetApplicationEvaluationEnvironment(const CEnvironment* env) { g_evaluationEnvironment = env; }

bool IsApplicationEvaluationEnvironment(const CEnvironment& env) {
  return g_evaluationEnvironment == &env;
}

std::int32_t TruncateToInt32(double value) {
  // The negated test also catches NaN, which fails both comparisons. The bounds are exclusive, so
  // -2147483648.5 passes and truncates to -2147483648.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

std::string OperandText(const CEnvironment& env, const ProgramNode* operand) {
  if (!operand) return std::string();
  if (operand->Is(ScalarExpr_Type, Scalar_Name_Node)) {
    if (const CVariable* variable = operand->child1.variable()) return variable->GetName();
  }
  return env.GetNodeSourceText(operand);
}

void NoteFailedDivision(CEnvironment& env, ProgramNode* node) {
  ModelRecord* model = env.m_pCurrentModel;
  if (!model || !node) return;
  auto& list = model->m_aFailedDivisions;
  if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
}

void ClearFailedDivision(CEnvironment& env, ProgramNode* node) {
  ModelRecord* model = env.m_pCurrentModel;
  if (!model || !node) return;
  auto& list = model->m_aFailedDivisions;
  list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

double DivideScalar(CEnvironment& env, ProgramNode* node, double left, double right) {
  // The divisor, not the '/' node, is what the list holds, so noting and clearing must both use
  // it.
  ProgramNode* divisor = node ? node->child2.node() : nullptr;
  if (right != 0.0) {
    ClearWhenSolving(env, divisor);
    return left / right;
  }
  if (DivisionFailureIsError(env)) {
    const std::string text = OperandText(env, divisor);
    RaiseError("Zero division for variable %s", text.c_str());
    return 0.0;
  }
  NoteFailedDivision(env, divisor);
  return 0.0;
}

double RemainderScalar(CEnvironment& env, ProgramNode* node, double left, double right) {
  const std::int32_t dividend = TruncateToInt32(left);
  const std::int32_t divisor = TruncateToInt32(right);
  // Tested after truncation, so a divisor of 0.5 counts as zero. This failure is not put on the
  // list.
  if (divisor == 0) {
    if (!IsApplicationEvaluationEnvironment(env) && StopOnZeroDivision()) {
      const std::string text = env.GetNodeSourceText(node ? node->child2.node() : nullptr);
      RaiseError("Zero division error when dividing %s.", text.c_str());
    }
    return 0.0;
  }
  // INT32_MIN % -1 overflows in the processor; the remainder is 0.
  if (divisor == -1) return 0.0;
  // The sign follows the dividend: -7.9 and 3.2 become -7 and 3, giving -1.
  return static_cast<double>(dividend % divisor);
}

double PowerScalar(CEnvironment& env, ProgramNode* node, double base, double exponent) {
  // Only zero raised to a negative power counts as a failure; 0 ^ 0 goes on to std::pow and gives
  // 1.
  if (base == 0.0 && exponent < 0.0) {
    if (DivisionFailureIsError(env)) {
      const std::string text = OperandText(env, node ? node->child1.node() : nullptr);
      RaiseError("Error found in power calculation %s (%f, %f)", text.c_str(), base, exponent);
      return 0.0;
    }
    NoteFailedDivision(env, node);
    return 0.0;
  }
  ClearWhenSolving(env, node);
  return std::pow(base, exponent);
}

bool LogSqrtArgumentAccepted(CEnvironment& env, const CVariable* function, double x) {
  if (!function || (function->m_iFunctionId != kLogId && function->m_iFunctionId != kSqrtId))
    return true;
  // NaN passes this test and is accepted; zero is refused, for Sqrt as well as Log.
  if (!(x <= 0.0)) return true;
  if (IsApplicationEvaluationEnvironment(env) || InModelPass(env) || !StopOnZeroDivision())
    return false;
  const std::string& name = function->GetName();
  RaiseError("Non-positive argument for %s() function: %s(%f)", name.c_str(), name.c_str(), x);
  return false;
}
