#include "eval/ElementOperations.h"

#include <algorithm>
#include <memory>
#include <string>

#include "util/StringArrayFields.h"
#include "eval/DefinitionChooser.h"
#include "eval/MatrixExpress.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/ScalarOperators.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"

namespace {

// Line 0 of the first column text: the name the zero-division messages show.
std::string FirstColumnName(const Matrix& m) {
  return m.labels() ? GetArrayField(m.labels()->m_ColumnTexts, 0, 0) : std::string();
}

void MarkColumns(Matrix& m, int op) {
  if (!m.labels()) return;
  for (std::int32_t c = 0; c < m.cols(); ++c)
    SetWordAtGrow(m.labels()->m_ColumnCodes, c, static_cast<std::uint16_t>(op));
}

bool IsDated(const Matrix& m) { return m.labels() && m.labels()->m_TimePeriod.frequency > 0; }

// 1-based row of the point (year, sub) within the dated period p.
std::int32_t RowOfPoint(const TimePeriod& p, std::int32_t year, std::int32_t sub) {
  return (year - p.startYear) * std::max(p.frequency, 1) - std::max(p.startSub, 1) + sub + 1;
}

// Merges fields 3 to 6 of the operands' column texts (null when an operand
// has no labels) into the result's: equal (without case) fields are kept
// once, others joined by a full stop.
void MergeAttributeFields(Matrix& result, std::int32_t column, const CStringArray* narrow, std::int32_t narrowColumn,
                          const CStringArray* wide, std::int32_t wideColumn) {
  if (!result.labels() || !narrow || !wide) return;
  for (int field = 3; field <= 6; ++field) {
    const std::string n = GetArrayField(*narrow, narrowColumn, field);
    const std::string w = GetArrayField(*wide, wideColumn, field);
    std::string merged;
    if (std::equal(n.begin(), n.end(), w.begin(), w.end(),
                   [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); }))
      merged = n;
    else
      merged = n + "." + w;
    if (!merged.empty()) SetArrayField(result.labels()->m_ColumnTexts, column, field, merged);
  }
}

// out[i] = f(x[i], y[i]) for i < n, where out may be x or y itself but
// never overlaps them otherwise. Four elements a step, each step reading
// before it writes: straight-line code the compiler turns into vector
// operations without checking the arrays for overlap.
template <class F>
void CombineColumn(double* out, const double* x, const double* y, std::int32_t n, F f) {
  std::int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const double r0 = f(x[i], y[i]), r1 = f(x[i + 1], y[i + 1]);
    const double r2 = f(x[i + 2], y[i + 2]), r3 = f(x[i + 3], y[i + 3]);
    out[i] = r0;
    out[i + 1] = r1;
    out[i + 2] = r2;
    out[i + 3] = r3;
  }
  for (; i < n; ++i) out[i] = f(x[i], y[i]);
}

}  // namespace

bool StrictCalculation(const CEnvironment& env) {
  return Process().options.calcErrorStrict != 0 && !IsApplicationEvaluationEnvironment(env);
}

