// Reading the number text of an in-line LOADDATA block (the program text of
// a text data file): 10^5 rows of 10 series, 10^6 numbers in all, compiled
// by the language's scanner and parser, against std::from_chars over the
// same text.
//
//   build/bin/data_block_bench
// The aim is BM_CompileDataBlock at most three times BM_FromCharsOverText.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "BenchProgram.h"

namespace {

constexpr int kRows = 100000;
constexpr int kSeries = 10;

const std::string& BlockText() {
  static const std::string text = [] {
    std::string t = "LOADDATA";
    for (int s = 0; s < kSeries; ++s) t += " s" + std::to_string(s);
    t += "\n[1]\n";
    char cell[32];
    for (int r = 0; r < kRows; ++r) {
      for (int s = 0; s < kSeries; ++s) {
        const double v = (r % 997) * 1.25 + s * 0.001 - (s % 3 == 0 ? 400.0 : 0.0);
        auto [end, error] = std::to_chars(cell, cell + sizeof cell, v);
        t.append(cell, end);
        t += s + 1 < kSeries ? ' ' : '\n';
      }
    }
    t += "[" + std::to_string(kRows) + "]\nEND LOADDATA;\n";
    return t;
  }();
  return text;
}

void BM_CompileDataBlock(benchmark::State& state) {
  const std::string& text = BlockText();
  for (auto _ : state) {
    BenchProgram program;
    if (!program.Compile(text)) {
      state.SkipWithError("the block did not compile");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_FromCharsOverText(benchmark::State& state) {
  const std::string& text = BlockText();
  const std::size_t start = text.find("]\n") + 2;
  const std::size_t stop = text.rfind("\n[");
  for (auto _ : state) {
    double sum = 0;
    const char* p = text.data() + start;
    const char* end = text.data() + stop;
    while (p < end) {
      while (p < end && (*p == ' ' || *p == '\n')) ++p;
      double v = 0;
      auto [next, error] = std::from_chars(p, end, v);
      if (next == p) break;
      sum += v;
      p = next;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stop - start));
}

BENCHMARK(BM_CompileDataBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromCharsOverText)->Unit(benchmark::kMillisecond);

}  // namespace
