// The ruler's marks: clicks snap to the unit's step and make tab stops,
// the 33rd is refused and one dragged off the ruler is freed, the left
// indent's box carries the first line along within both bounds, and a
// drag ends in the paragraph format the view gets.
#include <gtest/gtest.h>

#include "editor/logic/RulerModel.h"

namespace {

// A ruler in inches at 96 pixels per inch over a letter page with
// 1.25-inch margins (text 6 inches wide), no indents, no tab stops.
RulerModel InchRuler() {
  RulerModel ruler;
  ruler.scale = RulerScaleOfUnit(0);
  ruler.pixelsPerInch = 96;
  ruler.pageWidth = 12240;
  ruler.leftMargin = ruler.rightMargin = 1800;
  ParaFormatRecord pf;
  pf.dwMask = ParaFormatRecord::kStartIndent | ParaFormatRecord::kOffset | ParaFormatRecord::kRightIndent;
  ruler.SetFromParaFormat(pf);
  return ruler;
}

int Pixels(double inches) { return static_cast<int>(inches * 96); }

ParaFormatRecord Dragged(RulerModel& ruler) {
  ParaFormatRecord pf;
  ruler.FillParaFormat(pf);
  return pf;
}

}  // namespace

TEST(RulerModel, ClicksSnapToTheUnitsStepAndMakeTabStops) {
  EXPECT_EQ(InchRuler().Snap(1483), 1440);  // 1.03 inches
  EXPECT_EQ(InchRuler().Snap(1498), 1530);  // 1.04 inches
  const std::pair<double, int> clicks[] = {{1.0, 1440}, {1.03, 1440}, {1.04, 1530}, {2.5, 3600}};
  for (const auto& [inches, tab] : clicks) {
    RulerModel ruler = InchRuler();
    const int mark = ruler.BeginDrag(Pixels(inches), 4);
    EXPECT_EQ(mark, RulerModel::kFirstTab) << inches;
    EXPECT_TRUE(ruler.EndDrag());
    const ParaFormatRecord pf = Dragged(ruler);
    ASSERT_EQ(pf.cTabCount, 1) << inches;
    EXPECT_EQ(pf.rgxTabs[0], tab) << inches;
  }
}

TEST(RulerModel, ThirtyTwoTabStopsAtMostAndOneDraggedOffIsFreed) {
  RulerModel ruler = InchRuler();
  for (int i = 0; i < 32; ++i) {
    ASSERT_NE(ruler.BeginDrag(Pixels(0.1 + 0.15 * i), 2), RulerModel::kNoMark) << i;
    ruler.EndDrag();
  }
  EXPECT_EQ(Dragged(ruler).cTabCount, 32);
  // No room for another on empty space (past the last stop).
  EXPECT_EQ(ruler.BeginDrag(Pixels(5.9), 2), RulerModel::kNoMark);
  EXPECT_FALSE(ruler.EndDrag());
  // Dragging a stop off the strip frees it; then a new one can be made.
  const RulerModel::Box box = ruler.MarkBox(RulerModel::kFirstTab + 3);
  ASSERT_GT(box.width, 0);
  const int mark = ruler.BeginDrag(box.x + 1, box.y + 1);
  ASSERT_GE(mark, RulerModel::kFirstTab);
  ruler.DragTo(box.x + 20, false);
  ruler.EndDrag();
  EXPECT_EQ(Dragged(ruler).cTabCount, 31);
  EXPECT_NE(ruler.BeginDrag(Pixels(5.9), 2), RulerModel::kNoMark);
}

TEST(RulerModel, TheLeftIndentBoxCarriesTheFirstLineWithinBothBounds) {
  RulerModel ruler = InchRuler();
  ParaFormatRecord pf;
  pf.dwMask = ParaFormatRecord::kStartIndent | ParaFormatRecord::kOffset | ParaFormatRecord::kRightIndent;
  pf.dxStartIndent = 1440;  // first line at 1 inch
  pf.dxOffset = -720;       // the other lines at 0.5 inch
  pf.dxRightIndent = 2880;  // right indent at 4 inches from the left
  ruler.SetFromParaFormat(pf);

  // The box, dragged 1 inch to the right, moves both marks by 1 inch.
  RulerModel::Box box = ruler.MarkBox(RulerModel::kLeftIndentBox);
  ASSERT_EQ(ruler.BeginDrag(box.x + 4, box.y + 2), RulerModel::kLeftIndentBox);
  ruler.DragTo(Pixels(1.5), true);
  EXPECT_EQ(ruler.position(RulerModel::kLeftIndentBox), 2160);
  EXPECT_EQ(ruler.position(RulerModel::kFirstLineIndent), 2880);
  // Further right it stops where the first line meets the right indent.
  ruler.DragTo(Pixels(3.9), true);
  EXPECT_EQ(ruler.position(RulerModel::kFirstLineIndent), 5760);
  EXPECT_EQ(ruler.position(RulerModel::kLeftIndentBox), 5040);
  ruler.EndDrag();
  pf = Dragged(ruler);
  EXPECT_EQ(pf.dxStartIndent, 5760);
  EXPECT_EQ(pf.dxOffset, -720);
  EXPECT_EQ(pf.dxRightIndent, 2880);

  // The triangle moves the left indent alone: the offset changes.
  const RulerModel::Box triangle = ruler.MarkBox(RulerModel::kLeftIndentTriangle);
  ASSERT_EQ(ruler.BeginDrag(triangle.x + 4, triangle.y + 4), RulerModel::kLeftIndentTriangle);
  ruler.DragTo(Pixels(1.0), true);
  ruler.EndDrag();
  pf = Dragged(ruler);
  EXPECT_EQ(pf.dxStartIndent, 5760);
  EXPECT_EQ(pf.dxOffset, 1440 - 5760);

  // The right indent never passes the larger of the two left marks.
  const RulerModel::Box right = ruler.MarkBox(RulerModel::kRightIndent);
  ASSERT_EQ(ruler.BeginDrag(right.x + 4, right.y + 4), RulerModel::kRightIndent);
  ruler.DragTo(Pixels(0.2), true);
  ruler.EndDrag();
  EXPECT_EQ(Dragged(ruler).dxRightIndent, ruler.TextWidth() - 5760);
}

TEST(RulerModel, TabStopsAreWrittenSortedAndOnce) {
  RulerModel ruler = InchRuler();
  ParaFormatRecord pf;
  pf.dwMask = ParaFormatRecord::kTabStops;
  pf.cTabCount = 3;
  pf.rgxTabs[0] = 2880;
  pf.rgxTabs[1] = 1440;
  pf.rgxTabs[2] = 1440;
  ruler.SetFromParaFormat(pf);
  const ParaFormatRecord out = Dragged(ruler);
  ASSERT_EQ(out.cTabCount, 2);
  EXPECT_EQ(out.rgxTabs[0], 1440);
  EXPECT_EQ(out.rgxTabs[1], 2880);
  EXPECT_EQ(out.dwMask, ParaFormatRecord::kStartIndent | ParaFormatRecord::kRightIndent | ParaFormatRecord::kOffset |
                            ParaFormatRecord::kTabStops);
  // No unit: no scale and no snapping.
  EXPECT_EQ(RulerScaleOfUnit(7).twipsPerUnit, 0);
}
