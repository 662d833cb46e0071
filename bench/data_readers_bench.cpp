// The data-file readers through LOADDATA, on files of the sizes users load:
// a text data file of 399,001 points, a binary data file of 27 million
// points (27 series of 10^6) and a workbook of 65,000 rows of 10 series.
// Each file is written once by SAVEDATA, then read into a fresh program's
// house per iteration; bytes/s is the file's size over the time. A text data
// file of 10 series of 10^5 points (18 MB) is also read by a bare pass that
// takes the file's bytes and converts every number in them with
// std::from_chars, the floor a reader of the text reaches: compare
// BM_TextDataFile10x100k with BM_FromCharsPass10x100k (the aim is at most
// 1.5 times). CPU times are the whole process's; peak_heap_MB is the most
// heap either held at once beyond what was held before (the file's bytes,
// the series and whatever the reader keeps on the way).
//
//   build/bin/data_readers_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "BenchProgram.h"
#include "HeapHighWater.h"

namespace {

namespace fs = std::filesystem;

double Value(int series, int r) { return (r % 997) * 1.25 + series * 0.001 - (series % 3 == 0 ? 400.0 : 0.0); }

// Writes the series s0 .. s{count-1} of rows points to path, once per process.
const std::string& Written(const std::string& file, int count, int rows) {
  static std::map<std::string, std::string> written;
  auto found = written.find(file);
  if (found != written.end()) return found->second;
  const std::string path = (fs::temp_directory_path() / ("cb_data_readers_bench_" + file)).string();
  BenchProgram program;
  const TimePeriod period(1, 1, rows, 1, 1);
  std::string list;
  for (int s = 0; s < count; ++s) {
    const std::string name = "s" + std::to_string(s);
    program.Define(name, rows, period, [s](int r) { return Value(s, r); });
    list += name + ", ";
  }
  // A workbook takes the series as columns of its first sheet (a row holds
  // at most 256 cells); data files are made new.
  const bool book = file.ends_with(".xls");
  ProgramNode* save = program.Compile("SAVEDATA " + list + "\"" + path + "\", " + (book ? "1, CBC_TRANSPOSE_YES" : "CBC_FILE_NEW") + ";");
  if (!save || !program.Run(save)) {
    std::fprintf(stderr, "SAVEDATA %s: %s\n", file.c_str(), program.env().m_szMessage.data());
    return written[file] = std::string();
  }
  return written[file] = path;
}

void ReadFile(benchmark::State& state, const std::string& path) {
  if (path.empty()) {
    state.SkipWithError("the file could not be written");
    return;
  }
  long long peak = 0;
  for (auto _ : state) {
    const long long start = HeapHighWater::Start();
    BenchProgram program;
    ProgramNode* load = program.Compile("LOADDATA \"" + path + "\";");
    if (!load || !program.Run(load)) {
      state.SkipWithError("the file did not load");
      return;
    }
    peak = std::max(peak, HeapHighWater::Peak(start));
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}

// The file's bytes read whole, then every run of number characters
// converted by from_chars (the names, time marks and key words of the file
// are skipped as the runs that do not convert).
void FromCharsPass(benchmark::State& state, const std::string& path) {
  if (path.empty()) {
    state.SkipWithError("the file could not be written");
    return;
  }
  long long peak = 0;
  for (auto _ : state) {
    const long long start = HeapHighWater::Start();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    double sum = 0;
    long long numbers = 0;
    while (at < end) {
      const char c = *at;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++at;
        continue;
      }
      double value = 0;
      const auto [next, error] = std::from_chars(at, end, value);
      if (error == std::errc()) {
        sum += value;
        ++numbers;
        at = next;
      } else {
        while (at < end && *at != ' ' && *at != '\t' && *at != '\r' && *at != '\n') ++at;
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(numbers);
    peak = std::max(peak, HeapHighWater::Peak(start));
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}

void BM_TextDataFile(benchmark::State& state) { ReadFile(state, Written("text.txt", 1, 399001)); }
void BM_TextDataFile10x100k(benchmark::State& state) { ReadFile(state, Written("text10.txt", 10, 100000)); }
void BM_FromCharsPass10x100k(benchmark::State& state) { FromCharsPass(state, Written("text10.txt", 10, 100000)); }
void BM_BinaryDataFile(benchmark::State& state) { ReadFile(state, Written("binary.cbd", 27, 1000000)); }
void BM_Workbook(benchmark::State& state) { ReadFile(state, Written("book.xls", 10, 65000)); }

}  // namespace

BENCHMARK(BM_TextDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextDataFile10x100k)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromCharsPass10x100k)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workbook)->Unit(benchmark::kMillisecond);
