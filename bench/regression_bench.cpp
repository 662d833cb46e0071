// The regression statement end to end (data set-up, estimate, statistics,
// report into a view that discards it) against Eigen's HouseholderQR alone
// on the same regressors, for n = 10^4, 10^5, 10^6 observations and k = 10.
//
//   build/bin/regression_bench
// Compare BM_RegressionStatement/n with BM_HouseholderQR/n: the aim is at
// most twice the bare QR.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cmath>
#include <string>

#include "BenchProgram.h"

namespace {

constexpr int kRegressors = 10;  // nine series and the automatic constant

double Regressor(int j, int r) { return std::sin(0.37 * (j + 1) * r + j) + 0.01 * ((r * (j + 3)) % 17); }
double Dependent(int r) {
  double y = 1.0;
  for (int j = 0; j < kRegressors - 1; ++j) y += (j + 1) * Regressor(j, r);
  return y + 0.1 * std::cos(1.3 * r);
}

void BM_RegressionStatement(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchProgram program;
  const TimePeriod period(1, 1, n, 1, 1);
  std::string list;
  for (int j = 0; j < kRegressors - 1; ++j) {
    const std::string name = "x" + std::to_string(j);
    program.Define(name, n, period, [j](int r) { return Regressor(j, r); });
    list += (j ? ", " : "") + name;
  }
  program.Define("y", n, period, Dependent);
  program.env().m_hOutputRichEdit = 1;  // the report goes to the default host, which drops it
  ProgramNode* statement = program.Compile("RUN eq OLS y = " + list + ";");
  if (!statement) {
    state.SkipWithError("the statement did not compile");
    return;
  }
  for (auto _ : state) {
    if (!program.Run(statement)) {
      state.SkipWithError("the regression failed");
      return;
    }
    program.env().m_TempMatrices.clear();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_HouseholderQR(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Eigen::MatrixXd x(n, kRegressors);
  Eigen::VectorXd y(n);
  for (int r = 0; r < n; ++r) {
    x(r, 0) = 1.0;
    for (int j = 1; j < kRegressors; ++j) x(r, j) = Regressor(j - 1, r);
    y(r) = Dependent(r);
  }
  for (auto _ : state) {
    Eigen::HouseholderQR<Eigen::MatrixXd> qr(x);
    Eigen::VectorXd b = qr.solve(y);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_RegressionStatement)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HouseholderQR)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
