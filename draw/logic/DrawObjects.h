#pragma once
// The objects of a drawing: the base CDrawObj, the rectangle family
// CDrawRect (rectangle, rounded rectangle, ellipse, line, broken line),
// the polygon CDrawPoly and CDrawOleObj, an embedded item (a chart of this
// system, or an item of another program kept as it was stored).
//
// Everything here works in drawing coordinates (hundredths of an inch, y
// up); the views convert window pixels before they call in. Lines and
// broken lines are connectors: either end can be attached to a handle of
// another object and then follows it.
//
// Every change of geometry or attributes ends in Changed(), which tells the
// owning drawing (marking it modified and letting its views redraw).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datafile/compound/CompoundFile.h"
#include "draw/logic/DrawTypes.h"
#include "windows/logic/ChartModel.h"

class DrawingModel;
class CDrawOleObj;

enum DrawShape : int {
  kShapeRectangle = 0,
  kShapeRoundRect = 1,
  kShapeEllipse = 2,
  kShapeLine = 3,
  kShapeBrokenLine = 4,
  kShapeNone = 5,
};

enum class DrawClass { kObj, kRect, kPoly, kOle };

// The cursor a handle shows while the mouse is over it.
enum class HandleCursor { kArrow, kSizeNS, kSizeWE, kSizeNESW, kSizeNWSE, kSizeAll };

// The item of an embedded object. A chart keeps its model (and the file
// form it was read from); an item of another program keeps its storage
// exactly as it was read, so that saving writes it back unchanged, and the
// picture its program cached in it.
class CDrawItem {
 public:
  enum class Kind { kChart, kForeign };

  Kind kind = Kind::kChart;
  CDrawOleObj* m_pOwnerObj = nullptr;
  ChartModel chart;
  // A foreign item's storage (its name is given anew on save).
  CompoundEntry storage;
  // Its cached picture (a device-independent bitmap without file header),
  // empty when none could be read; the user type names it otherwise.
  std::string pictureDib;
  std::string userType;

  std::unique_ptr<CDrawItem> Clone() const;
};

class CDrawObj {
 public:
  // The default object of loading: empty texts, shape 5, bend 50
  // horizontal first, no arrows, no attachments.
  CDrawObj();
  // An object the tools make: attributes from the application's defaults.
  CDrawObj(const DrawRect& position, const DrawAttributes& defaults);
  // Detaches every attachment, both ways.
  virtual ~CDrawObj();
  CDrawObj(const CDrawObj&) = delete;
  CDrawObj& operator=(const CDrawObj&) = delete;

  virtual DrawClass Class() const { return DrawClass::kObj; }
  virtual const char* ClassName() const { return "CDrawObj"; }

  // --- handles: 1 to GetHandleCount(), points in drawing coordinates
  virtual int GetHandleCount() const;
  virtual DrawPoint GetHandle(int n) const;
  virtual HandleCursor GetHandleCursor(int n) const;
  // The first handle within 4 units of the point in x and y, else 0.
  int FindHandleNear(DrawPoint point) const;

  // --- attributes
  void SetLineColor(ColorRef color);
  void SetFillColor(ColorRef color);
  // Face and character set (mask bits 0x20000000, 0x08000000) and size
  // (0x80000000, twips); a chart passes the format to its chart too.
  void SetFont(const CharFormatRecord& format);
  // Copies the attributes new objects take into the defaults record.
  void SetAsDefault(DrawAttributes& defaults) const;

  // --- geometry
  virtual void MoveTo(const DrawRect& position);
  // The handle under point (drawing coordinates) when selected, each
  // handle a square of handleHalf units each way; the inside test when
  // not selected. 0: none; for an unselected object 1 stands for a hit.
  virtual int HitTest(DrawPoint point, double handleHalf, bool selected) const;
  virtual bool Intersects(const DrawRect& rect) const;
  // Moves handle n to point (drawing coordinates); shift flips the bend of
  // a broken line whose bend goes negative.
  virtual void MoveHandleTo(int n, DrawPoint point, bool shift = false);
  // A copy (attributes as described at Clone in DrawObjects.cpp); not in
  // any drawing and without attachments.
  virtual std::unique_ptr<CDrawObj> Clone(const DrawAttributes& defaults) const;

  // --- connectors
  bool IsConnector() const { return m_nShapeKind == kShapeLine || m_nShapeKind == kShapeBrokenLine; }
  // The handle an end of a connector is: 1 the start, 2 or 5 the end.
  int EndHandle() const { return m_nShapeKind == kShapeBrokenLine ? 5 : 2; }
  void Connect(CDrawObj* object, int handle, bool start);
  void Disconnect(bool start, bool end, bool attached);
  // Moves the ends of a connector onto the handles it follows; true when
  // an end moved.
  bool UpdateConnectorEnds();
  // The colour code (1 red, 2 blue, 3 green, 0 none) that marks other,
  // related to this object by an arrow, while SHIFT or CTRL is held.
  int GetArrowRelation(const CDrawObj* other, bool shift, bool ctrl) const;

  // Tells the drawing that this object changed.
  void Changed();

