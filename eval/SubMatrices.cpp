/*
 * Copies a rectangular part of a matrix into a new matrix, selected by two corner cells or by a
 * time period. Both runners evaluate the matrix operand first and then the selector, which arrives
 * as a TimePeriod in either case. Size and corners are checked before anything is allocated, and
 * the new matrix is handed to the environment as a temporary. When a check fails and its error
 * returns, the result is left without a matrix.
 */
#include "eval/SubMatrices.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "eval/MatrixExpress.h"
#include "eval/PeriodHelpers.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"

namespace {

// Returns null after the error, so each caller has to test the pointer before using it.
Matrix* OperandMatrix(CEnvironment& env, const RunValue& value, const ProgramNode* operand) {
  Matrix* matrix = value.GetMatrix();
  if (!matrix) RaiseError("Matrix has not been created %s.", env.GetNodeSourceText(operand).c_str());
  return matrix;
}

// A count of rows or columns between two bounds, kept inside 32 bits (a
// count beyond them is out of any matrix and fails the size or corner check).
std::int32_t SpanCount(std::int32_t low, std::int32_t high) {
  // Both ends count: 2 to 5 gives 4, and the reversed 5 to 2 gives -2. From 0 to 2147483647 the
  // count is 2147483648, which would overflow 32 bits and is clamped to 2147483647.
  const std::int64_t count = std::int64_t{high} - low + 1;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX));
}

// Whether both corners lie inside the matrix; the bound-checking access
// reports the first corner that does not.
bool CornersInside(Matrix& m, std::int32_t r1, std::int32_t c1, std::int32_t r2, std::int32_t c2) {
  // Two opposite corners are enough, since the block between them is a rectangle. The bounds come
  // from the matrix because its index space need not start at 1.
  MatrixDirectAccess access(m);
  const auto inside = [&m](std::int32_t r, std::int32_t c) {
    return r >= m.row_lower_bound() && r <= m.row_upper_bound() && c >= m.col_lower_bound() &&
           c <= m.col_upper_bound();
  };
  // Read only for the error it reports; the value is dropped. As that error may return, the test
  // is repeated, and a bad first corner stops here so the second is not reported too.
  access.element(r1, c1);
  if (!inside(r1, c1)) return false;
  access.element(r2, c2);
  return inside(r2, c2);
}

// The registrations are joined by &&, so the second is made only if the first succeeds.
const bool registered = RegisterMatrixSubtype(Matrix_Range_Node, &RunMatrixBlock) &&
                        RegisterMatrixSubtype(Matrix_In_Period_Node, &RunMatrixTimeCut);

}  // namespace

RunValue RunMatrixBlock(CEnvironment& env, ProgramNode* node) {
  (void)registered;
  RunValue result;
  RunValue value = RunMatrixChild(env, node->child1.node());
  // The range travels as a period: the start holds (column c1, row r1), the
  // end (column c2, row r2).
  const TimePeriod range = RunNode(env, node->child2.node()).timePeriod;
  Matrix* source = OperandMatrix(env, value, node->child1.node());
  if (!source) return result;
  // For m[2, 1, 4, 3] this gives r1 = 2, c1 = 1, r2 = 4 and c2 = 3, so a block of 3 rows and 3
  // columns.
  const std::int32_t r1 = range.startSub, c1 = range.startYear;
  const std::int32_t r2 = range.endSub, c2 = range.endYear;
  const std::int32_t rows = SpanCount(r1, r2), cols = SpanCount(c1, c2);
  if (!CheckMatrixSize(rows, cols)) return result;
  if (!CornersInside(*source, r1, c1, r2, c2)) return result;
  auto block = std::make_unique<Matrix>(rows, cols);
  {
    MatrixDirectAccess access(*source);
    double* out = block->data();
    // Columns form the outer loop because elements are stored column by column, which lets the
    // output pointer simply advance. The source is read in its own index space, hence the offsets
    // r1 and c1.
    for (std::int32_t j = 0; j < cols; ++j)
      for (std::int32_t i = 0; i < rows; ++i) *out++ = access.element(r1 + i, c1 + j);
  }
  result.SetMatrix(env.AddTempMatrix(std::move(block)));
  return result;
}

RunValue RunMatrixTimeCut(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  RunValue value = RunMatrixChild(env, node->child1.node());
  const TimePeriod cut = RunNode(env, node->child2.node()).timePeriod;
  Matrix* source = OperandMatrix(env, value, node->child1.node());
  if (!source) return result;
  const TimePeriod own = source->labels() ? source->labels()->m_TimePeriod : TimePeriod{};
  // No copy is made here: the result is the operand's own matrix, so a change to one would show in
  // the other.
  if (own == cut) {
    result.SetMatrix(source);
    return result;
  }
  const std::int32_t rows = cut.GetPointCount();
  const std::int32_t cols = source->cols();
  // Row positions are one-based: start 1 is the first row of the source, and a smaller value lies
  // before it.
  const std::int32_t start = TimePointIndex(own, cut);
  const std::int32_t end = EndPointOffset(own, cut);
  if (start < 1 || end > 1) {
    RaiseError("Time period %s to cut exceed matrix's time range %s. ", cut.Format().c_str(),
               own.Format().c_str());
    return result;
  }
  if (!CheckMatrixSize(rows, cols)) return result;
  // Periods of other frequencies are not compared: the rows still have to
  // lie inside the matrix.
  const std::int32_t last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{start} + rows - 1, INT32_MAX));
  // The first and last rows are tested across the full column width. The raw pointer copy below
  // has no checks of its own and relies on this one.
  if (!CornersInside(*source, start, source->col_lower_bound(), last, source->col_upper_bound())) return result;
  auto part = std::make_unique<Matrix>(rows, cols);
  const std::int32_t sourceRows = source->rows();
  for (std::int32_t c = 0; c < cols; ++c) {
    // Skips c whole columns and then the rows before the cut. With 10 source rows, start 4 and c =
    // 2, the copy begins at offset 2 * 10 + 3 = 23.
    const double* from = source->data() + static_cast<std::int64_t>(c) * sourceRows + (start - 1);
    std::copy(from, from + rows, part->data() + static_cast<std::int64_t>(c) * rows);
  }
  if (source->labels()) part->labels()->m_ColumnTexts = source->labels()->m_ColumnTexts;
  // The new rows are identified by the period of the cut; row names of the source are not carried
  // over.
  part->labels()->m_TimePeriod = cut;
  result.SetMatrix(env.AddTempMatrix(std::move(part)));
  return result;
}
