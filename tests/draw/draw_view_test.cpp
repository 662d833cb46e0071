// The drawing window offscreen: tools, selection and keys, commands, the
// property sheet, clipboard, printing to PDF, open and save through the
// document, chart edits and the frame's split views.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QMouseEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLineF>
#include <QTest>
#include <cmath>
#include <set>

#include "app/ui/CGraphDataPage.h"
#include "app/ui/MessageBox.h"
#include "draw/logic/DrawPageLayout.h"
#include "draw/logic/DrawingFile.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/objects/CDrawLinePage.h"
#include "draw/objects/DrawObjectPainter.h"
#include "draw/view/CDrawView.h"
#include "draw/view/CSplitFrame.h"
#include "draw/view/DrawMenus.h"
#include "draw/view/DrawTools.h"
#include "tests/support/FakeWorkbench.h"

namespace {

// Gives every test a new document with one visible, active view, and stands in for the user:
// message boxes are recorded in boxes and answered with 1, mouse input is sent as events, and
// positions are given in drawing units and converted to pixels by Pixel.
class DrawViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxHook([this](const QString& text, int) {
      boxes << text;
      return 1;
    });
    // The current tool is shared by all views and outlives a test, so a tool left active by one
    // test would change what the mouse does in the next.
    CDrawTool::SetCurrentKind(kToolSelect);
    doc = std::make_unique<CDrawDoc>();
    doc->OnNewDocument();
    view = std::make_unique<CDrawView>(doc.get());
    view->resize(800, 600);
    view->show();
    view->SetViewActive(true);
    QApplication::processEvents();
  }
  void TearDown() override {
    // The view was built on the document's raw pointer, so it has to go first. The hook captures
    // this fixture and must be taken out before the fixture is destroyed.
    view.reset();
    doc.reset();
    SetMessageBoxHook(nullptr);
  }

  // Qt tells apart the button that caused an event and the buttons held after it. A move has no
  // causing button, and a release is sent with no button held. The target is the viewport, since a
  // scroll area gets its mouse input there, and sendEvent returns after the event was handled.
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), view->viewport()->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(view->viewport(), &event);
  }
  // The stop halfway gives the tool two moves between press and release, as a real drag would. A
  // Click is the same sequence with both points equal, so a tool also sees moves there, but
  // without any distance.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, mods);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton, mods);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, mods);
  }
  void Click(QPoint at, Qt::KeyboardModifiers mods = {}) { Drag(at, at, mods); }
  // From drawing units to scene coordinates to viewport pixels, the opposite way to the view's
  // ClientToDrawing. The result holds for the current scroll position and zoom.
  QPoint Pixel(DrawPoint p) const { return view->mapFromScene(ToScene(p)); }
  CDrawObj* AddRect(const DrawRect& r, const std::string& name = {}) {
    auto obj = std::make_unique<CDrawRect>(r, CDrawView::DefaultAttributes());
    obj->m_nShapeKind = kShapeRectangle;
    obj->m_strName = name;
    return doc->model().Add(std::move(obj), true);
  }
  // The line is built from handle to handle, so its ends already lie where the attachments want
  // them and no UpdateConnectorEnds is needed here.
  CDrawObj* Connect(CDrawObj* from, int fromHandle, CDrawObj* to, int toHandle) {
    auto line = std::make_unique<CDrawRect>(DrawRect(from->GetHandle(fromHandle), to->GetHandle(toHandle)),
                                            CDrawView::DefaultAttributes());
    line->m_nShapeKind = kShapeLine;
    CDrawObj* added = doc->model().Add(std::move(line), false);
    added->Connect(from, fromHandle, true);
    added->Connect(to, toHandle, false);
    return added;
  }
  // False both for a command the view does not handle and for one it handles but has disabled at
  // the moment.
  bool Enabled(int id) {
    CommandState state;
    return view->updateCommand(id, state) && state.enabled;
  }

  // Declared first, so the workbench is built before the document and the view and destroyed after
  // them.
  FakeWorkbench bench;
  QStringList boxes;
  std::unique_ptr<CDrawDoc> doc;
  std::unique_ptr<CDrawView> view;
};

