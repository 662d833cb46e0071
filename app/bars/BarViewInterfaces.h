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

// A window that the format bar's find-next button searches: the text
// views, the variable list and the HTML view. True when it found the text.
class FindNextTarget {
 public:
  virtual ~FindNextTarget() = default;
  virtual bool FindNextText(const QString& text) = 0;
};

// The variable browser's side of the format bar's show-data button: shows
// a name, or evaluates a typed expression, in the data kind given (0
// project, 1 result, 2 model). True when something was shown.
class ShowDataTarget {
 public:
  virtual ~ShowDataTarget() = default;
  virtual bool ShowDataText(const QString& text, bool expression, int priority) = 0;
};

// A child frame whose charts follow the format bar's time range (data,
// result and regression windows); the bar asks the active one to redraw.
class ActiveChartsRefresh {
 public:
  virtual ~ActiveChartsRefresh() = default;
  virtual void RefreshActiveCharts() = 0;
};
