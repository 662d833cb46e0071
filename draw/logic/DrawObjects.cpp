/*
 * Holds the geometry and behaviour of drawing objects: handles, hit tests, moves, connectors and
 * copies. A drag enters through MoveHandleTo, which changes the rectangle, the points or a shape
 * value and ends in Changed, the report to the document. Connectors and the objects they are
 * attached to know each other by plain pointers, which Connect, Disconnect and the destructor keep
 * in step; UpdateConnectorEnds pulls a connector's ends to the attached handles. Coordinates have
 * y up, so a rectangle's top is usually its greater y, whereas Normalized makes top the smaller
 * one.
 */
#include "draw/logic/DrawObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/logic/DrawingModel.h"
#include "windows/logic/ChartCommands.h"

namespace {

constexpr std::uint32_t kMaskSize = 0x80000000u;
constexpr std::uint32_t kMaskFace = 0x20000000u;
constexpr std::uint32_t kMaskCharSet = 0x08000000u;

// Whether the even-odd region of the points holds point (x, y).
bool PolygonContains(const std::vector<DrawPoint>& points, double x, double y) {
  bool inside = false;
  const std::size_t n = points.size();
  // j trails i by one and starts at the last point, so the closing edge is tested too. Without
  // points the loop does not run.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = points[i].x, yi = points[i].y, xj = points[j].x, yj = points[j].y;
    // Flips the answer for each edge crossed to the right of the point. The first condition passes
    // only edges with ends on different sides of y, which also keeps yj - yi from being zero. In a
    // square from 0 to 10, point (5, 5) crosses the edge at x = 10 but not the one at x = 0: one
    // flip, inside.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Whether segments p1-p2 and q1-q2 meet.
bool SegmentsMeet(DrawPoint p1, DrawPoint p2, DrawPoint q1, DrawPoint q2) {
  // The sign tells on which side of the line a-b point c lies, and 0 means on the line. The
  // products are taken in 64 bits, as those of two ints may not fit an int.
  auto cross = [](DrawPoint a, DrawPoint b, DrawPoint c) {
    return static_cast<long long>(b.x - a.x) * (c.y - a.y) - static_cast<long long>(b.y - a.y) * (c.x - a.x);
  };
  // Decides only for a point already known to lie on the line a-b.
  auto within = [](DrawPoint a, DrawPoint b, DrawPoint c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
  };
  const long long d1 = cross(q1, q2, p1), d2 = cross(q1, q2, p2), d3 = cross(p1, p2, q1), d4 = cross(p1, p2, q2);
  // A true crossing: the ends of each segment lie strictly on different sides of the other. What
  // remains is an end touching the other segment, which also covers overlapping segments on one
  // line.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return (d1 == 0 && within(q1, q2, p1)) || (d2 == 0 && within(q1, q2, p2)) || (d3 == 0 && within(p1, p2, q1)) ||
         (d4 == 0 && within(p1, p2, q2));
}

}  // namespace

// Computes a * b / c with a 64-bit product. MulDiv(100, 10, 254) gives 3 with remainder 238, and
// as twice 238 exceeds 254 the result is 4; with -100 it is -4. A zero divisor gives -1, which a
// caller cannot tell from a real -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  long long q = product / c;
  const long long r = product % c;
  // Round half away from zero.
  if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c))) q += ((product < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

// HIMETRIC counts hundredths of a millimetre, so a drawing unit is a hundredth of an inch: 2540
// becomes 100.
int HimetricToDrawing(int himetric) { return MulDiv(himetric, 10, 254); }
int DrawingToHimetric(int units) { return MulDiv(units, 254, 10); }

// --- items

std::unique_ptr<CDrawItem> CDrawItem::Clone() const {
  // The owner is left out of the copy; SetItem fills it in when an object takes the item.
  auto copy = std::make_unique<CDrawItem>();
  copy->kind = kind;
  copy->chart = chart;
  copy->storage = storage;
  copy->pictureDib = pictureDib;
  copy->userType = userType;
  return copy;
}

// --- the base object

CDrawObj::CDrawObj() = default;

CDrawObj::CDrawObj(const DrawRect& position, const DrawAttributes& defaults) : m_rcPosition(position) {
  // Offsets 0 to 75 come from the defaults, the application's own words
  // after them stay zero.
  m_attr = DrawAttributes{};
  m_attr.penWidth = defaults.penWidth;
  m_attr.penColor = defaults.penColor;
  m_attr.solidPen = defaults.solidPen;
  m_attr.fill = defaults.fill;
  m_attr.fillColor = defaults.fillColor;
  std::memcpy(m_attr.faceName, defaults.faceName, sizeof m_attr.faceName);
  m_attr.pointSize = defaults.pointSize;
  m_attr.charSet = defaults.charSet;
  m_attr.textColor = defaults.textColor;
  m_attr.further = defaults.further;
  m_attr.printPageNumber = m_attr.printTitle = m_attr.printDate = 0;
  m_attr.chartWidthFactor = m_attr.chartHeightFactor = 0;
  // From here on the pen and brush hold the object's own line and fill. The colour setters change
  // only these, so the values in m_attr stay as they were at creation.
  m_bOutline = 1;
  m_outlinePen.style = defaults.solidPen ? kPenInsideFrame : kPenDash;
  m_outlinePen.widthX = m_outlinePen.widthY = defaults.penWidth;
  m_outlinePen.color = defaults.penColor;
  m_bFill = defaults.fill;
  m_fillBrush.style = 0;
  m_fillBrush.color = defaults.fillColor;
  m_fillBrush.hatch = 0;
}

// Clears the pointers on both sides, so that neither a connector nor an attached object is left
// pointing at a deleted one.
CDrawObj::~CDrawObj() { Disconnect(true, true, true); }

// An object not yet in a document changes silently.
void CDrawObj::Changed() {
  if (m_pDocument) m_pDocument->ObjectChanged(this);
}

// Handles run clockwise from the top-left corner: odd numbers are corners, even ones the middles
// of sides. Other numbers give the top-left corner.
DrawPoint CDrawObj::RectHandle(int n) const {
  const DrawRect& r = m_rcPosition;
  const int xCenter = r.left + (r.right - r.left) / 2;
  const int yCenter = r.top + (r.bottom - r.top) / 2;
  switch (n) {
    case 1: return {r.left, r.top};
    case 2: return {xCenter, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, yCenter};
    case 5: return {r.right, r.bottom};
    case 6: return {xCenter, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, yCenter};
    default: return {r.left, r.top};
  }
}

int CDrawObj::GetHandleCount() const { return 8; }
DrawPoint CDrawObj::GetHandle(int n) const { return RectHandle(n); }

// Dragging a corner past the opposite side turns the diagonal. With left 0, right 100, top 0 and
// bottom -50, handle 3 sizes NESW; once right is below 0 it sizes NWSE.
HandleCursor CDrawObj::RectHandleCursor(int n) const {
  const DrawRect& r = m_rcPosition;
  // With y up a rectangle drawn left to right and top to bottom has
  // top > bottom; its top-right corner then sizes north-east.
  const bool upright = (r.left <= r.right) == (r.top > r.bottom);
  switch (n) {
    case 2:
    case 6: return HandleCursor::kSizeNS;
    case 4:
    case 8: return HandleCursor::kSizeWE;
    case 3:
    case 7: return upright ? HandleCursor::kSizeNESW : HandleCursor::kSizeNWSE;
    default: return upright ? HandleCursor::kSizeNWSE : HandleCursor::kSizeNESW;
  }
}

HandleCursor CDrawObj::GetHandleCursor(int n) const { return RectHandleCursor(n); }

// Returns the lowest-numbered handle within 4 units in both directions, edges included, or 0 when
// none is near.
int CDrawObj::FindHandleNear(DrawPoint point) const {
  const int count = GetHandleCount();
  for (int n = 1; n <= count; ++n) {
    const DrawPoint h = GetHandle(n);
    if (std::abs(h.x - point.x) <= 4 && std::abs(h.y - point.y) <= 4) return n;
  }
  return 0;
}

void CDrawObj::SetLineColor(ColorRef color) {
  m_outlinePen.color = color;
  Changed();
}

void CDrawObj::SetFillColor(ColorRef color) {
  m_fillBrush.color = color;
  Changed();
}

void CDrawObj::SetFont(const CharFormatRecord& format) {
  if (format.dwMask & (kMaskFace | kMaskCharSet)) {
    // Clearing the whole buffer and copying at most its size less one keeps the name terminated.
    std::memset(m_attr.faceName, 0, sizeof m_attr.faceName);
    std::strncpy(m_attr.faceName, format.szFaceName,
                 std::min(sizeof m_attr.faceName - 1, sizeof format.szFaceName));
    m_attr.charSet = format.bCharSet;
  }
  // The record's height is in twips, twentieths of a point: 240 gives 12 points.
  if (format.dwMask & kMaskSize) m_attr.pointSize = format.yHeight / 20;
  // The class is checked first because the cast itself checks nothing.
  if (m_bChart && Class() == DrawClass::kOle) SetChartFont(static_cast<CDrawOleObj*>(this)->Chart(), format);
  Changed();
}

// Line and fill come from the pen and brush, not from m_attr, whose copies the setters do not
// update.
void CDrawObj::SetAsDefault(DrawAttributes& defaults) const {
  defaults.penWidth = m_outlinePen.widthX;
  defaults.penColor = m_outlinePen.color;
  defaults.fill = m_bFill;
  defaults.fillColor = m_fillBrush.color;
  std::memcpy(defaults.faceName, m_attr.faceName, sizeof defaults.faceName);
  defaults.pointSize = m_attr.pointSize;
  defaults.charSet = m_attr.charSet;
  defaults.textColor = m_attr.textColor;
  defaults.further = m_attr.further;
  if (m_bChart && Class() == DrawClass::kOle) {
    const auto* ole = static_cast<const CDrawOleObj*>(this);
    // Without an item the defaults keep the chart factors they had.
    if (ole->m_pItem) {
      // Factor 1 stands for a chart of the natural extent.
      defaults.chartWidthFactor = static_cast<float>(ole->m_sizeExtent.cx) / kChartNaturalCx;
      defaults.chartHeightFactor = static_cast<float>(ole->m_sizeExtent.cy) / kChartNaturalCy;
    }
  }
}

void CDrawObj::MoveTo(const DrawRect& position) {
  // An unchanged position is not reported to the document.
  if (position == m_rcPosition) return;
  m_rcPosition = position;
  Changed();
}

// Half-open edges give neighbouring boxes no common point. With half 3 and a handle at (100, 100),
// x from 97 to 102 and y from 98 to 103 hit.
bool CDrawObj::InHandleBox(DrawPoint point, DrawPoint handle, double handleHalf) {
  // left <= x < right and bottom < y <= top of the handle's box (y up).
  return handle.x - handleHalf <= point.x && point.x < handle.x + handleHalf && handle.y - handleHalf < point.y &&
         point.y <= handle.y + handleHalf;
}

bool CDrawObj::HitHandles(DrawPoint point, double handleHalf, int& hit) const {
  const int count = GetHandleCount();
  for (int n = 1; n <= count; ++n) {
    if (InHandleBox(point, GetHandle(n), handleHalf)) {
      hit = n;
      return true;
    }
  }
  return false;
}

// The answer's meaning depends on selected: for a selected object it is a handle number and its
// inside does not count, otherwise 1 means the point is inside. 0 is a miss in both cases.
int CDrawObj::HitTest(DrawPoint point, double handleHalf, bool selected) const {
  if (selected) {
    int hit = 0;
    return HitHandles(point, handleHalf, hit) ? hit : 0;
  }
  const DrawRect& r = m_rcPosition;
  return r.left <= point.x && point.x < r.right && r.bottom < point.y && point.y <= r.top ? 1 : 0;
}

bool CDrawObj::Intersects(const DrawRect& rect) const { return RectsIntersect(m_rcPosition, rect); }

// A corner sets two sides and a middle handle one. The result is not normalized, so a handle
// dragged past the opposite side keeps its number for the rest of the drag.
void CDrawObj::MoveRectHandle(int n, DrawPoint point) {
  DrawRect r = m_rcPosition;
  switch (n) {
    case 2: r.top = point.y; break;
    case 3: r.right = point.x; r.top = point.y; break;
    case 4: r.right = point.x; break;
    case 5: r.right = point.x; r.bottom = point.y; break;
    case 6: r.bottom = point.y; break;
    case 7: r.left = point.x; r.bottom = point.y; break;
    case 8: r.left = point.x; break;
    default: r.left = point.x; r.top = point.y; break;
  }
  MoveTo(r);
}

void CDrawObj::MoveHandleTo(int n, DrawPoint point, bool) { MoveRectHandle(n, point); }

// Attachments and the document are not copied, so a copied connector has to be connected anew.
// Fields particular to a derived class are left to its own Clone.
void CDrawObj::CopyCommonTo(CDrawObj& clone) const {
  clone.m_bOutline = m_bOutline;
  clone.m_outlinePen = m_outlinePen;
  clone.m_bFill = m_bFill;
  clone.m_fillBrush = m_fillBrush;
  clone.m_strName = m_strName;
  clone.m_strFormat = m_strFormat;
  clone.m_nSkipRows = m_nSkipRows;
  clone.m_bChart = m_bChart;
  clone.m_bBendHorizontal = m_bBendHorizontal;
  clone.m_nBend = m_nBend;
  clone.m_bArrowStart = m_bArrowStart;
  clone.m_bArrowEnd = m_bArrowEnd;
  std::memcpy(clone.m_attr.faceName, m_attr.faceName, sizeof clone.m_attr.faceName);
  clone.m_attr.pointSize = m_attr.pointSize;
  clone.m_attr.charSet = m_attr.charSet;
  clone.m_attr.textColor = m_attr.textColor;
  clone.m_attr.further = m_attr.further;
  clone.m_textRows = m_textRows;
}

std::unique_ptr<CDrawObj> CDrawObj::Clone(const DrawAttributes& defaults) const {
  auto clone = std::make_unique<CDrawObj>(m_rcPosition, defaults);
  // Has to follow the constructor, which has just filled these fields from the defaults.
  CopyCommonTo(*clone);
  return clone;
}

// --- attachments

void CDrawObj::ForgetConnectorAt(CDrawObj* object) {
  // An object still holding the connector's other end keeps it in its list. The caller must
  // therefore have changed the pointer of the end that leaves; otherwise nothing is removed.
  if (!object || object == m_pFrom || object == m_pTo) return;
  auto& list = object->m_connectors;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CDrawObj::Connect(CDrawObj* object, int handle, bool start) {
  if (!object) return;
  // An end attached elsewhere leaves that object's list first, so that no
  // object keeps a connector that no longer follows it.
  CDrawObj* previous = start ? m_pFrom : m_pTo;
  if (start) {
    m_pFrom = object;
    m_nFromHandle = handle;
  } else {
    m_pTo = object;
    m_nToHandle = handle;
  }
  // Runs after the new pointer is set, as ForgetConnectorAt would otherwise still find the old end
  // attached. Reconnecting to the same object thus leaves the list as it is.
  ForgetConnectorAt(previous);
  auto& list = object->m_connectors;
  // A connector with both ends on one object is listed once.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.insert(list.begin(), this);
}

void CDrawObj::Disconnect(bool start, bool end, bool attached) {
  if (start && m_pFrom) {
    CDrawObj* from = m_pFrom;
    // Cleared before the call, because ForgetConnectorAt skips an object that is still an end.
    m_pFrom = nullptr;
    ForgetConnectorAt(from);
  }
  if (end && m_pTo) {
    CDrawObj* to = m_pTo;
    m_pTo = nullptr;
    ForgetConnectorAt(to);
  }
  if (attached) {
    // Clears the connectors' pointers directly; going through their Disconnect would erase from
    // the list being walked.
    for (CDrawObj* connector : m_connectors) {
      if (connector->m_pFrom == this) connector->m_pFrom = nullptr;
      if (connector->m_pTo == this) connector->m_pTo = nullptr;
    }
    m_connectors.clear();
  }
}

// Compares each attached end with its target handle and moves both ends in a single MoveTo, so the
// document hears of one change. Returns whether anything moved; a loose end stays where it is.
bool CDrawObj::UpdateConnectorEnds() {
  if (!IsConnector()) return false;
  bool moved = false;
  DrawRect r = m_rcPosition;
  if (m_pFrom) {
    const DrawPoint p = m_pFrom->GetHandle(m_nFromHandle);
    if (p != GetHandle(1)) {
      r.left = p.x;
      r.top = p.y;
      moved = true;
    }
  }
  if (m_pTo) {
    const DrawPoint p = m_pTo->GetHandle(m_nToHandle);
    if (p != GetHandle(EndHandle())) {
      r.right = p.x;
      r.bottom = p.y;
      moved = true;
    }
  }
  if (moved) MoveTo(r);
  return moved;
}

int CDrawObj::GetArrowRelation(const CDrawObj* other, bool shift, bool ctrl) const {
  if (!shift && !ctrl) return 0;
  // Connect puts newly listed connectors at the front, so they are looked at first.
  for (const CDrawObj* c : m_connectors) {
    const bool s = c->m_bArrowStart != 0, e = c->m_bArrowEnd != 0;
    const bool isFrom = c->m_pFrom == other;
    if (!isFrom && c->m_pTo != other) continue;
    if (shift && ctrl) {
      if (isFrom) return s ? 1 : e ? 2 : 3;
      return s ? 2 : e ? 1 : 3;
    }
    if (s == e) return 3;  // no arrows or both
    // One arrow: SHIFT marks the objects an arrow leads away from this
    // one to, CTRL the ones it comes from; the other arrow looks further.
    if (shift) {
      if (isFrom ? e : s) return 1;
    } else {
      if (isFrom ? s : e) return 2;
    }
  }
  return 0;
}

// --- the rectangle family

CDrawRect::CDrawRect(const DrawRect& position, const DrawAttributes& defaults) : CDrawObj(position, defaults) {
  m_nShapeKind = kShapeRectangle;
}

int CDrawRect::GetHandleCount() const {
  switch (m_nShapeKind) {
    case kShapeLine: return 2;
    case kShapeBrokenLine: return 5;
    case kShapeRoundRect: return 9;
    default: return 8;
  }
}

// Gives the x of a vertical middle piece or the y of a horizontal one. The offset counts from the
// smaller x or the greater y: with left 0, right 100 and bend 30 the piece stands at x = 30; with
// top 0, bottom -50 and bend -20 it lies at y = -20.
int CDrawRect::BendCoordinate() const {
  const DrawRect& r = m_rcPosition;
  return m_bBendHorizontal ? std::min(r.left, r.right) + m_nBend : std::max(r.top, r.bottom) + m_nBend;
}

// Accepts the running number up to GetHandleCount as well as the internal one, so 2 on a line
// means 5 and 2 to 4 on a broken line mean 9 to 11. GetHandleCursor and MoveHandleTo translate
// alike and have to stay in step.
DrawPoint CDrawRect::GetHandle(int n) const {
  const DrawRect& r = m_rcPosition;
  if (m_nShapeKind == kShapeLine && n == 2) n = 5;
  if (m_nShapeKind == kShapeBrokenLine) {
    if (n >= 2 && n <= 4) n += 7;
    if (n >= 9 && n <= 11) {
      const int b = BendCoordinate();
      if (m_bBendHorizontal) {
        if (n == 9) return {b, r.top};
        if (n == 10) return {b, r.bottom / 2 + r.top / 2};
        return {b, r.bottom};
      }
      if (n == 9) return {r.left, b};
      if (n == 10) return {r.left / 2 + r.right / 2, b};
      return {r.right, b};
    }
  }
  if (m_nShapeKind == kShapeRoundRect && n == 9) {
    const DrawRect p = r.Normalized();
    // The handle sits half the rounding inside the corner of the greatest x and y; MoveHandleTo
    // reverses this by doubling the distance.
    return {p.right - m_ptRounding.x / 2, p.bottom - m_ptRounding.y / 2};
  }
  return RectHandle(n);
}

HandleCursor CDrawRect::GetHandleCursor(int n) const {
  if (m_nShapeKind == kShapeLine && n == 2) n = 5;
  if (m_nShapeKind == kShapeBrokenLine) {
    if (n >= 2 && n <= 4) n += 7;
    if (n >= 9 && n <= 11) return m_bBendHorizontal ? HandleCursor::kSizeWE : HandleCursor::kSizeNS;
  }
  if (m_nShapeKind == kShapeRoundRect && n == 9) return HandleCursor::kSizeAll;
  return RectHandleCursor(n);
}

// The bend is reported by its internal number 9 rather than 2; both lead to the same handle in the
// other methods.
int CDrawRect::HitTest(DrawPoint point, double handleHalf, bool selected) const {
  // The first bend handle of a broken line lies on top of the others.
  if (selected && m_nShapeKind == kShapeBrokenLine && InHandleBox(point, GetHandle(9), handleHalf)) return 9;
  return CDrawObj::HitTest(point, handleHalf, selected);
}

// The bend may lie outside the rectangle: a width of 100 with a bend of 130 widens the bounds to
// 130. The result is normalized, so bottom is the greater y here.
DrawRect CDrawRect::BendBounds() const {
  DrawRect r = m_rcPosition.Normalized();
  if (m_nShapeKind != kShapeBrokenLine) return r;
  const int b = BendCoordinate();
  if (m_bBendHorizontal) {
    r.right = std::max(r.right, b);
    r.left = std::min(r.left, b);
  } else {
    r.bottom = std::max(r.bottom, b);
    r.top = std::min(r.top, b);
  }
  return r;
}

bool CDrawRect::Intersects(const DrawRect& rect) const {
  return RectsIntersect(m_nShapeKind == kShapeBrokenLine ? BendBounds() : m_rcPosition, rect);
}

void CDrawRect::MoveHandleTo(int n, DrawPoint point, bool shift) {
  if (m_nShapeKind == kShapeLine && n == 2) n = 5;
  if (m_nShapeKind == kShapeBrokenLine && n >= 2 && n <= 4) n += 7;
  if (m_nShapeKind == kShapeRoundRect && n == 9) {
    const DrawRect p = m_rcPosition.Normalized();
    // Keeps the handle between the middle and one unit inside the side. With p from 0 to 100, a
    // drag to 80 gives a rounding of 40, and one to 20 stops at 50 and gives 100. The std::max
    // keeps the upper limit from falling below the lower one in a rectangle of no width, which
    // std::clamp does not allow.
    const int x = std::clamp(point.x, p.left + (p.right - p.left) / 2, std::max(p.left + (p.right - p.left) / 2, p.right - 1));
    const int y = std::clamp(point.y, p.top + (p.bottom - p.top) / 2, std::max(p.top + (p.bottom - p.top) / 2, p.bottom - 1));
    m_ptRounding = {(p.right - x) * 2, (p.bottom - y) * 2};
    Changed();
    return;
  }
  if (m_nShapeKind == kShapeBrokenLine && n >= 9 && n <= 11) {
    const DrawRect p = m_rcPosition.Normalized();
    // The reverse of BendCoordinate: the normalized left is the smaller x and the normalized
    // bottom the greater y.
    const int bend = m_bBendHorizontal ? point.x - p.left : point.y - p.bottom;
    m_nBend = bend;
    if (bend < 0 && shift) m_bBendHorizontal = !m_bBendHorizontal;
    Changed();
    return;
  }
  MoveRectHandle(n, point);
}

std::unique_ptr<CDrawObj> CDrawRect::Clone(const DrawAttributes& defaults) const {
  auto clone = std::make_unique<CDrawRect>(m_rcPosition, defaults);
  CopyCommonTo(*clone);
  clone->m_nShapeKind = m_nShapeKind;
  clone->m_ptRounding = m_ptRounding;
  return clone;
}

// --- polygons

CDrawPoly::CDrawPoly(const DrawRect& position, const DrawAttributes& defaults) : CDrawObj(position, defaults) {
  // Polygons start unfilled whatever the defaults say; in Clone, CopyCommonTo then brings the
  // source's own fill.
  m_bOutline = 1;
  m_bFill = 0;
}

// Each point is a handle, numbered from 1.
DrawPoint CDrawPoly::GetHandle(int n) const {
  if (n >= 1 && n <= static_cast<int>(m_points.size())) return m_points[static_cast<std::size_t>(n - 1)];
  return m_rcPosition.TopLeft();
}

// Shifts all points by the movement of the top-left corner. A position of another size does not
// scale them.
void CDrawPoly::MoveTo(const DrawRect& position) {
  if (position == m_rcPosition) return;
  const int dx = position.left - m_rcPosition.left, dy = position.top - m_rcPosition.top;
  for (DrawPoint& p : m_points) {
    p.x += dx;
    p.y += dy;
  }
  m_rcPosition = position;
  Changed();
}

bool CDrawPoly::Intersects(const DrawRect& rect) const {
  if (m_points.empty()) return false;
  const DrawRect r = rect.Normalized();
  if (r.IsEmpty()) return false;
  // A point of the polygon inside the rectangle, the rectangle's centre
  // inside the polygon, or an edge crossing the rectangle's border.
  for (const DrawPoint& p : m_points)
    if (r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) return true;
  // Catches a rectangle lying wholly inside the polygon, where no point is inside it and no edges
  // meet.
  if (PolygonContains(m_points, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0)) return true;
  const DrawPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  const std::size_t n = m_points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The remainder joins the last point to the first, so the closing edge counts too.
    const DrawPoint a = m_points[i], b = m_points[(i + 1) % n];
    for (int k = 0; k < 4; ++k)
      if (SegmentsMeet(a, b, corners[k], corners[(k + 1) % 4])) return true;
  }
  return false;
}

void CDrawPoly::MoveHandleTo(int n, DrawPoint point, bool) {
  if (n < 1 || n > static_cast<int>(m_points.size())) return;
  m_points[static_cast<std::size_t>(n - 1)] = point;
  UpdateBounds();
  Changed();
}

void CDrawPoly::AppendPoint(DrawPoint point) {
  // A point equal to the last one is dropped, so no edge of zero length arises while drawing.
  if (!m_points.empty() && m_points.back() == point) return;
  m_points.push_back(point);
  // Leaves room for nine more: an eleventh point over a maximum of 10 raises it to 20.
  if (static_cast<int>(m_points.size()) > m_nMaxPoints) m_nMaxPoints = static_cast<int>(m_points.size()) + 9;
  // UpdateBounds reports a change only when the bounds grew; a point inside them still has to be
  // reported.
  if (!UpdateBounds()) Changed();
}

// Removing the only point leaves the last bounds in place, as UpdateBounds does nothing without
// points.
void CDrawPoly::DropLastPoint() {
  if (m_points.empty()) return;
  m_points.pop_back();
  UpdateBounds();
  Changed();
}

// Sets the position directly instead of through MoveTo, which would shift the points as well.
// Bounds computed here have top as the smaller y.
bool CDrawPoly::UpdateBounds() {
  if (m_points.empty()) return false;
  DrawRect r{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
  for (const DrawPoint& p : m_points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  if (r == m_rcPosition) return false;
  m_rcPosition = r;
  Changed();
  return true;
}

std::unique_ptr<CDrawObj> CDrawPoly::Clone(const DrawAttributes& defaults) const {
  auto clone = std::make_unique<CDrawPoly>(m_rcPosition, defaults);
  CopyCommonTo(*clone);
  clone->m_points = m_points;
  clone->m_nMaxPoints = m_nMaxPoints;
  return clone;
}

// --- embedded items

CDrawOleObj::CDrawOleObj(const DrawRect& position, const DrawAttributes& defaults) : CDrawObj(position, defaults) {}

CDrawOleObj::~CDrawOleObj() = default;

// Takes ownership and destroys the item held before. The item's pointer back to this object is set
// here, so items should come in only this way.
void CDrawOleObj::SetItem(std::unique_ptr<CDrawItem> item) {
  m_pItem = std::move(item);
  if (m_pItem) m_pItem->m_pOwnerObj = this;
}

// Null without an item or for an item of another kind. The pointer is into the item and ends with
// it.
ChartModel* CDrawOleObj::Chart() {
  return m_pItem && m_pItem->kind == CDrawItem::Kind::kChart ? &m_pItem->chart : nullptr;
}

const ChartModel* CDrawOleObj::Chart() const {
  return m_pItem && m_pItem->kind == CDrawItem::Kind::kChart ? &m_pItem->chart : nullptr;
}

void CDrawOleObj::MoveTo(const DrawRect& position) {
  if (position == m_rcPosition) return;
  m_rcPosition = position;
  // Charts draw into their position: the extent follows it.
  if (Chart()) {
    // Normalized first, so that a rectangle dragged inside out still gives a positive extent: 100
    // units wide become 2540. Items other than charts keep their extent.
    const DrawRect n = position.Normalized();
    m_sizeExtent = {DrawingToHimetric(n.Width()), DrawingToHimetric(n.Height())};
  }
  Changed();
}

std::unique_ptr<CDrawObj> CDrawOleObj::Clone(const DrawAttributes& defaults) const {
  auto clone = std::make_unique<CDrawOleObj>(m_rcPosition, defaults);
  CopyCommonTo(*clone);
  if (m_pItem) clone->SetItem(m_pItem->Clone());
  // Copied as it is, since the constructor does not derive the extent from the position.
  clone->m_sizeExtent = m_sizeExtent;
  return clone;
}
