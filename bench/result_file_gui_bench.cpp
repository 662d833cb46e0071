// A result of 1,000 variables (dated series of 40 years and scalars) saved
// as a result file in the binary and the workbook formats, and opened
// again in a new result window. Runs offscreen with its own application
// object and a workbench of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"
#include "windows/result/ResultWindows.h"

namespace {

// Stands in for the workbench so that saving needs no user: a benchmark sets saveName and saveType
// first, and the save prompt is answered from them.
class BenchWorkbench : public IWorkbench {
 public:
  BenchWorkbench() : scope_(*this) {}
  CSymbolHouse* ProjectData() override { return &project; }
  // A non-empty proposal wins and leaves type as the caller passed it; saveName and saveType count
  // only when the proposal is empty. Returning true accepts the save without a dialog.
  bool PromptForSaveName(const Document&, int& type, QString& name, bool& saveAs, const QString& proposal,
                         bool) override {
    name = proposal.isEmpty() ? saveName : proposal;
    if (proposal.isEmpty()) type = saveType;
    saveAs = false;
    return true;
  }
  CSymbolHouse project;
  QString saveName;
  int saveType = kResultTypeRowBase + 1;

 private:
  // Declared last, so it is built after project, saveName and saveType and destroyed before them.
  ScopedWorkbench scope_;
};

// The caller owns the returned frame and deletes it while the workbench is still alive, since the
// environment was built on the workbench's project.
CResultFrame* ResultOfThousandVariables(BenchWorkbench& workbench) {
  auto* doc = static_cast<CResultDoc*>(OpenResultDocument(nullptr, QString()));
  auto env = std::make_unique<CEnvironment>(&workbench.project, 0, 0, 0, "", 0);
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "V" + std::to_string(i);
    // Every fourth variable is a scalar, which gives 250 scalars and 750 series: V3 is the scalar
    // 1.5, V4 a series starting at 4.
    if (i % 4 == 3) {
      env->m_pHouse->CreateVariable(name, tok::SCALAR_NAME)->SetScalar(i * 0.5);
      continue;
    }
    auto m = std::make_unique<Matrix>(40, 1);
    for (int r = 0; r < 40; ++r) m->data()[r] = i + r * 0.25;
    // 1980 to 2019 is 40 years, one for each row of the matrix; the two must change together.
    m->labels()->m_TimePeriod = TimePeriod(1980, 1, 2019, 1, 1);
    CVariable* v = env->m_pHouse->CreateVariable(name, tok::MATRIX_NAME);
    CSymbolHouse::KeepVariableMatrix(std::move(m), v);
  }
  // The move leaves env empty, so from here the variables are reached through the view.
  doc->ResultView()->AdoptEnvironment(std::move(env));
  doc->ResultView()->FillVariableLists();
  return doc->Frame();
}

void SaveThousandVariables(benchmark::State& state) {
  BenchWorkbench workbench;
  QTemporaryDir dir;
  workbench.saveType = kResultTypeRowBase + static_cast<int>(state.range(0));
  CResultFrame* frame = ResultOfThousandVariables(workbench);
  int n = 0;
  for (auto _ : state) {
    // Each pass offers a new name (r0.cbr, r1.cbr, r2.cbr), so that it does not meet the file of
    // an earlier pass.
    workbench.saveName = dir.filePath(QString("r%1.cbr").arg(n++));
    if (!frame->GetDocument()->DoSave(QString(), true)) state.SkipWithError("save failed");
  }
  delete frame;
}
BENCHMARK(SaveThousandVariables)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ReopenThousandVariables(benchmark::State& state) {
  BenchWorkbench workbench;
  QTemporaryDir dir;
  workbench.saveType = kResultTypeRowBase + static_cast<int>(state.range(0));
  CResultFrame* frame = ResultOfThousandVariables(workbench);
  workbench.saveName = dir.filePath("r.cbr");
  // An error set before the loop keeps its body from running, so control still passes through the
  // delete below.
  if (!frame->GetDocument()->DoSave(QString(), true)) state.SkipWithError("save failed");
  delete frame;
  for (auto _ : state) {
    auto* doc = static_cast<CResultDoc*>(OpenResultDocument(nullptr, dir.filePath("r.cbr")));
    if (!doc) {
      state.SkipWithError("open failed");
      // SkipWithError does not leave a range-based loop by itself, and doc is null here.
      break;
    }
    CEnvironment* env = doc->ResultView()->Environment();
    if (!env || env->m_pHouse->m_mapVariables.size() < 1000) state.SkipWithError("variables missing");
    // Closing the window is part of the measured time, as the timer is not paused.
    delete doc->Frame();
  }
}
BENCHMARK(ReopenThousandVariables)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A run that leaves 100,000 variables: the variable page lists them while
// it is shown.
void ListHundredThousandVariables(benchmark::State& state) {
  BenchWorkbench workbench;
  for (auto _ : state) {
    // Building the window and the 100,000 scalars stays outside the timing; only filling the lists
    // and handling the events that follow are measured.
    state.PauseTiming();
    auto* doc = static_cast<CResultDoc*>(OpenResultDocument(nullptr, QString()));
    CResultFrame* frame = doc->Frame();
    frame->resize(900, 600);
    frame->show();
    frame->setCurrentWidget(frame->Page(kResultVariablePage, true));
    QApplication::processEvents();
    auto env = std::make_unique<CEnvironment>(&workbench.project, 0, 0, 0, "", 0);
    for (int i = 0; i < 100000; ++i) env->m_pHouse->CreateVariable("S" + std::to_string(i), tok::SCALAR_NAME)->SetScalar(i);
    doc->ResultView()->AdoptEnvironment(std::move(env));
    state.ResumeTiming();
    doc->ResultView()->FillVariableLists();
    // Inside the timing, so that work the filling leaves to the event loop is counted too.
    QApplication::processEvents();
    state.PauseTiming();
    if (frame->Page(kResultVariablePage, false)->m_pList->GetItemCount() != 100000) state.SkipWithError("not listed");
    delete frame;
    // The timer must run again before the pass ends, because the loop itself stops it after the
    // last one.
    state.ResumeTiming();
  }
}
BENCHMARK(ListHundredThousandVariables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which chooses its platform plugin when it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // A failing save or open says so on the output, never in a modal box.
  SetMessageBoxHook([](const QString& text, int) {
    fprintf(stderr, "%s\n", text.toUtf8().constData());
    return 0;
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
