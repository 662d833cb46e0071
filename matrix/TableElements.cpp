// Element statements of sheets, books and groups, and the dropping of
// derived tables.
#include "matrix/TableElements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "matrix/Matrix.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"

// One set of callbacks serves all tables. Until evaluate and child are set, indexes come out as 0
// and child nodes as null, which the range checks refuse.
TableIndexServices& TableIndexes() {
  static TableIndexServices services;
  return services;
}

namespace {

// An index expression's value truncated toward zero; values beyond int32
// (and NaN) become a number no matrix accepts.
int EvaluateIndex(CEnvironmentCore* env, ProgramNode* node) {
  if (!node || !TableIndexes().evaluate) return 0;
  const double v = TableIndexes().evaluate(env, node);
  // Written as a negated test so that NaN, for which both comparisons are false, is caught too.
  // The limits lie one beyond int32 because truncation comes afterwards: 2147483647.5 still gives
  // 2147483647.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int>(std::trunc(v));
}

ProgramNode* Child(ProgramNode* node, int which) {
  // Null passes through, so calls can be nested without checking the inner result.
  if (!node || !TableIndexes().child) return nullptr;
  return TableIndexes().child(node, which);
}

// Target t from source s, without or with the factor k, for cells.
double ApplyCell(int op, double t, double s, bool hasFactor, double k) {
  if (!hasFactor) return ApplyTableOperator(op, t, s);
  // With t = 10, s = 3 and k = 2, op 0 gives 16, op 1 gives 4 and op 4 gives 6. An unknown op
  // keeps t.
  switch (op) {
    case 0: return s * k + t;
    case 1: return t - s * k;
    case 2: return (s * t) * k;
    case 3: return (k / s) * t;
    case 4: return s * k;
    default: return t;
  }
}

// Target t from source s for rows and columns.
double ApplyLine(int op, double t, double s, bool hasFactor, double k) {
  if (!hasFactor) return ApplyTableOperator(op, t, s);
  switch (op) {
    case 0: return k * s + t;
    case 1: return t - k * s;
    // Multiplies k and s first, where ApplyCell multiplies s and t first. Rounding can differ in
    // the last digits, so merging the two functions could change results.
    case 2: return t * (k * s);
    case 3: return (k / s) * t;
    case 4: return k * s;
    default: return t;
  }
}

// Indexes count from 1, so both 0 and INT32_MIN from EvaluateIndex fail here.
bool InRange(int v, int upper) { return v >= 1 && v <= upper; }

}  // namespace