TEST(DrawPainter, BothArrowHeadsOfALineHaveOneSize) {
  // Heads are in drawing units, so the view's zoom scales both alike (the
  // start head once grew with the square root of the zoom).
  const QPointF lines[][2] = {{{0, 0}, {100, 0}}, {{0, 0}, {-50, 80}}, {{10, -10}, {10, -200}}, {{5, 5}, {-70, -3}}};
  // A level, a slanted, an upright and a nearly level line; the inner loop takes both ends of each
  // as the tip.
  for (const auto& line : lines) {
    for (const auto& [tip, from] : {std::pair{line[0], line[1]}, std::pair{line[1], line[0]}}) {
      const std::vector<QPointF> head = LineArrowHead(tip, from);
      ASSERT_EQ(head.size(), 2u);
      // The expected stroke length, about 11.18, does not depend on the line, though the lines run
      // from about 75 to 190 units.
      for (const QPointF& end : head) EXPECT_NEAR(QLineF(tip, end).length(), std::sqrt(125.0), 1e-9);
      // The strokes open toward the line, 22.5 degrees to either side.
      const double along = QLineF(tip, from).angle();
      // angleTo answers from 0 to 360, so a stroke 22.5 degrees to one side gives 22.5 and one to
      // the other side 337.5. Both lie 157.5 away from 180, which lets one comparison accept
      // either side.
      EXPECT_NEAR(std::abs(QLineF(tip, head[0]).angleTo(QLineF(tip, from)) - 180.0), 180.0 - 22.5, 1e-6) << along;
    }
  }
  // Equal points give no direction to open the strokes along, so the head has to be empty.
  EXPECT_TRUE(LineArrowHead({3, 3}, {3, 3}).empty());
}

TEST_F(DrawViewTest, ShapeToolsMakeTheirShapesAndGiveBackTheSelectionTool) {
  struct Case {
    int command;
    int shape;
  };
  const Case cases[] = {{20004, kShapeRectangle}, {20005, kShapeRoundRect}, {20006, kShapeEllipse},
                        {20003, kShapeLine},      {33042, kShapeBrokenLine}};
  const QPoint a(100, 100), b(220, 170);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The test expects one object after the drag, so the shape of the previous round has to go
    // first.
    doc->model().DeleteAll();
    ASSERT_TRUE(view->handleCommand(c.command));
    CommandState state;
    view->updateCommand(c.command, state);
    EXPECT_TRUE(state.checked) << "the current tool's entry is marked";
    Drag(a, b);
    ASSERT_EQ(doc->model().Count(), 1u);
    const CDrawObj& made = *doc->model().Objects().front();
    EXPECT_EQ(made.m_nShapeKind, c.shape);
    // Normalized on both sides, so that the covered area is compared and not the corner the drag
    // started from. Client y grows downward while drawing y grows upward.
    EXPECT_EQ(made.m_rcPosition.Normalized(), DrawRect(view->ClientToDrawing(a), view->ClientToDrawing(b)).Normalized());
    EXPECT_EQ(CDrawTool::CurrentKind(), kToolSelect);
    EXPECT_EQ(view->selection(), std::vector<CDrawObj*>{doc->model().Objects().front().get()});
  }
  // A click without a drag makes nothing.
  doc->model().DeleteAll();
  view->handleCommand(20004);
  Click(QPoint(300, 300));
  EXPECT_EQ(doc->model().Count(), 0u);
  EXPECT_EQ(CDrawTool::CurrentKind(), kToolSelect);
}

