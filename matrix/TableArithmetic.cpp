// Whole-table arithmetic, joins by columns and rows, and the item arithmetic
// of the table dialogs.
#include <algorithm>
#include <memory>

#include "matrix/LazyMatrix.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"

namespace {

// Any op outside 0 to 4 returns e, so an unknown operator leaves the table's element as it was and
// raises nothing; op 4 replaces it with m.
double ApplyMatrix(int op, double e, double m) {
  switch (op) {
    case 0: return e + m;
    case 1: return e - m;
    case 2: return e * m;
    case 3: return e / m;
    case 4: return m;
    default: return e;
  }
}

// Index of the first point of period inside the union starting at start.
std::int32_t PointsFrom(const TimePeriod& start, const TimePeriod& period) {
  // A frequency below 1 counts as 1. With four points a year, a union from year 2000, point 2, and
  // a period from year 2001, point 3, give 1 * 4 + (3 - 2) = 5, so the period's first row lands in
  // row 5, counted from 0.
  const std::int32_t f = std::max(1, period.frequency);
  return (period.startYear - start.startYear) * f + (period.startSub - start.startSub);
}

// All columns of a, then all of b, with their column texts. Two matrices
// dated with one frequency are aligned on the union of their periods.
std::unique_ptr<Matrix> JoinByColumns(const Matrix& a, const Matrix& b) {
  const TimePeriod* pa = a.labels() ? &a.labels()->m_TimePeriod : nullptr;
  const TimePeriod* pb = b.labels() ? &b.labels()->m_TimePeriod : nullptr;
  // Without two usable periods of one frequency both offsets stay 0, the result keeps a's row
  // count and rows are matched by position.
  const bool dated = pa && pb && pa->frequency >= 1 && pa->frequency == pb->frequency &&
                     pa->startYear >= 0 && pb->startYear >= 0;
  std::int32_t rows = a.rows(), offsetA = 0, offsetB = 0;
  TimePeriod span;
  if (dated) {
    span = *pa;
    MergeTimePeriod(span, *pb);
    rows = std::max(1, span.GetPointCount());
    offsetA = PointsFrom(span, *pa);
    offsetB = PointsFrom(span, *pb);
  }
  auto result = std::make_unique<Matrix>(rows, a.cols() + b.cols());
  auto place = [&](const Matrix& m, std::int32_t firstCol, std::int32_t offset) {
    for (std::int32_t j = 0; j < m.cols(); ++j)
      for (std::int32_t i = 0; i < m.rows(); ++i) {
        const std::int32_t r = i + offset;
        // Skips rows outside the result, as when an undated b has more rows than a, or a dated
        // matrix has more rows than its period has points.
        if (r < 0 || r >= rows) continue;
        result->data()[static_cast<std::ptrdiff_t>(firstCol + j) * rows + r] =
            m.data()[static_cast<std::ptrdiff_t>(j) * m.rows() + i];
      }
  };
  place(a, 0, offsetA);
  place(b, a.cols(), offsetB);
  if (MatrixLabels* labels = result->labels()) {
    if (a.labels()) labels->m_ColumnTexts = a.labels()->m_ColumnTexts;
    // Pads or cuts a's texts to one per column of a; otherwise b's texts, appended next, would
    // stand at the wrong columns.
    labels->m_ColumnTexts.resize(static_cast<std::size_t>(a.cols()));
    if (b.labels())
      for (const std::string& text : b.labels()->m_ColumnTexts) labels->m_ColumnTexts.push_back(text);
    if (dated) labels->m_TimePeriod = span;
  }
  return result;
}

}  // namespace

// ------------------------------------------------------------------ sheets

void C2DTable::CalculateWithOperand(int kind, double value, const Matrix* matrix,
                                    const C2DTable* other, int op) {
  if (!m_pMatrix) {
    RaiseError("%s has no value", m_strName.c_str());
    return;
  }
  Matrix& e = *m_pMatrix;
  double* p = e.data();
  const std::int32_t count = e.element_count();
  // Kind 356 takes its operand from other, 357 and 358 from matrix, 359 and 360 from value. Kinds
  // 358 and 360 put the operand on the left, which matters only for subtraction and division.
  if (kind >= 356 && kind <= 358) {
    const Matrix* M = kind == 356 ? (other ? other->m_pMatrix : nullptr) : matrix;
    if (!M) {
      RaiseError("Matrix has no value");
      return;
    }
    if (M->rows() != e.rows() || M->cols() != e.cols()) {
      RaiseError("size of two matrices is not compatible");
      return;
    }
    const double* q = M->data();
    if (kind == 358 && op == 3) {
      for (std::int32_t k = 0; k < count; ++k) p[k] = q[k] / p[k];
    } else {
      for (std::int32_t k = 0; k < count; ++k) p[k] = ApplyMatrix(op, p[k], q[k]);
      // Turns p - q into q - p: element 3 with operand 10 becomes -7, then 7. A change of sign
      // cannot reverse a division, so that has its own loop above.
      if (kind == 358 && op == 1)
        for (std::int32_t k = 0; k < count; ++k) p[k] *= -1.0;
    }
  } else if (kind == 359 || kind == 360) {
    if (kind == 360 && op == 3) {
      for (std::int32_t k = 0; k < count; ++k) p[k] = value / p[k];
    } else {
      for (std::int32_t k = 0; k < count; ++k) p[k] = ApplyTableOperator(op, p[k], value);
      if (kind == 360 && op == 1)
        for (std::int32_t k = 0; k < count; ++k) p[k] *= -1.0;
    }
  }
  DropTransposedTwin();
}