RunValue MatrixScalarOperation(CEnvironment& env, double s, Matrix* m, int op, ProgramNode* node, int copy,
                               int order) {
  RunValue result;
  if (!m) {
    result.messageId = kMatrixCalculationFailedId;
    return result;
  }
  Matrix* target = m;
  if (copy) {
    target = SetFreshResult(env, result, std::make_unique<Matrix>(*m));
  } else {
    result.SetMatrix(m);
  }
  if (node) MakeColumnTextsFromSource(env, target, node);
  MarkColumns(*target, op);

  double* e = target->data();
  const std::int32_t count = target->element_count();
  const std::int32_t rows = target->rows();
  switch (op) {
    case 0:
      for (std::int32_t k = 0; k < count; ++k) e[k] += s;
      break;
    case 1:
      for (std::int32_t k = 0; k < count; ++k) e[k] = order == 0 ? -(e[k] - s) : e[k] - s;
      break;
    case 2:
      for (std::int32_t k = 0; k < count; ++k) e[k] *= s;
      break;
    case 3:
      if (order == 0) {
        // s / m, row by row so that the first zero reported is the first row's.
        for (std::int32_t i = 0; i < rows; ++i) {
          for (std::int32_t c = 0; c < target->cols(); ++c) {
            double& x = e[static_cast<std::size_t>(c) * rows + i];
            if (x != 0.0) {
              x = s / x;
            } else if (StrictCalculation(env)) {
              RaiseError("zero division error when dividing a matrix (%s) element at row %d.",
                         FirstColumnName(*m).c_str(), i + 1);
            }
          }
        }
      } else if (s != 0.0) {
        const double inverse = 1.0 / s;
        for (std::int32_t k = 0; k < count; ++k) e[k] *= inverse;
      } else if (StrictCalculation(env)) {
        RaiseError("zero division error when matrix (%s) divides a zero scalar %f.", FirstColumnName(*m).c_str(),
                   s);
      }
      break;
    default:
      break;
  }
  return result;
}

