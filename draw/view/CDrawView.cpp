/*
 * Shows a drawing document in a zoomable Qt view and turns mouse, key and menu input into
 * selection changes and commands. Left-button events go to the current draw tool, while keys are
 * tried first as table scrolling, then as selection moves, then as commands. Painting is layered:
 * paper and grid lie behind the objects, and handles are drawn last in viewport pixels, in the
 * active view alone. The document's signals drive repaints and take removed objects out of the
 * selection. The selection is held as an ordered list and a set, which must change together.
 */
#include "draw/view/CDrawView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/logic/AppOptionsStore.h"
#include "app/logic/Profile.h"
#include "app/shell/Workbench.h"
#include "draw/logic/DrawPageLayout.h"
#include "draw/logic/ModelDiagram.h"
#include "draw/logic/ObjectTextLayout.h"
#include "draw/view/DrawMenus.h"
#include "draw/view/DrawTools.h"
#include "editor/logic/VariableTipText.h"
#include "editor/tips/InfoTips.h"
#include "draw/logic/DrawTipText.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"

// This is the MIME spelling Qt uses for a Windows clipboard format with the quoted name, so a
// changed string would mean a different format.
const char* const CDrawView::kDrawerMime = "application/x-qt-windows-mime;value=\"CB Drawer\"";
const char* const CDrawView::kDescriptorMime = "application/x-qt-windows-mime;value=\"CB Drawer Descriptor\"";
// Static, so the setting holds for all drawing views at once; it reaches the painter through
// PaintContextOf.
bool CDrawView::s_bShowItemFrames = true;

namespace {

constexpr const char* kMarginSection = "CDrawView";
constexpr const char* kMarginEntry = "rectMargin";

QColor ColorOf(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Code 1 gives red and 2 blue; other codes, among them 0 and 3 from drawForeground, give green.
QColor MarkColor(int code) {
  if (code == 1) return QColor(255, 0, 0);
  if (code == 2) return QColor(0, 0, 255);
  return QColor(0, 255, 0);
}

}  // namespace

// The search starts at the widget itself, so a view, its viewport or a deeper child all lead to
// the view; null gives null.
CDrawView* DrawViewOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (auto* view = qobject_cast<CDrawView*>(w)) return view;
  return nullptr;
}

DrawAttributes CDrawView::DefaultAttributes() { return AttributesOf(Workbench().Options().m_drawOptions); }

CDrawView::CDrawView(CDrawDoc* doc, QWidget* parent) : CZoomView(parent), m_pDocument(doc) {
  setScene(doc->scene());
  setAccessibleName(QString::fromUtf8("描画"));
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  setCacheMode(QGraphicsView::CacheNone);
  setOptimizationFlag(QGraphicsView::DontSavePainterState, false);
  setRenderHint(QPainter::Antialiasing, false);
  connect(doc, &CDrawDoc::viewsUpdated, this, &CDrawView::OnViewsUpdated);
  // The selection holds raw pointers, so a removed object has to leave it before the next paint or
  // command reads it.
  connect(doc, &CDrawDoc::objectRemoved, this, [this](CDrawObj* obj) {
    RemoveFromSelection(obj);
    CPolygonTool::Forget(obj);
  });
  connect(doc, &CDrawDoc::pagesChanged, this, &CDrawView::OnPagesChanged);
  m_tipTimer.setObjectName("tipTimer");
  m_tipTimer.setSingleShot(true);
  connect(&m_tipTimer, &QTimer::timeout, this, &CDrawView::ShowDrawViewInfoTip);
  // Moves with no button held must arrive too, because they are what starts the tip timer.
  setMouseTracking(true);
  OnPagesChanged();
  LoadMargins();
}

// Margins are stored when a view closes and read when one opens, so among several views the one
// closed last decides.
CDrawView::~CDrawView() { SaveMargins(); }

Document* CDrawView::viewDocument() const { return m_pDocument; }

void CDrawView::OnPagesChanged() {
  const DrawSize size = m_pDocument->GetSize();
  UpdateScrollSizes(size.cx, size.cy);
}