TEST_F(DrawViewTest, PolygonPointsUntilTheDoubleClick) {
  view->handleCommand(20014);
  const QPoint points[] = {{100, 100}, {200, 110}, {150, 200}};
  // The mouse goes to each point and clicks; the last is a double click
  // (its second press comes as the double click alone).
  for (const QPoint& p : points) {
    // No button is held while the mouse goes to the next point: a polygon is built from clicks,
    // not from one long drag.
    Mouse(QEvent::MouseMove, p, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
  }
  Mouse(QEvent::MouseButtonDblClick, points[2], Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, points[2], Qt::NoButton);
  ASSERT_EQ(doc->model().Count(), 1u);
  auto* poly = dynamic_cast<CDrawPoly*>(doc->model().Objects().front().get());
  ASSERT_NE(poly, nullptr);
  // The double click falls on the third point again but must not leave a fourth one. AppendPoint
  // keeps one copy of a point that is given twice in a row.
  ASSERT_EQ(poly->m_points.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(poly->m_points[static_cast<std::size_t>(k)], view->ClientToDrawing(points[k]));
  EXPECT_EQ(CDrawTool::CurrentKind(), kToolSelect);
  // The polygon under construction is reached through a static member, so it must be null once the
  // polygon is finished, or the next use of the tool could find the old one.
  EXPECT_EQ(CPolygonTool::Polygon(), nullptr);
}

TEST_F(DrawViewTest, SelectMoveRubberBandAndCopyByDragging) {
  CDrawObj* a = AddRect(DrawRect(100, -100, 200, -200));
  CDrawObj* b = AddRect(DrawRect(300, -100, 400, -200));
  const QPoint inA = Pixel({150, -150}), inB = Pixel({350, -150});
  Click(inA);
  EXPECT_EQ(view->selection(), std::vector<CDrawObj*>{a});
  Click(inB, Qt::ShiftModifier);
  EXPECT_EQ(view->selection(), (std::vector<CDrawObj*>{a, b}));
  Click(Pixel({600, -600}));
  EXPECT_TRUE(view->selection().empty()) << "a click on the paper empties the selection";
  // A rubber band over both.
  Drag(Pixel({50, -50}), Pixel({450, -250}));
  // The band from (50, -50) to (450, -250) encloses both boxes, which span 100 to 400 across and
  // -100 to -200 down.
  EXPECT_EQ(view->selection().size(), 2u);
  // Dragging moves the selection by the mouse's way.
  const DrawRect before = a->m_rcPosition;
  const QPoint to = inA + QPoint(40, 20);
  // The way is measured through the view's own conversion and not taken as 40 and -20, because
  // zoom and rounding decide how many drawing units a pixel is worth.
  const DrawPoint delta{view->ClientToDrawing(to).x - view->ClientToDrawing(inA).x,
                        view->ClientToDrawing(to).y - view->ClientToDrawing(inA).y};
  Drag(inA, to);
  EXPECT_EQ(a->m_rcPosition, before.Offset(delta.x, delta.y));
  EXPECT_EQ(b->m_rcPosition, DrawRect(300, -100, 400, -200).Offset(delta.x, delta.y));
  // With CTRL the copies stay and the originals move on.
  Drag(Pixel({a->m_rcPosition.left + 10, a->m_rcPosition.top - 10}),
       Pixel({a->m_rcPosition.left + 60, a->m_rcPosition.top - 10}), Qt::ControlModifier);
  // Both boxes are still selected, so the drag with CTRL adds two copies to the two originals.
  EXPECT_EQ(doc->model().Count(), 4u);
}

TEST_F(DrawViewTest, ALineDrawnFromHandleToHandleIsAttachedAndFollows) {
  CDrawObj* a = AddRect(DrawRect(100, -100, 200, -200));
  CDrawObj* b = AddRect(DrawRect(400, -100, 500, -200));
  view->handleCommand(20003);
  // From the middle of a's right side, (200, -150), to the middle of b's left side, (400, -150).
  // Both mouse positions fall on handles, and that is what makes the tool attach the ends.
  Drag(Pixel(a->GetHandle(4)), Pixel(b->GetHandle(8)));
  ASSERT_EQ(doc->model().Count(), 3u);
  CDrawObj* line = doc->model().Objects().back().get();
  ASSERT_TRUE(line->IsConnector());
  // A set, because the test leaves open which box becomes the start and which the end of the line.
  const std::set<CDrawObj*> ends{line->m_pFrom, line->m_pTo};
  EXPECT_EQ(ends, (std::set<CDrawObj*>{a, b}));
  // Moving the box takes the line's end along.
  b->MoveTo(b->m_rcPosition.Offset(0, -100));
  // The start of a line is handle 1, and its last handle is the end. The one to compare is the one
  // that is attached to b.
  const int bEnd = line->m_pTo == b ? line->EndHandle() : 1;
  EXPECT_EQ(line->GetHandle(bEnd), b->GetHandle(8));
}

TEST_F(DrawViewTest, KeysCycleSelectAndDelete) {
  CDrawObj* a = AddRect(DrawRect(0, 0, 50, -50));
  CDrawObj* b = AddRect(DrawRect(100, 0, 150, -50));
  CDrawObj* c = AddRect(DrawRect(200, 0, 250, -50));
  view->setFocus();
  QTest::keyClick(view.get(), Qt::Key_Tab);
  // With nothing selected, Tab begins at the first object of the list, the one added first.
  EXPECT_EQ(view->selection(), std::vector<CDrawObj*>{a});
  // Qt reports Shift+Tab as the key Backtab with the shift modifier still set, so the event is
  // sent in that form.
  QTest::keyClick(view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(view->selection(), std::vector<CDrawObj*>{c}) << "from the first back to the last";
  QTest::keyClick(view.get(), Qt::Key_Tab);
  EXPECT_EQ(view->selection(), std::vector<CDrawObj*>{a}) << "from the last on to the first";
  QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(view->selection().size(), 3u) << "select all twice holds each object once";
  // Taking b out of the full selection leaves a and c for the Delete key, so b must be the one
  // object that remains.
  view->Deselect(b);
  QTest::keyClick(view.get(), Qt::Key_Delete);
  EXPECT_TRUE(view->selection().empty());
  ASSERT_EQ(doc->model().Count(), 1u);
  EXPECT_EQ(doc->model().Objects().front().get(), b);
}

TEST_F(DrawViewTest, OrderCommandsWantOneObject) {
  CDrawObj* a = AddRect(DrawRect(0, 0, 50, -50));
  CDrawObj* b = AddRect(DrawRect(10, 0, 60, -50));
  CDrawObj* c = AddRect(DrawRect(20, 0, 70, -50));
  view->Select(a);
  view->Select(b, true);
  // With two objects selected these commands must be disabled, while 10075 stays available.
  for (int id : {20009, 20010, 20011, 20012, 20016, 33039}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(10075));
  struct Case {
    int command;
    CDrawObj* moved;
    int index;
  };
  // The steps build on each other. From a b c, 20009 gives b c a, 20010 gives a b c again, and
  // 20011 moves a up one place at a time, b a c and then b c a. The third 20011 finds a at the top
  // and changes nothing. 20012 then takes c from index 1 to 0.
  const Case cases[] = {{20009, a, 2}, {20010, a, 0}, {20011, a, 1}, {20011, a, 2}, {20011, a, 2}, {20012, c, 0}};
  for (const Case& k : cases) {
    view->Select(k.moved);
    ASSERT_TRUE(Enabled(k.command));
    view->handleCommand(k.command);
    EXPECT_EQ(doc->model().IndexOf(k.moved), k.index) << k.command;
  }
  // The scene paints in the list's order.
  std::vector<double> z;
  for (const auto& obj : doc->model().Objects()) z.push_back(doc->ItemOf(obj.get())->zValue());
  // Sorted and without equal neighbours means strictly rising. Two items with the same z value
  // would be stacked by a rule of the scene and not by the list.
  EXPECT_TRUE(std::is_sorted(z.begin(), z.end()));
  EXPECT_TRUE(std::adjacent_find(z.begin(), z.end()) == z.end());
}

TEST_F(DrawViewTest, PropertySheetValuesGoIntoTheObject) {
  CDrawObj* rect = AddRect(DrawRect(0, 0, 100, -100));
  rect->m_outlinePen.widthX = rect->m_outlinePen.widthY = 3;
  view->Select(rect);
  // The runner takes the place of the dialog on screen: it gets the pages, changes their controls
  // as a user would, and returns true for OK. The handler then carries the values into the object.
  view->propertySheetRunner = [](CGraphDataPage& data, CDrawLinePage& line) {
    // The controls have to be filled from the object before they are read or changed; without this
    // call the width checked below might not be there yet.
    line.EnsureInitialised();
    EXPECT_FALSE(line.box(246)->isEnabled()) << "a rectangle has no arrows";
    EXPECT_TRUE(line.box(243)->isEnabled());
    EXPECT_EQ(line.widthBox()->value(), 3);
    line.widthBox()->setValue(0);
    line.box(243)->setChecked(true);
    return true;
  };
  view->handleCommand(20016);
  EXPECT_EQ(rect->m_bOutline, 0) << "width 0 turns the outline off";
  EXPECT_EQ(rect->m_outlinePen.widthX, 3) << "the pen keeps its width";
  // Box 243 was checked above and the flag ends at 0, so the box and m_bFill run opposite ways.
  EXPECT_EQ(rect->m_bFill, 0);
  EXPECT_TRUE(doc->IsModified());

  // A line: the arrows serve, the fill box does not.
  CDrawObj* line = Connect(rect, 4, AddRect(DrawRect(300, 0, 400, -100)), 8);
  view->Select(line);
  view->propertySheetRunner = [](CGraphDataPage&, CDrawLinePage& page) {
    page.EnsureInitialised();
    EXPECT_TRUE(page.box(246)->isEnabled());
    EXPECT_FALSE(page.box(243)->isEnabled());
    page.box(247)->setChecked(true);
    page.box(244)->setChecked(false);
    page.widthBox()->setValue(2);
    return true;
  };
  view->handleCommand(20016);
  EXPECT_EQ(line->m_bArrowEnd, 1);
  EXPECT_EQ(line->m_outlinePen.widthX, 2);
  EXPECT_EQ(line->m_outlinePen.style, kPenDot);

  // A chart has no line page; the values it was given come back.
  const QString none;
  CDrawOleObj* chart = view->InsertChartObject(none, nullptr, bench.options.m_resultGraph, none);
  ASSERT_NE(chart, nullptr);
  chart->m_bOutline = 0;
  chart->m_bFill = 0;
  view->Select(chart);
  // Starts at a count no sheet can have, so the check below also fails if the runner was not
  // called.
  int pages = -1;
  view->propertySheetRunner = [&pages](CGraphDataPage& data, CDrawLinePage&) {
    pages = data.window()->findChild<QTabWidget*>()->count();
    data.m_strText = "X";
    return true;
  };
  view->handleCommand(20016);
  EXPECT_EQ(pages, 1);
  // The sheet for a chart has one page, without the line settings, so both flags must come back as
  // they went in and not be overwritten from controls the user did not see.
  EXPECT_EQ(chart->m_bOutline, 0);
  EXPECT_EQ(chart->m_bFill, 0);
  EXPECT_EQ(chart->m_strName, "");
}

// The view goes while the property sheet is up (its window closed
// meanwhile): the sheet, which belongs to the main window, stays up until
// the user closes it, and the object is left as it was.
TEST_F(DrawViewTest, ThePropertySheetOfAViewThatGoesChangesNothing) {
  QWidget main;
  bench.mainWindow = &main;
  CDrawObj* rect = AddRect(DrawRect(0, 0, 100, -100));
  const std::string name = rect->m_strName;
  view->Select(rect);
  bool shown = false;
  QTimer poll;
  poll.setInterval(20);
  // The sheet blocks handleCommand in an event loop of its own, and the timer fires inside that
  // loop. The first tick that finds the sheet destroys the view; a later tick finds view empty,
  // types a new text and accepts. The work is split over two ticks so that the sheet is seen to
  // outlive its view.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!view) {
      if (modal) {
        if (auto* edit = modal->findChild<QLineEdit*>()) edit->setText("changed");
        // Accepting ends the sheet's event loop, and handleCommand, whose view is gone by then,
        // can return.
        static_cast<QDialog*>(modal)->accept();
      }
      poll.stop();
    } else if (modal) {
      shown = true;
      view.reset();
    }
  });
  poll.start();
  // A plain pointer for the call, because the timer empties view while the command is still
  // running. It points to a destroyed view afterwards and is not used again.
  CDrawView* shownView = view.get();
  EXPECT_TRUE(shownView->handleCommand(20016));
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(rect->m_strName, name);
  // main is local to this test, so the workbench must not keep its address.
  bench.mainWindow = nullptr;
}

