// Find in files over a tree of 10,000 text files (about 100 MB): the
// engine's folder search against `grep -r -F` on the same tree (warm
// page cache for both), with and without regard to case, and how soon the
// first hit reaches a find pane through the worker thread. Links the
// workbench library (the engine and the worker live there) and brings its
// own main with an offscreen application object.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/shell/Workbench.h"
#include "draw/find/CFindThread.h"
#include "draw/logic/find/FolderSearch.h"

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr int kFileBytes = 10 * 1024;
const char* const kNeedle = "exchangeRateShock";

// The tree, made once: words of a model's program text, a Chinese line now
// and then, and the needle in every 97th file.
const std::string& Tree() {
  static const std::string root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "cb-find-bench-XXXXXX").string();
    std::string dir = ::mkdtemp(pattern.data());
    const char* const words[] = {"gdp", "=", "c", "+", "i", "g", "(x", "-", "m);", "rate", "price", "lag(",
                                 "1)", "ols", "model", "series", "0.25", "*", "汇率", "消费"};
    std::mt19937 random(7);
    int n = 0;
    for (int f = 0; f < kFolders; ++f) {
      const std::filesystem::path folder = std::filesystem::path(dir) / ("part" + std::to_string(f));
      std::filesystem::create_directories(folder);
      for (int k = 0; k < kFilesPerFolder; ++k, ++n) {
        std::string text;
        text.reserve(kFileBytes + 64);
        int column = 0;
        while (text.size() < static_cast<std::size_t>(kFileBytes)) {
          const char* word = words[random() % (sizeof words / sizeof *words)];
          text += word;
          column += static_cast<int>(std::strlen(word)) + 1;
          if (column > 70) {
            text += "\r\n";
            column = 0;
          } else {
            text += ' ';
          }
        }
        if (n % 97 == 0) text.insert(text.size() / 2, std::string(" ") + kNeedle + " ");
        std::ofstream(folder / ("m" + std::to_string(k) + ".txt"), std::ios::binary) << text;
      }
    }
    return dir;
  }();
  return root;
}

struct CountingSink : FindSink {
  void Write(std::string_view record) override {
    if (records++ == 0) first = std::chrono::steady_clock::now();
  }
  long long records = 0;
  std::chrono::steady_clock::time_point first;
};

void EngineSearch(benchmark::State& state) {
  FolderSearchRequest request;
  request.query.text = kNeedle;
  request.query.match.matchCase = state.range(0) != 0;
  request.folder = Tree();
  request.masks = "*.*";
  request.subFolders = true;
  std::atomic<bool> stop{false};
  double firstHit = 0;
  for (auto _ : state) {
    CountingSink sink;
    const auto start = std::chrono::steady_clock::now();
    FolderSearchOutcome outcome = RunFolderSearch(request, sink, {}, stop);
    firstHit = std::chrono::duration<double, std::milli>(sink.first - start).count();
    benchmark::DoNotOptimize(outcome.found);
    if (outcome.found != (kFolders * kFilesPerFolder + 96) / 97) state.SkipWithError("wrong number found");
  }
  state.counters["first_hit_ms"] = firstHit;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFolders) * kFilesPerFolder * kFileBytes);
}
BENCHMARK(EngineSearch)->Arg(1)->Arg(0)->ArgName("matchCase")->Unit(benchmark::kMillisecond)->UseRealTime();

void GrepSearch(benchmark::State& state) {
  const std::string command =
      std::string("grep -r -F ") + (state.range(0) ? "" : "-i ") + "-n " + kNeedle + " " + Tree() + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("grep failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFolders) * kFilesPerFolder * kFileBytes);
}
BENCHMARK(GrepSearch)->Arg(1)->Arg(0)->ArgName("matchCase")->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker thread into a find pane: the time until the pane shows its
// first record, and until the search ended.
class PaneWorkbench : public IWorkbench {
 public:
  QPlainTextEdit* OutputEdit(int index) override { return index == 1 ? &pane : nullptr; }
  QPlainTextEdit pane;
};

void WorkerToPane(benchmark::State& state) {
  PaneWorkbench workbench;
  ScopedWorkbench scope(workbench);
  CFindThread thread;
  FolderSearchRequest request;
  request.query.text = kNeedle;
  request.query.match.matchCase = true;
  request.folder = Tree();
  request.subFolders = true;
  double firstMs = 0, endMs = 0;
  for (auto _ : state) {
    workbench.pane.clear();
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    auto connection = QObject::connect(workbench.pane.document(), &QTextDocument::contentsChanged, [&] {
      if (!seen) firstMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      seen = true;
    });
    thread.Start(request, 1);
    thread.WaitUntilDone(60000);
    endMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
  }
  state.counters["first_hit_ms"] = firstMs;
  state.counters["search_ms"] = endMs;
}
BENCHMARK(WorkerToPane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  Tree();
  ::benchmark::RunSpecifiedBenchmarks();
  std::error_code ignored;
  std::filesystem::remove_all(Tree(), ignored);
  return 0;
}