int C2DTable::Combine(int joinKind, const C2DTable* other) {
  if (!m_pMatrix) {
    RaiseError("%s has no value", m_strName.c_str());
    return 1;
  }
  if (!other || !other->m_pMatrix) {
    RaiseError("%s has no value", other ? other->m_strName.c_str() : "");
    return 1;
  }
  const Matrix& a = *m_pMatrix;
  const Matrix& b = *other->m_pMatrix;
  std::unique_ptr<Matrix> joined;
  if (joinKind == 366) {
    if (a.rows() != b.rows()) {
      RaiseError("%d rows in table %s is not equal to %d rows in table %s", a.rows(),
                 m_strName.c_str(), b.rows(), other->m_strName.c_str());
      return 1;
    }
    joined = JoinByColumns(a, b);
    m_iLastDataCol += b.cols();
    for (const std::string& item : other->m_aItems[0]) m_aItems[0].push_back(item);
  } else if (joinKind == 367) {
    if (a.cols() != b.cols()) {
      RaiseError("%d cols in table %s is not equal to %d cols in table %s", a.cols(),
                 m_strName.c_str(), b.cols(), other->m_strName.c_str());
      return 1;
    }
    // Rows are joined by transposing, joining by columns and transposing back: undated 2 x 3 and 4
    // x 3 tables become 3 x 2 and 3 x 4, then 3 x 6, and finally 6 x 3.
    Matrix ta{MatrixTransposePromise(a)};
    Matrix tb{MatrixTransposePromise(b)};
    std::unique_ptr<Matrix> both = JoinByColumns(ta, tb);
    joined = std::make_unique<Matrix>(MatrixTransposePromise(*both));
    m_iLastDataRow += b.rows();
    for (const std::string& item : other->m_aItems[1]) m_aItems[1].push_back(item);
  } else {
    return 1;  // callers pass only the two join kinds
  }
  DropTransposedTwin();
  // Must follow the join, because a refers to the very matrix that is replaced here; release hands
  // the new one to the sheet.
  ReplaceMatrix(joined.release(), false);
  return 1;
}

void C2DTable::CalculateItem(int axis, int index, double value, int op) {
  if (!m_pMatrix) {
    RaiseError("%s has no value", m_strName.c_str());
    return;
  }
  Matrix& m = *m_pMatrix;
  const std::int32_t rows = m.rows(), cols = m.cols();
  if (axis == 0 && index >= 0 && index < cols) {
    for (std::int32_t r = 0; r < rows; ++r) {
      // Values are stored column by column: with 3 rows, column 2 and row 1, both from 0, are
      // element 2 * 3 + 1 = 7.
      double& e = m.data()[static_cast<std::ptrdiff_t>(index) * rows + r];
      e = ApplyTableOperator(op, e, value);
    }
  } else if (axis == 1 && index >= 0 && index < rows) {
    for (std::int32_t c = 0; c < cols; ++c) {
      double& e = m.data()[static_cast<std::ptrdiff_t>(c) * rows + index];
      e = ApplyTableOperator(op, e, value);
    }
  } else if (axis == 0 || axis == 1) {
    RaiseError("Item %d is out of the table's items", index + 1);
    return;
  }
  DropTransposedTwin();
}

// The null nodes make ApplyCalculation use the plain numbers. It counts from 1 and these arguments
// from 0, hence the + 1; it also makes the range checks.
void C2DTable::CalculateItemWithItem(int axis, int source, int target, int op) {
  if (axis == 0)
    ApplyCalculation(378, op, 0.0, nullptr, nullptr, nullptr, target + 1, source + 1, 0, 0.0);
  else if (axis == 1)
    ApplyCalculation(377, op, 0.0, nullptr, nullptr, nullptr, target + 1, source + 1, 0, 0.0);
  DropTransposedTwin();
}