RunValue MatrixElementOperation(CEnvironment& env, Matrix* a, Matrix* b, int op, ProgramNode* node, Matrix* fresh) {
  RunValue result;
  if (!a || !b) {
    RaiseError("Matrix is not created.");
    return result;
  }
  TimePeriod common{-1, 1, -1, 1, 0};
  std::int32_t n = a->rows();
  std::int32_t firstA = 1, firstB = 1;
  if (IsDated(*a) && IsDated(*b)) {
    const TimePeriod pa = a->labels()->m_TimePeriod;
    const TimePeriod pb = b->labels()->m_TimePeriod;
    const bool aStartsLater = pa.startYear > pb.startYear || (pa.startYear == pb.startYear && pa.startSub > pb.startSub);
    const bool aEndsEarlier = pa.endYear < pb.endYear || (pa.endYear == pb.endYear && pa.endSub < pb.endSub);
    common.startYear = aStartsLater ? pa.startYear : pb.startYear;
    common.startSub = aStartsLater ? pa.startSub : pb.startSub;
    common.endYear = aEndsEarlier ? pa.endYear : pb.endYear;
    common.endSub = aEndsEarlier ? pa.endSub : pb.endSub;
    common.frequency = std::max(pa.frequency, 1);
    n = common.GetPointCount();
    firstA = RowOfPoint(pa, common.startYear, common.startSub);
    firstB = RowOfPoint(pb, common.startYear, common.startSub);
  }
  if (n < 1) {
    RaiseError("Matrix rows should be >=1 (curr=%d)", n);
    return result;
  }
  const std::int32_t colsA = a->cols(), colsB = b->cols();
  const bool aIsWider = colsA > colsB;
  const std::int32_t wideCols = std::max(colsA, colsB), narrowCols = std::min(colsA, colsB);
  if (colsA != colsB && wideCols % narrowCols != 0) {
    RaiseError("Un balanced matrix division.");
    return result;
  }
  // Rows the operands lack cannot be read: the element access of the matrix
  // library names the bound.
  const auto rowInside = [](const Matrix& m, std::int32_t first, std::int32_t count) {
    const std::int32_t last = first + count - 1;
    if (first >= 1 && last <= m.rows()) return true;
    const std::int32_t bad = first < 1 ? first : m.rows() + 1;
    const std::int32_t row = bad + m.row_lower_bound() - 1;
    const std::string name = m.display_name();
    if (name.empty())
      RaiseError("Row index %d is out of Matrix boundaries [%d,%d]", row, m.row_lower_bound(), m.row_upper_bound());
    else
      RaiseError("%s, Row index %d is out of Matrix boundaries [%d,%d]", name.c_str(), row, m.row_lower_bound(),
                 m.row_upper_bound());
    return false;
  };
  if (!rowInside(*a, firstA, n) || !rowInside(*b, firstB, n)) return result;

  // The four operations write every element of every column (a zero
  // divisor writes 0), so their result needs no clearing first; and an
  // operand that is a fresh temporary of the result's shape can take the
  // result in its own elements: each element is read just before it is
  // written. A division that stops at a zero divisor is not done in place.
  const bool writesAll = op >= 0 && op <= 3;
  const bool strict = StrictCalculation(env);
  Matrix* into = nullptr;
  if (writesAll && (op != 3 || !strict) && fresh && (fresh == a || fresh == b) && a != b && fresh->IsValid() &&
      !fresh->watchdog().is_engaged() && fresh->rows() == n && fresh->cols() == wideCols &&
      fresh->row_lower_bound() == 1 && fresh->col_lower_bound() == 1)
    into = fresh;
  std::unique_ptr<Matrix> made;
  if (!into) {
    made = writesAll ? std::make_unique<Matrix>(n, wideCols, kUnsetElements) : std::make_unique<Matrix>(n, wideCols);
    // A block that could not be had leaves a 1 x 1 matrix (the error raised).
    if (made->rows() != n || made->cols() != wideCols) return result;
  }
  Matrix& r = into ? *into : *made;
  const TimePeriod lastWritten = a->labels() ? a->labels()->m_LastWrittenPeriod : TimePeriod{};
  for (std::int32_t j = 0; j < wideCols; ++j) {
    const std::int32_t k = j % narrowCols;
    const std::int32_t ca = aIsWider ? j : k;
    const std::int32_t cb = aIsWider ? k : j;
    const double* pa = a->data() + static_cast<std::size_t>(ca) * a->rows() + (firstA - 1);
    const double* pb = b->data() + static_cast<std::size_t>(cb) * b->rows() + (firstB - 1);
    double* pr = r.data() + static_cast<std::size_t>(j) * n;
    switch (op) {
      case 0: CombineColumn(pr, pa, pb, n, [](double x, double y) { return x + y; }); break;
      case 1: CombineColumn(pr, pa, pb, n, [](double x, double y) { return x - y; }); break;
      case 2: CombineColumn(pr, pa, pb, n, [](double x, double y) { return x * y; }); break;
      case 3:
        for (std::int32_t i = 0; i < n; ++i) {
          if (pb[i] == 0.0) {
            // A zero divisor gives 0 whichever operand is the wider one.
            if (strict)
              RaiseError("zero division error when dividing a matrix (%s) element at row %d.",
                         FirstColumnName(*b).c_str(), firstB + i);
            pr[i] = 0.0;
          } else {
            pr[i] = IntegerPower(pa[i] / pb[i], 1);
          }
        }
        break;
      default: break;
    }
  }
  // The operands' column texts as they were: the result written in place
  // now takes a new labels record, as a made result has.
  CStringArray intoTexts;
  const bool intoHadLabels = into && into->labels();
  if (intoHadLabels && into->owns_labels())
    intoTexts = std::move(into->labels()->m_ColumnTexts);
  else if (intoHadLabels)
    intoTexts = into->labels()->m_ColumnTexts;  // a record someone else owns stays as it is
  const auto textsOf = [&](const Matrix& m) -> const CStringArray* {
    if (&m == into) return intoHadLabels ? &intoTexts : nullptr;
    return m.labels() ? &m.labels()->m_ColumnTexts : nullptr;
  };
  const CStringArray* narrowTexts = textsOf(aIsWider ? *b : *a);
  const CStringArray* wideTexts = textsOf(aIsWider ? *a : *b);
  if (into) {
    into->SetLabels(new MatrixLabels(), true);
    into->set_name(std::string_view());
    result.SetTempMatrix(into);
  } else {
    SetFreshResult(env, result, std::move(made));
  }
  r.labels()->m_TimePeriod = common;
  r.labels()->m_LastWrittenPeriod = lastWritten;
  if (node) MakeColumnTextsFromSource(env, &r, node);
  MarkColumns(r, op);
  for (std::int32_t j = 0; j < wideCols; ++j)
    MergeAttributeFields(r, j, narrowTexts, j % narrowCols, wideTexts, j);
  return result;
}