TEST_F(DrawViewTest, CopiedObjectsPasteIntoAnotherDrawingWithTheirAttachments) {
  CDrawObj* a = AddRect(DrawRect(100, -100, 200, -200), "A");
  CDrawObj* b = AddRect(DrawRect(400, -100, 500, -200), "B");
  CDrawObj* line = Connect(a, 4, b, 8);
  // Selected in the order A, line, B, which is also their order in the drawing and the order of
  // the copied text below.
  view->Select(a);
  view->Select(line, true);
  view->Select(b, true);
  view->handleCommand(57634);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(CDrawView::kDrawerMime));
  EXPECT_TRUE(data->hasImage()) << "a picture of the selection beside the objects";
  // Each object gives its name and two line ends. The line has no name, so between A and B there
  // are four line ends in a row.
  EXPECT_EQ(data->text().toStdString(), "A\r\n\r\n\r\n\r\nB\r\n\r\n");

  CDrawDoc other;
  other.OnNewDocument();
  CDrawView otherView(&other);
  otherView.resize(400, 300);
  otherView.handleCommand(57637);
  ASSERT_EQ(other.model().Count(), 3u);
  EXPECT_EQ(otherView.selection().size(), 3u) << "the pasted objects are selected";
  CDrawObj* pastedA = other.model().FindObjectByName("A");
  CDrawObj* pastedB = other.model().FindObjectByName("B");
  ASSERT_TRUE(pastedA && pastedB);
  EXPECT_EQ(pastedA->m_rcPosition, a->m_rcPosition);
  CDrawObj* pastedLine = nullptr;
  // The pasted line has no name to look up, so it is found by being attached.
  for (const auto& obj : other.model().Objects())
    if (obj->IsConnector()) pastedLine = obj.get();
  ASSERT_NE(pastedLine, nullptr);
  // The attachments must lead to the pasted boxes and not back to the originals, which belong to
  // another document and may be deleted before this one.
  EXPECT_EQ(pastedLine->m_pFrom, pastedA);
  EXPECT_EQ(pastedLine->m_pTo, pastedB);
  EXPECT_EQ(pastedA->m_connectors, std::vector<CDrawObj*>{pastedLine});
  EXPECT_TRUE(other.IsModified());

  // A text from elsewhere: a rectangle of 100 x 100 at the visible origin.
  QApplication::clipboard()->setText("GDP");
  other.model().DeleteAll();
  // setText replaced the whole clipboard content, so the drawing format is gone and the paste has
  // to make an object from the text.
  otherView.handleCommand(57637);
  ASSERT_EQ(other.model().Count(), 1u);
  const CDrawObj& text = *other.model().Objects().front();
  const DrawPoint origin = otherView.GetVisibleOrigin();
  EXPECT_EQ(text.m_strName, "GDP");
  // The origin is the top left corner. Drawing y grows upward, so the bottom edge is origin.y -
  // 100.
  EXPECT_EQ(text.m_rcPosition, DrawRect(origin.x, origin.y, origin.x + 100, origin.y - 100));
}

