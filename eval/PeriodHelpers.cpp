/*
 * Turns calendar points, a year and a sub-period, into row positions, and uses them to narrow, cut
 * and lag matrices whose rows are consecutive points. Clip does the work for both cutting
 * functions: one returns just the narrowed period, the other also copies the rows it found.
 * PointOffset serves the two position functions in the same way. Lagging a series shifts its dates
 * by plain point arithmetic instead. Matrices without a usable frequency keep their period as it
 * is, or give no cut at all.
 */
#include "eval/PeriodHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "util/StringArrayFields.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

const TimePeriod kUndated(-1, 1, -1, 1, 0);

TimePeriod PeriodOf(const Matrix& m) { return m.labels() ? m.labels()->m_TimePeriod : kUndated; }

// The request's sub-periods lowered to the frequency f where they exceed it.
TimePeriod LowerSubPeriods(TimePeriod r, std::int32_t f) {
  // A request for sub-period 12 against quarterly data becomes 4. Its frequency field stays as
  // given, so a caller that needs it to match must set it.
  if (r.frequency != f) {
    r.startSub = std::min(r.startSub, f);
    r.endSub = std::min(r.endSub, f);
  }
  return r;
}

// Earlier/later of two points by year, then sub-period.
bool PointBefore(std::int32_t y1, std::int32_t s1, std::int32_t y2, std::int32_t s2) {
  return y1 < y2 || (y1 == y2 && s1 < s2);
}

// Rows of m that a request covers: the clipped period and its first and
// last row (1-based); false when the request does not narrow m's period.
struct ClippedRows {
  TimePeriod period;
  std::int32_t first = 1;
  std::int32_t last = 0;
};

// Starts from the whole of m and moves each end inward separately, so a request reaching past one
// end of m still narrows the other.
ClippedRows Clip(const Matrix& m, TimePeriod r) {
  const TimePeriod p = PeriodOf(m);
  ClippedRows out{p, 1, m.rows()};
  if (p.frequency < 1) return out;
  r = LowerSubPeriods(r, p.frequency);
  const std::int64_t f = p.frequency;
  // Row of the request's start, counted from 1. With 20 quarterly rows from 2000 Q1 to 2004 Q4, a
  // start of 2001 Q2 gives 1 * 4 - 1 + 2 + 1 = 6.
  const std::int64_t a =
      (static_cast<std::int64_t>(r.startYear) - p.startYear) * f - std::max(p.startSub, 1) + r.startSub + 1;
  // The end is measured from m's last point, where 1 means the same point. In that matrix an end
  // of 2003 Q3 gives -4 + (-4) + 3 + 1 = -4, and c becomes 20 - 4 - 1 = 15.
  const std::int64_t b =
      (static_cast<std::int64_t>(r.endYear) - p.endYear) * f - std::max(p.endSub, 1) + r.endSub + 1;
  const std::int64_t c = m.rows() + b - 1;
  // Strict, because a of 1 is already m's own start and changes nothing.
  const bool startInside = 1 < a && a <= m.rows();
  const bool endInside = b < 1 && c >= 1;
  // A request wholly outside m, or one whose end precedes its start, leaves the full period and
  // all rows, not an empty result.
  if ((!startInside && !endInside) || c < a) return out;
  if (startInside) {
    out.period.startYear = r.startYear;
    out.period.startSub = r.startSub;
    out.first = static_cast<std::int32_t>(a);
  }
  if (endInside) {
    out.period.endYear = r.endYear;
    out.period.endSub = r.endSub;
    out.last = static_cast<std::int32_t>(c);
  }
  return out;
}

}  // namespace

