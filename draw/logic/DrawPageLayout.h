#pragma once
// The pages of a drawing as the view shows and the printer prints them:
// the background grid (page edges, page halves, tenths), the margin guides,
// which page of the grid of pages a printed page number is, and where the
// header and footer texts go. Everything in drawing coordinates (y up, the
// drawing's top-left at the origin).
#include <vector>

#include "draw/logic/DrawTypes.h"

struct GridLine {
  enum Style { kPageEdge, kPageHalf, kTenth, kFrame };
  Style style = kPageEdge;
  DrawPoint from, to;
  friend bool operator==(const GridLine&, const GridLine&) = default;
};

// The background grid of a drawing of total size over its pages.
std::vector<GridLine> BackgroundGrid(DrawSize total, int across, int down);

// A margin in twips as drawing units, at its true size (1440 twips are an
// inch, 100 units).
int MarginToDrawing(int twips);

// The dotted margin guides of every page.
std::vector<GridLine> MarginGuides(DrawSize total, int across, int down, const DrawRect& marginsTwips);

// Page n (from 1) of a grid of pages across: its column and row from 1,
// numbered row by row from the top-left.
struct PageCell {
  int column = 1;
  int row = 1;
  friend bool operator==(const PageCell&, const PageCell&) = default;
};
PageCell PageCellOf(int page, int across);

// Where the page's own part of the drawing lies: its top-left corner.
DrawPoint PageOrigin(const PageCell& cell, DrawSize pageSize);

// The points (top-left of each text) of the page number, the title and
// the date on a printed page; textHeight is the height of "A" in the
// header font, in drawing units.
struct HeaderFooterPoints {
  DrawPoint pageNumber, title, date;
};
HeaderFooterPoints HeaderFooterLayout(const PageCell& cell, DrawSize pageSize, const DrawRect& marginsTwips,
                                      int textHeight);

// The boxes (y up) the three texts take on the printed page, from the
// points above and the texts' widths and height in drawing units: each
// lies within the page and between its left and right margins (a wider
// text is cut to that width); the date moves to the right margin, or a
// line below the page number, rather than run into the page number.
struct HeaderFooterBoxes {
  DrawRect pageNumber, title, date;
};
HeaderFooterBoxes FitHeaderFooter(const HeaderFooterPoints& points, const PageCell& cell, DrawSize pageSize,
                                  const DrawRect& marginsTwips, int textHeight, int pageNumberWidth, int titleWidth,
                                  int dateWidth);

// The margin guides of one page only (the guides of page cell).
std::vector<GridLine> PageMarginGuides(const PageCell& cell, DrawSize pageSize, const DrawRect& marginsTwips);