// The entry is 16 bytes: left, top, right and bottom as 32-bit integers, low byte first. A missing
// entry, another length or a negative left keeps the margins the view already has.
void CDrawView::LoadMargins() {
  std::vector<std::uint8_t> bytes;
  if (!Workbench().Settings().GetProfileBinary(kMarginSection, kMarginEntry, bytes) || bytes.size() != 16) return;
  auto at = [&bytes](int i) {
    std::uint32_t v = 0;
    // Runs from the highest byte down: the bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
    for (int k = 3; k >= 0; --k) v = (v << 8) | bytes[static_cast<std::size_t>(4 * i + k)];
    return static_cast<int>(v);
  };
  if (at(0) < 0) return;
  m_rcPageMargins = DrawRect(at(0), at(1), at(2), at(3));
}

// Must keep the field and byte order that LoadMargins reads; shifting the bytes out one by one
// makes the entry independent of the machine's byte order.
void CDrawView::SaveMargins() const {
  std::vector<std::uint8_t> bytes;
  for (int v : {m_rcPageMargins.left, m_rcPageMargins.top, m_rcPageMargins.right, m_rcPageMargins.bottom})
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
  Workbench().Settings().WriteProfileBinary(kMarginSection, kMarginEntry, bytes.data(), bytes.size());
}

// A change needs a repaint because drawForeground draws handles in an active view only.
void CDrawView::SetViewActive(bool active) {
  if (m_bViewActive == active) return;
  m_bViewActive = active;
  viewport()->update();
}

// Created on first use and owned by the viewport, which deletes it; callers must not.
QRubberBand* CDrawView::rubberBand() {
  if (!m_pRubberBand) m_pRubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
  return m_pRubberBand;
}

// --- coordinates

DrawPoint CDrawView::ClientToDrawing(const QPoint& window) const { return ToDrawing(mapToScene(window)); }

QRect CDrawView::DrawingToClient(const DrawRect& r) const {
  return mapFromScene(ToScene(r)).boundingRect().normalized();
}

double CDrawView::HandleHalf() const {
  const double perUnit = PixelsPerUnitX();
  return perUnit > 0 ? 3.0 / perUnit : 3.0;
}

// Keeps the corner within x >= 0 and y <= 0, as y points up in drawing coordinates. A window
// corner at drawing point (-40, 25) therefore gives (0, 0).
DrawPoint CDrawView::GetVisibleOrigin() const {
  const DrawPoint p = ClientToDrawing(QPoint(0, 0));
  return {std::max(0, p.x), std::min(0, p.y)};
}

// --- selection

void CDrawView::InvalidateObject(const CDrawObj* obj) {
  if (!obj) return;
  QRectF area = PaintBounds(*obj);
  // The 8 extra pixels cover handles and mark circles, which reach beyond the object's own paint
  // area.
  viewport()->update(mapFromScene(area).boundingRect().adjusted(-8, -8, 8, 8));
}

// Without add the old selection is dropped first, so Select(nullptr) clears it. The old objects
// are invalidated before the list is emptied, or their handles would stay on screen. An object
// already selected is not entered twice.
void CDrawView::Select(CDrawObj* obj, bool add) {
  if (!add) {
    for (CDrawObj* selected : m_selected) InvalidateObject(selected);
    m_selected.clear();
    m_selectedSet.clear();
  }
  if (obj && !IsSelected(obj)) {
    m_selected.push_back(obj);
    m_selectedSet.insert(obj);
    InvalidateObject(obj);
  }
}

void CDrawView::Deselect(CDrawObj* obj) {
  if (!IsSelected(obj)) return;
  InvalidateObject(obj);
  RemoveFromSelection(obj);
}

// Uses the pointer only as a key and never reads the object, unlike Deselect, which needs its
// bounds for the repaint. The set answers first, so an unselected object costs no walk through the
// list.
void CDrawView::RemoveFromSelection(CDrawObj* obj) {
  if (!m_selectedSet.erase(obj)) return;
  m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), obj), m_selected.end());
}

// An object counts when it intersects the rectangle; it need not lie wholly inside.
void CDrawView::SelectWithinRect(const QRect& window, bool add) {
  if (!add) Select(nullptr);
  const DrawPoint a = ClientToDrawing(window.topLeft()), b = ClientToDrawing(window.bottomRight());
  const DrawRect r(a, b);
  for (const auto& obj : m_pDocument->model().Objects())
    if (obj->Intersects(r)) Select(obj.get(), true);
}

