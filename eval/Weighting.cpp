/*
 * Builds two kinds of temporary matrix that the environment keeps: a weighted copy of a matrix and
 * a constant one-column series. Weighting checks the shapes and frequencies, cuts both inputs to
 * their common period if needed, and scales a copy, so the caller's matrices stay unchanged.
 */
#include "eval/Weighting.h"

#include <memory>
#include <string>

#include "util/StringArrayFields.h"
#include "eval/PeriodHelpers.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

const TimePeriod kUndated(-1, 1, -1, 1, 0);

TimePeriod PeriodOf(const Matrix& m) { return m.labels() ? m.labels()->m_TimePeriod : kUndated; }

}  // namespace

Matrix* WeightMatrix(CEnvironment& env, const Matrix& m, const Matrix& w) {
  if (w.cols() != 1) {
    RaiseError("Weighted matrix should be 1-column matrix, curr=%d", w.cols());
    return nullptr;
  }
  const TimePeriod mp = PeriodOf(m);
  const TimePeriod wp = PeriodOf(w);
  // Checked before the periods are compared, since a common period is only sought between equal
  // frequencies.
  if (mp.frequency != wp.frequency) {
    RaiseError("Frequncy of the matrix to be weighted is not the same to the weight one. (%d != %d )",
               mp.frequency, wp.frequency);
    return nullptr;
  }
  const Matrix* data = &m;
  const Matrix* weights = &w;
  std::int32_t points = mp.GetPointCount();
  if (mp.IsDifferent(wp)) {
    const TimePeriod common = GetCommonTimePeriod(mp, wp, 1);
    points = common.GetPointCount();
    if (mp.frequency >= 1) {
      // When the cut yields nothing, data keeps pointing at the uncut matrix.
      if (Matrix* cut = env.AddTempMatrix(CutMatrixByTime(&m, common))) data = cut;
    }
    if (Matrix* cut = env.AddTempMatrix(CutMatrixByTime(&w, common))) weights = cut;
  }
  double sum = 0.0;
  for (std::int32_t i = 0; i < weights->rows(); ++i) sum += weights->data()[i];
  auto result = std::make_unique<Matrix>(*data);
  // Weights 1, 2, 3 over 3 points sum to 6, so the scale is 0.5 and the effective weights 0.5, 1
  // and 1.5 average 1.
  const double scale = static_cast<double>(points) / sum;
  const std::int32_t rows = result->rows();
  // The weight of each row through the bound-checked access: a weight
  // column shorter than the data ends in the library's bound error.
  Matrix& weightColumn = const_cast<Matrix&>(*weights);
  // The access takes a non-const matrix, hence the cast; the weights are only read through it.
  MatrixDirectAccess weight(weightColumn);
  for (std::int32_t j = 0; j < result->cols(); ++j) {
    // Columns lie one after another, so column j starts j x rows elements in; the product is
    // widened to 64 bits first.
    double* column = result->data() + static_cast<std::int64_t>(j) * rows;
    for (std::int32_t i = 0; i < rows; ++i)
      column[i] = column[i] * weight.element(weightColumn.row_lower_bound() + i, weightColumn.col_lower_bound()) * scale;
  }
  return env.AddTempMatrix(std::move(result));
}

Matrix* NewSeriesForName(CEnvironment& env, std::string_view name) {
  // Without a house the environment's default period sets the length.
  const TimePeriod period = env.m_pHouse ? env.m_pHouse->m_tpCommon : env.m_DefaultTimePeriod;
  const std::int32_t rows = period.GetPointCount();
  // Tested before the allocation, so a refused size creates nothing.
  if (!CheckMatrixSize(rows, 1)) return nullptr;
  auto series = std::make_unique<Matrix>(rows, 1);
  series->labels()->m_TimePeriod = period;
  SetArrayField(series->labels()->m_ColumnTexts, 0, 0, std::string(name));
  for (std::int32_t i = 0; i < rows; ++i) series->data()[i] = env.m_dZeroOption;
  return env.AddTempMatrix(std::move(series));
}
