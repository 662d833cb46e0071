/*
 * Evaluates the matrix-algebra nodes of a program tree. Each runner first evaluates its child
 * nodes, then checks that the operands exist and their sizes fit, and only then builds a new
 * matrix. Results go through one helper that hands ownership to the environment, so the returned
 * value merely points at the matrix. After an error is raised, a runner returns an empty value,
 * which callers see as a value without a matrix. The runners are reached through the subtype table
 * filled at the end.
 */
#include "eval/MatrixAlgebra.h"

#include <algorithm>
#include <memory>
#include <string>

#include "eval/MatrixExpress.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarOperators.h"
#include "matrix/LazyMatrix.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"

namespace {

// The result is a temporary, but with flag 0 as these constructors give it.
RunValue KeepResult(CEnvironment& env, std::unique_ptr<Matrix> made) {
  RunValue result;
  // Since the flag stays 0, TakeFreshResult in the assignment code, which asks for flag 1,
  // declines such a result and the target variable gets a copy.
  if (made) result.SetMatrix(env.AddTempMatrix(std::move(made)));
  return result;
}

// An operand without matrix is reported as the two-matrix operators do.
Matrix* OperandMatrix(CEnvironment& env, const RunValue& value, ProgramNode* child) {
  if (value.GetMatrix()) return value.GetMatrix();
  const std::string text = env.GetNodeSourceText(child);
  RaiseError("Matrix has not been created %s.", text.c_str());
  return nullptr;
}

RunValue RunInverse(CEnvironment& env, ProgramNode* node) {
  const RunValue operand = RunMatrixChild(env, node->child1.node());
  Matrix* m = OperandMatrix(env, operand, node->child1.node());
  if (!m) return {};
  // Checked before the inverse is set up, so a 2 x 3 operand ends here with an error and an empty
  // value.
  if (m->rows() != m->cols()) {
    RaiseError("Matrix to invert must be square");
    return {};
  }
  return KeepResult(env, std::make_unique<Matrix>(MatrixInversePromise(*m)));
}

RunValue RunTranspose(CEnvironment& env, ProgramNode* node) {
  const RunValue operand = RunMatrixChild(env, node->child1.node());
  Matrix* m = OperandMatrix(env, operand, node->child1.node());
  if (!m) return {};
  auto made = std::make_unique<Matrix>(MatrixTransposePromise(*m));
  // Names travel with the transposition; the dating does not.
  if (m->labels() && made->labels()) {
    // Row names and column texts swap places; if either matrix has no labels, both steps are
    // skipped.
    made->labels()->m_ColumnTexts = m->labels()->m_RowNames;
    made->labels()->m_RowNames = m->labels()->m_ColumnTexts;
  }
  return KeepResult(env, std::move(made));
}

RunValue RunIdentity(CEnvironment& env, ProgramNode* node) {
  const std::int32_t n = TruncateToInt32(RunNode(env, node->child1.node()).value);
  if (!CheckMatrixSize(n, n)) return {};
  auto made = std::make_unique<Matrix>(n, n);
  made->make_unit();
  return KeepResult(env, std::move(made));
}

RunValue RunVectorToDiagonal(CEnvironment& env, ProgramNode* node) {
  const RunValue operand = RunMatrixChild(env, node->child1.node());
  Matrix* m = OperandMatrix(env, operand, node->child1.node());
  if (!m) return {};
  // Two or more rows select the column reading, which takes the first column only; a single row is
  // read across. Both 3 x 1 and 1 x 3 operands give k = 3, and their values land at offsets 0, 4
  // and 8. A 1 x 1 operand takes the row branch with the same result.
  const bool column = m->rows() >= 2;
  const std::int32_t k = column ? m->rows() : m->cols();
  auto made = std::make_unique<Matrix>(k, k);
  for (std::int32_t i = 0; i < k; ++i) {
    // Element (i, 1) of a column, (1, i) of a row.
    const double x = column ? m->data()[i] : m->data()[static_cast<std::size_t>(i) * m->rows()];
    made->data()[static_cast<std::size_t>(i) * k + i] = x;
  }
  return KeepResult(env, std::move(made));
}

RunValue RunDiagonalPart(CEnvironment& env, ProgramNode* node) {
  const RunValue operand = RunMatrixChild(env, node->child1.node());
  Matrix* m = OperandMatrix(env, operand, node->child1.node());
  if (!m) return {};
  auto made = std::make_unique<Matrix>(m->rows(), m->cols());
  const std::int32_t n = std::min(m->rows(), m->cols());
  // Storage runs column by column, so one step down the diagonal is a whole column plus one
  // element. For a 3 x 2 matrix the stride is 4 and n is 2: offsets 0 and 4 are copied, and the
  // rest stays zero in a result of the operand's shape.
  const std::size_t stride = static_cast<std::size_t>(m->rows()) + 1;
  for (std::int32_t i = 0; i < n; ++i) made->data()[i * stride] = m->data()[i * stride];
  return KeepResult(env, std::move(made));
}

RunValue RunProduct(CEnvironment& env, ProgramNode* node) {
  const RunValue a = RunMatrixChild(env, node->child1.node());
  const RunValue b = RunMatrixChild(env, node->child2.node());
  // Both operands have been evaluated by now; if both lack a matrix, only the left one is
  // reported.
  Matrix* ma = OperandMatrix(env, a, node->child1.node());
  if (!ma) return {};
  Matrix* mb = OperandMatrix(env, b, node->child2.node());
  if (!mb) return {};
  if (ma->cols() != mb->rows()) {
    // Printed before the error because its text refers to the matrices above.
    ma->print_info();
    mb->print_info();
    RaiseError("matrices above cannot be multiplied");
    return {};
  }
  return KeepResult(env, std::make_unique<Matrix>(MatrixProductPromise(*ma, *mb)));
}

RunValue RunFilled(CEnvironment& env, ProgramNode* node) {
  const RunValue cell = RunNode(env, node->child1.node());
  // A cell travels in the time period: the sub-period holds the rows, the
  // year the columns.
  const std::int32_t rows = cell.timePeriod.startSub;
  const std::int32_t cols = cell.timePeriod.startYear;
  if (!CheckMatrixSize(rows, cols)) return {};
  auto made = std::make_unique<Matrix>(rows, cols);
  // A new matrix starts zeroed, so only the unit subtype needs filling; it sets every element to
  // 1, not just the diagonal.
  if (node->subtype == Unit_Matrix_Node) std::fill(made->data(), made->data() + made->element_count(), 1.0);
  return KeepResult(env, std::move(made));
}

// Runs during static initialisation. The chain stops at the first registration that returns false.
// RunFilled is entered twice and tells its two cases apart by the node's subtype.
const bool registered = RegisterMatrixSubtype(Matrix_Inverse_Node, &RunInverse) &&
                        RegisterMatrixSubtype(Matrix_Transpose_Node, &RunTranspose) &&
                        RegisterMatrixSubtype(Identity_Matrix_Node, &RunIdentity) &&
                        RegisterMatrixSubtype(Matrix_Tilde_Node, &RunVectorToDiagonal) &&
                        RegisterMatrixSubtype(Matrix_Diag_Node, &RunDiagonalPart) &&
                        RegisterMatrixSubtype(Matrix_Product_Node, &RunProduct) &&
                        RegisterMatrixSubtype(Zero_Matrix_Node, &RunFilled) &&
                        RegisterMatrixSubtype(Unit_Matrix_Node, &RunFilled);

}  // namespace
