/*
 * Builds the slices from group 1 of the model, then fits the pies into a grid whose columns and
 * rows follow the shape of the area, each pie in a square box centred in its cell. No series or no
 * points gives an empty list.
 */
#include "windows/chart/PieLayout.h"

#include <algorithm>
#include <cmath>

#include "windows/chart/ChartPainting.h"

namespace {

constexpr int kMaxPies = 12;

QString PointLabel(const ChartModel& model, int p) {
  for (const AxisValueLabel& l : model.XAxis().valueLabels)
    if (static_cast<int>(std::lround(l.position)) == p) return ChartText(l.text);
  return QString::number(p);
}

QString SeriesName(const ChartGroup& group, int s) {
  if (s >= 1 && s <= static_cast<int>(group.labels.size()))
    return ChartText(group.labels[static_cast<std::size_t>(s - 1)].text);
  return QString::number(s);
}

}  // namespace

std::vector<PieSpec> LayoutPies(const ChartModel& model, const QRectF& area) {
  const ChartGroup& group = model.Group(1);
  const int series = group.SeriesCount();
  int points = 0;
  for (const ChartSeries& s : group.series) points = std::max(points, static_cast<int>(s.y.size()));
  std::vector<PieSpec> pies;
  if (series == 0 || points == 0) return pies;
  // An unset point becomes a slice of size 0 and keeps its place and label; -3 gives a slice of 3.
  auto value = [&](int s, int p) {
    const double v = group.GetY(s, p);
    return IsUnsetPoint(v) ? 0.0 : std::fabs(v);
  };
  if (series == 1 || points == 1) {
    PieSpec pie;
    if (series == 1) {
      for (int p = 1; p <= points; ++p)
        pie.slices.push_back(PieSlice{value(1, p), DefaultSeriesColor(p), PointLabel(model, p)});
    } else {
      // Series and points count from 1 but styles from 0, and the group must hold a style for each
      // series.
      for (int s = 1; s <= series; ++s)
        pie.slices.push_back(
            PieSlice{value(s, 1), group.styles[static_cast<std::size_t>(s - 1)].lineColor, SeriesName(group, s)});
    }
    pies.push_back(pie);
  } else {
    for (int p = 1; p <= std::min(points, kMaxPies); ++p) {
      PieSpec pie;
      pie.title = PointLabel(model, p);
      for (int s = 1; s <= series; ++s)
        pie.slices.push_back(
            PieSlice{value(s, p), group.styles[static_cast<std::size_t>(s - 1)].lineColor, SeriesName(group, s)});
      pies.push_back(pie);
    }
  }
  const int n = static_cast<int>(pies.size());
  // Six pies in 600 by 400 give sqrt(6 * 1.5) = 3 columns and so 2 rows. The lower bound of 1
  // keeps a flat area from dividing by zero.
  const int columns = static_cast<int>(std::ceil(std::sqrt(n * std::max(area.width(), 1.0) /
                                                           std::max(area.height(), 1.0))));
  const int cols = std::clamp(columns, 1, n);
  const int rows = (n + cols - 1) / cols;
  const double cw = area.width() / cols;
  const double ch = area.height() / rows;
  for (int i = 0; i < n; ++i) {
    // A title takes 20 pixels off the height: a 200 by 200 cell gives min(200, 180) * 0.85 = 153,
    // with 23.5 left on each side. Tiny cells still get 8.
    const double side = std::max(8.0, std::min(cw, ch - (pies[i].title.isEmpty() ? 0 : 20)) * 0.85);
    const double x = area.left() + (i % cols) * cw + (cw - side) / 2;
    const double y = area.top() + (i / cols) * ch + (ch - side) / 2;
    pies[static_cast<std::size_t>(i)].box = QRectF(x, y, side, side);
  }
  return pies;
}
