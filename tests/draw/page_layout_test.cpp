// The pages of a drawing: the background grid, the margin guides at their
// true size, the printed pages' order and the header and footer points.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/logic/DrawPageLayout.h"

namespace {

// Checks page geometry against coordinates worked out by hand for pages of 850 x 1100 units, with
// y falling from 0 down the drawing. A page number becomes a cell, the cell an origin, and header
// and footer points are then fitted into boxes that must stay on that page. VerticalXs picks the
// upright lines of one style and sorts them, so the grid and guide checks do not depend on the
// order in which lines are produced.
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
  // Tenths are 85 units apart. Each page has nine inside its edges, less the one at its middle,
  // which is drawn as a half line: 2 x 8 = 16.
  EXPECT_EQ(tenths.size(), 16u);
  EXPECT_EQ(tenths.front(), 85);
  EXPECT_TRUE(std::find(tenths.begin(), tenths.end(), 425) == tenths.end());
  bool halfRow = false;
  for (const GridLine& l : grid) halfRow |= l.style == GridLine::kPageHalf && l.from.y == -550 && l.to.y == -550;
  EXPECT_TRUE(halfRow);
}

TEST(DrawPageLayout, PagesAreNumberedRowByRow) {
  // Cells are {column, row}, both counted from 1: with two pages across, page 3 starts the second
  // row.
  EXPECT_EQ(PageCellOf(1, 2), (PageCell{1, 1}));
  EXPECT_EQ(PageCellOf(2, 2), (PageCell{2, 1}));
  EXPECT_EQ(PageCellOf(3, 2), (PageCell{1, 2}));
  EXPECT_EQ(PageCellOf(4, 2), (PageCell{2, 2}));
  EXPECT_EQ(PageOrigin(PageCellOf(4, 2), {850, 1100}), (DrawPoint{850, -1100}));
}

TEST(DrawPageLayout, MarginsAtTheirTrueSize) {
  EXPECT_EQ(MarginToDrawing(1440), 100);
  // 1800 x 100 / 1440 = 125.
  EXPECT_EQ(MarginToDrawing(1800), 125);
  const HeaderFooterPoints p = HeaderFooterLayout({1, 1}, {850, 1100}, {1800, 1440, 1800, 1440}, 15);
  const int g = 2;  // 2 x 15 x 96 / 1440
  // Whole-number division drops the halves: 362 + 62 - 2 = 422 across, and 100 - 1100 - 2 = -1002
  // down.
  EXPECT_EQ(p.pageNumber, (DrawPoint{(850 - 125) / 2 + 125 / 2 - g, 100 - 1100 - g}));
  EXPECT_EQ(p.date, (DrawPoint{125, 100 - 1100 - g}));
  EXPECT_EQ(p.title, (DrawPoint{125, -100 + 10 * g}));
  const std::vector<GridLine> guides = MarginGuides({850, 1100}, 1, 1, {1800, 1440, 1800, 1440});
  EXPECT_EQ(VerticalXs(guides, GridLine::kTenth), (std::vector<int>{125, 725}));
}

TEST(DrawPageLayout, HeaderAndFooterStayOnThePageBetweenTheMargins) {
  // The rectangle carries four margin widths here, in the order left, top, right, bottom, not a
  // position.
  const DrawRect margins{1800, 1440, 1800, 1440};  // 125, 100, 125, 100 units
  const DrawSize page{850, 1100};
  const int h = 16;
  struct Case {
    const char* what;
    PageCell cell;
    // Text widths in drawing units; the margins leave 850 - 250 = 600 for them.
    int number, title, date;
  } cases[] = {
      {"short texts", {1, 1}, 30, 200, 150},
      {"a title wider than the margins leave", {2, 1}, 30, 2000, 150},
      {"a date that would run into the page number", {1, 2}, 30, 100, 560},
      {"a date wider than the room beside the number", {2, 2}, 30, 100, 590},
  };
  for (const Case& c : cases) {
    const HeaderFooterPoints at = HeaderFooterLayout(c.cell, page, margins, h);
    const HeaderFooterBoxes b = FitHeaderFooter(at, c.cell, page, margins, h, c.number, c.title, c.date);
    // The limits move with the cell: for {2, 2} a box must lie between 975 and 1575 across and
    // between -1100 and -2200 down.
    const DrawPoint o = PageOrigin(c.cell, page);
    for (const DrawRect& box : {b.pageNumber, b.title, b.date}) {
      EXPECT_GE(box.left, o.x + 125) << c.what;
      EXPECT_LE(box.right, o.x + 850 - 125) << c.what;
      EXPECT_LE(box.top, o.y) << c.what;
      EXPECT_GE(box.bottom, o.y - 1100) << c.what;
      EXPECT_EQ(box.top - box.bottom, h) << c.what;
    }
    EXPECT_EQ(b.title.Width(), std::min(c.title, 600)) << c.what;
    // As y falls downwards, a top below the other's bottom is the smaller number. Boxes that
    // merely touch do not count as apart.
    const bool apart = b.date.right < b.pageNumber.left || b.date.left > b.pageNumber.right ||
                       b.date.top < b.pageNumber.bottom || b.date.bottom > b.pageNumber.top;
    EXPECT_TRUE(apart) << c.what;
  }
  // Without margins the footer still ends on the page, the date on a line
  // of its own above the page number when none is left below it.
  const HeaderFooterPoints at = HeaderFooterLayout({1, 1}, page, {}, h);
  // A date of 840 leaves no room beside the number on an 850 page. The number spans -1100 to
  // -1084, so the date's bottom lies at -1076, half a line height above it.
  const HeaderFooterBoxes b = FitHeaderFooter(at, {1, 1}, page, {}, h, 30, 0, 840);
  EXPECT_EQ(b.pageNumber.bottom, -1100);
  EXPECT_EQ(b.date.bottom, b.pageNumber.top + 8);
  // Each page's guides lie on that page.
  for (const GridLine& line : PageMarginGuides({2, 2}, page, margins)) {
    // Both ends are checked, and a guide may lie exactly on the page edge.
    for (DrawPoint p : {line.from, line.to}) {
      EXPECT_GE(p.x, 850);
      EXPECT_LE(p.x, 1700);
      EXPECT_LE(p.y, -1100);
      EXPECT_GE(p.y, -2200);
    }
  }
}

}  // namespace
