/*
 * Covers the resizing of two docked bars and, at the end, the reading of copied table cells. For
 * the bars, a point is mapped to an edge, a tracker follows the drag of that edge, and the
 * resulting rectangle is applied to sizes kept in the profile under the bar's number. The copied
 * cells are independent of this: text goes in, and numbers, labels or an error come out.
 */
#include <gtest/gtest.h>

#include "app/logic/Profile.h"
#include "app/logic/SizingEdges.h"

// On a 300 by 300 bar, 10018 answers at its right and bottom edges, 10020 at its top and right. In
// the top right corner of 10020 the right edge wins, and near the left end of the top there is no
// hit.
TEST(SizingEdges, HitZonesOfTheTwoBars) {
  struct Case {
    int bar, x, y;
    SizingEdge expected;
  } cases[] = {
      {10018, 295, 100, SizingEdge::Right},  {10018, 100, 285, SizingEdge::Bottom},
      {10018, 100, 2, SizingEdge::None},     {10020, 100, 2, SizingEdge::Top},
      {10020, 3, 2, SizingEdge::None},       {10020, 100, 150, SizingEdge::None},
      {10020, 295, 2, SizingEdge::Right},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitSizingEdge(c.bar, c.x, c.y, 300, 300), c.expected) << c.bar << " " << c.x << "," << c.y;
}

TEST(SizingEdges, DragRectangleKeepsItsLastShapeAtTheMinimum) {
  EdgeTracker right(SizingEdge::Right, {100, 100, 400, 500});
  right.MoveTo(250, 0);
  EXPECT_EQ(right.rect().width(), 150);
  // A move that would make the shape too small is ignored rather than clamped, so the width stays
  // 150 and not the minimum.
  right.MoveTo(115, 0);  // 15 wide: not taken
  EXPECT_EQ(right.rect().width(), 150);
  right.MoveTo(121, 0);
  EXPECT_EQ(right.rect().width(), 21);

  EdgeTracker top(SizingEdge::Top, {0, 100, 300, 400});
  top.MoveTo(0, 370);  // 30 high: the top edge keeps more than 40
  EXPECT_EQ(top.rect().height(), 300);
  top.MoveTo(0, 350);
  EXPECT_EQ(top.rect().height(), 50);

  EdgeTracker bottom(SizingEdge::Bottom, {0, 100, 300, 400});
  // The bottom edge accepts a height of 25, although the top edge refused 30: the minimum depends
  // on the edge dragged.
  bottom.MoveTo(0, 125);
  EXPECT_EQ(bottom.rect().height(), 25);
}

TEST(SizingEdges, SizesInTheProfile) {
  MemoryProfile profile;
  DockBarSizes sizes;
  sizes.Load(profile, 10018);
  EXPECT_EQ(sizes.width, 300);
  EXPECT_EQ(sizes.height, 300);
  profile.WriteProfileInt("10020", "WidthLeft", 5);
  // Despite its name, WidthRight holds the height. The stored width of 5 is raised to 20 on
  // loading.
  profile.WriteProfileInt("10020", "WidthRight", 140);
  sizes.Load(profile, 10020);
  EXPECT_EQ(sizes.width, 20);
  EXPECT_EQ(sizes.height, 140);

  // Only the dimension that the edge changes is taken over, so the 999 in each rectangle is
  // ignored.
  sizes.Apply(SizingEdge::Top, {0, 0, 999, 222});
  EXPECT_EQ(sizes.height, 222);
  EXPECT_EQ(sizes.width, 20);
  sizes.Apply(SizingEdge::Right, {0, 0, 180, 999});
  EXPECT_EQ(sizes.width, 180);
  sizes.Save(profile, 10020);
  EXPECT_EQ(profile.GetProfileInt("10020", "WidthLeft", 0), 180);
  EXPECT_EQ(profile.GetProfileInt("10020", "WidthRight", 0), 222);
}

TEST(SizingEdges, FloatingFramePresses) {
  EXPECT_FALSE(PressOnFloatingFrame(FrameHit::Caption, 10018).barTracks);
  EXPECT_FALSE(PressOnFloatingFrame(FrameHit::Right, 59392).barTracks);
  FloatingEdgePress right = PressOnFloatingFrame(FrameHit::Right, 10018);
  EXPECT_TRUE(right.barTracks);
  EXPECT_EQ(right.edge, SizingEdge::Right);
  // A corner press is still handled by the bar but names no single edge, so barTracks has to be
  // tested apart from edge.
  FloatingEdgePress corner = PressOnFloatingFrame(FrameHit::BottomRight, 10020);
  EXPECT_TRUE(corner.barTracks);
  EXPECT_EQ(corner.edge, SizingEdge::None);
}

#include "app/logic/CopiedCells.h"

TEST(CopiedCells, NumbersWithTheirLabels) {
  CopiedCells plain = ReadCopiedCells("1\t2\r\n3\t4.5\r\n");
  ASSERT_TRUE(plain.error.empty());
  EXPECT_EQ(plain.rows, 2);
  EXPECT_EQ(plain.cols, 2);
  EXPECT_DOUBLE_EQ(plain.at(1, 1), 4.5);
  EXPECT_TRUE(plain.rowLabels.empty());

  // The empty first cell marks a header row and a label column, so 1990 is a label here although
  // it is a number. Labels are not counted in rows and cols.
  CopiedCells labelled = ReadCopiedCells("\tGDP\tCONS\r1990\t10\t7\r1991\t11\t-8e2");
  ASSERT_TRUE(labelled.error.empty()) << labelled.error;
  EXPECT_EQ(labelled.rows, 2);
  EXPECT_EQ(labelled.cols, 2);
  EXPECT_EQ(labelled.columnLabels, (std::vector<std::string>{"GDP", "CONS"}));
  EXPECT_EQ(labelled.rowLabels, (std::vector<std::string>{"1990", "1991"}));
  EXPECT_DOUBLE_EQ(labelled.at(1, 1), -800.0);

  CopiedCells named = ReadCopiedCells("a\t1\nb\t2\n");
  EXPECT_EQ(named.rowLabels, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(named.cols, 1);

  EXPECT_EQ(ReadCopiedCells("").error, "Rows and cols should be greater than 0, current rows = 0, cols =0");
  // Text in the first column makes row labels, but text among the numbers is an error.
  EXPECT_FALSE(ReadCopiedCells("1\t2\n3\tx\n").error.empty());
}
