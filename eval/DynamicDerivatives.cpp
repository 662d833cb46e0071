// Dynamic derivatives: the derivative of a series by a series after 0, 1,
// ... n elapses of a lasting unit change, one column per elapse (column 1 is
// elapse 0). The unit and lagged derivative terms of the tree read the
// current elapse, so the same tree gives every column.
#include <algorithm>
#include <memory>
#include <string>

#include "eval/DatedAssignment.h"
#include "eval/DerivativeValues.h"
#include "host/Host.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The elapse words of the environment are set only while one dynamic
// derivative is computed; they are given back however it ends.
class ElapseScope {
 public:
  ElapseScope(CEnvironment& env, int length) : env_(env) {
    env.m_nElapseCount = length;
    env.m_iCurrentElapse = 0;
  }
  ~ElapseScope() {
    Host().SetStatusText("");
    env_.m_nElapseCount = 0;
    env_.m_iCurrentElapse = 0;
  }
  ElapseScope(const ElapseScope&) = delete;
  ElapseScope& operator=(const ElapseScope&) = delete;

 private:
  CEnvironment& env_;
};

void ShowElapse(const std::string& name, int elapse) {
  Host().SetStatusText("Dynamically calculating " + name + "[" + std::to_string(elapse) + "]");
}

// The variable's matrix with at least length + 1 columns over the period.
Matrix* ElapseColumnsOf(CVariable& variable, const TimePeriod& period, int length) {
  const std::int32_t rows = period.GetPointCount();
  const std::int32_t cols = length + 1;
  if (rows < 1 || cols < 1) {
    RaiseError("Rows and cols should be greater than 0, current rows = %d, cols =%d", rows, cols);
    return nullptr;
  }
  if (!CheckMatrixSize(rows, cols)) return nullptr;
  Matrix* matrix = variable.GetMatrix();
  if (!matrix) {
    auto made = std::make_unique<Matrix>(rows, cols);
    made->SetLabels(new MatrixLabels(), true);
    made->labels()->m_TimePeriod = period;
    made->set_name(variable.GetName());
    CSymbolHouse::KeepVariableMatrix(std::move(made), &variable);
    if (variable.m_nKind != tok::PARAM_MATRIX_NAME) variable.m_nKind = tok::MATRIX_NAME;
    matrix = variable.GetMatrix();
  } else if (matrix->cols() < cols) {
    matrix->resize(rows, cols);
  }
  variable.m_bElapseColumns = 1;
  return matrix;
}

// A derivative variable filled column by column from its own expression.
RunValue FillDerivativeVariable(CEnvironment& env, CVariable& variable, int length) {
  const TimePeriod period = env.m_pHouse->m_tpCommon;
  if (!ElapseColumnsOf(variable, period, length)) return RunValue{};
  for (int elapse = 0; elapse <= length; ++elapse) {
    env.m_iCurrentElapse = elapse;
    ShowElapse(variable.GetName(), elapse);
    AssignSeriesOverPeriod(env, period, &variable, variable.m_pDerivModelExpression);
  }
  RunValue result;
  result.SetMatrix(variable.GetMatrix());
  return result;
}

// Any other derivative tree: its value at each elapse becomes that
// elapse's column of a new matrix with the rows and period of the first.
RunValue EvaluatePerElapse(CEnvironment& env, ProgramNode* root, int length) {
  std::unique_ptr<Matrix> made;
  const std::string text = env.ExpressionToText(root);
  for (int elapse = 0; elapse <= length; ++elapse) {
    env.m_iCurrentElapse = elapse;
    ShowElapse(text, elapse);
    const Matrix* column = RunNode(env, root).GetMatrix();
    if (!column) {
      RaiseError("Failed in creating matrix value.");
      return RunValue{};
    }
    if (!made) {
      if (!CheckMatrixSize(column->rows(), length + 1)) return RunValue{};
      made = std::make_unique<Matrix>(column->rows(), length + 1);
      if (column->labels() && made->labels()) made->labels()->m_TimePeriod = column->labels()->m_TimePeriod;
    }
    const std::int32_t rows = std::min(column->rows(), made->rows());
    double* to = made->data() + static_cast<std::size_t>(elapse) * made->rows();
    for (std::int32_t r = 0; r < rows; ++r) to[r] = column->data()[r];
  }
  RunValue result;
  result.SetTempMatrix(env.AddTempMatrix(std::move(made)));
  return result;
}

}  // namespace

RunValue CalcDynamicDerivative(CEnvironment& env, ProgramNode* root, ProgramNode* lengthExpression) {
  if (!root || !env.m_pHouse) return RunValue{};
  const int length = RecursiveDerivativeLength(env, lengthExpression);
  ElapseScope scope(env, length);
  CVariable* variable = root->child2.variable();
  if (variable && variable->m_pDerivModelExpression) return FillDerivativeVariable(env, *variable, length);
  return EvaluatePerElapse(env, root, length);
}
