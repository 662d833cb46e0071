#pragma once
// The parts around the plot that our own painter lays out (the 3-D view):
// the header at the top, the legend at its anchor, the axis titles and the
// room of the axis labels; what is left is the plot.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

#include "windows/logic/ChartModel.h"

struct LegendEntry {
  QString text;
  QColor color;
  int lineKind = kLineSolid;
};

struct ChartFrameLayout {
  QRectF header;
  QRectF legend;
  QRectF plotArea;  // what the axes and the plot take, labels included
  std::vector<LegendEntry> entries;
  QString headerText;
};

QFont ChartQFont(const ChartFont& font, double scale = 1.0);
// The legend entries of group 1 (and of the growth group when it has series).
std::vector<LegendEntry> ChartLegendEntries(const ChartModel& model);
ChartFrameLayout LayoutChartFrame(const ChartModel& model, const QSizeF& size);
void PaintChartFrame(const ChartModel& model, const ChartFrameLayout& layout, class QPainter& painter);
// The text of a Y axis tick for its scale step.
QString AxisNumberText(double value, double step);