// The loop walks m_selected itself, so nothing it calls may alter the selection. The copies are
// not selected here; the order command that follows is the one Ctrl and plus send.
void CDrawView::CloneSelection() {
  const DrawAttributes defaults = DefaultAttributes();
  for (CDrawObj* obj : m_selected) m_pDocument->model().Add(obj->Clone(defaults), false);
  MoveInOrder(20009);
}

QString CDrawView::GetSelectedObjectName() const {
  return m_selected.size() == 1 ? QString::fromStdString(m_selected.front()->m_strName) : QString();
}

// Tests the position rectangle, not the drawn shape, with the right and bottom edges excluded.
// Unnamed objects are passed over, so a named one beneath can answer; among several, the first in
// the model's order wins.
QString CDrawView::GetObjectNameAtCursor() const {
  const DrawPoint p = ClientToDrawing(viewport()->mapFromGlobal(QCursor::pos()));
  for (const auto& obj : m_pDocument->model().Objects()) {
    const DrawRect r = obj->m_rcPosition.Normalized();
    if (r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom && !obj->m_strName.empty())
      return QString::fromStdString(obj->m_strName);
  }
  return {};
}

// --- painting

PaintContext CDrawView::PaintContextOf() const {
  PaintContext context;
  context.zoom = m_fZoom;
  context.printing = false;
  context.showItemFrames = s_bShowItemFrames;
  context.tableHeaderRows = m_pDocument->TableHeaderRows();
  return context;
}

// In selection-only mode the grid and the handles are left out as well, leaving just the paper and
// the selected objects.
bool CDrawView::PaintsObject(const CDrawObj* obj) const { return !m_bSelectionOnly || IsSelected(obj); }

void CDrawView::drawBackground(QPainter* painter, const QRectF& rect) {
  const DrawingModel& drawing = m_pDocument->model();
  painter->fillRect(rect, ColorOf(drawing.m_crPaper));
  if (m_bSelectionOnly || !m_bShowGrid) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  const QColor grid = ColorOf(m_crGridLines);
  auto pen = [&grid](GridLine::Style style) {
    QPen p(grid, 1);
    // A cosmetic pen keeps its width in pixels, so grid lines do not thicken as the zoom grows.
    p.setCosmetic(true);
    switch (style) {
      case GridLine::kPageEdge: p.setWidth(2); break;
      case GridLine::kPageHalf: p.setStyle(Qt::DashLine); break;
      case GridLine::kTenth: p.setStyle(Qt::DotLine); break;
      case GridLine::kFrame: break;
    }
    return p;
  };
  for (const GridLine& line : BackgroundGrid(drawing.GetSize(), drawing.m_nPagesAcross, drawing.m_nPagesDown)) {
    painter->setPen(pen(line.style));
    painter->drawLine(ToScene(line.from), ToScene(line.to));
  }
  QPen margins(QColor(192, 192, 192), 0, Qt::DotLine);
  margins.setCosmetic(true);
  painter->setPen(margins);
  for (const GridLine& line :
       MarginGuides(drawing.GetSize(), drawing.m_nPagesAcross, drawing.m_nPagesDown, m_rcPageMargins))
    painter->drawLine(ToScene(line.from), ToScene(line.to));
  painter->restore();
}

// State 1 draws the handles of a selected object and ignores handle and colorCode; other states
// draw coloured marks. Handles are numbered from 1. Positions come from mapFromScene, so the
// painter must already work in viewport pixels.
void CDrawView::DrawTracker(QPainter& p, const CDrawObj& obj, int state, int handle, int colorCode) {
  const int count = obj.GetHandleCount();
  if (state == 1) {
    for (int n = 1; n <= count; ++n) {
      const QPoint c = mapFromScene(ToScene(obj.GetHandle(n)));
      // A connector's ends are told apart by colour, red for its first handle and blue for its end
      // handle.
      if (obj.IsConnector() && (n == 1 || n == obj.EndHandle())) {
        p.fillRect(QRect(c.x() - 3, c.y() - 3, 7, 7), n == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255));
      } else {
        p.save();
        // XOR with white inverts what lies below, so a handle shows on light and dark alike.
        // Drawing the same handle twice in one pass would make it vanish.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(QRect(c.x() - 3, c.y() - 3, 7, 7), Qt::white);
        p.restore();
      }
    }
    return;
  }
  // Marked: all handles filled, or a circle round one handle.
  const QColor color = MarkColor(colorCode);
  if (handle < 1) {
    for (int n = 1; n <= count; ++n) {
      const QPoint c = mapFromScene(ToScene(obj.GetHandle(n)));
      p.fillRect(QRect(c.x() - 3, c.y() - 3, 6, 6), color);
    }
    return;
  }
  const QPoint c = mapFromScene(ToScene(obj.GetHandle(handle)));
  p.save();
  p.setBrush(Qt::NoBrush);
  // The ring follows the outline's width but never drops below one pixel: width 10 at zoom 0.05
  // gives 0.5, cut to 0 and raised to 1.
  p.setPen(QPen(color, std::max(1, static_cast<int>(obj.m_outlinePen.widthX * m_fZoom))));
  p.drawEllipse(c, 3, 3);
  p.restore();
}

