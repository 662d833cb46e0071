#pragma once
// Axis scales of a chart and the mapping between window pixels and data
// values over its plot area: the renderers draw with it, the point readout
// turns the mouse position back into a period and a value.
#include "windows/logic/ChartModel.h"

// One axis: its range and the distance of its ticks.
struct AxisScale {
  double min = 0;
  double max = 1;
  double step = 0.2;
  bool operator==(const AxisScale&) const = default;
};

// A range that holds lo and hi (and 0 when asked) in steps of 1, 2 or 5
// times a power of ten, about `ticks` steps wide.
AxisScale NiceScale(double lo, double hi, bool includeZero, int ticks = 6);

struct ChartScales {
  AxisScale x;
  AxisScale y;
  AxisScale y2;
  bool hasY2 = false;
  // The number of point positions along X (bars and categories).
  int points = 0;
};

// The scales of a model: X from 0.5 to the axis maximum (or the points
// and X values of the data), Y over group 1 (stacked bars summed), the
// second Y over group 2.
ChartScales ComputeChartScales(const ChartModel& model);

// A rectangle in window pixels.
struct PixelRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// The linear map between the plot area and one pair of axes. Pixel y grows
// downwards, data y upwards.
struct PlotMapping {
  PixelRect plot;
  AxisScale x;
  AxisScale y;

  void DataToPixel(double dataX, double dataY, double& px, double& py) const;
  // The inverse of DataToPixel; false when the plot area is empty.
  bool PixelToData(double px, double py, double& dataX, double& dataY) const;
};
