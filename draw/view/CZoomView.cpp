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

void CZoomView::SetZoom(float zoom) {
  if (!(zoom > 0)) return;
  m_fZoom = zoom;
  ApplyTransform();
  viewport()->update();
}

void CZoomView::UpdateScrollSizes(int cx, int cy) {
  m_cx = cx;
  m_cy = cy;
  // A twelfth more than the drawing, so its right and bottom edges can be
  // scrolled clear of the window's.
  setSceneRect(QRectF(0, 0, cx * 13.0 / 12.0, cy * 13.0 / 12.0));
  ApplyScrollSteps();
  viewport()->update();
}

void CZoomView::ApplyScrollSteps() {
  // A line is a tenth of a page, a page a tenth of the drawing.
  const int pageX = std::max(1, static_cast<int>(m_cx * 13.0 / 12.0 * PixelsPerUnitX() / 10));
  const int pageY = std::max(1, static_cast<int>(m_cy * 13.0 / 12.0 * PixelsPerUnitY() / 10));
  horizontalScrollBar()->setSingleStep(std::max(1, pageX / 10));
  verticalScrollBar()->setSingleStep(std::max(1, pageY / 10));
}

void CZoomView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  ApplyScrollSteps();
}