void CDrawView::drawForeground(QPainter* painter, const QRectF& rect) {
  if (m_bSelectionOnly || !m_bViewActive) return;
  const DrawingModel& drawing = m_pDocument->model();
  // Asks for the keys held at this moment, since a repaint need not come from a key event that
  // would carry them.
  const Qt::KeyboardModifiers keys = QApplication::queryKeyboardModifiers();
  const bool shift = keys & Qt::ShiftModifier, ctrl = keys & Qt::ControlModifier;
  const CDrawObj* only = OnlySelected();
  painter->save();
  // From here on drawing is in viewport pixels, so handles keep their size at every zoom; rect
  // itself is still in scene coordinates.
  painter->resetTransform();
  painter->setRenderHint(QPainter::Antialiasing, false);
  // The widened area takes in objects just outside the exposed part whose handles may reach into
  // it.
  const QRectF visible = rect.adjusted(-20, -20, 20, 20);
  for (const auto& holder : drawing.Objects()) {
    const CDrawObj& obj = *holder;
    const bool shown = PaintBounds(obj).intersects(visible);
    if (shown && (IsSelected(&obj) || &obj == drawing.m_pMarked1)) {
      DrawTracker(*painter, obj, 1, 0, 0);
    } else if (shown && !obj.IsConnector() && (shift || ctrl) && only) {
      // With Shift or Ctrl held and a single object selected, the others are coloured by their
      // arrow relation to it; a relation of 0 draws nothing.
      if (const int code = only->GetArrowRelation(&obj, shift, ctrl)) DrawTracker(*painter, obj, 3, 0, code);
    }
    // This part does not depend on shown, because an attached object can be in sight while its
    // connector is not.
    if (obj.IsConnector()) {
      const bool s = obj.m_bArrowStart, e = obj.m_bArrowEnd;
      const bool all = IsSelected(&obj) && (shift || ctrl);
      if (obj.m_pFrom) {
        // The object an arrow leaves is marked red and the one it points to blue. With only an end
        // arrow, the from object gets code 1 and the to object code 2; with only a start arrow
        // they swap. Both arrows or none give green.
        const int code = s && e ? 3 : s ? 2 : e ? 1 : 0;
        // Passing 0 marks all handles of the attached object; otherwise a ring goes round the one
        // the connector is tied to.
        DrawTracker(*painter, *obj.m_pFrom, 3, all ? 0 : obj.m_nFromHandle, code);
      }
      if (obj.m_pTo) {
        const int code = s && e ? 3 : s ? 1 : e ? 2 : 0;
        DrawTracker(*painter, *obj.m_pTo, 3, all ? 0 : obj.m_nToHandle, code);
      }
    }
    if (&obj == drawing.m_pMarked1 || &obj == drawing.m_pMarked2) DrawTracker(*painter, obj, 3, 0, 0);
  }
  painter->restore();
}

// The hint fixes what the untyped pointer must be: one object for 1, a vector of object pointers
// for 3. Other hints ignore it and repaint the whole viewport.
void CDrawView::OnViewsUpdated(QObject* sender, int hint, const void* what) {
  switch (hint) {
    case 1: InvalidateObject(static_cast<const CDrawObj*>(what)); break;
    case 3:
      // This view's own selection list is skipped, because RemoveFromSelection would erase from
      // the vector while the loop walks it.
      if (what && what != &m_selected)
        for (CDrawObj* obj : *static_cast<const std::vector<CDrawObj*>*>(what)) {
          InvalidateObject(obj);
          RemoveFromSelection(obj);
        }
      break;
    default: viewport()->update(); break;
  }
}

// --- mouse and keys

