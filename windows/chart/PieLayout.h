#pragma once
// Pies of a pie chart: one pie of the points when there is one series (or
// of the series when there is one point), else one pie of the series per
// point, at most twelve, laid out in a grid over the plot area.
#include <QRectF>
#include <QString>
#include <vector>

#include "windows/logic/ChartModel.h"

struct PieSlice {
  double value = 0;  // the size of the slice (the value's magnitude)
  ChartColor color = 0;
  QString label;
};

struct PieSpec {
  QRectF box;
  QString title;
  std::vector<PieSlice> slices;
};

std::vector<PieSpec> LayoutPies(const ChartModel& model, const QRectF& area);
