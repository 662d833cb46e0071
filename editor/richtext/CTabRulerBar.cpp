/*
 * Draws a ruler for a rich-text view and lets its marks be dragged to change the paragraph format
 * of the selection. SyncFromView() copies unit, page width, margins and format into m_model, which
 * painting and hit testing then read. A drag runs from press through moves to release: the model
 * holds the dragged mark, a line over the text follows it, and only the release writes the format
 * to the view. During a drag SyncFromView() returns at once, so a change in the view cannot
 * overwrite the mark being moved.
 */
#include "editor/richtext/CTabRulerBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QTextDocument>

#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "editor/richtext/CWordPadView.h"

namespace {

// The dotted line that follows a dragged mark over the view's text.
class TrackingLine : public QWidget {
 public:
  explicit TrackingLine(QWidget* parent) : QWidget(parent) {
    // The line lies on top of the text, so mouse events have to pass through it to the viewport.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName("rulerTrackingLine");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawLine(0, 0, 0, height());
  }
};

}  // namespace

CTabRulerBar::CTabRulerBar(CWordPadView* view) : QWidget(view), m_pView(view) {
  setObjectName(QString("ruler%1").arg(kRulerId));
  setAccessibleName(QString::fromUtf8("标尺"));
  setCursor(Qt::ArrowCursor);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  // As a child of the viewport the line is placed in viewport coordinates and clipped to the text
  // area.
  m_pTrackingLine = new TrackingLine(view->viewport());
  m_pTrackingLine->hide();
}

QSize CTabRulerBar::sizeHint() const { return {200, kHeight}; }

// Gives the x in the ruler where the text starts. Ruler and viewport are both children of the
// view, so their geometries can be subtracted: a viewport 20 pixels to the right, a margin of 4
// and a scroll of 10 give 14.
int CTabRulerBar::originX() const {
  if (!m_pView) return 0;
  // The text begins at the viewport's left plus the document's margin;
  // the view's horizontal scroll moves it.
  const int viewportLeft = m_pView->viewport()->geometry().left() - geometry().left();
  const int margin = static_cast<int>(m_pView->document()->documentMargin());
  return viewportLeft + margin - m_pView->horizontalScrollBar()->value();
}

void CTabRulerBar::SyncFromView() {
  if (!m_pView || m_model.dragged() != RulerModel::kNoMark) return;
  m_model.scale = RulerScaleOfUnit(Workbench().Options().m_nUnits);
  // Falls back to 96 so that the scale from twips to pixels never rests on a zero resolution.
  m_model.pixelsPerInch = logicalDpiX() > 0 ? logicalDpiX() : 96;
  const QSize paper = m_pView->PaperSizeTwips();
  m_model.pageWidth = paper.width();
  m_model.leftMargin = m_pView->m_rectMargin.left();
  m_model.rightMargin = m_pView->m_rectMargin.right();
  m_model.SetFromParaFormat(m_pView->GetParaFormatSelection());
  update();
}

QPoint CTabRulerBar::ToRuler(const QPoint& point) const {
  // The model measures from the start of the text and the top of the strip, so a widget point must
  // be shifted before any hit test or drag.
  return {point.x() - originX(), point.y() - kTopBorder};
}

void CTabRulerBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), pal.button());
  if (m_model.scale.twipsPerUnit == 0) return;  // no unit: the background only
  const QColor shadow = pal.color(QPalette::Dark), highlight = pal.color(QPalette::Light),
               frame = pal.color(QPalette::Shadow), face = pal.color(QPalette::Button),
               window = pal.color(QPalette::Base), text = pal.color(QPalette::WindowText);
  // Under the strip across the whole width: a window-coloured band with a
  // line above it.
  painter.fillRect(0, kTopBorder + 21, width(), 5, window);
  painter.setPen(shadow);
  painter.drawLine(0, kTopBorder + 19, width(), kTopBorder + 19);
  painter.setPen(frame);
  painter.drawLine(0, kTopBorder + 20, width(), kTopBorder + 20);

  painter.save();
  // From here x 0 is the start of the text, so results of ToPixels() and the mark boxes can be
  // drawn without further offsets. The restore() at the end undoes it.
  painter.translate(originX(), kTopBorder);
  // T is the right edge of the text and P that of the page, both in pixels.
  const int T = m_model.ToPixels(m_model.TextWidth());
  const int P = m_model.ToPixels(m_model.PageRight());
  // The strip: the text width in the window colour, the rest of the page
  // in the button face, with sunken edges.
  painter.fillRect(QRect(QPoint(1, 2), QPoint(T - 1, 15)), window);
  painter.fillRect(QRect(QPoint(T + 2, 2), QPoint(P, 15)), face);
  painter.setPen(shadow);
  painter.drawPolyline(QPolygon({{0, 0}, {P - 1, 0}, {P - 1, 15}, {T - 1, 15}, {T - 1, 1}, {T, 1}, {T, 15}}));
  painter.setPen(highlight);
  painter.drawLine(T, 16, P, 16);
  painter.drawLine(T + 1, 14, T + 1, 1);
  painter.drawLine(T + 1, 1, P, 1);
  painter.setPen(window);
  painter.drawLine(0, 16, T, 16);
  painter.setPen(face);
  painter.drawLine(1, 15, T - 1, 15);
  painter.setPen(frame);
  painter.drawLine(0, 15, 0, 1);
  painter.drawLine(0, 1, T - 1, 1);

  // Ticks and numbers.
  const RulerScale& s = m_model.scale;
  const int pageRight = m_model.PageRight();
  painter.setPen(text);
  auto ticks = [&](int step, int top, int bottom) {
    // A step of zero would never advance the loop.
    if (step <= 0) return;
    for (int x = step; x < pageRight; x += step) {
      // Leaves room for the numbers and the edge of the text: with a large division of 1440, a
      // small step of 180 draws no tick at 1440 or 2880.
      if (x == m_model.TextWidth() || (s.largeDivision > 0 && x % s.largeDivision == 0)) continue;
      const int px = m_model.ToPixels(x);
      painter.drawLine(px, top, px, bottom);
    }
  };
  ticks(s.smallDivision, 7, 8);
  ticks(s.mediumDivision, 6, 10);
  QFont small = font();
  small.setPixelSize(8);
  painter.setFont(small);
  if (s.largeDivision > 0)
    for (int x = s.largeDivision; x < pageRight; x += s.largeDivision) {
      if (x == m_model.TextWidth()) continue;
      const int px = m_model.ToPixels(x);
      // The box is 24 pixels wide and centred on the position. With 1440 twips per unit, x = 2880
      // is labelled 2; the early return above rules out a division by zero.
      painter.drawText(QRect(px - 12, 2, 24, 13), Qt::AlignCenter, QString::number(x / s.twipsPerUnit));
    }

  // Tab stops (an L), then the default stops every half inch after the
  // last one.
  int lastTab = 0;
  for (int i = 0; i < RulerModel::kTabCount; ++i) {
    const int position = m_model.tab(i);
    // Position 0 marks an unused slot, not a stop at the start of the text.
    if (position == 0) continue;
    lastTab = std::max(lastTab, position);
    const RulerModel::Box b = m_model.MarkBox(RulerModel::kFirstTab + i);
    painter.setPen(QPen(text, 2));
    painter.drawLine(b.x + 1, b.y, b.x + 1, b.y + b.height - 1);
    painter.drawLine(b.x + 1, b.y + b.height - 1, b.x + b.width, b.y + b.height - 1);
  }
  painter.setPen(shadow);
  // Starts at the next multiple of 720 twips strictly after the last tab: 1000 gives 1440, 1440
  // gives 2160, and no tabs at all give 720.
  for (int x = (lastTab / 720 + 1) * 720; x < m_model.TextWidth(); x += 720) {
    const int px = m_model.ToPixels(x);
    painter.drawLine(px, 16, px, 17);
  }

  // The indent marks: the left indent's box and its triangle, the first
  // line's triangle pointing down, the right indent's triangle.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(text);
  painter.setBrush(face);
  // Builds the outline from the mark's box; the - 1 keeps the far corners on the last pixel inside
  // it.
  auto triangle = [&](const RulerModel::Box& b, bool down) {
    const int cx = b.x + b.width / 2;
    QPolygon shape = down ? QPolygon({{b.x, b.y}, {b.x + b.width - 1, b.y}, {cx, b.y + b.height - 1}})
                          : QPolygon({{cx, b.y}, {b.x + b.width - 1, b.y + b.height - 1}, {b.x, b.y + b.height - 1}});
    painter.drawPolygon(shape);
  };
  const RulerModel::Box box = m_model.MarkBox(RulerModel::kLeftIndentBox);
  painter.drawRect(box.x, box.y, box.width - 1, box.height - 1);
  triangle(m_model.MarkBox(RulerModel::kLeftIndentTriangle), false);
  triangle(m_model.MarkBox(RulerModel::kFirstLineIndent), true);
  triangle(m_model.MarkBox(RulerModel::kRightIndent), false);
  painter.restore();
}

