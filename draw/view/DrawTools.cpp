/*
 * Turns mouse presses, moves and releases in a drawing view into selecting, moving, resizing and
 * creating objects. One static object per tool registers itself on construction, and FindTool
 * picks it by kind. The tools share c_drawShape, the current kind, and c_drag, which a press fills
 * and later moves read and update. Shape and polygon tools create an object, prepare c_drag as if
 * one of its handles had been grabbed, and leave the dragging to the selection tool. Whether the
 * view holds the capture tells a drag from plain hovering.
 */
#include "draw/view/DrawTools.h"

#include <QCursor>
#include <algorithm>
#include <cstdlib>

#include "draw/view/CDrawView.h"

namespace {

// A function-local static, so the list exists by the time the first static tool registers itself.
// It holds bare pointers and owns nothing.
std::vector<CDrawTool*>& Tools() {
  static std::vector<CDrawTool*> tools;
  return tools;
}

Qt::CursorShape CursorOf(HandleCursor c) {
  switch (c) {
    case HandleCursor::kSizeNS: return Qt::SizeVerCursor;
    case HandleCursor::kSizeWE: return Qt::SizeHorCursor;
    case HandleCursor::kSizeNESW: return Qt::SizeBDiagCursor;
    case HandleCursor::kSizeNWSE: return Qt::SizeFDiagCursor;
    case HandleCursor::kSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

void SetViewCursor(CDrawView* view, Qt::CursorShape shape) { view->viewport()->setCursor(shape); }

// The pencil of free-hand drawing.
QCursor PencilCursor() { return QCursor(Qt::CrossCursor); }

// The plain rectangle has no case of its own: it takes the default, as does any other kind not
// listed.
int ShapeOfTool(int kind) {
  switch (kind) {
    case kToolLine: return kShapeLine;
    case kToolBrokenLine: return kShapeBrokenLine;
    case kToolRoundRect: return kShapeRoundRect;
    case kToolEllipse: return kShapeEllipse;
    default: return kShapeRectangle;
  }
}

// These objects are what FindTool hands out. The selection tool is also called directly by the
// shape and polygon tools.
CSelectTool s_selectTool;
CShapeTool s_lineTool(kToolLine);
CShapeTool s_brokenLineTool(kToolBrokenLine);
CShapeTool s_rectTool(kToolRect);
CShapeTool s_roundRectTool(kToolRoundRect);
CShapeTool s_ellipseTool(kToolEllipse);
CPolygonTool s_polyTool;

// Indexed by tool kind, so the order must follow the kTool values. Index 2 holds 33042:
// ToolCommand(2) gives 33042 and ToolKindOfCommand(33042) gives 2.
constexpr int kToolCommands[] = {20002, 20003, 33042, 20004, 20005, 20006, 20014};

}  // namespace

int ToolCommand(int kind) { return kind >= 0 && kind <= 6 ? kToolCommands[kind] : -1; }

int ToolKindOfCommand(int id) {
  for (int k = 0; k <= 6; ++k)
    if (kToolCommands[k] == id) return k;
  return -1;
}

// Shared by all tools and views: there is one current tool and one drag at a time.
int CDrawTool::c_drawShape = kToolSelect;
DragState CDrawTool::c_drag;
// Set while a polygon is being built, across several presses. The drawing model owns the object;
// this pointer only refers to it.
CDrawPoly* CPolygonTool::s_pPolygon = nullptr;

CDrawTool::CDrawTool(int kind) : m_drawShape(kind) { Tools().push_back(this); }

// Null when no tool of that kind has registered.
CDrawTool* CDrawTool::FindTool(int kind) {
  for (CDrawTool* tool : Tools())
    if (tool->m_drawShape == kind) return tool;
  return nullptr;
}

void CDrawTool::OnLButtonDown(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {
  view->SetCapture(true);
  c_drag.downFlags = flags;
  // Both are viewport pixels. The down point stays fixed for the rubber band and the click test,
  // while last follows the mouse.
  c_drag.down = c_drag.last = point;
}

void CDrawTool::OnLButtonUp(CDrawView* view, Qt::KeyboardModifiers, const QPoint&) {
  view->SetCapture(false);
  // A tool serves for one object: after the release the selection tool is current again.
  c_drawShape = kToolSelect;
}

void CDrawTool::OnMouseMove(CDrawView* view, Qt::KeyboardModifiers, Qt::MouseButtons, const QPoint& point) {
  c_drag.last = point;
  SetViewCursor(view, Qt::ArrowCursor);
}

void CDrawTool::OnCancel() { c_drawShape = kToolSelect; }

// --- selection

void CSelectTool::OnLButtonDown(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {
  // The press is tried in a fixed order: a handle of the only selected object (resize), then an
  // object under the point (move), then empty ground (rubber band).
  const DrawPoint v = view->ClientToDrawing(point);
  DragState& d = c_drag;
  d.mode = SelectMode::kNone;
  const auto& selection = view->selection();
  if (selection.size() == 1) {
    // Handles are tested before objects, so a handle can be grabbed even where another object
    // covers it.
    d.dragHandle = selection.front()->HitTest(v, view->HandleHalf(), true);
    if (d.dragHandle != 0) d.mode = SelectMode::kSize;
  }
  if (d.mode == SelectMode::kNone) {
    if (CDrawObj* obj = view->GetDocument()->model().FindObjectAt(v)) {
      d.mode = SelectMode::kMove;
      // An object that is already selected leaves the selection untouched, so a whole group can be
      // dragged by one member.
      if (!view->IsSelected(obj)) view->Select(obj, (flags & Qt::ShiftModifier) != 0);
      // The copies stay where the objects were; the selection is dragged.
      if (flags & Qt::ControlModifier) view->CloneSelection();
    }
  }
  // Grabbing an end of a connector frees that end from its object, so that it can follow the
  // mouse. SnapEnds may join it again during the drag.
  if (d.mode == SelectMode::kSize && view->selection().size() == 1 && view->selection().front()->IsConnector()) {
    CDrawObj* line = view->selection().front();
    const int h = line->FindHandleNear(v);
    if (h == 1) line->Disconnect(true, false, false);
    if (h == line->EndHandle()) line->Disconnect(false, true, false);
  }
  if (d.mode == SelectMode::kNone) {
    // With Shift held the existing selection is kept while the rubber band is drawn.
    if (!(flags & Qt::ShiftModifier)) view->Select(nullptr);
    d.mode = SelectMode::kNetSelect;
    QRubberBand* band = view->rubberBand();
    band->setGeometry(QRect(point, point));
    band->show();
  }
  // Kept in drawing units, unlike down and last, because the moves work out their steps from it.
  d.lastDrawing = v;
  CDrawTool::OnLButtonDown(view, flags, point);
}

// Shift takes the object under the point out of the selection; without Shift, properties open only
// for a single selected object.
void CSelectTool::OnLButtonDblClk(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {
  if (flags & Qt::ShiftModifier) {
    if (CDrawObj* obj = view->GetDocument()->model().FindObjectAt(view->ClientToDrawing(point))) view->Deselect(obj);
    return;
  }
  if (view->selection().size() == 1) view->OnEditProperties();
}

void CSelectTool::OnLButtonUp(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {
  DragState& d = c_drag;
  // Without the capture there is no drag to finish, but the call at the end still resets the tool.
  if (view->HasCapture()) {
    if (d.mode == SelectMode::kNetSelect) {
      view->rubberBand()->hide();
      // The rectangle ends at the last mouse move rather than at the release point. It is
      // normalized because a drag may run up or to the left.
      view->SelectWithinRect(QRect(d.down, d.last).normalized(), true);
    } else if (d.mode != SelectMode::kNone) {
      view->GetDocument()->UpdateAllViews(view, 0);
    }
  }
  CDrawTool::OnLButtonUp(view, flags, point);
}

void CSelectTool::OnMouseMove(CDrawView* view, Qt::KeyboardModifiers flags, Qt::MouseButtons buttons,
                              const QPoint& point) {
  DragState& d = c_drag;
  const DrawPoint v = view->ClientToDrawing(point);
  // Hovering only changes the cursor. When another tool is current, the cursor is left alone so
  // that tool's own shape stays.
  if (!view->HasCapture()) {
    if (c_drawShape == kToolSelect && view->selection().size() == 1) {
      CDrawObj* obj = view->selection().front();
      if (const int handle = obj->HitTest(v, view->HandleHalf(), true)) {
        SetViewCursor(view, CursorOf(obj->GetHandleCursor(handle)));
        return;
      }
    }
    if (c_drawShape == kToolSelect) CDrawTool::OnMouseMove(view, flags, buttons, point);
    return;
  }
  if (d.mode == SelectMode::kNetSelect) {
    view->rubberBand()->setGeometry(QRect(d.down, point).normalized());
    CDrawTool::OnMouseMove(view, flags, buttons, point);
    return;
  }
  // The step since the previous move, in drawing units: from (100, 40) to (104, 37) gives dx = 4
  // and dy = -3.
  const int dx = v.x - d.lastDrawing.x, dy = v.y - d.lastDrawing.y;
  // A copy: moving an object can change the selection (never here, but
  // connectors that follow are not in it).
  const std::vector<CDrawObj*> selection = view->selection();
  for (CDrawObj* obj : selection) {
    if (d.mode == SelectMode::kMove) {
      if (dx != 0 || dy != 0) obj->MoveTo(obj->m_rcPosition.Offset(dx, dy));
    } else if (d.dragHandle != 0) {
      // A handle is given the absolute mouse position, whereas a move adds the step to each
      // object's rectangle.
      obj->MoveHandleTo(d.dragHandle, v, (flags & Qt::ShiftModifier) != 0);
    }
  }
  // Has to follow each move, otherwise the next step would include this distance a second time.
  d.lastDrawing = v;
  // The current kind is still the line tool's while a new line is being drawn, so the test admits
  // more than kToolSelect.
  if (selection.size() == 1 && selection.front()->IsConnector() && d.mode == SelectMode::kSize &&
      c_drawShape <= kToolBrokenLine)
    SnapEnds(view, v);
  // Stored here because the base method, which also records it, runs in only one of the branches
  // below and would set the arrow cursor.
  d.last = point;
  if (d.mode == SelectMode::kSize && c_drawShape == kToolSelect && selection.size() == 1) {
    SetViewCursor(view, CursorOf(selection.front()->GetHandleCursor(d.dragHandle)));
  } else if (c_drawShape == kToolSelect) {
    CDrawTool::OnMouseMove(view, flags, buttons, point);
  }
}

void CSelectTool::OnEditProperties(CDrawView* view) {
  if (view->selection().size() == 1) view->OnEditProperties();
}

// Joins the ends of the one selected line to nearby handles of other objects, and frees an end
// that has moved away. The objects joined are kept as marked and repainted.
void SnapEnds(CDrawView* view, DrawPoint m) {
  DrawingModel& drawing = view->GetDocument()->model();
  for (CDrawObj* marked : {drawing.m_pMarked1, drawing.m_pMarked2})
    if (marked) view->InvalidateObject(marked);
  // Cleared before the early returns, so that marks of an earlier move do not linger.
  drawing.m_pMarked1 = drawing.m_pMarked2 = nullptr;
  if (view->selection().size() != 1) return;
  CDrawObj* line = view->selection().front();
  // Both ends are copied first, so joining the start cannot shift the point tested for the end.
  const DrawPoint a = line->GetHandle(1), b = line->GetHandle(line->EndHandle());
  // Up to 2 units on each axis: (10, 10) is near (12, 8) but not near (13, 10).
  auto near = [](DrawPoint p, DrawPoint q) { return std::abs(p.x - q.x) <= 2 && std::abs(p.y - q.y) <= 2; };
  // With the mouse at neither end, existing connections are left as they are.
  if (!near(m, a) && !near(m, b)) return;
  auto snap = [&](DrawPoint end, bool start, CDrawObj*& marked) {
    // The first object in the model's order with a handle near the end wins; connectors never join
    // each other.
    for (const auto& obj : drawing.Objects()) {
      if (obj.get() == line || obj->IsConnector()) continue;
      if (const int h = obj->FindHandleNear(end)) {
        view->InvalidateObject(obj.get());
        marked = obj.get();
        line->Connect(obj.get(), h, start);
        line->UpdateConnectorEnds();
        return;
      }
    }
    // Only the end being tested is freed, and only if it was joined.
    if (start ? line->m_pFrom : line->m_pTo) line->Disconnect(start, !start, false);
  };
  snap(a, true, drawing.m_pMarked1);
  snap(b, false, drawing.m_pMarked2);
}

// --- shapes

void CShapeTool::OnLButtonDown(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {
  // The new object starts with both corners at the press point and grows as its handle is dragged.
  CDrawTool::OnLButtonDown(view, flags, point);
  const DrawPoint q = view->ClientToDrawing(point);
  auto obj = std::make_unique<CDrawRect>(DrawRect(q, q), CDrawView::DefaultAttributes());
  obj->m_nShapeKind = ShapeOfTool(m_drawShape);
  // The model takes ownership; the returned pointer serves for selecting the object.
  CDrawObj* added = view->GetDocument()->model().Add(std::move(obj), true);
  view->Select(added);
  // Prepares the drag as if handle 1 had been grabbed, so the selection tool's move handler can
  // size the new object.
  c_drag.mode = SelectMode::kSize;
  c_drag.dragHandle = 1;
  c_drag.lastDrawing = q;
}

void CShapeTool::OnLButtonDblClk(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {
  CDrawTool::OnLButtonDblClk(view, flags, point);
}

void CShapeTool::OnLButtonUp(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {
  if (point == c_drag.down && !view->selection().empty()) {
    // A click without a drag makes nothing: it selects as the selection
    // tool does.
    CDrawObj* made = view->selection().back();
    // The press selected the new object, so it is the one at the back of the selection.
    view->GetDocument()->model().Delete(made);
    s_selectTool.OnLButtonDown(view, flags, point);
  }
  // Also releases the capture and makes the selection tool current, through the base method.
  s_selectTool.OnLButtonUp(view, flags, point);
}

void CShapeTool::OnMouseMove(CDrawView* view, Qt::KeyboardModifiers flags, Qt::MouseButtons buttons,
                             const QPoint& point) {
  // The cross stays during the drag, because the selection tool changes the cursor only while its
  // own kind is current.
  SetViewCursor(view, Qt::CrossCursor);
  s_selectTool.OnMouseMove(view, flags, buttons, point);
}

// --- polygons

void CPolygonTool::OnLButtonDown(CDrawView* view, Qt::KeyboardModifiers flags, const QPoint& point) {
  // A first press creates the polygon, later presses fix the trailing point and add another, and a
  // press exactly on the first point ends it. A first press at (10, 20) appends (10, 20) and the
  // trailing point (11, 20).
  CDrawTool::OnLButtonDown(view, flags, point);
  const DrawPoint q = view->ClientToDrawing(point);
  DrawingModel& drawing = view->GetDocument()->model();
  if (!s_pPolygon) {
    view->SetCapture(true);
    auto poly = std::make_unique<CDrawPoly>(DrawRect(q, q), CDrawView::DefaultAttributes());
    s_pPolygon = static_cast<CDrawPoly*>(drawing.Add(std::move(poly), true));
    view->Select(s_pPolygon);
    s_pPolygon->AppendPoint(q);
  } else if (!s_pPolygon->m_points.empty() && q == s_pPolygon->m_points.front()) {
    // Clicking the first point again closes the polygon.
    view->SetCapture(false);
    // The trailing point was never fixed by a press, so it goes before the count. If only the
    // first point is then left, the polygon is deleted.
    s_pPolygon->DropLastPoint();
    if (s_pPolygon->m_points.size() < 2) drawing.Delete(s_pPolygon);
    s_pPolygon = nullptr;
    c_drawShape = kToolSelect;
    return;
  }
  // The next point follows the mouse until the next press.
  const DrawPoint next{q.x + 1, q.y};
  s_pPolygon->AppendPoint(next);
  c_drag.mode = SelectMode::kSize;
  // The trailing point has the highest handle number, so the selection tool's move handler drags
  // that point.
  c_drag.dragHandle = s_pPolygon->GetHandleCount();
  c_drag.lastDrawing = next;
}

void CPolygonTool::OnLButtonDblClk(CDrawView* view, Qt::KeyboardModifiers, const QPoint&) {
  view->SetCapture(false);
  if (s_pPolygon) {
    // Points (10, 20), (50, 20), (51, 20) lose the last one here. With only two points nothing is
    // dropped, so the polygon keeps both.
    auto& pts = s_pPolygon->m_points;
    const std::size_t n = pts.size();
    // The first press of the double click left a point one unit to the
    // right of the clicked one.
    if (n > 2 && pts[n - 1].y == pts[n - 2].y && (pts[n - 1].x == pts[n - 2].x || pts[n - 1].x == pts[n - 2].x + 1))
      s_pPolygon->DropLastPoint();
  }
  s_pPolygon = nullptr;
  c_drawShape = kToolSelect;
}

void CPolygonTool::OnMouseMove(CDrawView* view, Qt::KeyboardModifiers flags, Qt::MouseButtons buttons,
                               const QPoint& point) {
  // Moving with the left button held draws free-hand: each move appends a point, and the drag
  // handle is renumbered to the newest one.
  if (s_pPolygon && (buttons & Qt::LeftButton)) {
    const DrawPoint q = view->ClientToDrawing(point);
    s_pPolygon->AppendPoint(q);
    c_drag.dragHandle = s_pPolygon->GetHandleCount();
    c_drag.lastDrawing = q;
    c_drag.last = point;
    view->viewport()->setCursor(PencilCursor());
    return;
  }
  SetViewCursor(view, Qt::CrossCursor);
  // With the button up, the selection tool moves the trailing point as long as the view holds the
  // capture.
  s_selectTool.OnMouseMove(view, flags, buttons, point);
}

// Only the reference is given up; the object stays with the drawing model, and the next polygon
// press starts a new one.
void CPolygonTool::OnCancel() {
  c_drawShape = kToolSelect;
  s_pPolygon = nullptr;
}
