// The pages of a drawing: the background grid, the margin guides at their
// true size, the printed pages' order and the header and footer points.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/logic/DrawPageLayout.h"

namespace {

std::vector<int> VerticalXs(const std::vector<GridLine>& lines, GridLine::Style style) {
  std::vector<int> xs;
  for (const GridLine& l : lines)
    if (l.style == style && l.from.x == l.to.x) xs.push_back(l.from.x);
  std::sort(xs.begin(), xs.end());
  return xs;
}

TEST(DrawPageLayout, GridOfTwoPagesAcross) {
  const std::vector<GridLine> grid = BackgroundGrid({1700, 1100}, 2, 1);
  EXPECT_EQ(VerticalXs(grid, GridLine::kPageEdge), (std::vector<int>{0, 850, 1700}));
  EXPECT_EQ(VerticalXs(grid, GridLine::kPageHalf), (std::vector<int>{425, 1275}));
  const std::vector<int> tenths = VerticalXs(grid, GridLine::kTenth);
  EXPECT_EQ(tenths.size(), 16u);
  EXPECT_EQ(tenths.front(), 85);
  EXPECT_TRUE(std::find(tenths.begin(), tenths.end(), 425) == tenths.end());
  bool halfRow = false;
  for (const GridLine& l : grid) halfRow |= l.style == GridLine::kPageHalf && l.from.y == -550 && l.to.y == -550;
  EXPECT_TRUE(halfRow);
}

TEST(DrawPageLayout, PagesAreNumberedRowByRow) {
  EXPECT_EQ(PageCellOf(1, 2), (PageCell{1, 1}));
  EXPECT_EQ(PageCellOf(2, 2), (PageCell{2, 1}));
  EXPECT_EQ(PageCellOf(3, 2), (PageCell{1, 2}));
  EXPECT_EQ(PageCellOf(4, 2), (PageCell{2, 2}));
  EXPECT_EQ(PageOrigin(PageCellOf(4, 2), {850, 1100}), (DrawPoint{850, -1100}));
}

TEST(DrawPageLayout, MarginsAtTheirTrueSize) {
  EXPECT_EQ(MarginToDrawing(1440), 100);
  EXPECT_EQ(MarginToDrawing(1800), 125);
  const HeaderFooterPoints p = HeaderFooterLayout({1, 1}, {850, 1100}, {1800, 1440, 1800, 1440}, 15);
  const int g = 2;  // 2 x 15 x 96 / 1440
  EXPECT_EQ(p.pageNumber, (DrawPoint{(850 - 125) / 2 + 125 / 2 - g, 100 - 1100 - g}));
  EXPECT_EQ(p.date, (DrawPoint{125, 100 - 1100 - g}));
  EXPECT_EQ(p.title, (DrawPoint{125, -100 + 10 * g}));
  const std::vector<GridLine> guides = MarginGuides({850, 1100}, 1, 1, {1800, 1440, 1800, 1440});
  EXPECT_EQ(VerticalXs(guides, GridLine::kTenth), (std::vector<int>{125, 725}));
}

}  // namespace