void CDrawView::focusInEvent(QFocusEvent* event) {
  CZoomView::focusInEvent(event);
  // One view of a frame is the active one.
  if (QWidget* frame = window()) {
    // Only views of the same document in this window give up the active state; views of other
    // documents keep theirs.
    for (CDrawView* other : frame->findChildren<CDrawView*>())
      if (other != this && other->GetDocument() == m_pDocument) other->SetViewActive(false);
  }
  SetViewActive(true);
  Workbench().SetLastFocusedView(this);
  emit activated();
}

// Refusing the focus change lets Tab and Backtab arrive in keyPressEvent, where they step through
// the objects.
bool CDrawView::focusNextPrevChild(bool) { return false; }

void CDrawView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CZoomView::mousePressEvent(event);
    return;
  }
  // Taking the focus runs focusInEvent, which makes this view active, so the click that brings the
  // focus also reaches the tool.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  if (!m_bViewActive) return;
  if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::CurrentKind()))
    tool->OnLButtonDown(this, event->modifiers(), event->position().toPoint());
}

void CDrawView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CZoomView::mouseReleaseEvent(event);
    return;
  }
  DrawingModel& drawing = m_pDocument->model();
  // The marks are cleared before the tool runs and even in an inactive view; the update at the end
  // removes them from the screen.
  drawing.m_pMarked1 = drawing.m_pMarked2 = nullptr;
  if (m_bViewActive) {
    if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::CurrentKind()))
      tool->OnLButtonUp(this, event->modifiers(), event->position().toPoint());
  }
  viewport()->update();
}

void CDrawView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_bViewActive) return;
  if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::CurrentKind()))
    tool->OnLButtonDblClk(this, event->modifiers(), event->position().toPoint());
}

void CDrawView::mouseMoveEvent(QMouseEvent* event) {
  // The information tip follows the mouse once it rests.
  if (event->buttons() == Qt::NoButton) m_tipTimer.start(std::max(1, InfoTips::Instance().m_nTipDelaySeconds) * 1000);
  if (!m_bViewActive) return;
  if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::CurrentKind()))
    tool->OnMouseMove(this, event->modifiers(), event->buttons(), event->position().toPoint());
}

// Applies to a single selected text object with rows and no report format, since with a format
// m_nSkipRows is no scroll position. Returning false hands the key on; a scroll key returns true
// even when the row is already at its limit.
bool CDrawView::TableScrollKey(int key) {
  CDrawObj* obj = OnlySelected();
  if (!obj || obj->m_bChart || obj->m_textRows.empty() || !obj->m_strFormat.empty()) return false;
  const int last = LastTableStartRow(static_cast<int>(obj->m_textRows.size()), m_pDocument->TableHeaderRows());
  int row = obj->m_nSkipRows;
  switch (key) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    // A page is the number of rows shown at the last paint, which PaintObjectText records.
    case Qt::Key_PageUp: row -= obj->m_nRowsShown; break;
    case Qt::Key_PageDown: row += obj->m_nRowsShown; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = last; break;
    default: return false;
  }
  // With last at 12 and 5 rows shown, Page Down from row 10 asks for 15 and stops at 12.
  obj->m_nSkipRows = std::clamp(row, 0, last);
  obj->Changed();
  return true;
}

// With nothing selected the first object is taken, and with several selected the selection stays
// as it is.
void CDrawView::SelectNext(bool forward) {
  const auto& objects = m_pDocument->model().Objects();
  if (objects.size() < 2) return;
  if (m_selected.empty()) {
    Select(objects.front().get());
  } else if (m_selected.size() == 1) {
    const int n = static_cast<int>(objects.size());
    const int i = m_pDocument->model().IndexOf(m_selected.front());
    // Adding n before the second remainder keeps the index positive, as -1 % 4 is -1 in C++: going
    // back from 0 among 4 objects gives 3.
    Select(objects[static_cast<std::size_t>(((forward ? i + 1 : i - 1) % n + n) % n)].get());
  }
  m_pDocument->UpdateAllViews(nullptr, 0);
}

