/*
 * Works out the lines and text boxes of a drawing's pages from page sizes, margins and text sizes.
 * Nothing is kept between calls; margins come in as twips, the rest in drawing units, with y
 * falling from 0 at the top to negative values. PageCellOf turns a page number into a cell and
 * PageOrigin the cell into a corner, from which the margin guides are measured. HeaderFooterLayout
 * gives the preferred points, which FitHeaderFooter then turns into boxes.
 */
#include "draw/logic/DrawPageLayout.h"

#include <algorithm>
#include <cstdlib>

#include "draw/logic/DrawObjects.h"

std::vector<GridLine> BackgroundGrid(DrawSize total, int across, int down) {
  std::vector<GridLine> lines;
  if (across < 1 || down < 1) return lines;
  const int W = total.cx, H = total.cy;
  const int PW = std::abs(W) / across, PH = std::abs(H) / down;
  const int TW = PW / 10, TH = PH / 10;
  for (int i = 0; i <= across; ++i) {
    lines.push_back({GridLine::kPageEdge, {i * PW, 0}, {i * PW, -H}});
    if (i < across) lines.push_back({GridLine::kPageHalf, {i * PW + PW / 2, 0}, {i * PW + PW / 2, -H}});
  }
  for (int j = 0; j < down; ++j) {
    lines.push_back({GridLine::kPageEdge, {0, -j * PH}, {W, -j * PH}});
    lines.push_back({GridLine::kPageHalf, {0, -j * PH - PH / 2}, {W, -j * PH - PH / 2}});
  }
  // Multiples of five are left to the edge and half lines above: with 850 units a page the step is
  // 85, so k = 5 would fall on the half at 425 and k = 10 on the edge at 850.
  for (int k = 1; k < 10 * across; ++k)
    if (k % 5 != 0) lines.push_back({GridLine::kTenth, {k * TW, 0}, {k * TW, -H}});
  for (int k = 1; k < 10 * down; ++k)
    if (k % 5 != 0) lines.push_back({GridLine::kTenth, {0, -k * TH}, {W, -k * TH}});
  lines.push_back({GridLine::kFrame, {0, 0}, {W, 0}});
  lines.push_back({GridLine::kFrame, {W, 0}, {W, -H}});
  lines.push_back({GridLine::kFrame, {W, -H}, {0, -H}});
  lines.push_back({GridLine::kFrame, {0, -H}, {0, 0}});
  return lines;
}

// 720 twips give 50 units; 567 give 39.375, rounded to 39.
int MarginToDrawing(int twips) { return MulDiv(twips, 100, 1440); }

std::vector<GridLine> PageMarginGuides(const PageCell& cell, DrawSize page, const DrawRect& m) {
  const int PW = page.cx, PH = page.cy;
  const int left = MarginToDrawing(m.left), top = MarginToDrawing(m.top), right = MarginToDrawing(m.right),
            bottom = MarginToDrawing(m.bottom);
  const DrawPoint origin = PageOrigin(cell, page);
  const int x0 = origin.x, y0 = origin.y;
  return {{GridLine::kTenth, {x0, y0 - top}, {x0 + PW, y0 - top}},
          {GridLine::kTenth, {x0, y0 - PH + bottom}, {x0 + PW, y0 - PH + bottom}},
          {GridLine::kTenth, {x0 + left, y0}, {x0 + left, y0 - PH}},
          {GridLine::kTenth, {x0 + PW - right, y0}, {x0 + PW - right, y0 - PH}}};
}

std::vector<GridLine> MarginGuides(DrawSize total, int across, int down, const DrawRect& m) {
  std::vector<GridLine> lines;
  if (across < 1 || down < 1) return lines;
  const DrawSize page{total.cx / across, total.cy / down};
  for (int c = 1; c <= across; ++c)
    for (int r = 1; r <= down; ++r)
      for (const GridLine& line : PageMarginGuides({c, r}, page, m)) lines.push_back(line);
  return lines;
}

PageCell PageCellOf(int page, int across) {
  if (across < 1 || page < 1) return {};
  // The last column needs its own case because the remainder is 0 there: with 3 across, page 6 is
  // column 3 of row 2, while page 7 is column 1 of row 3.
  if (page % across == 0) return {across, page / across};
  return {page % across, page / across + 1};
}

DrawPoint PageOrigin(const PageCell& cell, DrawSize pageSize) {
  // Rows go down while y grows up, hence the minus: column 2, row 3 of 850 by 1100 pages starts at
  // (850, -2200).
  return {(cell.column - 1) * pageSize.cx, -(cell.row - 1) * pageSize.cy};
}

HeaderFooterPoints HeaderFooterLayout(const PageCell& cell, DrawSize page, const DrawRect& m, int textHeight) {
  const int x0 = (cell.column - 1) * page.cx;
  const int y0 = -(cell.row - 1) * page.cy;
  const int L = MarginToDrawing(m.left), T = MarginToDrawing(m.top), R = MarginToDrawing(m.right),
            B = MarginToDrawing(m.bottom);
  const int g = MulDiv(2 * textHeight, 96, 1440);
  HeaderFooterPoints p;
  // The x is the middle between the margins, moved left by g: (850 - 100) / 2 + 100 / 2 = 425
  // before g comes off.
  p.pageNumber = {x0 + (page.cx - R) / 2 + L / 2 - g, y0 + B - page.cy - g};
  p.title = {x0 + L, y0 - T + 10 * g};
  p.date = {x0 + L, y0 + B - page.cy - g};
  return p;
}

HeaderFooterBoxes FitHeaderFooter(const HeaderFooterPoints& at, const PageCell& cell, DrawSize page,
                                  const DrawRect& m, int h, int numberWidth, int titleWidth, int dateWidth) {
  const DrawPoint origin = PageOrigin(cell, page);
  const int pageLeft = origin.x, pageRight = origin.x + page.cx;
  const int pageTop = origin.y, pageBottom = origin.y - page.cy;
  const int left = std::min(pageRight, pageLeft + MarginToDrawing(m.left));
  const int right = std::max(left, pageRight - MarginToDrawing(m.right));
  const int room = right - left;
  // A box of a text at a point: cut to the room between the margins,
  // moved in between them, and kept on the page from top to bottom.
  auto box = [&](DrawPoint p, int width) {
    width = std::min(width, room);
    const int x = std::clamp(p.x, left, right - width);
    // The inner min covers a text taller than the page, where the lower bound would otherwise pass
    // the upper one and std::clamp would be undefined.
    const int y = std::clamp(p.y, std::min(pageTop, pageBottom + h), pageTop);
    return DrawRect(x, y, x + width, y - h);
  };
  HeaderFooterBoxes boxes;
  boxes.title = box(at.title, titleWidth);
  boxes.pageNumber = box(at.pageNumber, numberWidth);
  boxes.date = box(at.date, dateWidth);
  // A date ending at 440 meets a page number starting at 420. The right margin is tried first,
  // then a place below the number if a whole line still fits on the page, else one above it.
  if (numberWidth > 0 && dateWidth > 0 && boxes.date.right >= boxes.pageNumber.left) {
    const int gap = std::max(1, h / 2);
    const DrawRect atRight = box({right - dateWidth, at.date.y}, dateWidth);
    if (atRight.left > boxes.pageNumber.right + gap)
      boxes.date = atRight;
    else if (boxes.pageNumber.bottom - gap - h >= pageBottom)
      boxes.date = box({at.date.x, boxes.pageNumber.bottom - gap}, dateWidth);
    else
      boxes.date = box({at.date.x, boxes.pageNumber.top + gap + h}, dateWidth);
  }
  return boxes;
}