  // --- members, in the order the drawing file names them
  int m_bChart = 0;
  CDrawObj* m_pFrom = nullptr;
  CDrawObj* m_pTo = nullptr;
  int m_nFromHandle = 0;
  int m_nToHandle = 0;
  std::vector<CDrawObj*> m_connectors;  // not owned; the newest first
  mutable int m_nRowsShown = 0;  // left by the last paint of the table
  DrawAttributes m_attr;
  DrawRect m_rcPosition;
  DrawingModel* m_pDocument = nullptr;
  int m_nShapeKind = kShapeNone;
  std::string m_strName;    // UTF-8
  std::string m_strFormat;  // UTF-8
  int m_bBendHorizontal = 1;
  int m_nBend = 50;
  int m_bArrowStart = 0;
  int m_bArrowEnd = 0;
  int m_nSkipRows = 0;
  std::vector<std::string> m_textRows;  // fields each followed by '\n'
  int m_bOutline = 1;
  LogPen m_outlinePen;
  int m_bFill = 1;
  LogBrush m_fillBrush;

 protected:
  // The copy of the fields every class shares (Clone).
  void CopyCommonTo(CDrawObj& clone) const;
  // Handles 1 to 8 of a rectangle.
  DrawPoint RectHandle(int n) const;
  HandleCursor RectHandleCursor(int n) const;
  void MoveRectHandle(int n, DrawPoint point);
  bool HitHandles(DrawPoint point, double handleHalf, int& hit) const;
  static bool InHandleBox(DrawPoint point, DrawPoint handle, double handleHalf);
  // Drops this connector from the list of an object neither end follows any longer.
  void ForgetConnectorAt(CDrawObj* object);
};

class CDrawRect : public CDrawObj {
 public:
  CDrawRect() = default;
  CDrawRect(const DrawRect& position, const DrawAttributes& defaults);

  DrawClass Class() const override { return DrawClass::kRect; }
  const char* ClassName() const override { return "CDrawRect"; }
  int GetHandleCount() const override;
  DrawPoint GetHandle(int n) const override;
  HandleCursor GetHandleCursor(int n) const override;
  int HitTest(DrawPoint point, double handleHalf, bool selected) const override;
  bool Intersects(const DrawRect& rect) const override;
  void MoveHandleTo(int n, DrawPoint point, bool shift = false) override;
  std::unique_ptr<CDrawObj> Clone(const DrawAttributes& defaults) const override;

  // The position widened to take in the bend of a broken line.
  DrawRect BendBounds() const;
  // The bend's x (horizontal first) or y (vertical first).
  int BendCoordinate() const;

  DrawPoint m_ptRounding{16, 16};
};

class CDrawPoly : public CDrawObj {
 public:
  CDrawPoly() = default;
  CDrawPoly(const DrawRect& position, const DrawAttributes& defaults);

  DrawClass Class() const override { return DrawClass::kPoly; }
  const char* ClassName() const override { return "CDrawPoly"; }
  int GetHandleCount() const override { return static_cast<int>(m_points.size()); }
  DrawPoint GetHandle(int n) const override;
  HandleCursor GetHandleCursor(int) const override { return HandleCursor::kArrow; }
  void MoveTo(const DrawRect& position) override;
  bool Intersects(const DrawRect& rect) const override;
  void MoveHandleTo(int n, DrawPoint point, bool shift = false) override;
  std::unique_ptr<CDrawObj> Clone(const DrawAttributes& defaults) const override;

  // Appends a point unless it equals the last one; the bounds follow.
  void AppendPoint(DrawPoint point);
  // Drops the last point (the one that followed the mouse).
  void DropLastPoint();
  // The position becomes the points' bounds; false without points or when
  // unchanged.
  bool UpdateBounds();

  // The polygon's points (the file's point count is their number; its
  // allocated size is kept only to be written back).
  std::vector<DrawPoint> m_points;
  int m_nMaxPoints = 0;
};

class CDrawOleObj : public CDrawObj {
 public:
  CDrawOleObj() = default;
  CDrawOleObj(const DrawRect& position, const DrawAttributes& defaults);
  ~CDrawOleObj() override;

  DrawClass Class() const override { return DrawClass::kOle; }
  const char* ClassName() const override { return "CDrawOleObj"; }
  void MoveTo(const DrawRect& position) override;
  std::unique_ptr<CDrawObj> Clone(const DrawAttributes& defaults) const override;

  void SetItem(std::unique_ptr<CDrawItem> item);
  // The chart this object shows, or null (no item, or another program's).
  ChartModel* Chart();
  const ChartModel* Chart() const;

  std::unique_ptr<CDrawItem> m_pItem;
  DrawSize m_sizeExtent;  // HIMETRIC, zero until known
};

// A chart's natural extent (HIMETRIC) before the default factors scale it.
inline constexpr int kChartNaturalCx = 5292;
inline constexpr int kChartNaturalCy = 3528;

// HIMETRIC (hundredths of a millimetre) and drawing units (hundredths of an
// inch), rounded as MulDiv rounds.
int HimetricToDrawing(int himetric);
int DrawingToHimetric(int units);
// MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);
