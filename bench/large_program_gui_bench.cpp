// A large program opened in the workbench as a user opens it: a file of
// short assignment lines (200 KB, just under the size from which a program
// window keeps its text in a line store; 1 MB and 10 MB) opened through
// the document manager into a shown program window, the caret taken to its
// end with Ctrl+End, one character typed there, one typed at the start
// (Ctrl+Home), and twenty pages up from the end, each painted; and a file
// of NUL bytes (10 MB and 100 MB) opened as a program, which must come back
// with a window or a message rather than end the workbench. Counters: the
// open and the keys in milliseconds (wall and CPU), a page up, and the
// process's peak memory above what it held before the first open, in MB
// and as a multiple of the file's size.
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
#include <fstream>
#include <memory>

#include "bench/BenchWorkbench.h"
#include "app/application/CCorbellineApp.h"
#include "app/frame/CMainFrame.h"
#include "app/logic/Profile.h"
#include "app/ui/MessageBox.h"
#include "editor/program/CMathView.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/program/LargeTextView.h"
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

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A key pressed and released on the widget that has the window's focus.
void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

void OpenLargeProgram(benchmark::State& state) {
  const qint64 bytes = state.range(0) << 10;
  const bool nul = state.range(1) != 0;
  QTemporaryDir dir;
  const QString path = WriteProgram(dir, bytes, nul);
  double openMs = 0, openCpuMs = 0, endMs = 0, keyMs = 0, startKeyMs = 0, pageMs = 0, editCpuMs = 0;
  bool large = false;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const double cpu = CpuSeconds();
    auto* doc = qobject_cast<CWordPadDoc*>(g_app->OpenDocumentFile(path));
    auto* view = doc ? dynamic_cast<CMathView*>(doc->GetFirstView()) : nullptr;
    SettleEvents();
    openMs = clock.nsecsElapsed() / 1e6;
    openCpuMs = (CpuSeconds() - cpu) * 1e3;
    if (view) {
      // The keys go where the window's focus is: the large program's view
      // or the rich-text view itself.
      large = view->LargeView() != nullptr;
      QAbstractScrollArea* target = large ? static_cast<QAbstractScrollArea*>(view->LargeView()) : view;
      const double editCpu = CpuSeconds();
      clock.restart();
      PressKey(target, Qt::Key_End, Qt::ControlModifier);
      target->viewport()->repaint();
      SettleEvents();
      endMs = clock.nsecsElapsed() / 1e6;
      clock.restart();
      PressKey(target, Qt::Key_A, Qt::NoModifier, "a");
      target->viewport()->repaint();
      SettleEvents();
      keyMs = clock.nsecsElapsed() / 1e6;
      clock.restart();
      PressKey(target, Qt::Key_Home, Qt::ControlModifier);
      PressKey(target, Qt::Key_B, Qt::NoModifier, "b");
      target->viewport()->repaint();
      SettleEvents();
      startKeyMs = clock.nsecsElapsed() / 1e6;
      PressKey(target, Qt::Key_End, Qt::ControlModifier);
      constexpr int kPages = 20;
      clock.restart();
      for (int i = 0; i < kPages; ++i) {
        PressKey(target, Qt::Key_PageUp);
        target->viewport()->repaint();
      }
      SettleEvents();
      pageMs = clock.nsecsElapsed() / 1e6 / kPages;
      editCpuMs = (CpuSeconds() - editCpu) * 1e3;
    } else if (!nul) {
      state.SkipWithError("no program window");
    }
    state.PauseTiming();
    Close(doc);
    state.ResumeTiming();
  }
  state.counters["open_ms"] = openMs;
  state.counters["open_cpu_ms"] = openCpuMs;
  state.counters["to_end_ms"] = endMs;
  state.counters["key_at_end_ms"] = keyMs;
  state.counters["key_at_start_ms"] = startKeyMs;
  state.counters["page_up_ms"] = pageMs;
  state.counters["edit_cpu_ms"] = editCpuMs;
  const double peak = PeakMB() - g_baselineMB;
  state.counters["peak_MB"] = peak;
  state.counters["peak_x_size"] = peak / (static_cast<double>(bytes) / (1 << 20));
  state.SetLabel(nul ? "NUL bytes" : large ? "x = 1; lines, line store" : "x = 1; lines, rich text");
}
BENCHMARK(OpenLargeProgram)
    ->Args({200, 0})  // kilobytes: 29,257 lines, just under the line store's 30,000
    ->Args({1024, 0})
    ->Args({10240, 0})
    ->Args({10240, 1})
    ->Args({102400, 1})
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
