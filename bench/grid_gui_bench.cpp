// Grids at sizes users make: a dated matrix of 1,000,000 rows and 10
// columns opened in a grid window (layout, model and view), the view
// scrolled from the top to the bottom and painted there, and a block of
// 100,000 x 10 cells copied to the clipboard. Runs offscreen with its own
// application object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <memory>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "windows/grid/CRightSheet.h"

namespace {

std::unique_ptr<Matrix> Dated(int rows, int cols) {
  auto m = std::make_unique<Matrix>(rows, cols);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) m->data()[static_cast<std::int64_t>(c) * rows + r] = 100 + r * 0.01 + c;
  m->labels()->m_TimePeriod = TimePeriod(1000, 1, 1000 + (rows - 1) / 12, (rows - 1) % 12 + 1, 12);
  for (int c = 0; c < cols; ++c) m->labels()->m_ColumnTexts.push_back("S" + std::to_string(c + 1) + "\n");
  m->set_name("BIG");
  return m;
}

void OpenMillionRows(benchmark::State& state) {
  const auto m = Dated(1000000, 10);
  for (auto _ : state) {
    CRightSheet grid;
    grid.resize(1000, 700);
    grid.show();
    grid.ShowMatrix(m.get());
    QApplication::processEvents();
    benchmark::DoNotOptimize(grid.model()->rowCount());
  }
}
BENCHMARK(OpenMillionRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ScrollToTheEnd(benchmark::State& state) {
  const auto m = Dated(1000000, 10);
  CRightSheet grid;
  grid.resize(1000, 700);
  grid.show();
  grid.ShowMatrix(m.get());
  QApplication::processEvents();
  bool bottom = false;
  for (auto _ : state) {
    bottom = !bottom;
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(bottom ? bar->maximum() : bar->maximum() / 2);
    grid.viewport()->repaint();
  }
}
BENCHMARK(ScrollToTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyHundredThousandRows(benchmark::State& state) {
  const auto m = Dated(100000, 10);
  CRightSheet grid;
  grid.ShowMatrix(m.get());
  for (auto _ : state) {
    grid.CopyBlock({1, 1, 11, 100001});
    benchmark::DoNotOptimize(QApplication::clipboard()->mimeData());
  }
}
BENCHMARK(CopyHundredThousandRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
