#include "eval/MatrixJoin.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "util/StringArrayFields.h"
#include "eval/TimeAccess.h"
#include "matrix/SizeLimits.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/MatrixViews.h"

namespace {

constexpr std::int32_t kMatrixCalculationFailed = 61447;

TimePeriod PeriodOf(const Matrix& m) {
  return m.labels() ? m.labels()->m_TimePeriod : TimePeriod(-1, 1, -1, 1, 0);
}

enum class FittedColumn { None, Constant, Autoregressive };

// Whether the first column stands for the constant or the implicit
// autoregressive term (line 0 of its text, compared without case).
FittedColumn FittedKind(const Matrix& m) {
  if (!m.labels()) return FittedColumn::None;
  const std::string name = GetArrayField(m.labels()->m_ColumnTexts, 0, 0);
  auto same = [&name](const char* word) {
    return name.size() == std::strlen(word) &&
           std::equal(name.begin(), name.end(), word,
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
  };
  if (same("CONST")) return FittedColumn::Constant;
  if (same("CB_AR")) return FittedColumn::Autoregressive;
  return FittedColumn::None;
}

// Constant and autoregressive columns take the row count and period of the
// first other series when their frequencies differ, filled with 1 or 0.
void FitConstantColumns(const std::vector<Matrix*>& matrices) {
  const Matrix* model = nullptr;
  for (Matrix* m : matrices)
    if (FittedKind(*m) == FittedColumn::None) {
      model = m;
      break;
    }
  if (!model) return;
  const TimePeriod period = PeriodOf(*model);
  for (Matrix* m : matrices) {
    const FittedColumn kind = FittedKind(*m);
    if (kind == FittedColumn::None || PeriodOf(*m).frequency == period.frequency) continue;
    m->resize(model->rows(), m->cols());
    std::fill(m->data(), m->data() + m->element_count(), kind == FittedColumn::Constant ? 1.0 : 0.0);
    m->labels()->m_TimePeriod = period;
  }
}

// Every matrix dated with the first matrix's frequency.
bool IsDatedList(const std::vector<Matrix*>& matrices) {
  const std::int32_t f = PeriodOf(*matrices.front()).frequency;
  return std::all_of(matrices.begin(), matrices.end(), [f](const Matrix* m) {
    return m->labels() && PeriodOf(*m).frequency > 0 && PeriodOf(*m).frequency == f;
  });
}

bool Before(std::int32_t y1, std::int32_t s1, std::int32_t y2, std::int32_t s2) {
  return y1 < y2 || (y1 == y2 && s1 < s2);
}

// A row count or row number computed in 64 bits, kept inside half of int32
// (as RowOfTimePoint does, so adding a bound to it cannot wrap): a value
// beyond it stays beyond every matrix, so the size check or the bound-checked
// access refuses it instead of it wrapping round to a plausible row.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN / 2, INT32_MAX / 2));
}

// Rows of a period; a reversed period (from a huge year, say) gives a count
// below one, which the size check refuses.
std::int32_t RowsOfPeriod(const TimePeriod& p) { return ClampToInt32(p.GetPointCount64()); }

// Copies count rows of source column sc from source row sr (1-based) into
// target column tc from target row tr. Rows outside either matrix go
// through the bound-checked access, which raises its bound error.
void CopyColumnRows(Matrix& source, std::int32_t sc, std::int32_t sr, Matrix& target, std::int32_t tc,
                    std::int32_t tr, std::int32_t count) {
  if (count < 1) return;
  if (sr >= 1 && std::int64_t{sr} + count - 1 <= source.rows() && tr >= 1 &&
      std::int64_t{tr} + count - 1 <= target.rows() &&
      sc >= 1 && sc <= source.cols() && tc >= 1 && tc <= target.cols()) {
    std::copy_n(source.data() + static_cast<std::int64_t>(sc - 1) * source.rows() + (sr - 1), count,
                target.data() + static_cast<std::int64_t>(tc - 1) * target.rows() + (tr - 1));
    return;
  }
  MatrixDirectAccess from(source);
  MatrixDirectAccess to(target);
  for (std::int32_t i = 0; i < count; ++i) {
    const double v = from.element(ClampToInt32(std::int64_t{source.row_lower_bound()} + sr - 1 + i),
                                  source.col_lower_bound() + sc - 1);
    to.element(ClampToInt32(std::int64_t{target.row_lower_bound()} + tr - 1 + i),
               target.col_lower_bound() + tc - 1) = v;
  }
}

// Column text, name line and column code of result column c (from 1) from
// column l (from 1) of the source.
void CopyColumnLabels(const Matrix& source, std::int32_t l, Matrix& result, std::int32_t c) {
  MatrixLabels& to = *result.labels();
  static const CStringArray kNoTexts;
  static const CWordArray kNoCodes;
  const MatrixLabels* from = source.labels();
  CopyArrayString(to.m_ColumnTexts, c - 1, from ? from->m_ColumnTexts : kNoTexts, l - 1);
  if (source.cols() == 1 && !source.GetName().empty())
    SetArrayField(to.m_ColumnTexts, c - 1, 0, source.GetName());
  SetWordAtGrow(to.m_ColumnCodes, c - 1, GetWordAtOrDefault(from ? from->m_ColumnCodes : kNoCodes, l - 1));
}

// The early cases shared by both joins: no matrix or one matrix.
bool EarlyResult(const std::vector<Matrix*>& matrices, RunValue& result) {
  if (matrices.empty() || std::find(matrices.begin(), matrices.end(), nullptr) != matrices.end()) {
    result.messageId = kMatrixCalculationFailed;
    return true;
  }
  if (matrices.size() == 1) {
    result.SetMatrix(matrices.front());
    return true;
  }
  return false;
}

std::int32_t TotalColumns(const std::vector<Matrix*>& matrices) {
  std::int64_t columns = 0;
  for (const Matrix* m : matrices) columns += m->cols();
  return static_cast<std::int32_t>(std::min<std::int64_t>(columns, INT32_MAX));
}

}  // namespace

