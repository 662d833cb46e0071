/*
 * Works out round-numbered axis ranges from a chart model's data and converts between data values
 * and pixels with them. ComputeChartScales gathers the extremes through Widen and passes them to
 * NiceScale, which rounds them outwards to whole steps from NiceStep. The resulting scales fit the
 * x and y members of PlotMapping, whose two methods are inverses of each other. Nothing is kept
 * between calls.
 */
#include "windows/logic/ChartGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Needs a span above zero, since the logarithm of zero has no usable floor; NiceScale widens equal
// limits before calling. Span 20 with 6 ticks gives raw 3.33, power 1, and so a step of 5.
double NiceStep(double span, int ticks) {
  const double raw = span / std::max(ticks, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double fraction = raw / power;
  double nice = 10;
  if (fraction <= 1)
    nice = 1;
  else if (fraction <= 2)
    nice = 2;
  else if (fraction <= 5)
    nice = 5;
  return nice * power;
}

void Widen(double& lo, double& hi, double value) {
  if (IsUnsetPoint(value) || !std::isfinite(value)) return;
  lo = std::min(lo, value);
  hi = std::max(hi, value);
}

}  // namespace

AxisScale NiceScale(double lo, double hi, bool includeZero, int ticks) {
  // Written as a negation so that a NaN limit also falls back to 0 to 1.
  if (!(lo <= hi)) {
    lo = 0;
    hi = 1;
  }
  if (includeZero) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  }
  if (hi == lo) {
    // A single value gets a tenth of its size on both sides: 50 becomes 45 to 55, which the
    // rounding below turns into 44 to 56 in steps of 2.
    const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
    if (includeZero) {
      lo = std::min(lo, 0.0);
      hi = std::max(hi, 0.0);
      if (lo == 0 && hi == 0) hi = 1;
    }
  }
  const double step = NiceStep(hi - lo, ticks);
  AxisScale scale;
  scale.step = step;
  scale.min = std::floor(lo / step) * step;
  scale.max = std::ceil(hi / step) * step;
  if (scale.max <= scale.min) scale.max = scale.min + step;
  return scale;
}

ChartScales ComputeChartScales(const ChartModel& model) {
  ChartScales scales;
  const ChartGroup& group1 = model.Group(1);
  const ChartGroup& group2 = model.Group(2);
  int points = 0;
  bool hasX = false;
  // The limits start inverted, so lo above hi later means that no usable value was found.
  double xlo = HUGE_VAL, xhi = -HUGE_VAL;
  for (const ChartSeries& s : group1.series) {
    points = std::max(points, static_cast<int>(s.y.size()));
    for (double x : s.x) {
      hasX = true;
      Widen(xlo, xhi, x);
    }
  }
  scales.points = points;
  const ChartAxis& xAxis = model.XAxis();
  if (hasX && xlo <= xhi) {
    scales.x = NiceScale(xlo, xhi, false);
  } else {
    // Without X values, point n sits at n with half a unit either side: 12 points span 0.5 to
    // 12.5.
    scales.x.min = 0.5;
    scales.x.max = (!xAxis.maximumAuto && xAxis.maximum > 0.5) ? xAxis.maximum : points + 0.5;
    scales.x.step = 1;
  }

  double ylo = HUGE_VAL, yhi = -HUGE_VAL;
  if (group1.type == kChartStackedBar) {
    for (int p = 1; p <= points; ++p) {
      // Positive and negative parts stack separately from zero: 3, -2 and 4 reach up to 7 and down
      // to -2.
      double up = 0, down = 0;
      for (int s = 1; s <= group1.SeriesCount(); ++s) {
        const double v = group1.GetY(s, p);
        if (IsUnsetPoint(v)) continue;
        (v >= 0 ? up : down) += v;
      }
      Widen(ylo, yhi, up);
      Widen(ylo, yhi, down);
    }
  } else {
    for (const ChartSeries& s : group1.series)
      for (double v : s.y) Widen(ylo, yhi, v);
  }
  const bool barLike = group1.type == kChartBar || group1.type == kChartStackedBar || group1.type == kChartArea;
  const bool yZero = model.YAxis().originAtZero != 0 || barLike;
  if (ylo > yhi) {
    ylo = 0;
    yhi = 1;
  }
  scales.y = NiceScale(ylo, yhi, yZero);
  // A fixed maximum replaces only the top, kept at least one step above the minimum; the step
  // still comes from the data.
  if (!model.YAxis().maximumAuto) scales.y.max = std::max(model.YAxis().maximum, scales.y.min + scales.y.step);

  double glo = HUGE_VAL, ghi = -HUGE_VAL;
  for (const ChartSeries& s : group2.series)
    for (double v : s.y) Widen(glo, ghi, v);
  scales.hasY2 = model.Y2Axis().shown && group2.SeriesCount() > 0;
  scales.y2 = glo <= ghi ? NiceScale(glo, ghi, false) : NiceScale(0, 1, false);
  return scales;
}

void PlotMapping::DataToPixel(double dataX, double dataY, double& px, double& py) const {
  const double xs = x.max - x.min;
  const double ys = y.max - y.min;
  // An axis with no extent maps everything to the left or bottom edge instead of dividing by zero.
  px = plot.left + (xs != 0 ? (dataX - x.min) / xs : 0) * plot.width;
  py = plot.top + plot.height - (ys != 0 ? (dataY - y.min) / ys : 0) * plot.height;
}

bool PlotMapping::PixelToData(double px, double py, double& dataX, double& dataY) const {
  if (plot.width <= 0 || plot.height <= 0) return false;
  dataX = x.min + (px - plot.left) / plot.width * (x.max - x.min);
  dataY = y.min + (plot.top + plot.height - py) / plot.height * (y.max - y.min);
  return true;
}
