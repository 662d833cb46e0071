// The symbolic gradient of a sum over N parameters (p1 + p2 + ... + pN by
// each of them), built and evaluated as Val(Gradient(...)) in a program.
// The derivation per parameter walks the sum once, so the whole gradient
// should grow as N^2; the counter gives the time per N^2.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "matrix/SymbolHouse.h"

namespace {

std::string SumProgram(int n) {
  std::string params, values, sum;
  for (int i = 1; i <= n; ++i) {
    const std::string p = "p" + std::to_string(i);
    params += (i > 1 ? ", " : "") + p;
    values += p + " = " + std::to_string(i) + ";\n";
    sum += (i > 1 ? " + " : "") + p;
  }
  return "PARAM " + params + ";\n" + values + "g = Val(Gradient(" + sum + " | " + params + "));\nPRINT Sum(g);\n";
}

void GradientOfASum(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = SumProgram(n);
  for (auto _ : state) {
    Process().Reset();
    std::ostringstream out, err;
    HeadlessHost host(out, err);
    ScopedHost installed(host);
    CSymbolHouse project;
    if (CompileAndRunText(text, "gradient.txt", &project, RunOptions{}) != 0) {
      state.SkipWithError("the program did not run");
      return;
    }
  }
  const double squares = static_cast<double>(n) * n * static_cast<double>(state.iterations());
  state.counters["ns_per_N2"] =
      benchmark::Counter(squares, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(GradientOfASum)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
