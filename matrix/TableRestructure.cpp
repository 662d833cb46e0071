// Inserting, deleting and moving the items of a sheet along one axis, with
// the matrix columns or rows that go with them (books and groups pass these
// to their children: TableOfChildren).
#include <algorithm>
#include <memory>

#include "util/StringArrayFields.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableItems.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

constexpr const char* kBlankPrefix = "Blank_";
constexpr const char* kCopyPrefix = "Copy_";

bool HasIndex(const CStringArray& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Lines of the matrix along an axis: columns (axis 0) or rows (axis 1).
std::int32_t Lines(const Matrix& m, int axis) { return axis == 0 ? m.cols() : m.rows(); }

// Element at line l and place p (both 0-based) of the matrix along axis.
double& LineElement(Matrix& m, int axis, std::int32_t l, std::int32_t p) {
  return axis == 0 ? m.data()[static_cast<std::ptrdiff_t>(l) * m.rows() + p]
                   : m.data()[static_cast<std::ptrdiff_t>(p) * m.rows() + l];
}

// A refused index of an item operation; the callers check indexes, so this
// only keeps a bad one away from the matrix.
bool RefuseItemIndex(int index) {
  RaiseError("Item %d is out of the table's items", index + 1);
  return false;
}

}  // namespace

void MoveArrayItem(CStringArray* items, int index, int offset) {
  if (!items || !HasIndex(*items, index)) return;
  const long long p = static_cast<long long>(index) + offset;
  if (p < 0 || p >= static_cast<long long>(items->size())) return;
  const std::string line = GetArrayStringOneLine(*items, index);
  if (offset >= 0) {
    items->erase(items->begin() + index);
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(p), line);
  } else {
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(p), line);
    items->erase(items->begin() + index + 1);
  }
}

// ------------------------------------------------------------------ sheets

void C2DTable::InsertItem(int axis, int index, int blank, int after) {
  if (axis != 0 && axis != 1) return;
  CStringArray& list = m_aItems[static_cast<std::size_t>(axis)];
  if (!m_pMatrix) {
    RaiseError("%s has no value", m_strName.c_str());
    return;
  }
  const std::int32_t n = Lines(*m_pMatrix, axis);
  if (!HasIndex(list, index) || index >= n) {
    RefuseItemIndex(index);
    return;
  }
  const int p = after ? index : index - 1;
  list.insert(list.begin() + (p + 1), std::string(blank ? kBlankPrefix : kCopyPrefix) + list[static_cast<std::size_t>(index)]);
  const std::int32_t places = Lines(*m_pMatrix, 1 - axis);
  auto grown = axis == 0 ? std::make_unique<Matrix>(m_pMatrix->rows(), n + 1)
                         : std::make_unique<Matrix>(n + 1, m_pMatrix->cols());
  for (std::int32_t l = 0; l <= n; ++l) {
    // New line p + 1 (0-based) is the inserted one; the others shift past it.
    if (l == p + 1) {
      if (!blank)
        for (std::int32_t q = 0; q < places; ++q) LineElement(*grown, axis, l, q) = LineElement(*m_pMatrix, axis, index, q);
      continue;
    }
    const std::int32_t from = l <= p ? l : l - 1;
    for (std::int32_t q = 0; q < places; ++q) LineElement(*grown, axis, l, q) = LineElement(*m_pMatrix, axis, from, q);
  }
  if (axis == 0)
    ++m_iLastDataCol;
  else
    ++m_iLastDataRow;
  ReplaceMatrix(grown.release(), false);
  DropTransposedTwin();
}

void C2DTable::DeleteItem(int axis, int index) {
  if (axis < 0 || axis > 2) return;
  CStringArray& list = m_aItems[static_cast<std::size_t>(axis)];
  if (!HasIndex(list, index)) {
    RefuseItemIndex(index);
    return;
  }
  list.erase(list.begin() + index);
  if (axis == 2) return;
  if (!m_pMatrix) return;
  const std::int32_t n = Lines(*m_pMatrix, axis);
  if (axis == 0)
    --m_iLastDataCol;
  else
    --m_iLastDataRow;
  const std::int32_t rows = axis == 0 ? m_pMatrix->rows() : m_pMatrix->rows() - 1;
  const std::int32_t cols = axis == 0 ? m_pMatrix->cols() - 1 : m_pMatrix->cols();
  if (!CheckMatrixSize(rows, cols) || index >= n) return;
  auto shrunk = std::make_unique<Matrix>(rows, cols);
  const std::int32_t places = Lines(*m_pMatrix, 1 - axis);
  for (std::int32_t l = 0, to = 0; l < n; ++l) {
    if (l == index) continue;
    for (std::int32_t q = 0; q < places; ++q) LineElement(*shrunk, axis, to, q) = LineElement(*m_pMatrix, axis, l, q);
    ++to;
  }
  ReplaceMatrix(shrunk.release(), false);
  DropTransposedTwin();
}

void C2DTable::MoveItem(int axis, int index, int offset) {
  if (axis < 0 || axis > 2) return;
  CStringArray& list = m_aItems[static_cast<std::size_t>(axis)];
  const long long p = static_cast<long long>(index) + offset;
  if (!HasIndex(list, index) || p < 0 || p >= static_cast<long long>(list.size())) return;
  MoveArrayItem(&list, index, offset);
  if (axis != 2 && m_pMatrix && index < Lines(*m_pMatrix, axis) && p < Lines(*m_pMatrix, axis))
    m_pMatrix->move_row_or_col(axis == 1 ? 1 : 0, index, offset);
  DropTransposedTwin();
}
