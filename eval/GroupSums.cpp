/*
 * Sums chosen columns or rows of a matrix into the positions named by a group variable. The runner
 * evaluates the matrix, starts with one zero column or row per group entry, and adds the sources
 * one at a time through AddInto. Widened replaces the result by a larger copy when a target lies
 * beyond its present size.
 */
#include "eval/GroupSums.h"

#include <memory>

#include "eval/MatrixExpress.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/ElementRuns.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

// A zero matrix of rows x cols holding the first columns (or rows) of the
// old result.
std::unique_ptr<Matrix> Widened(const Matrix& old, std::int32_t rows, std::int32_t cols) {
  auto wider = std::make_unique<Matrix>(rows, cols);
  // Storage is column by column, so a change in row count moves the elements: going from 2 to 3
  // rows takes the top of the second column from index 2 to index 3. The new size must not be
  // smaller than the old one. The 64-bit cast keeps the index product from overflowing.
  for (std::int32_t j = 0; j < old.cols(); ++j)
    for (std::int32_t i = 0; i < old.rows(); ++i)
      wider->data()[static_cast<std::int64_t>(j) * rows + i] = old.data()[static_cast<std::int64_t>(j) * old.rows() + i];
  return wider;
}

// Adds column (or row) s of m into column (or row) t of sums; the views
// report an s outside m and a t of 0.
void AddInto(Matrix& sums, std::int32_t t, Matrix& m, std::int32_t s, bool byRows) {
  if (byRows) {
    MatrixRowView from(m, s);
    MatrixRowView to(sums, t);
    // An empty view on either side skips the addition and leaves sums as it was.
    if (from.first() == from.end() || to.first() == to.end()) return;
    StrideCollection::StrideCollectionOfRow(to).add(StrideCollection::StrideCollectionOfRow(from));
    return;
  }
  MatrixColumnView from(m, s);
  MatrixColumnView to(sums, t);
  if (from.count() == 0 || to.count() == 0) return;
  ElementGroup::ElementGroupOfColumn(to).add(ElementGroup::ElementGroupOfColumn(from));
}

const bool registered = RegisterMatrixSubtype(Group_Matrix_Node, &RunGroupSums);

}  // namespace

RunValue RunGroupSums(CEnvironment& env, ProgramNode* node) {
  (void)registered;
  RunValue result;
  const bool byRows = node->value.integer() == 1;
  RunValue value = RunMatrixChild(env, node->child1.node());
  Matrix* source = value.GetMatrix();
  if (!source) {
    RaiseError("Matrix has not been created %s.", env.GetNodeSourceText(node->child1.node()).c_str());
    return result;
  }
  const CVariable* group = node->child2.variable();
  const GroupValue* groups = group && group->m_nKind == tok::GROUP_NAME ? group->GetValueAs<GroupValue>() : nullptr;
  const std::int32_t count = groups ? static_cast<std::int32_t>(groups->m_aEntries.size()) : 0;
  // The dimension not being grouped, which the result shares with the source.
  const std::int32_t fixed = byRows ? source->cols() : source->rows();
  if (!CheckMatrixSize(byRows ? count : fixed, byRows ? fixed : count)) return result;
  auto sums = byRows ? std::make_unique<Matrix>(count, fixed) : std::make_unique<Matrix>(fixed, count);
  for (const GroupEntry* entry : groups->m_aEntries) {
    if (!entry || entry->empty()) continue;
    const std::int32_t target = (*entry)[0];
    // Element 0 is the target and the rest are sources: 2, 5, 6 adds columns 5 and 6 into column
    // 2. Repeated sources or targets accumulate.
    for (std::size_t k = 1; k < entry->size(); ++k) {
      const std::int32_t have = byRows ? sums->rows() : sums->cols();
      // Two entries with targets 1 and 5 start with two columns and widen to five; columns 2 to 4
      // stay zero. An entry without sources does not get here, so it causes no widening.
      if (have < target)
        sums = byRows ? Widened(*sums, target, fixed) : Widened(*sums, fixed, target);
      AddInto(*sums, target, *source, (*entry)[k], byRows);
    }
  }
  result.SetMatrix(env.AddTempMatrix(std::move(sums)));
  return result;
}
