// A large program opened in the workbench as a user opens it: a file of
// short assignment lines (1 MB and 10 MB) opened through the document
// manager into a shown program window, the caret taken to its end, one
// character typed there and the view painted; and a file of NUL bytes
// (100 MB) opened as a program, which must come back with a window or a
// message rather than end the workbench. Counters: the open and the
// keystroke in milliseconds, and the process's peak memory above what it
// held before the first open, in MB and as a multiple of the file's size.
// Run one size per process (--benchmark_filter) for a true peak.
// Runs offscreen with its own application object.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <fstream>
#include <memory>

#include "bench/BenchWorkbench.h"
#include "app/application/CCorbellineApp.h"
#include "app/frame/CMainFrame.h"
#include "app/logic/Profile.h"
#include "app/ui/MessageBox.h"
#include "editor/program/CMathView.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/richtext/CWordPadDoc.h"

namespace {

CCorbellineApp* g_app = nullptr;
double g_baselineMB = 0;

double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0));
}

double PeakMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

QString WriteProgram(QTemporaryDir& dir, qint64 bytes, bool nul) {
  const QString path = dir.filePath(nul ? "zeros.txt" : "large.txt");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  const QByteArray chunk = nul ? QByteArray(1 << 20, '\0') : QByteArray("x = 1;\n").repeated((1 << 20) / 7);
  qint64 written = 0;
  while (written < bytes) written += file.write(chunk.left(static_cast<int>(std::min<qint64>(chunk.size(), bytes - written))));
  return path;
}

void SettleEvents() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Close(CWordPadDoc* doc) {
  if (doc) doc->SetModifiedFlag(false);
  g_app->GetMainFrame()->mdiArea()->closeAllSubWindows();
  SettleEvents();
}

void OpenLargeProgram(benchmark::State& state) {
  const qint64 bytes = state.range(0) << 20;
  const bool nul = state.range(1) != 0;
  QTemporaryDir dir;
  const QString path = WriteProgram(dir, bytes, nul);
  double openMs = 0, keyMs = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    auto* doc = qobject_cast<CWordPadDoc*>(g_app->OpenDocumentFile(path));
    auto* view = doc ? dynamic_cast<CMathView*>(doc->GetFirstView()) : nullptr;
    SettleEvents();
    openMs = clock.nsecsElapsed() / 1e6;
    if (view) {
      clock.restart();
      view->setFocus();
      view->moveCursor(QTextCursor::End);
      view->ensureCursorVisible();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
      QApplication::sendEvent(view, &press);
      view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
      view->viewport()->repaint();
      SettleEvents();
      keyMs = clock.nsecsElapsed() / 1e6;
    } else if (!nul) {
      state.SkipWithError("no program window");
    }
    state.PauseTiming();
    Close(doc);
    state.ResumeTiming();
  }
  state.counters["open_ms"] = openMs;
  state.counters["key_at_end_ms"] = keyMs;
  const double peak = PeakMB() - g_baselineMB;
  state.counters["peak_MB"] = peak;
  state.counters["peak_x_size"] = peak / (static_cast<double>(bytes) / (1 << 20));
  state.SetLabel(nul ? "NUL bytes" : "x = 1; lines");
}
BENCHMARK(OpenLargeProgram)
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  PrepareBenchDisplay();
  QApplication qt(argc, argv);
  MemoryProfile profile;
  std::unique_ptr<CCorbellineApp> app = StartBenchWorkbench(profile);
  if (!app) return 1;
  app->GetMainFrame()->resize(1200, 800);
  app->GetMainFrame()->show();
  g_app = app.get();
  SettleEvents();
  g_baselineMB = ResidentMB();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_app = nullptr;
  app->ExitInstance();
  return 0;
}
