// Drawing objects: handles, hit tests, moving handles, connectors that
// follow the objects they are attached to, and the arrow relations that
// mark related objects.
#include <gtest/gtest.h>

#include "draw/logic/DrawingModel.h"

namespace {

DrawAttributes Defaults() {
  DrawAttributes a = AttributesOf(DefaultDrawOptions(134));
  a.penWidth = 1;
  return a;
}

std::unique_ptr<CDrawRect> Shape(int shape, DrawRect r) {
  auto obj = std::make_unique<CDrawRect>(r, Defaults());
  obj->m_nShapeKind = shape;
  return obj;
}

TEST(DrawObjects, HandlesOfEachShape) {
  auto rect = Shape(kShapeRectangle, {0, 100, 200, 0});
  EXPECT_EQ(rect->GetHandleCount(), 8);
  const DrawPoint expected[] = {{0, 100}, {100, 100}, {200, 100}, {200, 50}, {200, 0}, {100, 0}, {0, 0}, {0, 50}};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(rect->GetHandle(n), expected[n - 1]) << n;

  auto line = Shape(kShapeLine, {10, -10, 200, -100});
  EXPECT_EQ(line->GetHandleCount(), 2);
  EXPECT_EQ(line->GetHandle(1), (DrawPoint{10, -10}));
  EXPECT_EQ(line->GetHandle(2), (DrawPoint{200, -100}));

  auto broken = Shape(kShapeBrokenLine, {10, -10, 200, -100});
  broken->m_nBend = -30;
  broken->m_bBendHorizontal = 0;
  EXPECT_EQ(broken->GetHandleCount(), 5);
  // Vertical first: the bend runs 30 units below the larger y.
  EXPECT_EQ(broken->GetHandle(2), (DrawPoint{10, -40}));
  EXPECT_EQ(broken->GetHandle(3), (DrawPoint{105, -40}));
  EXPECT_EQ(broken->GetHandle(4), (DrawPoint{200, -40}));
  EXPECT_EQ(broken->GetHandle(5), (DrawPoint{200, -100}));

  auto round = Shape(kShapeRoundRect, {0, 100, 200, 0});
  EXPECT_EQ(round->GetHandleCount(), 9);
  EXPECT_EQ(round->GetHandle(9), (DrawPoint{192, 92}));
}

TEST(DrawObjects, HitTests) {
  struct Case {
    int shape;
    bool selected;
    DrawPoint point;
    int hit;
  } cases[] = {
      {kShapeRectangle, false, {0, 100}, 1},     // left and top are inside
      {kShapeRectangle, false, {200, 50}, 0},    // right is outside
      {kShapeRectangle, false, {100, 0}, 0},     // bottom is outside
      {kShapeRectangle, true, {201, 51}, 4},     // within the handle's box
      {kShapeRectangle, true, {100, 50}, 0},     // inside, but no handle
      {kShapeBrokenLine, true, {100, 100}, 9},   // the bend handle first
      {kShapeBrokenLine, true, {200, 0}, 5},
  };
  for (const Case& c : cases) {
    auto obj = Shape(c.shape, {0, 100, 200, 0});
    obj->m_nBend = 100;  // horizontal first: the bend at x = 100
    EXPECT_EQ(obj->HitTest(c.point, 3.0, c.selected), c.hit) << c.shape << " " << c.point.x << "," << c.point.y;
  }
  // A broken line whose bend lies over its start handle answers 9.
  auto over = Shape(kShapeBrokenLine, {0, 100, 200, 0});
  over->m_nBend = 0;
  EXPECT_EQ(over->HitTest({0, 100}, 3.0, true), 9);
}

TEST(DrawObjects, FindObjectAtTakesTheTopmostAndBends) {
  DrawingModel drawing;
  CDrawObj* low = drawing.Add(Shape(kShapeRectangle, {0, 0, 100, -100}));
  CDrawObj* high = drawing.Add(Shape(kShapeEllipse, {50, -50, 150, -150}));
  CDrawObj* broken = drawing.Add(Shape(kShapeBrokenLine, {300, 0, 400, -100}));
  broken->m_nBend = -50;  // horizontal first, the bend at x = 250
  EXPECT_EQ(drawing.FindObjectAt({75, -75}), high);
  EXPECT_EQ(drawing.FindObjectAt({10, -10}), low);
  EXPECT_EQ(drawing.FindObjectAt({260, -10}), broken);
  EXPECT_EQ(drawing.FindObjectAt({500, -10}), nullptr);
}

TEST(DrawObjects, PolygonsTakePointsAndIntersectTheirRegion) {
  CDrawPoly poly({0, 0, 0, 0}, Defaults());
  EXPECT_EQ(poly.m_bFill, 0);
  poly.AppendPoint({0, 0});
  poly.AppendPoint({100, 0});
  poly.AppendPoint({100, 0});  // the same point twice keeps one copy
  poly.AppendPoint({0, -100});
  EXPECT_EQ(poly.GetHandleCount(), 3);
  EXPECT_EQ(poly.m_rcPosition, (DrawRect{0, -100, 100, 0}));
  // The triangle's region, not its rectangle.
  EXPECT_TRUE(poly.Intersects({10, -10, 11, -9}));
  EXPECT_FALSE(poly.Intersects({90, -90, 91, -89}));
  EXPECT_TRUE(poly.Intersects({-10, 10, 200, -200}));
  poly.MoveTo({10, -90, 110, 10});
  EXPECT_EQ(poly.GetHandle(2), (DrawPoint{110, 10}));
}

TEST(DrawObjects, MovingHandles) {
  auto round = Shape(kShapeRoundRect, {0, 0, 100, 100});
  // The rounding handle stops at the centre and short of the far edges.
  round->MoveHandleTo(9, {10, 10});
  EXPECT_EQ(round->m_ptRounding, (DrawPoint{50 * 2, 50 * 2}));
  round->MoveHandleTo(9, {500, 500});
  EXPECT_EQ(round->m_ptRounding, (DrawPoint{2, 2}));

  auto broken = Shape(kShapeBrokenLine, {0, 0, 100, -100});
  broken->MoveHandleTo(3, {30, -50});
  EXPECT_EQ(broken->m_nBend, 30);
  // A negative bend with SHIFT turns the line the other way.
  broken->MoveHandleTo(3, {-20, -50}, true);
  EXPECT_EQ(broken->m_nBend, -20);
  EXPECT_EQ(broken->m_bBendHorizontal, 0);

  auto line = Shape(kShapeLine, {0, 0, 100, -100});
  line->MoveHandleTo(2, {50, -60});
  EXPECT_EQ(line->m_rcPosition, (DrawRect{0, 0, 50, -60}));
}

TEST(DrawObjects, ConnectorsFollowTheirObjects) {
  DrawingModel drawing;
  CDrawObj* a = drawing.Add(Shape(kShapeRectangle, {0, 0, 100, -50}));
  CDrawObj* b = drawing.Add(Shape(kShapeRectangle, {300, 0, 400, -50}));
  CDrawObj* line = drawing.Add(Shape(kShapeLine, {0, 0, 1, 1}));
  line->Connect(a, 4, true);
  line->Connect(b, 8, false);
  line->UpdateConnectorEnds();
  EXPECT_EQ(line->m_rcPosition, (DrawRect{100, -25, 300, -25}));
  b->MoveTo({300, -200, 400, -250});
  EXPECT_EQ(line->GetHandle(2), (DrawPoint{300, -225}));
  // Attaching the end elsewhere takes it out of the first object's list.
  CDrawObj* c = drawing.Add(Shape(kShapeRectangle, {0, -400, 100, -450}));
  line->Connect(c, 2, false);
  EXPECT_TRUE(b->m_connectors.empty());
  ASSERT_EQ(c->m_connectors.size(), 1u);
  // Deleting an object clears the ends that followed it; deleting the line
  // takes it out of the lists.
  drawing.Delete(a);
  EXPECT_EQ(line->m_pFrom, nullptr);
  drawing.Delete(line);
  EXPECT_TRUE(c->m_connectors.empty());
}

TEST(DrawObjects, ALineOnOneObjectAtBothEndsLeavesItsListOnlyWhenBothAreGone) {
  DrawingModel drawing;
  CDrawObj* box = drawing.Add(Shape(kShapeRectangle, {0, 0, 100, -50}));
  CDrawObj* line = drawing.Add(Shape(kShapeBrokenLine, {0, 0, 1, 1}));
  line->Connect(box, 8, true);
  line->Connect(box, 4, false);
  line->Disconnect(true, false, false);
  ASSERT_EQ(box->m_connectors.size(), 1u) << "the end still follows the box";
  drawing.Delete(box);
  EXPECT_EQ(line->m_pTo, nullptr);
}

TEST(DrawObjects, ArrowRelations) {
  // rows: arrows (start, end), keys (shift, ctrl), other is the line's
  // start object; the code expected.
  struct Case {
    bool s, e, shift, ctrl, atStart;
    int code;
  } cases[] = {
      {false, false, false, false, true, 0}, {false, false, true, false, true, 3}, {false, true, true, false, true, 1},
      {true, false, true, false, true, 0},   {true, false, false, true, true, 2},  {false, true, false, true, false, 2},
      {true, false, true, false, false, 1},  {true, true, false, true, true, 3},   {true, false, true, true, true, 1},
      {false, true, true, true, true, 2},    {true, false, true, true, false, 2},  {false, false, true, true, false, 3},
  };
  for (const Case& c : cases) {
    DrawingModel drawing;
    CDrawObj* a = drawing.Add(Shape(kShapeRectangle, {0, 0, 100, -50}));
    CDrawObj* b = drawing.Add(Shape(kShapeRectangle, {300, 0, 400, -50}));
    CDrawObj* line = drawing.Add(Shape(kShapeLine, {0, 0, 1, 1}));
    line->m_bArrowStart = c.s;
    line->m_bArrowEnd = c.e;
    line->Connect(a, 4, true);
    line->Connect(b, 8, false);
    // Asked of the selected box, about the box at the other end.
    const CDrawObj* selected = c.atStart ? b : a;
    const CDrawObj* other = c.atStart ? a : b;
    EXPECT_EQ(selected->GetArrowRelation(other, c.shift, c.ctrl), c.code)
        << c.s << c.e << c.shift << c.ctrl << c.atStart;
  }
  DrawingModel drawing;
  CDrawObj* lone = drawing.Add(Shape(kShapeRectangle, {0, 0, 100, -50}));
  EXPECT_EQ(lone->GetArrowRelation(lone, true, true), 0);
}

TEST(DrawObjects, ClonesCopyShapeAndTextButTakeTheDefaultsOtherWords) {
  DrawAttributes defaults = Defaults();
  defaults.penWidth = 4;
  auto rect = Shape(kShapeRoundRect, {0, 0, 100, -50});
  rect->m_strName = "GDP";
  rect->m_textRows = {"a\nb\n"};
  rect->m_attr.pointSize = 14;
  rect->m_attr.penWidth = 9;
  rect->m_ptRounding = {30, 20};
  std::unique_ptr<CDrawObj> clone = rect->Clone(defaults);
  ASSERT_EQ(clone->Class(), DrawClass::kRect);
  EXPECT_EQ(clone->m_nShapeKind, kShapeRoundRect);
  EXPECT_EQ(static_cast<CDrawRect&>(*clone).m_ptRounding, (DrawPoint{30, 20}));
  EXPECT_EQ(clone->m_strName, "GDP");
  EXPECT_EQ(clone->m_textRows, rect->m_textRows);
  EXPECT_EQ(clone->m_attr.pointSize, 14);
  EXPECT_EQ(clone->m_attr.penWidth, 4);
}

}  // namespace