namespace {

// Years far apart (a program may write any year) give offsets past 32 bits:
// they are worked out in 64 bits and held at the ends of the 32-bit range,
// which every caller's range check refuses.
std::int32_t PointOffset(std::int64_t yearT, std::int64_t subT, std::int64_t frequency, std::int64_t yearP,
                         std::int64_t subP) {
  // The + 1 makes the first point 1 instead of 0. From 2000 Q3 to 2001 Q1 this is 1 * 4 - 3 + 1 +
  // 1 = 3.
  const std::int64_t offset = (yearP - yearT) * std::max<std::int64_t>(frequency, 1) -
                              std::max<std::int64_t>(subT, 1) + subP + 1;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t TimePointIndex(const TimePeriod& T, const TimePeriod& P) {
  return PointOffset(T.startYear, T.startSub, T.frequency, P.startYear, P.startSub);
}

// Steps are counted in T's frequency and P's is not looked at, so both periods should use the same
// one.
std::int32_t EndPointOffset(const TimePeriod& T, const TimePeriod& P) {
  return PointOffset(T.endYear, T.endSub, T.frequency, P.endYear, P.endSub);
}

MatrixProductPromise MakeProductPromise(const Matrix& a, const Matrix& b) {
  // The promise's own constructor checks the counts before any product.
  return MatrixProductPromise(a, b);
}

MatrixInversePromise MakeInversePromise(const Matrix& m) { return MatrixInversePromise(m); }

MatrixTransposePromise MakeTransposePromise(const Matrix& m) { return MatrixTransposePromise(m); }

TimePeriod ClipTimePeriodToMatrix(const Matrix& m, TimePeriod r) { return Clip(m, r).period; }

TimePeriod GetCommonTimePeriod(const TimePeriod& a, const TimePeriod& b, int check) {
  if (a.frequency != b.frequency) {
    RaiseError("Time frequences are not same, is = %d, the other is %d", a.frequency, b.frequency);
    // RaiseError can return, so a valid period still has to be handed back.
    return a;
  }
  TimePeriod common = a;
  if (PointBefore(a.startYear, a.startSub, b.startYear, b.startSub)) {
    common.startYear = b.startYear;
    common.startSub = b.startSub;
  }
  // For 2000 Q1 to 2004 Q4 and 2002 Q3 to 2006 Q2 the result is 2002 Q3 to 2004 Q4.
  common.endYear = b.endYear;
  common.endSub = b.endSub;
  if (PointBefore(a.endYear, a.endSub, b.endYear, b.endSub)) {
    common.endYear = a.endYear;
    common.endSub = a.endSub;
  }
  // Without check, periods that do not overlap come back with their end before their start, and
  // the caller has to test for that.
  if (check && common.GetPointCount() < 1)
    RaiseError("Time-s do not have commond period, %s, %s", a.Format().c_str(), b.Format().c_str());
  return common;
}

std::unique_ptr<Matrix> CutMatrixByTime(const Matrix* m, TimePeriod r) {
  if (!m || !m->labels() || m->labels()->m_TimePeriod.frequency < 1) return nullptr;
  r = LowerSubPeriods(r, m->labels()->m_TimePeriod.frequency);
  // With equal frequencies, the lowering inside Clip leaves the request alone.
  r.frequency = m->labels()->m_TimePeriod.frequency;
  const ClippedRows rows = Clip(*m, r);
  // This is m's full row count when Clip found nothing to narrow, so the result is then a complete
  // copy.
  const std::int32_t count = rows.last - rows.first + 1;
  if (!CheckMatrixSize(count, m->cols())) return nullptr;
  auto cut = std::make_unique<Matrix>(count, m->cols());
  const MatrixLabels& from = *m->labels();
  MatrixLabels* labels = cut->labels();
  labels->m_TimePeriod = rows.period;
  labels->m_ColumnTexts = from.m_ColumnTexts;
  labels->m_RowNames = from.m_RowNames;
  labels->m_LastWrittenPeriod = from.m_LastWrittenPeriod;
  labels->m_ColumnCodes = from.m_ColumnCodes;
  // Columns lie one after another, so source and copy step by their own row counts. With 20 rows
  // and first = 6, the second column is read from element 20 + 5 = 25.
  const std::int32_t rowsFrom = m->rows();
  for (std::int32_t j = 0; j < m->cols(); ++j)
    std::copy_n(m->data() + static_cast<std::int64_t>(j) * rowsFrom + (rows.first - 1), count,
                cut->data() + static_cast<std::int64_t>(j) * count);
  return cut;
}

Matrix* MakeLaggedColumns(CEnvironment& env, const Matrix& m, std::int32_t a, std::int32_t b,
                          const ProgramNode* nameNode) {
  if (m.cols() != 1) {
    RaiseError("Please use this expression for single column-matrix");
    return nullptr;
  }
  // Lags 0 down to -2 give k = 3, and a 10-row series leaves 8 rows for which every lag exists.
  // Labels and dates count down from a to b, so a must not be below b.
  const std::int32_t k = std::abs(a - b) + 1;
  const std::int32_t rows = m.rows() - k + 1;
  if (!CheckMatrixSize(rows, k)) return nullptr;
  // Stays empty without a name node, which makes the labels plain "(0)", "(-1)" and so on.
  std::string base;
  if (nameNode && nameNode->subtype == Matrix_Name_Node && nameNode->child1.variable())
    base = nameNode->child1.variable()->GetName();
  else if (nameNode)
    base = env.GetNodeSourceText(nameNode);
  auto lagged = std::make_unique<Matrix>(rows, k);
  MatrixLabels* labels = lagged->labels();
  const TimePeriod from = PeriodOf(m);
  // Starts -b points after m's start; a point count of rows.
  TimePeriod period = from;
  if (from.frequency >= 1) {
    const std::int32_t f = from.frequency;
    auto shift = [f](std::int32_t& y, std::int32_t& s, std::int64_t n) {
      std::int64_t t = static_cast<std::int64_t>(y) * f + (s - 1) + n;
      // Rounds the year down for negative t too, which keeps the sub-period within 1 to f. With f
      // = 4, t = -1 gives year -1, sub-period 4; plain division would give year 0, sub-period 0.
      std::int64_t yy = t >= 0 ? t / f : -((-t + f - 1) / f);
      y = static_cast<std::int32_t>(yy);
      s = static_cast<std::int32_t>(t - yy * f + 1);
    };
    shift(period.startYear, period.startSub, -static_cast<std::int64_t>(b));
    // The end is rebuilt from the shifted start, so the period spans exactly the rows of the
    // result.
    period.endYear = period.startYear;
    period.endSub = period.startSub;
    shift(period.endYear, period.endSub, rows - 1);
  }
  labels->m_TimePeriod = period;
  labels->m_ColumnTexts.assign(k, std::string());
  const double* source = m.data();
  for (std::int32_t j = 1; j <= k; ++j) {
    double* column = lagged->data() + static_cast<std::int64_t>(j - 1) * rows;
    // With k = 3, row 1 takes source[2], source[1] and source[0] across the columns, from the
    // highest lag to the lowest.
    for (std::int32_t i = 1; i <= rows; ++i) column[i - 1] = source[i + k - j - 1];
    const std::string label = base + "(" + std::to_string(a - j + 1) + ")";
    SetArrayField(labels->m_ColumnTexts, j - 1, 0, label);
    SetArrayField(labels->m_ColumnTexts, j - 1, 1, label);
  }
  // Ownership passes to the environment, so the caller must not delete the returned pointer.
  return env.AddTempMatrix(std::move(lagged));
}
