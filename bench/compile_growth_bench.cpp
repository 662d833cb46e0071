// Compile-and-run time of programs that grow: N short statements
// (x = x + 1;) and one line holding a matrix literal of N numbers, run as
// cbrun runs a file. Time and memory should grow linearly with N; the
// counters give the time per statement or number and the process's peak
// resident memory after the run (getrusage, so the largest case run so far).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <sstream>
#include <string>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "matrix/SymbolHouse.h"

namespace {

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void RunText(benchmark::State& state, const std::string& text, double units) {
  for (auto _ : state) {
    Process().Reset();
    std::ostringstream out, err;
    HeadlessHost host(out, err);
    ScopedHost installed(host);
    CSymbolHouse project;
    if (CompileAndRunText(text, "growth.txt", &project, RunOptions{}) != 0) {
      state.SkipWithError(("the program did not run: " + err.str().substr(0, 200)).c_str());
      return;
    }
  }
  state.counters["ns_per_unit"] =
      benchmark::Counter(units * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = PeakResidentMegabytes();
}

void ShortStatements(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string text = "x = 0;\n";
  text.reserve(text.size() + n * 11 + 16);
  for (std::size_t i = 0; i < n; ++i) text += "x = x + 1;\n";
  text += "PRINT x;\n";
  RunText(state, text, static_cast<double>(n));
}

void LongLineOfNumbers(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string text = "m = |";
  text.reserve(n * 3 + 32);
  for (std::size_t i = 0; i < n; ++i) {
    if (i) text += ',';
    text += std::to_string(i % 100);
  }
  text += "|;\nPRINT Sum(m);\n";
  RunText(state, text, static_cast<double>(n));
}

BENCHMARK(ShortStatements)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(LongLineOfNumbers)->Arg(350000)->Arg(3500000)->Unit(benchmark::kMillisecond);

}  // namespace
