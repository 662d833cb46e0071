// The regression statement end to end (data set-up, estimate, statistics,
// report into a view that discards it) against Eigen's HouseholderQR alone
// on the same regressors, for n = 10^4, 10^5, 10^6 observations and k = 10.
//
//   build/bin/regression_bench
// Both run under the same setting of the library's threads, the second
// argument: 0 leaves the library its threads, 1 gives it the calling thread
// alone. Compare BM_RegressionStatement/n/t with BM_HouseholderQR/n/t: the
// aim is at most 1.5 times the bare QR. The statement runs its kernels on
// the calling thread under either setting, so against the threaded QR it
// meets a QR whose kernels may use every core; the CPU column is the whole
// process's. The counters peak_MB and peak_per_data give the most heap an
// iteration holds beyond what it started with, in MB and in multiples of
// the regressor matrix (n x 10 doubles): the aim is at most 3 for the
// statement.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <string>

#include "BenchProgram.h"
#include "HeapHighWater.h"

extern "C" {
int openblas_get_num_threads(void);
void openblas_set_num_threads(int threads);
}

namespace {

// The library's thread setting of a benchmark (its second argument: 1 for
// the calling thread alone), restored when the benchmark ends.
class ThreadSetting {
 public:
  explicit ThreadSetting(const benchmark::State& state)
      : threads_(openblas_get_num_threads()), oneThread_(state.range(1) != 0) {
    if (oneThread_) openblas_set_num_threads(1);
  }
  ~ThreadSetting() {
    if (oneThread_) openblas_set_num_threads(threads_);
  }
  ThreadSetting(const ThreadSetting&) = delete;
  ThreadSetting& operator=(const ThreadSetting&) = delete;

 private:
  int threads_;
  bool oneThread_;
};

constexpr int kRegressors = 10;  // nine series and the automatic constant

double Regressor(int j, int r) { return std::sin(0.37 * (j + 1) * r + j) + 0.01 * ((r * (j + 3)) % 17); }
// Records the iteration's peak heap beyond its start in the state's counters.
class PeakHeap {
 public:
  explicit PeakHeap(int n) : dataBytes_(8.0 * n * kRegressors) {}
  void Begin() { start_ = HeapHighWater::Start(); }
  void End() { peak_ = std::max(peak_, HeapHighWater::Peak(start_)); }
  void Report(benchmark::State& state) const {
    state.counters["peak_MB"] = peak_ / 1e6;
    state.counters["peak_per_data"] = peak_ / dataBytes_;
  }

 private:
  double dataBytes_;
  long long start_ = 0;
  long long peak_ = 0;
};

double Dependent(int r) {
  double y = 1.0;
  for (int j = 0; j < kRegressors - 1; ++j) y += (j + 1) * Regressor(j, r);
  return y + 0.1 * std::cos(1.3 * r);
}

void BM_RegressionStatement(benchmark::State& state) {
  const ThreadSetting threads(state);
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
  PeakHeap peak(n);
  for (auto _ : state) {
    peak.Begin();
    if (!program.Run(statement)) {
      state.SkipWithError("the regression failed");
      return;
    }
    program.env().m_TempMatrices.clear();
    peak.End();
  }
  state.SetItemsProcessed(state.iterations() * n);
  peak.Report(state);
}

void BM_HouseholderQR(benchmark::State& state) {
  const ThreadSetting threads(state);
  const int n = static_cast<int>(state.range(0));
  Eigen::MatrixXd x(n, kRegressors);
  Eigen::VectorXd y(n);
  for (int r = 0; r < n; ++r) {
    x(r, 0) = 1.0;
    for (int j = 1; j < kRegressors; ++j) x(r, j) = Regressor(j - 1, r);
    y(r) = Dependent(r);
  }
  PeakHeap peak(n);
  for (auto _ : state) {
    peak.Begin();
    {
      Eigen::HouseholderQR<Eigen::MatrixXd> qr(x);
      Eigen::VectorXd b = qr.solve(y);
      benchmark::DoNotOptimize(b.data());
    }
    peak.End();
  }
  state.SetItemsProcessed(state.iterations() * n);
  peak.Report(state);
}

// n = 10^4, 10^5, 10^6, each with the library's threads (second argument
// 0) and on the calling thread alone (1): on a busy machine the threads
// spin, and the one-thread figures are the steadier ones. Wall time, and
// the CPU time of every thread.
void SizesAndThreads(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RegressionStatement)->Apply(SizesAndThreads);
BENCHMARK(BM_HouseholderQR)->Apply(SizesAndThreads);

}  // namespace
