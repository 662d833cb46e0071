#pragma once
// What the address bar and the zoom bar need of the views they serve. The
// HTML view and the drawing view implement these; the bars find them as the
// active child window's view.
#include <QString>

class QWidget;

// A view that shows web pages and local HTML files.
class HtmlNavigationView {
 public:
  virtual ~HtmlNavigationView() = default;
  virtual void NavigateTo(const QString& address) = 0;
};

// A drawing view with a zoom factor (1.0 for 100 %).
class ZoomableDrawView {
 public:
  virtual ~ZoomableDrawView() = default;
  virtual double zoomFactor() const = 0;
  virtual void setZoomFactor(double factor) = 0;
  // The drawing document resizes its views for its pages across and down.
  virtual void ResizeForPages() = 0;
  // A notification from a bar: sender, the bar's control id, and the code
  // (-4 Enter, -6 Escape).
  virtual void NotifyFromBar(QWidget* bar, int controlId, int code) = 0;
};
