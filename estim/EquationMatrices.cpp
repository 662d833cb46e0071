/*
 * Gives the estimators a common way to copy matrices, to move Eigen results into them, and to read
 * or write the period and column names kept in their labels. A matrix may have no labels: reads
 * then fall back to a default period or an empty name, and writes do nothing. Element data are
 * stored column by column, so column c starts at c times the row count. Callers use the row offset
 * to line up series that start at different times.
 */
#include "estim/EquationMatrices.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "eval/PeriodHelpers.h"
#include "matrix/MatrixLabels.h"

std::unique_ptr<Matrix> CopyOf(const Matrix* m) { return m ? std::make_unique<Matrix>(*m) : nullptr; }

std::unique_ptr<Matrix> MatrixFrom(const Eigen::Ref<const Eigen::MatrixXd>& values) {
  auto made = std::make_unique<Matrix>(static_cast<std::int32_t>(values.rows()),
                                       static_cast<std::int32_t>(values.cols()), kUnsetElements);
  // When the block could not be had (the error was raised and returned),
  // the matrix is the zeroed 1 x 1 fallback: nothing is written past it.
  if (made->rows() == values.rows() && made->cols() == values.cols())
    Eigen::Map<Eigen::MatrixXd>(made->data(), values.rows(), values.cols()) = values;
  return made;
}

TimePeriod PeriodOf(const Matrix& m) { return m.labels() ? m.labels()->m_TimePeriod : TimePeriod{}; }

void SetPeriod(Matrix& m, const TimePeriod& p) {
  if (m.labels()) m.labels()->m_TimePeriod = p;
}

bool IsDatedSeries(const Matrix& m) {
  const TimePeriod p = PeriodOf(m);
  return p.frequency >= 1 && p.startYear != -1 && p.endYear != -1;
}

std::string ColumnName(const Matrix& m, int c) {
  return m.labels() ? GetArrayField(m.labels()->m_ColumnTexts, c, 0) : std::string();
}

void SetColumnName(Matrix& m, int c, std::string_view name) {
  if (m.labels()) SetArrayField(m.labels()->m_ColumnTexts, c, 0, std::string(name));
}

void CopyColumnText(const Matrix& from, int fromColumn, Matrix& to, int toColumn, int maxLines) {
  if (!from.labels() || !to.labels()) return;
  const CStringArray& texts = from.labels()->m_ColumnTexts;
  std::string text = fromColumn < static_cast<int>(texts.size()) ? texts[fromColumn] : std::string();
  // After the loop, at is just past the last line break counted, or npos when the text has fewer
  // than maxLines breaks and is kept whole. With maxLines 2, "a\nb\nc" is cut to "a\nb\n", final
  // break included, while "a\nb" stays as it is.
  std::size_t at = 0;
  for (int line = 0; line < maxLines && at != std::string::npos; ++line) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at != std::string::npos) text.resize(at);
  CStringArray& target = to.labels()->m_ColumnTexts;
  if (static_cast<int>(target.size()) <= toColumn) target.resize(toColumn + 1);
  target[toColumn] = text;
}

int RowOffset(const Matrix& m, const TimePeriod& p) {
  const TimePeriod own = PeriodOf(m);
  if (own.frequency < 1 || own.startYear == -1 || p.startYear == -1) return 0;
  // The index counts from 1, hence the minus 1. The result is not clamped to m's rows, so callers
  // must check it before using it to address data.
  return TimePointIndex(own, p) - 1;
}

bool IsConstantName(std::string_view name) { return EqualIgnoringCase(name, "Const"); }

bool HasConstantInstrument(const Matrix& z) {
  for (int c = 0; c < z.cols(); ++c) {
    if (IsConstantName(ColumnName(z, c))) return true;
    const double* column = z.data() + static_cast<std::ptrdiff_t>(c) * z.rows();
    const double first = column[0];
    // A column of zeros is no constant, and neither is one holding a NaN, which never equals
    // itself.
    if (first != 0 && std::all_of(column, column + z.rows(), [&](double v) { return v == first; })) return true;
  }
  return false;
}

bool CheckedSize(int rows, int cols) { return CheckMatrixSize(rows, cols); }

// Blocks of a fixed count are tested without a branch per value, which the
// compiler runs several values at a time; the pass over the data is then as
// fast as reading it.
bool AllFinite(const double* values, int count) {
  constexpr int kBlock = 256;
  int t = 0;
  for (; t + kBlock <= count; t += kBlock) {
    bool finite = true;
    // A NaN fails this comparison as infinity does, so one test covers both.
    for (int i = 0; i < kBlock; ++i) finite &= std::abs(values[t + i]) <= std::numeric_limits<double>::max();
    if (!finite) return false;
  }
  // The values left after the last full block: a count of 600 takes two blocks of 256 and leaves
  // 88 for here.
  for (; t < count; ++t)
    if (!std::isfinite(values[t])) return false;
  return true;
}