// An arrow head lies along the line even where a bend at the line's end
// leaves the first run without length (a straight link of the model
// diagram, horizontal first with bend 0): seen from the rendered scene.
TEST_F(DrawViewTest, ArrowHeadsFollowTheLineWhereTheFirstRunHasNoLength) {
  struct Case {
    DrawRect position;
    int bendHorizontal;
    // Scene y is drawing y with the sign changed, so the first line starts at pixel (20, 50). A
    // head opening to the right passes near (27, 46), 7 pixels right of the tip, and one turned
    // round would pass near (13, 46), 7 pixels left of it.
    QPoint inHead;   // a point of the head's strokes, scene pixels
    QPoint outside;  // where a head pointing the wrong way would be
  } cases[] = {
      {{20, -50, 120, -50}, 1, {27, 46}, {13, 46}},    // left to right, arrow at the left end
      {{120, -50, 20, -50}, 1, {113, 46}, {127, 46}},  // right to left, arrow at the right end
      {{60, -20, 60, -120}, 0, {56, 27}, {56, 13}},    // downward, vertical first
  };
  for (const Case& c : cases) {
    doc->model().DeleteAll();
    auto line = std::make_unique<CDrawRect>(c.position, CDrawView::DefaultAttributes());
    line->m_nShapeKind = kShapeBrokenLine;
    line->m_bBendHorizontal = c.bendHorizontal;
    line->m_nBend = 0;
    line->m_bArrowStart = 1;
    doc->model().Add(std::move(line), true);
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target are the same square, so one scene unit is one pixel and the case's points
    // can be used directly.
    doc->scene()->render(&painter, QRectF(0, 0, 160, 160), QRectF(0, 0, 160, 160));
    // The painter has to finish before the pixels of its image are read.
    painter.end();
    // Looks at the 3 by 3 pixels around the point, so that rounding or a smoothed stroke one pixel
    // off does not decide the result.
    auto dark = [&image](QPoint p) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (qGray(image.pixel(p + QPoint(dx, dy))) < 128) return true;
      return false;
    };
    EXPECT_TRUE(dark(c.inHead)) << c.position.left << "," << c.position.top;
    EXPECT_FALSE(dark(c.outside)) << c.position.left << "," << c.position.top;
  }
}

