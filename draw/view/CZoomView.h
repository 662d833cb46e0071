#pragma once
// The scrolling view under the drawing view: it carries the zoom factor,
// maps the scene (drawing units, y down) onto the window at the device's
// resolution times the zoom, keeps the scroll sizes (a twelfth more than
// the drawing each way) and centres the drawing when the window is larger.
#include <QGraphicsView>

class CZoomView : public QGraphicsView {
  Q_OBJECT
 public:
  explicit CZoomView(QWidget* parent = nullptr);

  float zoom() const { return m_fZoom; }
  // A factor above zero; the view maps the scene anew.
  void SetZoom(float zoom);
  // The drawing's total size in drawing units: the scroll sizes follow.
  void UpdateScrollSizes(int cx, int cy);
  // Pixels per drawing unit at this zoom, horizontally and vertically.
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  QPointF TopLeftShown() const;
  void ScrollTopLeftTo(const QPointF& scene);
  void ApplyTransform();
  void ApplyScrollSteps();

  float m_fZoom = 1.0f;
  int m_cx = 850;
  int m_cy = 1100;
  bool m_bShown = false;
};
