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
  double* cov = covariance->data();
  for (int i = 0; i < k; ++i) {
    const double* a = data.data() + static_cast<std::ptrdiff_t>(used[i]) * n;
    for (int j = 0; j <= i; ++j) {
      const double* b = data.data() + static_cast<std::ptrdiff_t>(used[j]) * n;
      double sum = 0;
      for (int t = 0; t < n; ++t) sum += (a[t] - mean[i]) * (b[t] - mean[j]);
      cov[j * k + i] = cov[i * k + j] = sum / n;
    }
  }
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