bool PlanColumnJoin(const std::vector<Matrix*>& matrices, ColumnJoinPlan& plan) {
  plan = ColumnJoinPlan{};
  if (matrices.size() < 2 || std::find(matrices.begin(), matrices.end(), nullptr) != matrices.end()) return false;
  FitConstantColumns(matrices);
  plan.dated = IsDatedList(matrices);
  plan.common = PeriodOf(*matrices.front());
  if (plan.dated) {
    plan.common.frequency = std::max(plan.common.frequency, 1);
    for (const Matrix* m : matrices) {
      const TimePeriod p = PeriodOf(*m);
      if (Before(plan.common.startYear, plan.common.startSub, p.startYear, p.startSub)) {
        plan.common.startYear = p.startYear;
        plan.common.startSub = p.startSub;
      }
      if (Before(p.endYear, p.endSub, plan.common.endYear, plan.common.endSub)) {
        plan.common.endYear = p.endYear;
        plan.common.endSub = p.endSub;
      }
    }
    plan.rows = RowsOfPeriod(plan.common);
  } else {
    plan.rows = matrices.front()->rows();
    for (const Matrix* m : matrices) plan.rows = std::min(plan.rows, m->rows());
  }
  plan.columns = TotalColumns(matrices);
  return CheckMatrixSize(plan.rows, plan.columns);
}

void WriteJoinedLabels(const std::vector<Matrix*>& matrices, const ColumnJoinPlan& plan, Matrix& target) {
  if (plan.dated) {
    target.labels()->m_TimePeriod = plan.common;
    target.labels()->m_LastWrittenPeriod = matrices.front()->labels()->m_LastWrittenPeriod;
  }
  std::int32_t c = 1;
  for (Matrix* source : matrices)
    for (std::int32_t l = 1; l <= source->cols(); ++l, ++c) CopyColumnLabels(*source, l, target, c);
  if (matrices.front()->labels()) target.labels()->m_RowNames = matrices.front()->labels()->m_RowNames;
}

void WriteJoinedColumns(const std::vector<Matrix*>& matrices, const ColumnJoinPlan& plan, std::int32_t first,
                        std::int32_t count, Matrix& target) {
  WriteJoinedColumnRows(matrices, plan, first, count, 0, plan.rows, target);
}

void WriteJoinedColumnRows(const std::vector<Matrix*>& matrices, const ColumnJoinPlan& plan, std::int32_t first,
                           std::int32_t count, std::int32_t fromRow, std::int32_t rows, Matrix& target) {
  std::int32_t c = 1;
  for (Matrix* source : matrices) {
    const std::int32_t firstRow = plan.dated ? RowOfTimePoint(PeriodOf(*source), plan.common) : 1;
    for (std::int32_t l = 1; l <= source->cols(); ++l, ++c)
      if (c >= first && c < first + count)
        CopyColumnRows(*source, l, ClampToInt32(std::int64_t{firstRow} + fromRow), target, c - first + 1,
                       fromRow + 1, rows);
  }
}