void CTabRulerBar::PlaceTrackingLine() {
  if (!m_pView || m_model.dragged() == RulerModel::kNoMark) {
    m_pTrackingLine->hide();
    return;
  }
  QWidget* viewport = m_pView->viewport();
  // Converts from ruler to viewport coordinates by taking off the distance between the two left
  // edges: origin 14, a mark at 100 pixels and a distance of 20 give 94.
  const int x = originX() + m_model.ToPixels(m_model.position(m_model.dragged())) -
                (viewport->geometry().left() - geometry().left());
  m_pTrackingLine->setGeometry(x, 0, 1, viewport->height());
  m_pTrackingLine->show();
  m_pTrackingLine->raise();
}

void CTabRulerBar::mousePressEvent(QMouseEvent* event) {
  // Without a view to serve, or a unit to measure in, no drag starts.
  if (event->button() != Qt::LeftButton || !m_pView || m_model.scale.twipsPerUnit == 0) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Refreshes the model first, so the hit test sees the marks of the current selection.
  SyncFromView();
  const QPoint at = ToRuler(event->position().toPoint());
  if (m_model.BeginDrag(at.x(), at.y()) == RulerModel::kNoMark) return;
  // Keeps the moves and the release coming here when the pointer leaves the ruler;
  // mouseReleaseEvent() gives the mouse back.
  grabMouse();
  PlaceTrackingLine();
  update();
}

void CTabRulerBar::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (m_model.dragged() == RulerModel::kNoMark) return;
  const QPoint at = ToRuler(event->position().toPoint());
  const int right = m_model.ToPixels(m_model.PageRight());
  // A point beyond the page or the strip is still passed on, with this flag false, and the model
  // decides what that means for the mark.
  const bool inside = at.x() >= 0 && at.x() < right && at.y() >= 0 && at.y() < RulerModel::kStripHeight;
  m_model.DragTo(at.x(), inside);
  PlaceTrackingLine();
  // Paints at once instead of queuing an update, so the mark keeps up with the pointer.
  repaint();
}

void CTabRulerBar::mouseReleaseEvent(QMouseEvent* event) {
  if (m_model.dragged() == RulerModel::kNoMark) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  // Takes the release point as a last move, so the final position counts even if no move event
  // preceded it.
  mouseMoveEvent(event);
  releaseMouse();
  // Has to come before the two calls that follow, as both test dragged(): one to hide the line,
  // the other to decide whether to reload.
  m_model.EndDrag();
  PlaceTrackingLine();
  if (m_pView) {
    // Starts from the selection's present format and lets the model fill in its part, then sets
    // the result on the view.
    ParaFormatRecord pf = m_pView->GetParaFormatSelection();
    m_model.FillParaFormat(pf);
    m_pView->SetParaFormat(pf);
  }
  // Reads the format back, so the ruler shows what the view now holds.
  SyncFromView();
}