TEST_F(DrawViewTest, TwoByTwoPagesPrintFourPagesWithTheirHeaders) {
  doc->SetPageCount(2, 2);
  // Puts one box on each page of 850 by 1100 units, with k % 2 as the column and k / 2 as the row.
  // For k = 3 the box spans 950 to 1150 across and -1200 to -1400 down.
  for (int k = 0; k < 4; ++k) AddRect(DrawRect(100 + 850 * (k % 2), -100 - 1100 * (k / 2), 300 + 850 * (k % 2), -300 - 1100 * (k / 2)));
  doc->SetTitle("plan");
  QTemporaryDir dir;
  const QString path = dir.filePath("plan.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  const std::uint64_t printedBefore = doc->model().m_pSummary->GetTime(CDocSummaryInfo::kLastPrinted);
  ASSERT_TRUE(view->PrintDrawing(printer, false));
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  // The pattern wants a character other than s after Page, because the PDF also holds a Pages
  // object for its page tree, which must not be counted. Latin-1 turns each byte into one
  // character, so binary parts do no harm.
  EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")), 4);
  ASSERT_EQ(view->m_printedHeaders.size(), 4u);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(view->m_printedHeaders[static_cast<std::size_t>(n)][0], QString("- %1 -").arg(n + 1));
    EXPECT_EQ(view->m_printedHeaders[static_cast<std::size_t>(n)][1], "(plan)");
    EXPECT_FALSE(view->m_printedHeaders[static_cast<std::size_t>(n)][2].isEmpty());
  }
  EXPECT_NE(doc->model().m_pSummary->GetTime(CDocSummaryInfo::kLastPrinted), printedBefore);
  // Each text's box lies on its own page between the left and right
  // margins, the title above the top margin, the footer below the bottom
  // one, and no two texts overlap.
  ASSERT_EQ(view->m_printedHeaderBoxes.size(), 4u);
  const DrawRect& m = view->m_rcPageMargins;
  for (int n = 0; n < 4; ++n) {
    const std::vector<DrawRect>& on = view->m_printedHeaderBoxes[static_cast<std::size_t>(n)];
    ASSERT_EQ(on.size(), 3u);
    // The top left corner of page n; for n = 3 it is (850, -1100). All the limits below are
    // measured from it.
    const int x0 = 850 * (n % 2), y0 = -1100 * (n / 2);
    for (const DrawRect& box : on) {
      EXPECT_GE(box.left, x0 + MarginToDrawing(m.left)) << n;
      EXPECT_LE(box.right, x0 + 850 - MarginToDrawing(m.right)) << n;
      EXPECT_GT(box.top, box.bottom);
      EXPECT_LT(box.top - box.bottom, 40) << "a 10-point line, not a display font blown up to the printer";
    }
    const DrawRect& number = on[0];
    const DrawRect& titleBox = on[1];
    const DrawRect& date = on[2];
    // y falls down the page, so the title lies between the page's top edge y0 and the line of the
    // top margin below it. The footers are checked the same way between the bottom margin and the
    // page's lower edge, y0 - 1100.
    EXPECT_LE(titleBox.top, y0);
    EXPECT_GE(titleBox.bottom, y0 - MarginToDrawing(m.top));
    for (const DrawRect& footer : {number, date}) {
      EXPECT_LE(footer.top, y0 - 1100 + MarginToDrawing(m.bottom));
      EXPECT_GE(footer.bottom, y0 - 1100);
    }
    // The number and the date may share the bottom margin if one ends before the other begins, or
    // if the date stands below the number.
    EXPECT_TRUE(date.right < number.left || date.left > number.right || date.top < number.bottom) << n;
  }
  // The switches off: no header texts.
  bench.options.m_drawOptions.w76 = bench.options.m_drawOptions.w80 = bench.options.m_drawOptions.w84 = 0;
  ASSERT_TRUE(view->PrintDrawing(printer, false));
  // The list was started anew by the second printing. A page still has its three entries, but they
  // are empty.
  EXPECT_EQ(view->m_printedHeaders.front(), (QStringList{QString(), QString(), QString()}));
}

