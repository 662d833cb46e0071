#pragma once
// The points of a series that a plot of a given width needs: runs of set
// points between gaps, and within a run, where more points fall on one
// pixel column than can be told apart, only the first, lowest, highest and
// last of that column. The line drawn through them covers the same pixels
// as the line through all points, so a chart of a million points draws as
// fast as one of a few thousand.
#include <vector>

#include "windows/logic/ChartModel.h"

struct ReducedPoint {
  double x = 0;
  double y = 0;
};

// xmin..xmax is the plotted X range, pixels the plot's width.
std::vector<std::vector<ReducedPoint>> ReduceSeriesRuns(const ChartSeries& series, double xmin, double xmax,
                                                        double pixels);
