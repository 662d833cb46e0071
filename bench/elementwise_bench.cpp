// Element-wise arithmetic of series, S = A + B * C over 10^6 monthly points,
// run as a program statement through the interpreter (parse once, run the
// assignment node per iteration) against a hand-written loop over the same
// data. Both report the time per point (time_per_point, in seconds).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchProgram.h"
#include "host/Host.h"
#include "host/RecordingHost.h"

namespace {

constexpr int kPoints = 1000000;

// Items per second, and the seconds each point takes.
void ReportPerPoint(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["time_per_point"] =
      benchmark::Counter(kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 10^6 months from January of year 1.
TimePeriod MonthlyPeriod() { return TimePeriod(1, 1, 1 + (kPoints - 1) / 12, 1 + (kPoints - 1) % 12, 12); }

double InputValue(int series, int row) { return 1.0 + series + 0.001 * (row % 1000); }

// A recording host, current from before the program's environment is made
// until after it is gone.
struct RecordingHostScope {
  RecordingHost host;
  ScopedHost scope{host};
};

// The benchmark program over the series A, B and C.
class SeriesProgram : private RecordingHostScope, public BenchProgram {
 public:
  SeriesProgram() {
    const char* names[] = {"A", "B", "C"};
    for (int s = 0; s < 3; ++s) Define(names[s], kPoints, MonthlyPeriod(), [s](int r) { return InputValue(s, r); });
  }
};

void InterpretedSeriesArithmetic(benchmark::State& state) {
  SeriesProgram program;
  ProgramNode* statement = program.Compile("S = A + B * C;");
  if (!statement || !program.Run(statement)) {
    state.SkipWithError("S = A + B * C did not run");
    return;
  }
  for (auto _ : state) {
    program.Run(statement);
    benchmark::DoNotOptimize(program.Result("S"));
  }
  const Matrix* s = program.Result("S");
  const int last = kPoints - 1;
  if (!s || s->rows() != kPoints ||
      s->data()[last] != InputValue(0, last) + InputValue(1, last) * InputValue(2, last))
    state.SkipWithError("S is not A + B * C at every point");
  ReportPerPoint(state);
}

void HandWrittenSeriesArithmetic(benchmark::State& state) {
  std::vector<double> a(kPoints), b(kPoints), c(kPoints), s(kPoints);
  for (int r = 0; r < kPoints; ++r) {
    a[r] = InputValue(0, r);
    b[r] = InputValue(1, r);
    c[r] = InputValue(2, r);
  }
  for (auto _ : state) {
    for (int r = 0; r < kPoints; ++r) s[r] = a[r] + b[r] * c[r];
    benchmark::DoNotOptimize(s.data());
    benchmark::ClobberMemory();
  }
  ReportPerPoint(state);
}

}  // namespace

BENCHMARK(InterpretedSeriesArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(HandWrittenSeriesArithmetic)->Unit(benchmark::kMillisecond);