TEST_F(DrawViewTest, TheSummaryIsStampedOnlyWhenTheSaveSucceeded) {
  AddRect(DrawRect(0, 0, 100, -100), "box");
  QTemporaryDir dir;
  const QString good = dir.filePath("plan.cbv");
  ASSERT_TRUE(doc->OnSaveDocument(good));
  const std::string revision = doc->model().m_pSummary->GetText(CDocSummaryInfo::kRevision);
  const std::uint64_t saved = doc->model().m_pSummary->GetTime(CDocSummaryInfo::kLastSaved);
  // The folder does not exist, so the save fails. One message must appear, and the revision and
  // the time must still be those of the first save; a stamp set before writing would show up here.
  EXPECT_FALSE(doc->OnSaveDocument(dir.filePath("no/such/folder/plan.cbv")));
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_EQ(doc->model().m_pSummary->GetText(CDocSummaryInfo::kRevision), revision);
  EXPECT_EQ(doc->model().m_pSummary->GetTime(CDocSummaryInfo::kLastSaved), saved);

  CDrawDoc again;
  ASSERT_TRUE(again.OnOpenDocument(good));
  ASSERT_EQ(again.model().Count(), 1u);
  EXPECT_EQ(again.model().Objects().front()->m_strName, "box");
  // One object was saved, so the scene must hold exactly one item: loading may neither skip an
  // object nor add it twice.
  EXPECT_EQ(again.scene()->items().size(), 1);
  EXPECT_FALSE(again.IsModified());

  // A damaged file opens no window and says why.
  const QString bad = dir.filePath("bad.cbv");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QByteArray bytes;
  {
    QFile original(good);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    bytes = original.readAll();
  }
  // The first half of a valid file: it begins like a drawing and then breaks off, so the error is
  // met while reading.
  file.write(bytes.left(bytes.size() / 2));
  file.close();
  // Drops the message of the failed save, so that the count below belongs to the damaged file
  // alone.
  boxes.clear();
  EXPECT_EQ(OpenDrawingWindow(bad), nullptr);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.front().contains("bad.cbv"));
}