// The order of the tests matters: a selected table takes the arrow and paging keys before anything
// else, and keys that match nothing go to the base view.
void CDrawView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (TableScrollKey(key)) {
    viewport()->update();
    return;
  }
  if (key == Qt::Key_Shift || key == Qt::Key_Control) {
    // The colours in drawForeground depend on these two keys, so all views repaint on press and
    // again on release.
    m_pDocument->UpdateAllViews(nullptr, 0);
    CZoomView::keyPressEvent(event);
    return;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // Qt usually reports Shift+Tab as Backtab; either form goes backward.
    SelectNext(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    return;
  }
  if (key == Qt::Key_Escape) {
    if (CDrawTool* tool = CDrawTool::FindTool(CDrawTool::CurrentKind())) tool->OnCancel();
    SetCapture(false);
    return;
  }
  // The drawing's own keys (the menus show them beside their commands).
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  int command = 0;
  // The first match wins. The keypad bit was masked out above, so Ctrl with the keypad's plus
  // still equals plain Ctrl. Delete counts only without modifiers, which leaves Shift+Delete to
  // Cut where the platform binds it so.
  if (event->matches(QKeySequence::SelectAll)) command = 57642;
  else if (key == Qt::Key_Delete && mods == Qt::NoModifier) command = 57632;
  else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::AltModifier) command = 20016;
  else if ((key == Qt::Key_Plus || key == Qt::Key_Equal) && mods == Qt::ControlModifier) command = 20009;
  else if (key == Qt::Key_Minus && mods == Qt::ControlModifier) command = 20010;
  else if (event->matches(QKeySequence::Copy)) command = 57634;
  else if (event->matches(QKeySequence::Cut)) command = 57635;
  else if (event->matches(QKeySequence::Paste)) command = 57637;
  if (command) {
    CommandState state;
    // Asks for the command's state first, as a menu would; a disabled command still uses up the
    // key.
    if (updateCommand(command, state) && state.enabled) handleCommand(command);
    event->accept();
    return;
  }
  viewport()->update();
  CZoomView::keyPressEvent(event);
}

void CDrawView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control) m_pDocument->UpdateAllViews(nullptr, 0);
  CZoomView::keyReleaseEvent(event);
}

void CDrawView::contextMenuEvent(QContextMenuEvent* event) {
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
  const QPoint local = viewport()->mapFromGlobal(event->globalPos());
  CDrawObj* obj = m_pDocument->model().FindObjectAt(ClientToDrawing(local));
  // A right click on an object outside the selection replaces the selection; on a selected object
  // it keeps a multiple selection for the menu to act on.
  if (obj && !IsSelected(obj)) {
    Select(obj);
    // Repaints at once, so the new handles are visible before the menu opens.
    viewport()->repaint();
  }
  PopupMenu(event->globalPos(), obj != nullptr);
}

void CDrawView::PopupMenu(const QPoint& global, bool onObject) {
  DrawCommandChain chain(this);
  ExecCommandMenu(DrawContextMenuItems(onObject), chain, global, this);
}

// The global function of the same name adds to the model; hint 0 then repaints each view in full.
void CDrawView::DrawModelStructure(const ModelRecord* model) {
  ::DrawModelStructure(m_pDocument->model(), model, DefaultAttributes());
  m_pDocument->UpdateAllViews(nullptr, 0);
}

void CDrawView::ShowDrawViewInfoTip() {
  // The pointer may have left the view since the timer was started, so that is checked again here.
  if (Workbench().IsCalculationRunning() || !underMouse()) return;
  const QString name = GetObjectNameAtCursor();
  if (name.isEmpty()) return;
  InfoTips& tips = InfoTips::Instance();
  const TipSettings settings = tips.Settings();
  if (!settings.tipsOn) return;
  const QPoint at = QCursor::pos() + QPoint(8, 16);
  // A definition tip needs only the name, so it is shown before any variable is looked up.
  if (settings.tipDefine) {
    tips.ShowDefinitionNow(this, name, at);
    return;
  }
  CUiEvaluation* evaluation = Workbench().Evaluation();
  // Hovering looks names up; it never evaluates a text.
  CVariable* variable = evaluation ? evaluation->FindVariableInData(name.toStdString(), Workbench().PriorityData(), 1, 0)
                                   : nullptr;
  if (!variable) return;
  if (settings.tipGraph && IsTipChartKind(variable)) {
    tips.ShowNow(this, variable, at);
    return;
  }
  VariableTipRequest request;
  const std::string text = GetVariableTipText(variable, request, settings, nullptr).text;
  const std::string shown = FrameTipText(text, variable->m_nKind);
  // An empty framed text shows no tip at all.
  if (!shown.empty()) tips.ShowText(this, QString::fromStdString(shown), at);
}
