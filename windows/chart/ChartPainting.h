#pragma once
// Drawing a chart model: the flat view through Qt Charts, the 3-D view by
// our own painter, both followed by what lies on top of the plot (value
// labels, the period marker and the cross-hair). A ChartPicture is built
// for one size and drawn as often as needed; it also maps window pixels
// to data values of each group for the point readout.
#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>

#include "windows/logic/ChartGeometry.h"
#include "windows/logic/ChartModel.h"

class QPainter;
class QGraphicsScene;
QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

QColor ChartQColor(ChartColor color);
QString ChartText(const std::string& text);

class ChartPicture {
 public:
  ChartPicture();
  ~ChartPicture();
  ChartPicture(const ChartPicture&) = delete;
  ChartPicture& operator=(const ChartPicture&) = delete;

  // Lays the model out for a size in pixels.
  void Build(const ChartModel& model, const QSizeF& size);
  // Draws into target (the built size scaled onto it): the chart, then
  // what lies over the plot (value labels, markers, the border). Windows
  // keep the first as an image and redraw only the second as the mouse
  // moves the cross-hair.
  void Render(QPainter& painter, const QRectF& target) const;
  void RenderBase(QPainter& painter, const QRectF& target) const;
  void RenderOver(QPainter& painter, const QRectF& target) const;

  // The data values of group 1 or 2 at a pixel of the built size; false
  // outside any plot (pies, an empty chart).
  bool PixelToData(int group, const QPointF& pixel, double& x, double& y) const;
  bool DataToPixel(int group, double x, double y, QPointF& pixel) const;
  const QSizeF& size() const { return m_size; }
  bool is3D() const { return m_b3D; }
  // The plot mappings (for tests and the 3-D painter).
  const PlotMapping& mapping(int group) const { return group == 2 ? m_map2 : m_map1; }

 private:
  void BuildFlat(const ChartModel& model);
  void RenderOverlay(QPainter& painter) const;

  // The model built from; its owner keeps it alive while the picture is
  // drawn.
  const ChartModel* m_pModel = nullptr;
  QSizeF m_size;
  bool m_b3D = false;
  std::unique_ptr<QGraphicsScene> m_pScene;
  QChart* m_pChart = nullptr;  // owned by the scene
  PlotMapping m_map1, m_map2;
  bool m_bHasPlot = false;
  // Flat charts place point p at p - 1 on Qt Charts' axes (bars sit at
  // their index); the mappings take that back.
  double m_xShift = 0;
};

// Draws a model once into a rectangle (printing, images, embedded charts).
void RenderChartModel(const ChartModel& model, QPainter& painter, const QRectF& target);
