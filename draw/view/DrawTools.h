#pragma once
// The drawing tools: mouse input of a drawing view turned into selection,
// moving, resizing and new objects. One tool object per kind lives for
// the program's life; one current kind is shared by all drawing views,
// and one drag at a time keeps its state here.
#include <QPoint>
#include <Qt>
#include <vector>

#include "draw/logic/DrawTypes.h"

class CDrawView;
class CDrawPoly;

enum DrawToolKind : int {
  kToolSelect = 0,
  kToolLine = 1,
  kToolBrokenLine = 2,
  kToolRect = 3,
  kToolRoundRect = 4,
  kToolEllipse = 5,
  kToolPoly = 6,
};

// The command of a tool kind (20002, 20003, 33042, 20004, 20005, 20006,
// 20014) and back; -1 for other ids.
int ToolCommand(int kind);
int ToolKindOfCommand(int id);

enum class SelectMode { kNone, kNetSelect, kMove, kSize };

struct DragState {
  QPoint down;          // window point of the last press
  QPoint last;          // window point of the last mouse position
  Qt::KeyboardModifiers downFlags;
  DrawPoint lastDrawing;  // the last mouse position in drawing units (move deltas)
  SelectMode mode = SelectMode::kNone;
  int dragHandle = 0;
};

class CDrawTool {
 public:
  explicit CDrawTool(int kind);
  virtual ~CDrawTool() = default;

  virtual void OnLButtonDown(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point);
  virtual void OnLButtonDblClk(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {}
  virtual void OnLButtonUp(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point);
  virtual void OnMouseMove(CDrawView* view, Qt::KeyboardModifiers flags, Qt::MouseButtons buttons,
                           const QPoint& point);
  virtual void OnEditProperties(CDrawView* view) {}
  virtual void OnCancel();

  int kind() const { return m_drawShape; }
  static CDrawTool* FindTool(int kind);
  static int CurrentKind() { return c_drawShape; }
  static void SetCurrentKind(int kind) { c_drawShape = kind; }
  static DragState& Drag() { return c_drag; }

 protected:
  int m_drawShape;
  static int c_drawShape;
  static DragState c_drag;
};

class CSelectTool : public CDrawTool {
 public:
  CSelectTool() : CDrawTool(kToolSelect) {}
  void OnLButtonDown(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override;
  void OnLButtonDblClk(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override;
  void OnLButtonUp(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override;
  void OnMouseMove(CDrawView* view, Qt::KeyboardModifiers flags, Qt::MouseButtons buttons,
                   const QPoint& point) override;
  void OnEditProperties(CDrawView* view) override;
};

class CShapeTool : public CDrawTool {
 public:
  explicit CShapeTool(int kind) : CDrawTool(kind) {}
  void OnLButtonDown(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override;
  void OnLButtonDblClk(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override;
  void OnLButtonUp(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override;
  void OnMouseMove(CDrawView* view, Qt::KeyboardModifiers flags, Qt::MouseButtons buttons,
                   const QPoint& point) override;
};

class CPolygonTool : public CDrawTool {
 public:
  CPolygonTool() : CDrawTool(kToolPoly) {}
  void OnLButtonDown(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override;
  void OnLButtonDblClk(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override;
  void OnLButtonUp(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) override {}
  void OnMouseMove(CDrawView* view, Qt::KeyboardModifiers flags, Qt::MouseButtons buttons,
                   const QPoint& point) override;
  void OnCancel() override;
  // The polygon being drawn, null when none.
  static CDrawPoly* Polygon() { return s_pPolygon; }
  // Forgets the polygon when it leaves its drawing.
  static void Forget(const void* obj) {
    if (obj == s_pPolygon) s_pPolygon = nullptr;
  }

 private:
  static CDrawPoly* s_pPolygon;
};

// Attaches the ends of the only selected line to the objects whose handles
// they lie on (Within 4 units), marking those objects while the button is held.
void SnapEnds(CDrawView* view, DrawPoint mouse);
