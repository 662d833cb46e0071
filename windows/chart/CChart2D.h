#pragma once
// The chart control: a window that draws one chart model and reports the
// mouse over it. Its owner changes the model (bulk changes inside the
// batch flag) and the window redraws once the batch ends. It turns window
// points into data values of each chart group, saves and loads itself as a
// chart file, copies another chart, and draws itself into any painter.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "windows/chart/ChartPainting.h"
#include "windows/logic/ChartModel.h"

class CChart2D : public QWidget {
  Q_OBJECT
 public:
  explicit CChart2D(QWidget* parent = nullptr);
  ~CChart2D() override;

  ChartModel& Model() { return m_model; }
  const ChartModel& Model() const { return m_model; }
  // The model changed: redraw now, or when the batch ends.
  void ModelChanged();
  // Only what lies over the plot changed (markers, shown value labels):
  // the chart is not laid out again.
  void OverlayChanged();
  // The batch flag: set before a bulk change, cleared after (redraws).
  void SetBatch(bool on);
  bool IsBatched() const { return m_model.batched; }

  // The control's own mouse editing: while it is on, a right-button press
  // opens the chart's property pages; the border shows it.
  void SetMouseEditing(bool on);
  bool IsMouseEditing() const { return m_model.mouseEditing; }

  // Data values of group 1 or 2 at a window point; false where no plot is.
  bool PixelToData(int group, const QPoint& point, double& x, double& y);
  bool DataToPixel(int group, double x, double y, QPointF& point);

  // The chart file: false with an error text on failure.
  bool SaveChartFile(const QString& path, QString* error = nullptr) const;
  bool LoadChartFile(const QString& path, QString* error = nullptr);
  // Becomes a copy of another chart.
  void CopyChart(const CChart2D& source);

  // Draws the chart into a rectangle of any painter (printing, images).
  void RenderTo(QPainter& painter, const QRectF& target) const;
  QImage ToImage(const QSize& size) const;

 signals:
  // The mouse over the chart, in window pixels; button and shift as the
  // control reports them (1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt).
  void chartMouseDown(int button, int shift, int x, int y);
  void chartMouseUp(int button, int shift, int x, int y);
  void chartMouseMove(int button, int shift, int x, int y);
  void chartDoubleClick();
  // A right press while mouse editing is on.
  void propertyEditRequested();
  // The model changed (its owner said so).
  void modelChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void EnsurePicture();

  ChartModel m_model;
  ChartPicture m_picture;
  bool m_bPictureStale = true;
  // The chart without its overlay, as last drawn at the window's size.
  QImage m_base;
  bool m_bBaseStale = true;
};
