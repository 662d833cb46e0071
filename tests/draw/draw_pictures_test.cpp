// Pictures of drawing windows to look at: a drawing with attached lines and
// a chart, and the structure diagram of the Klein model. Written only when
// CB_DRAW_PICTURES names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cmath>

#include "../estim/model_run_fixture.h"
#include "app/logic/AppOptionsStore.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CDrawView.h"
#include "draw/view/CSplitFrame.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "tests/support/FakeWorkbench.h"

namespace {

QString PictureFolder() { return qEnvironmentVariable("CB_DRAW_PICTURES"); }

CDrawObj* Box(CDrawDoc& doc, const DrawRect& r, const std::string& name, int shape = kShapeRectangle) {
  auto obj = std::make_unique<CDrawRect>(r, CDrawView::DefaultAttributes());
  obj->m_nShapeKind = shape;
  obj->m_strName = name;
  return doc.model().Add(std::move(obj), true);
}

// Attaches both ends once the line is in the model: true ties the start to from, false ties the
// end to to. UpdateConnectorEnds then puts the ends on the handles.
void Link(CDrawDoc& doc, CDrawObj* from, int fh, CDrawObj* to, int th, int shape) {
  auto line = std::make_unique<CDrawRect>(DrawRect(from->GetHandle(fh), to->GetHandle(th)), CDrawView::DefaultAttributes());
  line->m_nShapeKind = shape;
  line->m_bArrowEnd = 1;
  CDrawObj* added = doc.model().Add(std::move(line), false);
  added->Connect(from, fh, true);
  added->Connect(to, th, false);
  added->UpdateConnectorEnds();
}

TEST(DrawPictures, ConnectorsAndAChart) {
  const QString folder = PictureFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "set CB_DRAW_PICTURES=folder to save pictures";
  FakeWorkbench bench;
  CDrawDoc* doc = OpenDrawingWindow(QString());
  ASSERT_NE(doc, nullptr);
  auto* frame = qobject_cast<CSplitFrame*>(doc->parent());
  frame->resize(1000, 760);
  CDrawView* view = frame->GetActiveView();
  CDrawObj* a = Box(*doc, DrawRect(60, -60, 220, -120), "Consumption");
  CDrawObj* b = Box(*doc, DrawRect(380, -60, 540, -120), "Income", kShapeRoundRect);
  CDrawObj* c = Box(*doc, DrawRect(220, -220, 380, -290), "Investment", kShapeEllipse);
  // Handles count clockwise from the top left corner, so 4 is the middle of the right side and 8
  // the middle of the left. This line runs level from (220, -90) to (380, -90).
  Link(*doc, a, 4, b, 8, kShapeLine);
  Link(*doc, c, 2, a, 6, kShapeBrokenLine);
  Link(*doc, c, 4, b, 6, kShapeBrokenLine);
  Matrix m(20, 2);
  for (int r = 0; r < 20; ++r) {
    m.data()[r] = 100 + 5 * r + 10 * std::sin(r * 0.6);
    // The matrix is stored column by column: the first 20 values are column one, so row r of
    // column two is at 20 + r.
    m.data()[20 + r] = 80 + 4 * r;
  }
  // 1921 to 1940 makes 20 periods, one for each matrix row.
  m.labels()->m_TimePeriod = TimePeriod(1921, 1, 1940, 1, 1);
  m.labels()->m_ColumnTexts = {"C\n", "I\n"};
  view->SetViewActive(true);
  CDrawOleObj* chart = view->InsertChartObject("CI", &m, bench.options.m_resultGraph, "C and I");
  ASSERT_NE(chart, nullptr);
  // Drawing y grows upward, so an offset of -340 moves the chart down, below the three boxes.
  chart->MoveTo(chart->m_rcPosition.Offset(60, -340));
  view->Select(b);
  frame->show();
  // Lets the pending layout and paint events run before the window is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(frame->grab().save(QDir(folder).filePath("drawing_connectors_chart.png")));
  // Leaves no unsaved change behind when the frame closes.
  doc->SetModifiedFlag(false);
  frame->close();
}

class KleinPicture : public ModelRunTest {};

TEST_F(KleinPicture, ModelStructureDiagram) {
  const QString folder = PictureFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "set CB_DRAW_PICTURES=folder to save pictures";
  // 22 values from 1920 reach to 1941. The run starts in 1921, but terms such as P(-1) and K(-1)
  // read the year before, so 1920 has to be there.
  for (const char* name : {"C", "P", "Wp", "I", "K", "X", "Wg", "G", "T", "A"})
    ProjectSeries(name, 1920, std::vector<double>(22, 10.0));
  ASSERT_TRUE(RunModelProgram(
      "MODEL Klein\n"
      "  C = 16.5 + 0.017 * P + 0.21 * P(-1) + 0.81 * (Wp + Wg);\n"
      "  I = 20.2 + 0.15 * p + 0.61 * P(-1) - 0.15 * K(-1);\n"
      "  Wp = 1.5 + 0.43 * X + 0.14 * X(-1) + 0.13 * A;\n"
      "  LET X = C + I + G;\n"
      "  LET P = X - T - Wp;\n"
      "  LET K = K(-1) + I;\n"
      "END MODEL;\n"
      "RUN Klein([1921 To 1941], CBS_FINAL);"))
      << error_;
  FakeWorkbench bench;
  CDrawDoc* doc = OpenDrawingWindow(QString());
  ASSERT_NE(doc, nullptr);
  auto* frame = qobject_cast<CSplitFrame*>(doc->parent());
  frame->resize(900, 500);
  frame->GetActiveView()->DrawModelStructure(LastModel());
  frame->show();
  QApplication::processEvents();
  EXPECT_TRUE(frame->grab().save(QDir(folder).filePath("model_diagram_klein.png")));
  doc->SetModifiedFlag(false);
  frame->close();
}

}  // namespace
