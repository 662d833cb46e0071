// Drawings at sizes users make: opening and painting a drawing of 10,000
// objects (boxes, ellipses and the lines between them), and one frame of
// dragging a selection of 1,000 objects (the move and the repaint).
// Runs offscreen with its own application object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "app/ui/MessageBox.h"
#include "draw/logic/DrawingFile.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CDrawView.h"
#include "draw/view/DrawTools.h"

namespace {

// count objects in a grid over pages across x down: every third one a line
// from the box before it to the box after it.
void FillDrawing(DrawingModel& model, int count, int across, int down) {
  model.SetPageCount(across, down);
  const DrawSize size = model.GetSize();
  const int columns = 100;
  const int rows = (count + columns - 1) / columns;
  const int cellX = size.cx / columns, cellY = size.cy / rows;
  DrawAttributes attributes;
  std::vector<CDrawObj*> boxes;
  for (int k = 0; k < count; ++k) {
    const int x = (k % columns) * cellX, y = -(k / columns) * cellY;
    if (k % 3 == 2 && boxes.size() >= 1) {
      CDrawObj* from = boxes.back();
      auto line = std::make_unique<CDrawRect>(DrawRect(from->GetHandle(4), DrawPoint{x + cellX, y - cellY / 2}), attributes);
      line->m_nShapeKind = kShapeLine;
      line->m_bArrowEnd = 1;
      CDrawObj* added = model.Add(std::move(line), false);
      added->Connect(from, 4, true);
      continue;
    }
    auto box = std::make_unique<CDrawRect>(DrawRect(x + 2, y - 2, x + cellX * 2 / 3, y - cellY * 2 / 3), attributes);
    box->m_nShapeKind = k % 2 ? kShapeEllipse : kShapeRectangle;
    box->m_strName = "V" + std::to_string(k);
    boxes.push_back(model.Add(std::move(box), true));
  }
}

QString WriteDrawing(const QTemporaryDir& dir, int count) {
  DrawingModel model;
  model.m_pSummary = std::make_unique<CDocSummaryInfo>();
  FillDrawing(model, count, 5, 5);
  const QString path = QDir(dir.path()).filePath("big.cbv");
  std::string error;
  if (!SaveDrawingFile(path.toStdString(), model, error)) std::abort();
  return path;
}

// Opening the file and painting the whole drawing in a window that shows
// all of it.
void OpenAndPaint10000(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = WriteDrawing(dir, 10000);
  for (auto _ : state) {
    CDrawDoc doc;
    if (!doc.OnOpenDocument(path)) std::abort();
    CDrawView view(&doc);
    view.resize(1100, 1300);
    view.SetZoom(0.2f);
    view.OnPagesChanged();
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    view.render(&painter, QRectF(image.rect()), view.viewport()->rect());
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(OpenAndPaint10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void SendMouse(CDrawView& view, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(p), view.viewport()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &event);
}

// One frame of a drag: the mouse moves two pixels with the button held,
// the 1,000 selected objects (and the lines on them) follow, the window
// paints again.
void Drag1000Selected(benchmark::State& state) {
  CDrawDoc doc;
  doc.OnNewDocument();
  FillDrawing(doc.model(), 1000, 2, 2);
  CDrawView view(&doc);
  view.resize(1200, 900);
  view.SetZoom(0.5f);
  view.OnPagesChanged();
  view.show();
  view.SetViewActive(true);
  view.handleCommand(57642);  // select all
  CDrawTool::SetCurrentKind(kToolSelect);
  CDrawObj* first = nullptr;
  for (const auto& obj : doc.model().Objects())
    if (!first && !obj->IsConnector()) first = obj.get();
  const DrawRect r = first->m_rcPosition.Normalized();
  QPoint at = view.mapFromScene(ToScene(DrawPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
  SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
  const DrawRect before = first->m_rcPosition;
  int step = 2;
  int frames = 0;
  QImage image(view.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    at += QPoint(step, 0);
    if (++frames % 100 == 0) step = -step;
    SendMouse(view, QEvent::MouseMove, at, Qt::LeftButton);
    // The whole window painted again, as the screen shows the frame.
    QPainter painter(&image);
    view.render(&painter, QRectF(image.rect()), view.viewport()->rect());
  }
  SendMouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
  // The drag must have moved the selection, else nothing was measured.
  if (frames > 1 && first->m_rcPosition == before) state.SkipWithError("the selection did not move");
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Drag1000Selected)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SetMessageBoxHook([](const QString&, int) { return 1; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
