// The program editor at the sizes users make: scanning and colouring a
// program of 10,000 lines as it opens, colouring again after one keystroke
// in it, and a run from the editor (the workbench's host, progress polling
// and output) against the same file run headless as cbrun runs it.
// Runs offscreen with its own application object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <memory>
#include <sstream>

#include "bench/BenchWorkbench.h"
#include "app/application/CCorbellineApp.h"
#include "app/logic/Profile.h"
#include "app/ui/MessageBox.h"
#include "editor/program/CMathDoc.h"
#include "editor/program/CMathView.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/logic/EditScanner.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"

namespace {

// A program of n lines of the usual kinds: assignments with calls and
// numbers, comments, strings, blocks and bookmarks.
QString LongProgram(int lines, bool caseSlips = false) {
  QString text;
  text.reserve(lines * 40);
  for (int i = 0; i < lines; ++i) {
    switch (i % 8) {
      case 0: text += QString("!! part %1\n").arg(i); break;
      case 1: text += QString("x%1 = Log(y%1) + 12.5 * z; // note\n").arg(i); break;
      case 2: text += "/* a block\n"; break;
      case 3: text += "   comment */ s = \"text\";\n"; break;
      case 4: text += QString(caseSlips ? "PRINT \"value\", x%1;\n" : "Print \"value\", x%1;\n").arg(i - 3); break;
      case 5: text += QString(caseSlips ? "FOR i = 1 TO %1;\n" : "For i = 1 To %1;\n").arg(i); break;
      case 6: text += "  total = total + i;\n"; break;
      default: text += caseSlips ? "NEXT i;\n" : "Next i;\n"; break;
    }
  }
  return text;
}

CCorbellineApp* g_app = nullptr;

void ScanAndColourOnOpen(benchmark::State& state) {
  // Arg 1: with a letter-case slip on every eighth line to correct.
  const QString text = LongProgram(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    CMathDoc doc;
    CMathView view(&doc);
    view.setProgramText(text);
    benchmark::DoNotOptimize(view.LastScan().tokens.size());
  }
  state.SetLabel(state.range(1) ? "with case corrections" : "as written");
}
BENCHMARK(ScanAndColourOnOpen)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same text put into a plain rich-text view: what Qt's layout costs
// without scanning and colouring.
void OpenWithoutColouring(benchmark::State& state) {
  const QString text = LongProgram(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CWordPadDoc doc;
    CWordPadView view(&doc);
    view.SetWindowText(text);
    benchmark::DoNotOptimize(view.document()->blockCount());
  }
}
BENCHMARK(OpenWithoutColouring)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scanner alone over the text.
void ScanOnly(benchmark::State& state) {
  const QString text = LongProgram(static_cast<int>(state.range(0)));
  const std::u16string u = text.toStdU16String();
  for (auto _ : state) benchmark::DoNotOptimize(ScanEditText(u, EditScanContext{}).tokens.size());
}
BENCHMARK(ScanOnly)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each round types one character (or takes it back) in the middle line of
// the view's text and paints the view.
template <class View>
void TypeInMiddleLine(benchmark::State& state, View& view) {
  const int at = view.LineIndex(5001) + 4;
  view.SetSel(at, at);
  view.setFocus();
  QApplication::processEvents();
  bool type = true;
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier, type ? "a" : "");
    QApplication::sendEvent(&view, &press);
    view.viewport()->repaint();
    type = !type;
  }
}

// The keystroke in the program editor: typed, coloured and painted.
void KeystrokeRecolour(benchmark::State& state) {
  CMathDoc doc;
  CMathView view(&doc);
  view.resize(900, 700);
  view.show();
  view.setProgramText(LongProgram(10000));
  TypeInMiddleLine(state, view);
  view.m_formatTimer.stop();
}
BENCHMARK(KeystrokeRecolour)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same keystroke in a plain rich-text view of the text: Qt's own
// layout and painting, without the program editor's colouring and marks.
void KeystrokeInPlainView(benchmark::State& state) {
  CWordPadDoc doc;
  CWordPadView view(&doc);
  view.resize(900, 700);
  view.show();
  view.SetWindowText(LongProgram(10000));
  TypeInMiddleLine(state, view);
}
BENCHMARK(KeystrokeInPlainView)->Unit(benchmark::kMillisecond)->UseRealTime();

// A loop of count rounds of two short statements.
QString ProgramFile(QTemporaryDir& dir, int count) {
  const QString path = dir.filePath("bench_run.txt");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(QString("n = 0;\nFOR i = 1 TO %1;\n  n = n + i * 2;\n  m = Log(n + 1);\nNEXT i;\nPRINT n;\n")
                   .arg(count)
                   .toUtf8());
  return path;
}

// A loop that prints a line of words of the language each round.
QString PrintingProgramFile(QTemporaryDir& dir, int count) {
  const QString path = dir.filePath("bench_print.txt");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(QString("FOR i = 1 TO %1;\n  PRINT \"year and total \", i;\n  PRINT;\nNEXT i;\n").arg(count).toUtf8());
  return path;
}

// Arg 1: the printing program of that many rounds instead of the loop.
QString BenchFile(QTemporaryDir& dir, const benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  return state.range(1) ? PrintingProgramFile(dir, count) : ProgramFile(dir, count);
}

void RunHeadless(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = BenchFile(dir, state).toStdString();
  std::ostringstream out, err;
  for (auto _ : state) {
    HeadlessHost host(out, err);
    ScopedHost installed(host);
    benchmark::DoNotOptimize(RunProgramFile(path, RunOptions{}));
    out.str({});
    err.str({});
  }
}
BENCHMARK(RunHeadless)->Args({1, 0})->Args({500000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

void RunFromTheEditor(benchmark::State& state) {
  QTemporaryDir dir;
  auto* doc = qobject_cast<CWordPadDoc*>(g_app->OpenDocumentFile(BenchFile(dir, state)));
  auto* view = doc ? dynamic_cast<CMathView*>(doc->GetFirstView()) : nullptr;
  if (!view) {
    state.SkipWithError("no program window");
    return;
  }
  for (auto _ : state) view->OnRun(true);
}
BENCHMARK(RunFromTheEditor)->Args({1, 0})->Args({500000, 0})->Args({5000, 1})->Args({20000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  PrepareBenchDisplay();
  QApplication qt(argc, argv);
  MemoryProfile profile;
  std::unique_ptr<CCorbellineApp> app = StartBenchWorkbench(profile);
  if (!app) return 1;
  g_app = app.get();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_app = nullptr;
  app->ExitInstance();
  return 0;
}
