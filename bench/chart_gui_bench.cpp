// Charts and tips at sizes users make: drawing a chart of 100,000 points
// (flat and 3-D), the point readout of one mouse move over it, and the
// information tip (text, summary and chart) of a series of a million rows.
// Runs offscreen with its own application object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "app/ui/MessageBox.h"
#include "editor/logic/VariableTipText.h"
#include "host/HostTypes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "windows/chart/CRightGraph.h"
#include "windows/chart/ChartPainting.h"
#include "windows/logic/ChartFill.h"

namespace {

std::unique_ptr<Matrix> Dated(int rows, int cols) {
  auto m = std::make_unique<Matrix>(rows, cols);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) m->data()[static_cast<std::int64_t>(c) * rows + r] = 100 + r * 0.01 + 20 * std::sin(r * 0.05 + c);
  m->labels()->m_TimePeriod = TimePeriod(1000, 1, 1000 + (rows - 1) / 12, (rows - 1) % 12 + 1, 12);
  for (int c = 0; c < cols; ++c) m->labels()->m_ColumnTexts.push_back("S" + std::to_string(c + 1) + "\n");
  return m;
}

ChartModel ModelOf(const Matrix& m, bool threeD) {
  ChartModel model;
  GraphOptions options = DefaultGraphOptions(134, true);
  options.w100 = threeD ? 1 : 0;
  ChartFillSettings settings;
  settings.askTooMuchData = [] { return true; };
  std::string x, y;
  ChartFiller filler(model, options, settings);
  filler.InitChart();
  filler.ShowMatrix(m, "100,000 points", x, y);
  return model;
}

// Laying out and drawing the chart into a window-sized image.
void DrawChart(benchmark::State& state) {
  const bool threeD = state.range(0) != 0;
  const auto m = Dated(100000, 1);
  const ChartModel model = ModelOf(*m, threeD);
  QImage image(1000, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    ChartPicture picture;
    picture.Build(model, QSizeF(1000, 600));
    picture.Render(painter, QRectF(0, 0, 1000, 600));
  }
  state.SetLabel(threeD ? "3-D" : "flat");
}
BENCHMARK(DrawChart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filling a chart window from a 100,000-row matrix (series, labels, copy).
void FillChart(benchmark::State& state) {
  const auto m = Dated(100000, 1);
  CRightGraph graph(99002, nullptr);
  graph.resize(1000, 600);
  for (auto _ : state) graph.ShowMatrix(std::make_unique<Matrix>(*m), "fill");
}
BENCHMARK(FillChart)->Unit(benchmark::kMillisecond)->UseRealTime();

// One mouse move: the point under the pointer, its text and the cross-hair.
void PointReadout(benchmark::State& state) {
  const auto m = Dated(100000, 1);
  CRightGraph graph(99002, nullptr);
  graph.resize(1000, 600);
  graph.Set3D(false);
  graph.ShowMatrix(std::make_unique<Matrix>(*m), "readout");
  graph.PointReadoutText(QPoint(10, 10));  // lays the chart out once
  int x = 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(graph.PointReadoutText(QPoint(x, 300)));
    x = x >= 900 ? 100 : x + 7;
  }
}
BENCHMARK(PointReadout)->Unit(benchmark::kMicrosecond)->UseRealTime();

std::unique_ptr<CVariable> MillionRows() {
  auto v = std::make_unique<CVariable>();
  v->m_strName = "BIG";
  v->m_nKind = tok::MATRIX_NAME;
  v->StoreValue(VariableValue(Dated(1000000, 1).release()));
  return v;
}

// The tip of a million-row series: its text, its summary and its chart.
void TipOfMillionRows(benchmark::State& state) {
  const auto v = MillionRows();
  TipSettings settings;
  settings.attributeTitles = {"变量名", "注释", "单位", "资料来源", "等式", "文件"};
  CRightGraph chart(kTipChartId, nullptr);
  chart.resize(300, 200);
  struct Target : TipChartTarget {
    CRightGraph* graph;
    void ShowScalars(const std::vector<CVariable*>& s) override { graph->ShowScalars(s); }
    void ShowVariables(const std::vector<CVariable*>& s) override { graph->ShowVariables(s); }
    void ShowTable(const C2DTable& t) override { graph->ShowTable(&t); }
    void ShowMatrix(const Matrix& m, const std::string& t) override { graph->ShowMatrix(&m, QString::fromStdString(t)); }
  } target;
  target.graph = &chart;
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (mode == 0) {
      benchmark::DoNotOptimize(GetVariableTipText(v.get(), {true, true, false}, settings, nullptr));
      benchmark::DoNotOptimize(GetVariableSummary(v.get(), settings));
    } else {
      benchmark::DoNotOptimize(GetVariableTipText(v.get(), {true, true, true}, settings, &target));
      QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
      QPainter painter(&image);
      chart.RenderTo(painter, QRectF(0, 0, 300, 200));
    }
  }
  state.SetLabel(mode == 0 ? "text and summary" : "chart");
}
BENCHMARK(TipOfMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The question before plotting much data is answered Yes.
  SetMessageBoxHook([](const QString&, int) { return kAnswerYes; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
