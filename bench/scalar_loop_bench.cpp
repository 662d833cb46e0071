// Statement loops of the language as a run runs them: a FOR loop with
// scalar arithmetic, a WHILE loop with an IF on a remainder, element writes
// into a matrix and a SUB call in a loop. Counters report the time and the
// allocations per pass of the loop.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchProgram.h"

namespace {

constexpr int kPasses = 100000;

void CountPerPass(benchmark::State& state, long long allocationsBefore) {
  const double passes = static_cast<double>(state.iterations()) * kPasses;
  state.counters["ns_per_pass"] = benchmark::Counter(passes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_pass"] = static_cast<double>(allocations.load() - allocationsBefore) / passes;
}

// Runs the set-up text once, then the loop statement as often as the
// benchmark asks; reset (when given) runs before each loop.
void RunLoop(benchmark::State& state, const std::string& setup, const std::string& reset, const std::string& loop) {
  BenchProgram bench;
  // A run keeps the current location for its error lines.
  bench.env().m_bTrackLocation = 1;
  ProgramNode* first = bench.Compile(setup);
  if (!first || !bench.Run(bench.env().NewestStatement())) {
    state.SkipWithError("the set-up did not run");
    return;
  }
  ProgramNode* again = reset.empty() ? nullptr : bench.Compile(reset);
  ProgramNode* statement = bench.Compile(loop);
  if (!statement || (!reset.empty() && !again)) {
    state.SkipWithError("the loop did not compile");
    return;
  }
  // One run outside the timing, so that first-run work is not counted.
  if ((again && !bench.Run(again)) || !bench.Run(statement)) {
    state.SkipWithError("the loop did not run");
    return;
  }
  const long long before = allocations.load();
  for (auto _ : state) {
    if (again) bench.Run(again);
    bench.Run(statement);
  }
  CountPerPass(state, before);
}

const std::string kPassCount = std::to_string(kPasses);

void ForArithmetic(benchmark::State& state) {
  RunLoop(state, "s = 0; i = 0;", "s = 0;", "FOR i = 1 TO " + kPassCount + "; s = s + i * 0.5; NEXT i;");
}

void WhileIfRemainder(benchmark::State& state) {
  RunLoop(state, "i = 0; c = 0;", "i = 0;",
          "WHILE i < " + kPassCount + "; i = i + 1; IF i % 2 == 0 THEN c = c + 1; END IF; END WHILE;");
}

void ElementWrites(benchmark::State& state) {
  RunLoop(state, "i = 0; Matrix m[1 To " + kPassCount + "];", "",
          "FOR i = 1 TO " + kPassCount + "; m[i, 1] = i * 2; NEXT i;");
}

void SubCall(benchmark::State& state) {
  RunLoop(state, "x = 0; n = 0; i = 0; SUB AddTo(n) x = x + n; END SUB;", "",
          "FOR i = 1 TO " + kPassCount + "; RUN AddTo(1); NEXT i;");
}

}  // namespace

BENCHMARK(ForArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(WhileIfRemainder)->Unit(benchmark::kMillisecond);
BENCHMARK(ElementWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(SubCall)->Unit(benchmark::kMillisecond);
