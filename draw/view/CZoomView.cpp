#include "draw/view/CZoomView.h"

#include <QResizeEvent>
#include <QScrollBar>

CZoomView::CZoomView(QWidget* parent) : QGraphicsView(parent) {
  setAlignment(Qt::AlignCenter);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  setDragMode(QGraphicsView::NoDrag);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  ApplyTransform();
}

double CZoomView::PixelsPerUnitX() const { return m_fZoom * logicalDpiX() / 100.0; }
double CZoomView::PixelsPerUnitY() const { return m_fZoom * logicalDpiY() / 100.0; }

void CZoomView::ApplyTransform() {
  setTransform(QTransform::fromScale(PixelsPerUnitX(), PixelsPerUnitY()));
  ApplyScrollSteps();
}

QPointF CZoomView::TopLeftShown() const {
  // A view not shown yet starts at the drawing's top-left corner.
  return m_bShown ? mapToScene(QPoint(0, 0)) : QPointF(0, 0);
}

void CZoomView::ScrollTopLeftTo(const QPointF& scene) {
  const QPoint at = mapFromScene(scene);
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + at.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() + at.y());
}

void CZoomView::SetZoom(float zoom) {
  if (!(zoom > 0)) return;
  const QPointF topLeft = TopLeftShown();
  m_fZoom = zoom;
  ApplyTransform();
  ScrollTopLeftTo(topLeft);
  viewport()->update();
}

void CZoomView::UpdateScrollSizes(int cx, int cy) {
  const QPointF topLeft = TopLeftShown();
  m_cx = cx;
  m_cy = cy;
  // A twelfth more than the drawing, so its right and bottom edges can be
  // scrolled clear of the window's.
  setSceneRect(QRectF(0, 0, cx * 13.0 / 12.0, cy * 13.0 / 12.0));
  ApplyScrollSteps();
  // The part of the drawing in view stays where it was.
  ScrollTopLeftTo(topLeft);
  viewport()->update();
}

void CZoomView::showEvent(QShowEvent* event) {
  QGraphicsView::showEvent(event);
  if (!m_bShown) {
    m_bShown = true;
    ScrollTopLeftTo(QPointF(0, 0));
  }
}

void CZoomView::ApplyScrollSteps() {
  // A line is a tenth of a page, a page a tenth of the drawing.
  const int pageX = std::max(1, static_cast<int>(m_cx * 13.0 / 12.0 * PixelsPerUnitX() / 10));
  const int pageY = std::max(1, static_cast<int>(m_cy * 13.0 / 12.0 * PixelsPerUnitY() / 10));
  horizontalScrollBar()->setSingleStep(std::max(1, pageX / 10));
  verticalScrollBar()->setSingleStep(std::max(1, pageY / 10));
}

void CZoomView::resizeEvent(QResizeEvent* event) {
  // The drawing's corner at the window's top-left stays there.
  const QPointF topLeft = TopLeftShown();
  QGraphicsView::resizeEvent(event);
  ApplyScrollSteps();
  ScrollTopLeftTo(topLeft);
}
