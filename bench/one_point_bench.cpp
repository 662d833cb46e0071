// The one-point evaluation against hand-written loops over the same data:
// a recursive series over 10^6 points, and 10^5 one-point evaluations of a
// 20-node expression, called one by one and as a dated assignment runs
// them. Counters report the time per point.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchProgram.h"
#include "lang/NodeKinds.h"

namespace {

// Row r of a series lies in year kFirstYear + r, so row 3 is year 4; the periods and evaluation
// points below all rest on this.
constexpr int kFirstYear = 1;

// Call it after the timing loop, when state.iterations() holds the final count. points is the work
// of one iteration, and allocationsBefore must be read after the set-up so that compiling is not
// counted.
void CountPerPoint(benchmark::State& state, long long points, long long allocationsBefore) {
  // The inverted rate turns points per second into time per point: 10 iterations of 100000 points
  // in 0.01 s give 1e-8 s, shown as 10n.
  state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(state.iterations()) * points,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_point"] =
      static_cast<double>(allocations.load() - allocationsBefore) / (static_cast<double>(state.iterations()) * points);
}

// Yearly series from year kFirstYear.
TimePeriod Years(int rows) { return TimePeriod(kFirstYear, 1, kFirstYear + rows - 1, 1, 1); }

// Repeats every 97 rows, from 1.0 up to 25.0.
double Ramp(int r) { return 1.0 + (r % 97) * 0.25; }
// Runs from 2.0 to 8.0, so the divisor Y(-3) + 1 in kExpression is at least 3 and never zero.
double Wave(int r) { return 2.0 + (r % 13) * 0.5; }
double One(int) { return 1.0; }

void RecursiveSeries(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  BenchProgram bench;
  Matrix* x = bench.Define("X", points, Years(points), One);
  ProgramNode* statement = bench.Compile("X = X(-1) * 0.5 + 1;");
  // This first run proves that the statement works and keeps its one-off costs out of the time and
  // the allocation count.
  if (!statement || !bench.Run(statement)) {
    state.SkipWithError("the recursive series did not run");
    return;
  }
  const long long before = allocations.load();
  for (auto _ : state) {
    bench.Run(statement);
    benchmark::DoNotOptimize(x->data());
  }
  CountPerPoint(state, points, before);
}

void RecursiveSeriesLoop(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<double> x(points, 1.0);
  const long long before = allocations.load();
  for (auto _ : state) {
    // Starts at 1 because x[0] has no predecessor. x[0] stays 1, so every pass writes the same
    // values: 1.5, 1.75, 1.875 and so on towards 2.
    for (int i = 1; i < points; ++i) x[i] = x[i - 1] * 0.5 + 1;
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  CountPerPoint(state, points, before);
}

// Twenty nodes: five names, five lags with their lag numbers, five
// constants, parentheses and eight operators.
const char* const kExpression = "(X(-1) * 0.5 + Y - X(-2) / 2 + Y(-1) * 3) * 0.25 - X / (Y(-3) + 1)";

void OnePointExpression(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  BenchProgram bench;
  // Three extra rows in front serve the longest lag: the first point is row 3, whose Y(-3) is row
  // 0.
  bench.Define("X", points + 3, Years(points + 3), Ramp);
  bench.Define("Y", points + 3, Years(points + 3), Wave);
  ProgramNode* print = bench.Compile(std::string("PRINT ") + kExpression + ";");
  // The PRINT statement is only a way to get the expression parsed; it is never run, and its first
  // child is evaluated directly.
  ProgramNode* item = print ? print->child1.node() : nullptr;
  if (!item || item->type != MatrixExpr_Type) {
    state.SkipWithError("the expression did not parse");
    return;
  }
  CEnvironment& env = bench.env();
  env.m_bSimulationMode = 1;
  // Reached through Process() and not through this bench, so it is set back to 0 after the loop.
  Process().runFlag = 1;
  double sum = 0;
  const long long before = allocations.load();
  for (auto _ : state) {
    for (int i = 0; i < points; ++i) {
      // Start and end are the same year, which makes the period a single point: i = 0 gives year
      // 4, and i = 99999 gives year 100003, the last row.
      item->evaluationPoint = {kFirstYear + 3 + i, 1, kFirstYear + 3 + i, 1, 1};
      sum += RunNode(env, item).value;
    }
    benchmark::DoNotOptimize(sum);
  }
  Process().runFlag = 0;
  env.m_bSimulationMode = 0;
  CountPerPoint(state, points, before);
}

// The same 10^5 evaluations as a dated assignment runs them: W over the
// period of the points, each point evaluated in turn.
void DatedExpression(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  BenchProgram bench;
  bench.Define("X", points + 3, Years(points + 3), Ramp);
  bench.Define("Y", points + 3, Years(points + 3), Wave);
  // Both ends are included: 100000 points give [4 TO 100003].
  const std::string period =
      "[" + std::to_string(kFirstYear + 3) + " TO " + std::to_string(kFirstYear + 2 + points) + "] ";
  ProgramNode* statement = bench.Compile(period + "W = " + kExpression + ";");
  if (!statement) {
    state.SkipWithError("the dated assignment did not parse");
    return;
  }
  const long long before = allocations.load();
  // No run comes before the loop, so the statement's first run is measured too.
  for (auto _ : state) bench.Run(statement);
  CountPerPoint(state, points, before);
}

void OnePointExpressionLoop(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<double> x(points + 3), y(points + 3);
  for (int r = 0; r < points + 3; ++r) {
    x[r] = Ramp(r);
    y[r] = Wave(r);
  }
  double sum = 0;
  const long long before = allocations.load();
  for (auto _ : state) {
    // i is the row, so x[i - 1] stands for X(-1), and the rows are those the two benchmarks above
    // evaluate.
    for (int i = 3; i < points + 3; ++i)
      sum += (x[i - 1] * 0.5 + y[i] - x[i - 2] / 2 + y[i - 1] * 3) * 0.25 - x[i] / (y[i - 3] + 1);
    benchmark::DoNotOptimize(sum);
  }
  CountPerPoint(state, points, before);
}

}  // namespace

BENCHMARK(RecursiveSeries)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecursiveSeriesLoop)->Arg(1000000)->Unit(benchmark::kMillisecond);
// This and the next two take the same number of points, so their times compare directly as well as
// per point.
BENCHMARK(OnePointExpression)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DatedExpression)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OnePointExpressionLoop)->Arg(100000)->Unit(benchmark::kMillisecond);
