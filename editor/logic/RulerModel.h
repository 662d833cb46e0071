#pragma once
// The ruler above a rich-text view, without widgets: the page's text width
// in the user's unit, the paragraph's indent marks and tab stops, which
// mark a point hits, and what a drag does to the marks. A drag ends by
// writing the marks into a paragraph format.
//
// Positions are twips from the page's left margin; pixels are ruler
// pixels from the same origin (the widget shifts them by its scroll).
#include <array>

#include "editor/logic/RichFormats.h"

// The scale of a unit: twips per unit, the small, medium and large
// divisions and the step a dragged mark moves by (twips). Twips per unit
// 0 means no unit: the ruler paints no scale.
struct RulerScale {
  int twipsPerUnit = 0;
  int smallDivision = 0;
  int mediumDivision = 0;
  int largeDivision = 0;
  int minimumMove = 0;
};
// The scales of the display units: 0 inches, 1 centimetres, 2 points,
// 3 picas; another unit gives no scale.
RulerScale RulerScaleOfUnit(int unit);

// Twips from pixels and back, rounded to the nearest as the ruler's
// arithmetic is.
int RulerMulDiv(int value, int numerator, int denominator);

class RulerModel {
 public:
  static constexpr int kTabCount = ParaFormatRecord::kMaxTabStops;
  // The marks, in the order a click tries them.
  enum Mark : int {
    kNoMark = -1,
    kLeftIndentBox = 0,     // moves the left indent and the first line together
    kLeftIndentTriangle,    // moves the left indent alone
    kFirstLineIndent,
    kRightIndent,
    kFirstTab,              // kFirstTab + i: tab stop i
  };
  // Height of the strip in pixels (rows 0 to 16).
  static constexpr int kStripHeight = 17;

  RulerScale scale;
  int pixelsPerInch = 96;
  int pageWidth = 12240;  // twips (8.5 inches)
  int leftMargin = 1800, rightMargin = 1800;

  int TextWidth() const { return pageWidth - leftMargin - rightMargin; }
  int PageRight() const { return pageWidth - leftMargin; }
  int ToPixels(int twips) const { return RulerMulDiv(twips, pixelsPerInch, 1440); }
  int ToTwips(int pixels) const { return RulerMulDiv(pixels, 1440, pixelsPerInch); }

  // The marks of a paragraph format: the first line at the start indent,
  // the left indent at start + offset, the right indent measured from the
  // text's right edge, the tab stops.
  void SetFromParaFormat(const ParaFormatRecord& pf);
  // Writes the marks into pf: start indent, right indent, offset and tab
  // stops (the distinct non-zero positions, ascending).
  void FillParaFormat(ParaFormatRecord& pf);

  int position(int mark) const;
  int tab(int i) const { return m_tabs[static_cast<std::size_t>(i)]; }
  int minimum(int mark) const;
  int maximum(int mark) const;
  // The rectangle of a mark in ruler pixels (x, y, width, height); a free
  // tab stop has none (width 0).
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  };
  Box MarkBox(int mark) const;

  // A button press at a ruler pixel: the mark hit, else a free tab stop
  // (a new one), else kNoMark when all tab stops are in use. The chosen
  // mark is dragged until EndDrag.
  int BeginDrag(int px, int py);
  // The pointer moved to a ruler pixel while dragging; inside tells
  // whether it is on the strip (a tab stop dragged off it is removed).
  void DragTo(int px, bool inside);
  // Ends the drag; true when a mark was dragged.
  bool EndDrag();
  int dragged() const { return m_dragged; }

  // The nearest multiple of the minimum move for a position (positive
  // positions; others as the ruler's arithmetic gives them).
  int Snap(int twips) const;
  // The tab stops sorted ascending by position, free ones (0) first.
  void SortTabs();

 private:
  void SetMarginBounds();
  void Track(int twips, bool inside);

  int m_leftIndent = 0, m_firstLine = 0, m_rightIndent = 0;
  std::array<int, kTabCount> m_tabs{};
  // Bounds of the marks during a drag (tab stops share one pair).
  int m_leftMin = 0, m_leftMax = 0, m_firstMin = 0, m_firstMax = 0, m_rightMin = 0, m_rightMax = 0;
  int m_tabMin = 0, m_tabMax = 100;
  int m_dragged = kNoMark;
};
