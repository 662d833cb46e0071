#include "estim/CovarianceCorrelation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "estim/EquationMatrices.h"
#include "eval/NumberText.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "lang/Environment.h"
#include "lang/OutputLines.h"
#include "matrix/MatrixLabels.h"

namespace {

constexpr int kSampleSizeText = 61536;    // "标本大小"
constexpr int kCorrelationText = 61535;   // "相关系数矩阵"
constexpr int kLeastCorrelationDigits = 3;

}  // namespace

CovarianceCorrelation::CovarianceCorrelation(const Matrix& data, int excludedColumn) {
  Compute(data, excludedColumn);
}

void CovarianceCorrelation::Compute(const Matrix& data, int excludedColumn) {
  period = PeriodOf(data);
  count = data.rows();
  std::vector<int> used;
  for (int c = 0; c < data.cols(); ++c)
    if (c + 1 != excludedColumn) used.push_back(c);
  const int k = static_cast<int>(used.size());
  if (k < 1) return;
  covariance = std::make_unique<Matrix>(k, k);
  correlation = std::make_unique<Matrix>(k, k);
  const int n = data.rows();
  std::vector<double> mean(k, 0.0);
  for (int i = 0; i < k; ++i) {
    const double* column = data.data() + static_cast<std::ptrdiff_t>(used[i]) * n;
    double sum = 0;
    for (int t = 0; t < n; ++t) sum += column[t];
    mean[i] = sum / n;
    const std::string name = ColumnName(data, used[i]);
    for (Matrix* m : {covariance.get(), correlation.get()}) {
      SetColumnName(*m, i, name);
      CStringArray& rows = m->labels()->m_RowNames;
      if (static_cast<int>(rows.size()) <= i) rows.resize(i + 1);
      rows[i] = name;
    }
  }
  // Each pair's sum of products of the centred columns runs over the rows
  // in order, as one loop per pair would (the same result to the last bit),
  // but a block of rows at a time for every pair, four pairs side by side:
  // the data is read from memory once instead of once per pair, and the
  // four sums do not wait on one another. The sums are kept where their
  // covariances go and the block on the stack (up to 32 columns), so that
  // nothing is taken from or given back to the heap here.
  constexpr int kRows = 64;
  constexpr int kStackColumns = 32;
  double stackBlock[kStackColumns * kRows];
  std::vector<double> heapBlock;
  double* centred = stackBlock;
  if (k > kStackColumns) {
    heapBlock.resize(static_cast<std::size_t>(k) * kRows);
    centred = heapBlock.data();
  }
  double* cov = covariance->data();
  std::fill(cov, cov + static_cast<std::ptrdiff_t>(k) * k, 0.0);
  for (int t0 = 0; t0 < n; t0 += kRows) {
    const int rows = std::min(kRows, n - t0);
    for (int i = 0; i < k; ++i) {
      const double* column = data.data() + static_cast<std::ptrdiff_t>(used[i]) * n + t0;
      double* c = centred + static_cast<std::ptrdiff_t>(i) * kRows;
      for (int t = 0; t < rows; ++t) c[t] = column[t] - mean[i];
    }
    for (int i = 0; i < k; ++i) {
      const double* a = centred + static_cast<std::ptrdiff_t>(i) * kRows;
      double* sum = cov + static_cast<std::ptrdiff_t>(i) * k;  // pair (i, j) at i * k + j, j <= i
      int j = 0;
      for (; j + 3 <= i; j += 4) {
        const double* b0 = centred + static_cast<std::ptrdiff_t>(j) * kRows;
        const double* b1 = b0 + kRows;
        const double* b2 = b1 + kRows;
        const double* b3 = b2 + kRows;
        double s0 = sum[j], s1 = sum[j + 1], s2 = sum[j + 2], s3 = sum[j + 3];
        for (int t = 0; t < rows; ++t) {
          s0 += a[t] * b0[t];
          s1 += a[t] * b1[t];
          s2 += a[t] * b2[t];
          s3 += a[t] * b3[t];
        }
        sum[j] = s0;
        sum[j + 1] = s1;
        sum[j + 2] = s2;
        sum[j + 3] = s3;
      }
      for (; j <= i; ++j) {
        const double* b = centred + static_cast<std::ptrdiff_t>(j) * kRows;
        double s = sum[j];
        for (int t = 0; t < rows; ++t) s += a[t] * b[t];
        sum[j] = s;
      }
    }
  }
  // Each sum is read once, then its place and its mirror take the covariance.
  for (int i = 0; i < k; ++i)
    for (int j = 0; j <= i; ++j) cov[j * k + i] = cov[i * k + j] = cov[i * k + j] / n;
  double* corr = correlation->data();
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) corr[j * k + i] = cov[j * k + i] / std::pow(cov[i * k + i] * cov[j * k + j], 0.5);
}

void CovarianceCorrelation::Print(CEnvironment& env) const {
  std::string text = "/*\n" + LoadResourceString(kSampleSizeText) + ": " + std::to_string(count);
  if (period.frequency >= 1) text += ", " + period.Format();
  text += "\n" + LoadResourceString(kCorrelationText) + "\n";
  OutputText(env, text);
  if (correlation)
    OutputText(env, MatrixText(*correlation, std::max(Process().options.floatDigits, kLeastCorrelationDigits)));
  OutputText(env, "*/\n");
}
