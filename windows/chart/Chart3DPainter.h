#pragma once
// The 3-D view of a chart, which Qt Charts does not draw: an oblique
// projection in which every series of group 1 takes a lane in depth
// (ribbons for lines, slabs for areas, boxes for bars, a thick pie), over a
// back wall and a floor, with the axes on the front plane.
#include <QRectF>

#include "windows/chart/ChartFrameLayout.h"
#include "windows/logic/ChartGeometry.h"

class QPainter;

struct Chart3DLayout {
  ChartFrameLayout frame;
  QRectF plot;        // the front plane of the first lane
  double depthX = 0;  // the full depth as a pixel offset (right, up)
  double depthY = 0;
  ChartScales scales;
  PlotMapping map1, map2;
  bool hasPlot = false;
  bool pie = false;
};

Chart3DLayout LayoutChart3D(const ChartModel& model, const QSizeF& size);
void PaintChart3D(const ChartModel& model, const Chart3DLayout& layout, QPainter& painter);