RunValue JoinMatricesByColumns(const std::vector<Matrix*>& matrices) {
  RunValue result;
  if (EarlyResult(matrices, result)) return result;
  ColumnJoinPlan plan;
  if (!PlanColumnJoin(matrices, plan)) return result;
  auto joined = std::make_unique<Matrix>(plan.rows, plan.columns);
  WriteJoinedLabels(matrices, plan, *joined);
  WriteJoinedColumns(matrices, plan, 1, plan.columns, *joined);
  result.SetNewMatrix(std::move(joined));
  return result;
}

RunValue JoinTwoMatrices(Matrix* a, Matrix* b) { return JoinMatricesByColumns({a, b}); }

RunValue JoinVariablesByColumns(const std::vector<Matrix*>& matrices) {
  RunValue result;
  if (EarlyResult(matrices, result)) return result;
  FitConstantColumns(matrices);
  const bool dated = IsDatedList(matrices);
  TimePeriod span = PeriodOf(*matrices.front());
  std::int32_t rows = 0;
  if (dated) {
    span.frequency = std::max(span.frequency, 1);
    for (const Matrix* m : matrices) {
      const TimePeriod p = PeriodOf(*m);
      if (Before(p.startYear, p.startSub, span.startYear, span.startSub)) {
        span.startYear = p.startYear;
        span.startSub = p.startSub;
      }
      if (Before(span.endYear, span.endSub, p.endYear, p.endSub)) {
        span.endYear = p.endYear;
        span.endSub = p.endSub;
      }
    }
    // Series far apart join over every point between them: no longer than
    // the longest period a program may write.
    if (!CheckPeriodLength(span)) return result;
    rows = RowsOfPeriod(span);
  } else {
    for (const Matrix* m : matrices) rows = std::max(rows, m->rows());
  }
  const std::int32_t columns = TotalColumns(matrices);
  if (!CheckMatrixSize(rows, columns)) return result;
  auto joined = std::make_unique<Matrix>(rows, columns);
  if (dated) {
    joined->labels()->m_TimePeriod = span;
    joined->labels()->m_LastWrittenPeriod = matrices.front()->labels()->m_LastWrittenPeriod;
  }
  std::int32_t c = 1;
  for (Matrix* source : matrices) {
    const TimePeriod p = PeriodOf(*source);
    const std::int32_t firstRow =
        dated ? ClampToInt32((static_cast<std::int64_t>(p.startYear) - span.startYear) * span.frequency -
                             std::max(span.startSub, 1) + p.startSub + 1)
              : 1;
    for (std::int32_t l = 1; l <= source->cols(); ++l, ++c) {
      CopyColumnLabels(*source, l, *joined, c);
      CopyColumnRows(*source, l, 1, *joined, c, firstRow, source->rows());
    }
  }
  if (matrices.back()->labels()) joined->labels()->m_RowNames = matrices.back()->labels()->m_RowNames;
  result.SetNewMatrix(std::move(joined));
  return result;
}

void CopyMatrixValuesInPeriod(TimePeriod P, const Matrix* from, Matrix* to) {
  if (!from || !to) return;
  auto first = [&P](const Matrix& x) {
    const TimePeriod p = PeriodOf(x);
    return ClampToInt32((static_cast<std::int64_t>(P.startYear) - p.startYear) * std::max(p.frequency, 1) -
                        std::max(p.startSub, 1) + P.startSub + 1);
  };
  auto last = [&P](const Matrix& x) {
    const TimePeriod p = PeriodOf(x);
    return ClampToInt32(x.rows() - ((static_cast<std::int64_t>(p.endYear) - P.endYear) * std::max(p.frequency, 1) +
                                    std::max(p.endSub, 1) - P.endSub));
  };
  const std::int32_t firstFrom = first(*from), firstTo = first(*to);
  const std::int32_t n = std::min(last(*from) - firstFrom + 1, last(*to) - firstTo + 1);
  const std::int32_t columns = std::min(from->cols(), to->cols());
  if (firstFrom < 1 || firstTo < 1 || n < 1 || columns < 1) return;
  Matrix& source = const_cast<Matrix&>(*from);  // read only; the access takes shared access
  for (std::int32_t c = 1; c <= columns; ++c)
    CopyColumnRows(source, c, firstFrom, *to, c, firstTo, n);
}