TEST_F(DrawViewTest, ChartCommandsEditTheSelectedChartAndMarkTheDrawingModified) {
  const QString none;
  CDrawOleObj* chart = view->InsertChartObject(none, nullptr, bench.options.m_resultGraph, none);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->m_sizeExtent, (DrawSize{kChartNaturalCx, kChartNaturalCy}));
  // Cleared after the insertion, so that the flag checked at the end can come from the chart
  // command alone.
  doc->SetModifiedFlag(false);
  view->Select(nullptr);
  EXPECT_FALSE(Enabled(7001)) << "no chart selected";
  view->Select(chart);
  ASSERT_TRUE(Enabled(7001));
  view->handleCommand(7001);
  CommandState state;
  // Asks for the command's state again, since the check mark has to show the setting the command
  // has just switched on.
  view->updateCommand(7001, state);
  EXPECT_TRUE(state.checked);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(DrawViewTest, TheFrameSplitsIntoUpToFourViews) {
  CDrawDoc* drawing = OpenDrawingWindow(QString());
  ASSERT_NE(drawing, nullptr);
  auto* frame = qobject_cast<CSplitFrame*>(drawing->parent());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Views().size(), 1u);
  // The first split gives two views, one above the other, and the column split divides both, which
  // makes four. A second split in the same direction is refused.
  EXPECT_TRUE(frame->SplitRows());
  EXPECT_FALSE(frame->SplitRows());
  EXPECT_TRUE(frame->SplitColumns());
  EXPECT_FALSE(frame->SplitColumns());
  const std::vector<CDrawView*> views = frame->Views();
  ASSERT_EQ(views.size(), 4u);
  // All the views show the document's one scene, so a change made in one of them appears in the
  // others without being copied.
  for (CDrawView* v : views) EXPECT_EQ(v->scene(), drawing->scene());
  CommandState state;
  frame->updateCommand(kCmdSplitRows, state);
  EXPECT_FALSE(state.enabled);
  EXPECT_TRUE(frame->Unsplit());
  EXPECT_EQ(frame->Views().size(), 1u);

  drawing->SetTitle("plan");
  drawing->SetModifiedFlag(true);
  // The [*] is Qt's placeholder, and windowTitle returns it as it was set. On screen a star takes
  // its place while the window is marked as modified, and nothing otherwise.
  EXPECT_EQ(frame->windowTitle(), "plan[*]");
  EXPECT_TRUE(frame->isWindowModified());
  drawing->SetModifiedFlag(false);
  frame->close();
}

}  // namespace
