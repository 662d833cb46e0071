// The Gauss-Seidel solver of model runs against a plain loop doing the same
// arithmetic on the same numbers: Klein's Model I over 21 years, and a
// generated model of 500 equations (a recursive chain of 450 and one
// simultaneous block of 50) forecast over 100 periods. Counters report the
// time per equation evaluation (of whole runs, and of the solve passes
// alone) and the allocations per point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchProgram.h"
#include "lang/NodeKinds.h"

namespace {

constexpr int kChain = 450;
constexpr int kBlock = 50;
constexpr int kPeriods = 100;
constexpr double kTolerance = 0.0001;

double Exogenous(int r) { return 10.0 + (r % 7) * 0.5; }

std::string Name(char prefix, int k) { return std::string(1, prefix) + std::to_string(k); }

// Y1 = 0.5 X + 0.2 Y1(-1); Yk = 0.3 Y(k-1) + 0.2 X; Zj = 1 + 0.4 Z(j+1) + 0.01 Y450.
std::string GeneratedModel() {
  // The block reads each Z before its equation: the names are declared first.
  std::string text = "MATRIX Z1";
  for (int j = 2; j <= kBlock; ++j) text += ", " + Name('Z', j);
  text += ";\nMODEL G\n  Y1 = 0.5 * X + 0.2 * Y1(-1);\n";
  for (int k = 2; k <= kChain; ++k) text += "  " + Name('Y', k) + " = 0.3 * " + Name('Y', k - 1) + " + 0.2 * X;\n";
  for (int j = 1; j <= kBlock; ++j)
    text += "  " + Name('Z', j) + " = 1 + 0.4 * " + Name('Z', j % kBlock + 1) + " + 0.01 * " + Name('Y', kChain) + ";\n";
  return text + "END MODEL;\n";
}

// The same Gauss-Seidel arithmetic on plain arrays; returns the passes made.
long long PlainGaussSeidel(std::vector<double>& y, std::vector<double>& z, const std::vector<double>& x,
                           int periods = kPeriods) {
  // y[k * rows + t], z[j * rows + t]; row 0 is the year before the forecast.
  const int rows = kPeriods + 1;
  long long passes = 0;
  for (int t = 1; t <= periods; ++t) {
    for (int k = 0; k < kChain; ++k) y[k * rows + t] = y[k * rows + t - 1];
    for (int j = 0; j < kBlock; ++j) z[j * rows + t] = z[j * rows + t - 1];
    bool converged = false;
    while (!converged) {
      converged = true;
      ++passes;
      auto settle = [&](double& cell, double value) {
        const double old = cell;
        cell = value;
        const double change = value == old ? 0.0 : (old == 0.0 ? (value - old) / value : (value - old) / old);
        if (std::fabs(change) >= kTolerance) converged = false;
      };
      settle(y[t], 0.5 * x[t] + 0.2 * y[t - 1]);
      for (int k = 1; k < kChain; ++k) settle(y[k * rows + t], 0.3 * y[(k - 1) * rows + t] + 0.2 * x[t]);
      for (int j = 0; j < kBlock; ++j)
        settle(z[j * rows + t], 1 + 0.4 * z[((j + 1) % kBlock) * rows + t] + 0.01 * y[(kChain - 1) * rows + t]);
    }
  }
  return passes;
}

void Report(benchmark::State& state, long long evaluationsPerRun, long long pointsPerRun, long long allocationsBefore) {
  state.counters["ns_per_equation"] = benchmark::Counter(static_cast<double>(state.iterations()) * evaluationsPerRun,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_point"] = static_cast<double>(allocations.load() - allocationsBefore) /
                                       (static_cast<double>(state.iterations()) * pointsPerRun);
}

long long GeneratedPasses(int periods = kPeriods) {
  std::vector<double> y(kChain * (kPeriods + 1), 0.0), z(kBlock * (kPeriods + 1), 0.0), x(kPeriods + 1);
  for (int r = 0; r <= kPeriods; ++r) x[r] = Exogenous(r);
  return PlainGaussSeidel(y, z, x, periods);
}

void GeneratedModelRun(benchmark::State& state) {
  BenchProgram bench;
  const TimePeriod years(1, 1, kPeriods + 1, 1, 1);
  bench.Define("X", kPeriods + 1, years, Exogenous);
  bench.Define("Y1", 1, TimePeriod(1, 1, 1, 1, 1), [](int) { return 0.0; });
  const std::string run = "RUN G([2 To " + std::to_string(kPeriods + 1) + "], CBS_FORECAST - CBS_AUTO_CONST);";
  ProgramNode* statement = bench.Compile(GeneratedModel() + run);
  if (!statement || !bench.Run(statement)) {
    state.SkipWithError("the generated model did not run");
    return;
  }
  const long long evaluations = GeneratedPasses() * (kChain + kBlock);
  const long long before = allocations.load();
  for (auto _ : state) {
    bench.Run(statement);
    state.PauseTiming();
    bench.env().m_aModels.clear();  // each run keeps its record
    state.ResumeTiming();
  }
  Report(state, evaluations, kPeriods, before);
}

// The processor time of this thread, so that the difference of two runs
// does not take in the time other processes had the processor.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The solve passes alone: a run over 100 periods less a run over the first
// two, so that what a run does once (the record, the register and check
// passes, the summary) cancels out and the time per equation evaluation is
// that of the passes.
void GeneratedModelPasses(benchmark::State& state) {
  BenchProgram bench;
  const TimePeriod years(1, 1, kPeriods + 1, 1, 1);
  bench.Define("X", kPeriods + 1, years, Exogenous);
  bench.Define("Y1", 1, TimePeriod(1, 1, 1, 1, 1), [](int) { return 0.0; });
  ProgramNode* shortRun = bench.Compile(GeneratedModel() + "RUN G([2 To " + std::to_string(kPeriods + 1) +
                                        "], CBS_FORECAST - CBS_AUTO_CONST);\nRUN G([2 To 3], CBS_FORECAST - CBS_AUTO_CONST);");
  // The list's last link holds the short run, the link before it the whole one.
  ProgramNode* link = bench.env().NewestStatement();
  ProgramNode* before = link && link->Is(Statement_Type, Statement_List_Node) ? link->child1.node() : nullptr;
  ProgramNode* wholeRun = before && before->Is(Statement_Type, Statement_List_Node) ? before->child2.node() : nullptr;
  ProgramNode* runs[2] = {wholeRun, shortRun};
  for (ProgramNode* run : runs) {
    if (!run || !run->Is(Statement_Type, Run_Model_Node) || !bench.Run(run)) {
      state.SkipWithError("the generated model did not run");
      return;
    }
  }
  const long long evaluations = (GeneratedPasses() - GeneratedPasses(2)) * (kChain + kBlock);
  for (auto _ : state) {
    double seconds[2];
    for (int i = 0; i < 2; ++i) {
      const double start = ThreadSeconds();
      bench.Run(runs[i]);
      seconds[i] = ThreadSeconds() - start;
      bench.env().m_aModels.clear();
    }
    state.SetIterationTime(std::max(seconds[0] - seconds[1], 1e-9));
  }
  state.counters["ns_per_equation"] = benchmark::Counter(static_cast<double>(state.iterations()) * evaluations,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void GeneratedModelLoop(benchmark::State& state) {
  std::vector<double> y(kChain * (kPeriods + 1)), z(kBlock * (kPeriods + 1)), x(kPeriods + 1);
  for (int r = 0; r <= kPeriods; ++r) x[r] = Exogenous(r);
  const long long evaluations = GeneratedPasses() * (kChain + kBlock);
  const long long before = allocations.load();
  for (auto _ : state) {
    std::fill(y.begin(), y.end(), 0.0);
    std::fill(z.begin(), z.end(), 0.0);
    benchmark::DoNotOptimize(PlainGaussSeidel(y, z, x));
    benchmark::ClobberMemory();
  }
  Report(state, evaluations, kPeriods, before);
}

// Klein's Model I (2SLS coefficients) over 1921-1941 as a final test.
void KleinRun(benchmark::State& state) {
  BenchProgram bench;
  const TimePeriod years(1920, 1, 1941, 1, 1);
  const double c[] = {39.8, 41.9, 45, 49.2, 50.6, 52.6, 55.1, 56.2, 57.3, 57.8, 55, 50.9, 45.6, 46.5, 48.7, 51.3, 57.7, 58.7, 57.5, 61.6, 65, 69.7};
  const double p[] = {12.7, 12.4, 16.9, 18.4, 19.4, 20.1, 19.6, 19.8, 21.1, 21.7, 15.6, 11.4, 7, 11.2, 12.3, 14, 17.6, 17.3, 15.3, 19, 21.1, 23.5};
  const double wp[] = {28.8, 25.5, 29.3, 34.1, 33.9, 35.4, 37.4, 37.9, 39.2, 41.3, 37.9, 34.5, 29, 28.5, 30.6, 33.2, 36.8, 41, 38.2, 41.6, 45, 53.3};
  const double i[] = {2.7, -0.2, 1.9, 5.2, 3, 5.1, 5.6, 4.2, 3, 5.1, 1, -3.4, -6.2, -5.1, -3, -1.3, 2.1, 2, -1.9, 1.3, 3.3, 4.9};
  const double k[] = {182.8, 182.6, 184.5, 189.7, 192.7, 197.8, 203.4, 207.6, 210.6, 215.7, 216.7, 213.3, 207.1, 202, 199, 197.7, 199.8, 201.8, 199.9, 201.2, 204.5, 209.4};
  const double x[] = {44.9, 45.6, 50.1, 57.2, 57.1, 61, 64, 64.4, 64.5, 67, 61.2, 53.4, 44.3, 45.1, 49.7, 54.4, 62.7, 65, 60.9, 69.5, 75.7, 88.4};
  const double wg[] = {2.2, 2.7, 2.9, 2.9, 3.1, 3.2, 3.3, 3.6, 3.7, 4, 4.2, 4.8, 5.3, 5.6, 6, 6.1, 7.4, 6.7, 7.7, 7.8, 8, 8.5};
  const double g[] = {2.4, 3.9, 3.2, 2.8, 3.5, 3.3, 3.3, 4, 4.2, 4.1, 5.2, 5.9, 4.9, 3.7, 4, 4.4, 2.9, 4.3, 5.3, 6.6, 7.4, 13.8};
  const double t[] = {3.4, 7.7, 3.9, 4.7, 3.8, 5.5, 7, 6.7, 4.2, 4, 7.7, 7.5, 8.3, 5.4, 6.8, 7.2, 8.3, 6.7, 7.4, 8.9, 9.6, 11.6};
  bench.Define("C", 22, years, [&](int r) { return c[r]; });
  bench.Define("P", 22, years, [&](int r) { return p[r]; });
  bench.Define("Wp", 22, years, [&](int r) { return wp[r]; });
  bench.Define("I", 22, years, [&](int r) { return i[r]; });
  bench.Define("K", 22, years, [&](int r) { return k[r]; });
  bench.Define("X", 22, years, [&](int r) { return x[r]; });
  bench.Define("Wg", 22, years, [&](int r) { return wg[r]; });
  bench.Define("G", 22, years, [&](int r) { return g[r]; });
  bench.Define("T", 22, years, [&](int r) { return t[r]; });
  bench.Define("A", 22, years, [](int r) { return r - 11.0; });
  ProgramNode* statement = bench.Compile(
      "MODEL Klein\n"
      "  C = 16.55475576538879 + 0.017302211799796685 * P + 0.21623404048494085 * P(-1) + 0.8101826975992155 * (Wp + Wg);\n"
      "  I = 20.27820893939424 + 0.15022182389863997 * P + 0.6159435773400018 * P(-1) - 0.15778763654554276 * K(-1);\n"
      "  Wp = 1.5002968860284396 + 0.43885906513718576 * X + 0.14667382150150635 * X(-1) + 0.13039568720374958 * A;\n"
      "  LET X = C + I + G;\n  LET P = X - T - Wp;\n  LET K = K(-1) + I;\nEND MODEL;\n"
      "RUN Klein([1921 To 1941], CBS_FINAL);");
  if (!statement || !bench.Run(statement)) {
    state.SkipWithError("the Klein model did not run");
    return;
  }
  const long long before = allocations.load();
  for (auto _ : state) {
    bench.Run(statement);
    state.PauseTiming();
    bench.env().m_aModels.clear();
    state.ResumeTiming();
  }
  state.counters["allocs_per_point"] =
      static_cast<double>(allocations.load() - before) / (static_cast<double>(state.iterations()) * 21);
}

}  // namespace

BENCHMARK(GeneratedModelRun)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneratedModelPasses)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(GeneratedModelLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(KleinRun)->Unit(benchmark::kMicrosecond);