// Works in two passes: the first switch evaluates and checks the indexes, the second writes. A bad
// index is thus raised before any element has changed. Row and column kinds differ in where their
// indexes come from: 375 and 376 need the node at, while 377 and 378 can do with numbers.
void C2DTable::ApplyCalculation(int kind, int op, double value, CEnvironmentCore* env,
                                ProgramNode* at, ProgramNode* from, int atNumber, int fromNumber,
                                int hasFactor, double factor) {
  if (!m_pMatrix) {
    RaiseError("%s has no value", m_strName.c_str());
    return;
  }
  if (kind < 371 || kind > 378) return;
  Matrix& m = *m_pMatrix;
  const int rows = m.rows(), cols = m.cols();
  // Elements by 1-based row and column, whatever the matrix's bounds.
  auto cell = [&m, rows](int r, int c) -> double& {
    // With 3 rows, cell(2, 3) is element (3 - 1) * 3 + (2 - 1) = 7.
    return m.data()[static_cast<std::ptrdiff_t>(c - 1) * rows + (r - 1)];
  };
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  double s = 0.0;
  switch (kind) {
    case 372:
    case 373:
      r1 = EvaluateIndex(env, Child(at, 0));
      c1 = EvaluateIndex(env, Child(at, 1));
      if (!InRange(r1, rows) || !InRange(c1, cols)) {
        RaiseError("Cell [%d, %d] is out of matrix range [%d, %d]", r1, c1, rows, cols);
        return;
      }
      if (kind == 373) {
        r2 = EvaluateIndex(env, Child(from, 0));
        c2 = EvaluateIndex(env, Child(from, 1));
        if (!InRange(r2, rows) || !InRange(c2, cols)) {
          RaiseError("Cell [%d, %d] is out of matrix range [%d, %d]", r2, c2, rows, cols);
          return;
        }
        s = cell(r2, c2);
      }
      break;
    // Here at holds two corner nodes, each with a row and a column child.
    case 374: {
      ProgramNode* first = Child(at, 0);
      ProgramNode* second = Child(at, 1);
      r1 = EvaluateIndex(env, Child(first, 0));
      c1 = EvaluateIndex(env, Child(first, 1));
      r2 = EvaluateIndex(env, Child(second, 0));
      c2 = EvaluateIndex(env, Child(second, 1));
      if (!InRange(r1, rows) || !InRange(r2, rows) || !InRange(c1, cols) || !InRange(c2, cols)) {
        RaiseError("Cell [%d,%d, %d,%d] is out of matrix range [%d, %d]", r1, c1, r2, c2, rows, cols);
        return;
      }
      break;
    }
    case 375:
      r1 = EvaluateIndex(env, at);
      if (!InRange(r1, rows)) {
        RaiseError("Row [%d] is out of matrix row number [%d]", r1, rows);
        return;
      }
      break;
    case 376:
      c1 = EvaluateIndex(env, at);
      if (!InRange(c1, cols)) {
        RaiseError("Column [%d] is out of matrix column number [%d]", c1, cols);
        return;
      }
      break;
    case 377:
      // A node takes precedence over the number, which is used only when the node is null, as in
      // calls from CalculateItemWithItem.
      r1 = at ? EvaluateIndex(env, at) : atNumber;
      r2 = from ? EvaluateIndex(env, from) : fromNumber;
      if (!InRange(r1, rows)) {
        RaiseError("Row [%d] to assign is out of matrix row number [%d]", r1, rows);
        return;
      }
      if (!InRange(r2, rows)) {
        RaiseError("Row [%d] to get value is out of matrix row number [%d]", r2, rows);
        return;
      }
      break;
    case 378:
      c1 = at ? EvaluateIndex(env, at) : atNumber;
      c2 = from ? EvaluateIndex(env, from) : fromNumber;
      if (!InRange(c1, cols)) {
        RaiseError("Column [%d] to assign is out of matrix column number [%d]", c1, cols);
        return;
      }
      if (!InRange(c2, cols)) {
        RaiseError("Column [%d] to get value is out of matrix column number [%d]", c2, cols);
        return;
      }
      break;
    default:
      break;
  }
  const bool withFactor = hasFactor != 0;
  switch (kind) {
    case 371:
      for (double* p = m.data(), *end = p + m.element_count(); p != end; ++p) *p = ApplyTableOperator(op, *p, value);
      break;
    case 372:
      cell(r1, c1) = ApplyTableOperator(op, cell(r1, c1), value);
      break;
    case 373:
      cell(r1, c1) = ApplyCell(op, cell(r1, c1), s, withFactor, factor);
      break;
    case 374:
      // The corners may come in either order: [4, 1] and [2, 3] cover rows 2 to 4 and columns 1 to
      // 3, both ends included.
      for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
          cell(r, c) = ApplyTableOperator(op, cell(r, c), value);
      break;
    case 375:
      for (int c = 1; c <= cols; ++c) cell(r1, c) = ApplyTableOperator(op, cell(r1, c), value);
      break;
    case 376:
      for (int r = 1; r <= rows; ++r) cell(r, c1) = ApplyTableOperator(op, cell(r, c1), value);
      break;
    case 377:
      // Each step reads and writes within one column, so source and target may be the same row:
      // every element is read before it is overwritten.
      for (int c = 1; c <= cols; ++c) cell(r1, c) = ApplyLine(op, cell(r1, c), cell(r2, c), withFactor, factor);
      break;
    case 378:
      for (int r = 1; r <= rows; ++r) cell(r, c1) = ApplyLine(op, cell(r, c1), cell(r, c2), withFactor, factor);
      break;
    default:
      break;
  }
  DropTransposedTwin();
}

// Has to run whenever values or size change, because the twin is derived from the matrix and would
// otherwise show old values. Without a twin it does nothing.
void C2DTable::DropTransposedTwin() { m_pTransposed.reset(); }
