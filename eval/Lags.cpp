#include "eval/Lags.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "matrix/TimePointText.h"
#include "eval/DefinitionChooser.h"
#include "eval/MatrixExpress.h"
#include "eval/NumberText.h"
#include "eval/PeriodHelpers.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"

namespace {

// The operand's matrix; a missing one is reported as the two-matrix
// operators report it.
Matrix* OperandMatrix(CEnvironment& env, const RunValue& value, const ProgramNode* operand) {
  Matrix* matrix = value.GetMatrix();
  if (!matrix) RaiseError("Matrix has not been created %s.", env.GetNodeSourceText(operand).c_str());
  return matrix;
}

// The lag written at node: a whole number of points. A lag or lead longer
// than the longest period is refused, since shifting a period by it would
// carry its years out of 32 bits (x(-2147483647) landed in year -2147481659).
std::int32_t LagAt(CEnvironment& env, ProgramNode* node) {
  const double value = RunNode(env, node).value;
  const std::int32_t lag = TruncateTowardZero(value);
  if (!(std::fabs(value) <= static_cast<double>(kMaxPeriodPoints))) {
    RaiseError("Lag out of range: %s, a lag or lead spans at most %lld points",
               env.GetNodeSourceText(node).c_str(), static_cast<long long>(kMaxPeriodPoints));
    return 0;
  }
  return lag;
}

const bool registered = RegisterMatrixSubtype(Matrix_Lag_Node, &RunLag) &&
                        RegisterMatrixSubtype(Matrix_Lag_Range_Node, &RunLagWindow);

}  // namespace

LagOffsetGuard::LagOffsetGuard(CEnvironment& env, std::int32_t lag)
    : env_(env), saved_(env.m_iLagOffset) {
  env_.m_iLagOffset = static_cast<int>(std::int64_t{saved_} + lag);
}
LagOffsetGuard::~LagOffsetGuard() { env_.m_iLagOffset = saved_; }

RunValue RunLag(CEnvironment& env, ProgramNode* node) {
  (void)registered;
  RunValue result;
  const std::int32_t lag = LagAt(env, node->child2.node());
  RunValue operand;
  {
    LagOffsetGuard offset(env, lag);
    operand = RunMatrixChild(env, node->child1.node());
  }
  Matrix* source = OperandMatrix(env, operand, node->child1.node());
  if (!source) return result;
  auto made = std::make_unique<Matrix>(*source);
  MakeColumnTextsFromSource(env, made.get(), node);
  // The elements stay where they are: the value of period t + lag now
  // stands at period t.
  made->labels()->m_TimePeriod = ShiftTimePeriod(made->labels()->m_TimePeriod, -lag);
  SetFreshResult(env, result, std::move(made));
  return result;
}

RunValue RunLagWindow(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  RunValue operand = RunMatrixChild(env, node->child1.node());
  const std::int32_t a = LagAt(env, node->child2.node());
  const std::int32_t b = LagAt(env, node->value.node());
  Matrix* source = OperandMatrix(env, operand, node->child1.node());
  if (!source) return result;
  Matrix* lagged = MakeLaggedColumns(env, *source, std::max(a, b), std::min(a, b), node->child1.node());
  result.SetTempMatrix(lagged);
  return result;
}
