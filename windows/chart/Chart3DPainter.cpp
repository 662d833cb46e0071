/*
 * Draws a chart model in mock 3D with plain QPainter calls: series become ribbons, slabs or boxes
 * in lanes that recede up and to the right, and pies become flattened discs with a thick rim.
 * LayoutChart3D works out the front plot rectangle, the depth offset and the axis mappings;
 * PaintChart3D then paints from that layout, which should come from the same model. There is no
 * depth buffer, so nearer shapes hide farther ones only by being painted later. That fixes the
 * order: walls, lanes from back to front, growth lines, axis lines, labels.
 */
#include "windows/chart/Chart3DPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "windows/chart/ChartPainting.h"
#include "windows/chart/PieLayout.h"
#include "windows/logic/SeriesReduction.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The factor is a percentage around 100: 125 gives lighter(125), while 75 gives darker(125), so a
// single scale covers both directions.
QColor Shade(const QColor& c, int factor) { return factor >= 100 ? c.lighter(factor) : c.darker(200 - factor); }

// A series' strip of the chart's depth, as pixel offsets to add to points already mapped onto the
// front plane.
struct Lane {
  QPointF front;  // offset of the lane's front edge
  QPointF back;   // offset of its back edge
};

// Splits the depth into n equal lanes, k = 0 nearest the viewer, and uses the share fill of each
// so that a gap remains. With depthX 40, n 2, k 1 and fill 0.8 the lane runs from x offset 20 to
// 36. Y offsets are negative because pixel Y grows downwards; n must not be 0.
Lane LaneOf(const Chart3DLayout& layout, int k, int n, double fill) {
  const double a = static_cast<double>(k) / n;
  const double b = a + fill / n;
  return Lane{QPointF(layout.depthX * a, -layout.depthY * a), QPointF(layout.depthX * b, -layout.depthY * b)};
}

QPointF Map(const PlotMapping& map, double x, double y) {
  double px, py;
  map.DataToPixel(x, y, px, py);
  return QPointF(px, py);
}

double SeriesX(const ChartSeries& s, int p) {
  return s.x.empty() ? static_cast<double>(p) : s.x[static_cast<std::size_t>(p - 1)];
}

// The back wall is the front rectangle moved by the full depth; the side wall and floor join its
// left and bottom edges to the front. All are filled, so this has to run before any data is
// painted.
void PaintWalls(const Chart3DLayout& layout, QPainter& painter, const ChartModel& model) {
  const QRectF& r = layout.plot;
  const QPointF off(layout.depthX, -layout.depthY);
  painter.setPen(QPen(QColor(160, 160, 160), 1));
  painter.setBrush(QColor(236, 236, 236));
  painter.drawPolygon(QPolygonF({r.topLeft() + off, r.topRight() + off, r.bottomRight() + off, r.bottomLeft() + off}));
  painter.setBrush(QColor(222, 222, 222));
  painter.drawPolygon(QPolygonF({r.topLeft(), r.topLeft() + off, r.bottomLeft() + off, r.bottomLeft()}));
  painter.setBrush(QColor(210, 210, 210));
  painter.drawPolygon(QPolygonF({r.bottomLeft(), r.bottomLeft() + off, r.bottomRight() + off, r.bottomRight()}));
  // Grid lines of the Y ticks on the walls, numbers on the front.
  const AxisScale& y = layout.scales.y;
  painter.setFont(ChartQFont(model.YAxis().font));
  const QFontMetricsF fm(painter.font());
  // Adding the step repeatedly gathers rounding error: three steps of 0.1 give slightly more than
  // 0.3. The small tolerance keeps the tick at the maximum from being lost. The loop relies on a
  // step above zero.
  for (double v = y.min; v <= y.max + y.step * 1e-6; v += y.step) {
    const QPointF front = Map(layout.map1, layout.scales.x.min, v);
    painter.setPen(QPen(QColor(185, 185, 185), 1));
    // Each grid line has two parts: back along the side wall, then across the back wall at the
    // raised height.
    painter.drawLine(front, front + off);
    painter.drawLine(front + off, QPointF(r.right(), front.y()) + off);
    painter.setPen(Qt::black);
    const QString text = AxisNumberText(v, y.step);
    painter.drawText(QRectF(r.left() - fm.horizontalAdvance(text) - 6, front.y() - fm.height() / 2,
                            fm.horizontalAdvance(text) + 2, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  }
  if (layout.scales.hasY2) {
    const AxisScale& y2 = layout.scales.y2;
    painter.setFont(ChartQFont(model.Y2Axis().font));
    for (double v = y2.min; v <= y2.max + y2.step * 1e-6; v += y2.step) {
      // The numbers stand right of the back wall, but at front-plane height without the depth
      // offset, because the growth lines they measure are drawn on the front plane.
      const QPointF p = Map(layout.map2, layout.scales.x.max, v);
      painter.setPen(Qt::black);
      painter.drawText(QPointF(r.right() + layout.depthX + 4, p.y() + fm.ascent() / 2), AxisNumberText(v, y2.step));
    }
  }
}

void PaintXLabels(const ChartModel& model, const Chart3DLayout& layout, QPainter& painter) {
  const ChartAxis& axis = model.XAxis();
  if (!axis.shown) return;
  const QFont font = ChartQFont(axis.font);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetricsF fm(font);
  const bool rotated = axis.labelRotation == 2;
  // Far left of any pixel position, so the first label passes the overlap test.
  double lastEnd = -1e9;
  auto place = [&](double position, const QString& text) {
    const QPointF p = Map(layout.map1, position, layout.scales.y.min);
    const double extent = rotated ? fm.height() : fm.horizontalAdvance(text);
    // Works only when labels arrive from left to right. A label 30 wide centred at 100 ends at
    // 115; the next of that width is dropped at 130, as it would start at 115, but drawn at 140,
    // where it starts at 125.
    if (p.x() - extent / 2 < lastEnd + 4) return;  // would overlap the label before
    lastEnd = p.x() + extent / 2;
    if (rotated) {
      painter.save();
      // After the quarter turn text runs upwards, so starting it one text width before the origin
      // makes its end sit just below the axis, whatever its length. Half the ascent centres the
      // letters on the tick.
      painter.translate(p.x() + fm.ascent() / 2, p.y() + 4);
      painter.rotate(-90);
      painter.drawText(QPointF(-fm.horizontalAdvance(text), 0), text);
      painter.restore();
    } else {
      painter.drawText(QPointF(p.x() - extent / 2, p.y() + fm.ascent() + 3), text);
    }
  };
  if (!axis.valueLabels.empty() && axis.annotationMethod == 2) {
    for (const AxisValueLabel& l : axis.valueLabels) place(l.position, ChartText(l.text));
  } else {
    const AxisScale& x = layout.scales.x;
    // A step of zero would divide by zero below and never advance the loop, so 1 stands in.
    const double step = x.step > 0 ? x.step : 1;
    // Starts at the first multiple of the step inside the range: a minimum of 3 with step 5 gives
    // 5 as the first label.
    for (double v = std::ceil(x.min / step) * step; v <= x.max; v += step) place(v, AxisNumberText(v, step));
  }
}

// Titles are placed against the frame's whole plot area, not the smaller plot rectangle;
// LayoutChart3D reserves the strips they need.
void PaintTitles(const ChartModel& model, const Chart3DLayout& layout, QPainter& painter) {
  const QRectF& area = layout.frame.plotArea;
  painter.setPen(Qt::black);
  if (!model.XAxis().title.empty()) {
    painter.setFont(ChartQFont(model.XAxis().font));
    painter.drawText(QRectF(area.left(), area.bottom() - QFontMetricsF(painter.font()).height(), area.width(),
                            QFontMetricsF(painter.font()).height()),
                     Qt::AlignHCenter, ChartText(model.XAxis().title));
  }
  auto vertical = [&](const ChartAxis& axis, double x) {
    if (axis.title.empty()) return;
    painter.setFont(ChartQFont(axis.font));
    painter.save();
    painter.translate(x, area.center().y());
    painter.rotate(-90);
    const QString text = ChartText(axis.title);
    painter.drawText(QPointF(-QFontMetricsF(painter.font()).horizontalAdvance(text) / 2, 0), text);
    painter.restore();
  };
  // Turned text has its letters to the left of the baseline, so the left title moves in by its
  // ascent, while the right one can have its baseline close to the edge.
  vertical(model.YAxis(), area.left() + QFontMetricsF(ChartQFont(model.YAxis().font)).ascent());
  if (layout.scales.hasY2) vertical(model.Y2Axis(), area.right() - 2);
}

// Draws a series as a ribbon, one quadrilateral per pair of neighbouring points, spanning the lane
// from front to back. Runs are handled separately, so nothing bridges the gap between two of them.
void PaintLineLane(const ChartSeries& series, const SeriesStyle& style, const PlotMapping& map, const Lane& lane,
                   QPainter& painter, double plotWidth) {
  const QColor color = ChartQColor(style.lineColor);
  const std::vector<std::vector<ReducedPoint>> runs = ReduceSeriesRuns(series, map.x.min, map.x.max, plotWidth);
  painter.setPen(QPen(color.darker(140), 0.8));
  painter.setBrush(color);
  for (const auto& run : runs) {
    for (std::size_t i = 1; i < run.size(); ++i) {
      const QPointF a = Map(map, run[i - 1].x, run[i - 1].y);
      const QPointF b = Map(map, run[i].x, run[i].y);
      // A smaller pixel Y is higher on screen, so rising pieces get the lighter shade and falling
      // or level ones the plain colour.
      painter.setBrush(b.y() < a.y() ? Shade(color, 125) : color);
      painter.drawPolygon(QPolygonF({a + lane.front, b + lane.front, b + lane.back, a + lane.back}));
    }
    // A lone point has no neighbour to form a piece with, so it is shown as a single stroke across
    // the lane.
    if (run.size() == 1) {
      const QPointF a = Map(map, run[0].x, run[0].y);
      painter.drawLine(a + lane.front, a + lane.back);
    }
  }
}

// Builds a slab for each run from its top strips, its right end and its front. The front outline
// is collected first but painted last, so that it covers whatever the other faces push into it.
// The left end is never visible, as depth runs to the right.
void PaintAreaLane(const ChartSeries& series, const SeriesStyle& style, const PlotMapping& map, const Lane& lane,
                   double base, QPainter& painter, double plotWidth) {
  const QColor color = ChartQColor(style.lineColor);
  const auto runs = ReduceSeriesRuns(series, map.x.min, map.x.max, plotWidth);
  for (const auto& run : runs) {
    if (run.empty()) continue;
    QPolygonF front;
    // The outline drops to the base at the first and last point, which closes the polygon under
    // the curve.
    front << Map(map, run.front().x, base) + lane.front;
    for (const ReducedPoint& p : run) front << Map(map, p.x, p.y) + lane.front;
    front << Map(map, run.back().x, base) + lane.front;
    painter.setPen(QPen(color.darker(150), 0.8));
    painter.setBrush(Shade(color, 125));
    for (std::size_t i = 1; i < run.size(); ++i) {
      const QPointF a = Map(map, run[i - 1].x, run[i - 1].y);
      const QPointF b = Map(map, run[i].x, run[i].y);
      painter.drawPolygon(QPolygonF({a + lane.front, b + lane.front, b + lane.back, a + lane.back}));
    }
    const QPointF top = Map(map, run.back().x, run.back().y);
    const QPointF bottom = Map(map, run.back().x, base);
    painter.setBrush(color.darker(125));
    painter.drawPolygon(QPolygonF({top + lane.front, top + lane.back, bottom + lane.back, bottom + lane.front}));
    painter.setBrush(color);
    painter.drawPolygon(front);
  }
}

// The face must already be shifted to the lane's front; the lane serves here only for the depth of
// the box. Right side and top come first, the front last, so its outline stays whole.
void PaintBox(QPainter& painter, const QRectF& face, const Lane& lane, const QColor& color) {
  painter.setPen(QPen(color.darker(160), 0.8));
  const QPointF depth = lane.back - lane.front;
  painter.setBrush(color.darker(130));
  painter.drawPolygon(
      QPolygonF({face.topRight(), face.topRight() + depth, face.bottomRight() + depth, face.bottomRight()}));
  painter.setBrush(Shade(color, 130));
  painter.drawPolygon(QPolygonF({face.topLeft(), face.topLeft() + depth, face.topRight() + depth, face.topRight()}));
  painter.setBrush(color);
  painter.drawRect(face);
}

void PaintBars(const ChartModel& model, const Chart3DLayout& layout, QPainter& painter) {
  const ChartGroup& group = model.Group(1);
  const int n = group.SeriesCount();
  const PlotMapping& map = layout.map1;
  // One unit of X is one slot, as bars sit at X = 1, 2, 3 and so on. A plot 600 wide over a range
  // of 12 gives slots of 50 and bars of 30. The lower limit avoids dividing by an empty range.
  const double slot = layout.plot.width() / std::max(map.x.max - map.x.min, 1e-9);
  const double barWidth = std::max(1.0, slot * 0.6);
  const int points = layout.scales.points;
  // Bars start from zero when the axis shows it, otherwise from the nearest end: an axis from 20
  // to 80 gives 20, one from -50 to -10 gives -10.
  const double base = std::clamp(0.0, map.y.min, map.y.max);
  if (group.type == kChartStackedBar) {
    // A single lane with k = 0 has a front offset of zero, so the stacked faces below need no
    // shift.
    const Lane lane = LaneOf(layout, 0, 1, 0.8);
    for (int p = 1; p <= points; ++p) {
      // Positive and negative values pile up separately. With base 0, the values 3, -2 and 4 give
      // boxes from 0 to 3, from 0 to -2 and from 3 to 7.
      double up = 0, down = 0;
      for (int s = 1; s <= n; ++s) {
        const double v = group.GetY(s, p);
        if (IsUnsetPoint(v) || v == 0) continue;
        double& level = v > 0 ? up : down;
        const QPointF a = Map(map, p, level + base);
        const QPointF b = Map(map, p, level + v + base);
        level += v;
        const QRectF face(a.x() - barWidth / 2, std::min(a.y(), b.y()), barWidth, std::fabs(b.y() - a.y()));
        PaintBox(painter, face, lane, ChartQColor(group.styles[static_cast<std::size_t>(s - 1)].lineColor));
      }
    }
    return;
  }
  // The last series lies deepest, so it goes first and nearer series cover it. Within a lane, bars
  // go from left to right, letting each front cover the side of the bar before it.
  for (int k = n - 1; k >= 0; --k) {
    const Lane lane = LaneOf(layout, k, n, 0.8);
    const int s = k + 1;
    const QColor color = ChartQColor(group.styles[static_cast<std::size_t>(s - 1)].lineColor);
    const int count = static_cast<int>(group.series[static_cast<std::size_t>(k)].y.size());
    for (int p = 1; p <= count; ++p) {
      const double v = group.GetY(s, p);
      if (IsUnsetPoint(v)) continue;
      const QPointF a = Map(map, p, base);
      const QPointF b = Map(map, p, v);
      // Taking the smaller pixel Y as the top lets values under the base hang down from it. The
      // minimum height of half a pixel keeps a bar equal to the base visible.
      const QRectF face(a.x() - barWidth / 2 + lane.front.x(), std::min(a.y(), b.y()) + lane.front.y(), barWidth,
                        std::max(std::fabs(b.y() - a.y()), 0.5));
      PaintBox(painter, face, lane, color);
    }
  }
}

void PaintPies(const ChartModel& model, const Chart3DLayout& layout, QPainter& painter) {
  const std::vector<PieSpec> pies = LayoutPies(model, layout.frame.plotArea);
  const double thickness = std::max(6.0, layout.depthY);
  for (const PieSpec& pie : pies) {
    double total = 0;
    for (const PieSlice& s : pie.slices) total += s.value;
    // Skips a pie without a positive sum, since the slice angles divide by it.
    if (total <= 0) continue;
    // Squashing the height to 60 percent turns the circle into an ellipse, as if seen from above
    // at a slant.
    const QRectF box(pie.box.left(), pie.box.top(), pie.box.width(), pie.box.height() * 0.6);
    // The side wall first, then the top.
    double angle = 90;
    for (const PieSlice& s : pie.slices) {
      const double span = s.value / total * 360;
      const QColor color = ChartQColor(s.color);
      // The rim is made of copies of the slice, one pixel apart, from the lowest upwards. The tops
      // need a second pass over all slices, or the rim of a later slice could cover the top of an
      // earlier one.
      for (double t = thickness; t > 0; t -= 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color.darker(140));
        // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // 90 starts at the top. A slice of 1 in a total of 4 spans 90 degrees, passed as 1440.
        painter.drawPie(box.translated(0, t), static_cast<int>(angle * 16), static_cast<int>(span * 16));
      }
      angle += span;
    }
    angle = 90;
    for (const PieSlice& s : pie.slices) {
      const double span = s.value / total * 360;
      const QColor color = ChartQColor(s.color);
      painter.setPen(QPen(color.darker(160), 0.8));
      painter.setBrush(color);
      painter.drawPie(box, static_cast<int>(angle * 16), static_cast<int>(span * 16));
      angle += span;
    }
    if (!pie.title.isEmpty()) {
      painter.setPen(Qt::black);
      painter.setFont(ChartQFont(model.XAxis().font));
      painter.drawText(QRectF(box.left(), box.bottom() + thickness + 2, box.width(), 20), Qt::AlignHCenter,
                       pie.title);
    }
  }
  (void)kPi;
}

}  // namespace

// Reserves room for labels and titles first, then gives the plot what is left. A pie returns early
// with only frame and scales, since it has no axes. hasPlot is set last, once both mappings are
// ready; without it PaintChart3D paints just the frame for the other chart types.
Chart3DLayout LayoutChart3D(const ChartModel& model, const QSizeF& size) {
  Chart3DLayout layout;
  layout.frame = LayoutChartFrame(model, size);
  layout.scales = ComputeChartScales(model);
  layout.pie = model.Group(1).type == kChartPie;
  if (layout.pie) return layout;
  const QRectF area = layout.frame.plotArea;
  const QFontMetricsF yfm(ChartQFont(model.YAxis().font));
  const QFontMetricsF xfm(ChartQFont(model.XAxis().font));
  double yLabelWidth = 0;
  const AxisScale& y = layout.scales.y;
  // Walks the same ticks as PaintWalls, so the width measured is that of the numbers painted
  // later.
  for (double v = y.min; v <= y.max + y.step * 1e-6; v += y.step)
    yLabelWidth = std::max(yLabelWidth, yfm.horizontalAdvance(AxisNumberText(v, y.step)));
  double left = yLabelWidth + 10;
  if (!model.YAxis().title.empty()) left += yfm.height() + 4;
  double right = 8;
  if (layout.scales.hasY2) {
    const AxisScale& y2 = layout.scales.y2;
    double w = 0;
    for (double v = y2.min; v <= y2.max + y2.step * 1e-6; v += y2.step)
      w = std::max(w, yfm.horizontalAdvance(AxisNumberText(v, y2.step)));
    right += w + 8;
    if (!model.Y2Axis().title.empty()) right += yfm.height() + 4;
  }
  double xLabels = xfm.height() + 6;
  if (model.XAxis().labelRotation == 2) {
    double widest = 0;
    for (const AxisValueLabel& l : model.XAxis().valueLabels)
      widest = std::max(widest, xfm.horizontalAdvance(ChartText(l.text)));
    // Turned labels need height equal to their text width, but may take at most a third of the
    // area: with a height of 300 and a widest label of 140, 108 pixels are reserved.
    xLabels = std::min(widest, area.height() / 3) + 8;
  }
  double bottom = xLabels;
  if (!model.XAxis().title.empty()) bottom += xfm.height() + 4;
  // Depth grows with the chart's width but stays between 6 and 48 pixels, and the angle between 10
  // and 60 degrees. Width 400, depth 20 and elevation 15 give 40 pixels at 30 degrees, so depthX
  // is about 34.6 and depthY 20.
  const double d = std::clamp(area.width() * model.view3D.depth / 200.0, 6.0, 48.0);
  const double a = std::clamp(model.view3D.elevation * 2.0, 10.0, 60.0) * kPi / 180;
  layout.depthX = d * std::cos(a);
  layout.depthY = d * std::sin(a);
  // This is the front face. Leaving depthY free above and depthX free at the right keeps the
  // shifted back wall inside the area.
  layout.plot = QRectF(area.left() + left, area.top() + layout.depthY + 4,
                       area.width() - left - right - layout.depthX, area.height() - bottom - layout.depthY - 4);
  if (layout.plot.width() < 4 || layout.plot.height() < 4) return layout;
  const PixelRect plot{layout.plot.left(), layout.plot.top(), layout.plot.width(), layout.plot.height()};
  layout.map1 = PlotMapping{plot, layout.scales.x, layout.scales.y};
  layout.map2 = PlotMapping{plot, layout.scales.x, layout.scales.y2};
  layout.hasPlot = true;
  return layout;
}

// Every way out has to restore the painter, so that the caller gets back its pen, font and render
// hints.
void PaintChart3D(const ChartModel& model, const Chart3DLayout& layout, QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  PaintChartFrame(model, layout.frame, painter);
  if (layout.pie) {
    PaintPies(model, layout, painter);
    painter.restore();
    return;
  }
  if (!layout.hasPlot) {
    painter.restore();
    return;
  }
  PaintWalls(layout, painter, model);
  PaintTitles(model, layout, painter);
  const ChartGroup& group = model.Group(1);
  const int n = group.SeriesCount();
  const double base = std::clamp(0.0, layout.map1.y.min, layout.map1.y.max);
  if (group.type == kChartBar || group.type == kChartStackedBar) {
    PaintBars(model, layout, painter);
  } else {
    for (int k = n - 1; k >= 0; --k) {
      const SeriesStyle& style = group.styles[static_cast<std::size_t>(k)];
      const Lane lane = LaneOf(layout, k, n, 0.8);
      if (group.type == kChartArea)
        PaintAreaLane(group.series[static_cast<std::size_t>(k)], style, layout.map1, lane, base, painter,
                      layout.plot.width());
      else
        PaintLineLane(group.series[static_cast<std::size_t>(k)], style, layout.map1, lane, painter,
                      layout.plot.width());
    }
  }
  // Growth series as lines on the front plane against the second axis.
  const ChartGroup& growth = model.Group(2);
  // Growth lines get no lane offset and follow the main series, so they lie over them and can be
  // read against the second axis.
  if (layout.scales.hasY2) {
    for (int s = 1; s <= growth.SeriesCount(); ++s) {
      const SeriesStyle& style = growth.styles[static_cast<std::size_t>(s - 1)];
      QPen pen(ChartQColor(style.lineColor), 1.2);
      if (style.lineKind == kLineDotted) pen.setStyle(Qt::DotLine);
      painter.setPen(pen);
      for (const auto& run :
           ReduceSeriesRuns(growth.series[static_cast<std::size_t>(s - 1)], layout.map2.x.min, layout.map2.x.max,
                            layout.plot.width())) {
        QPolygonF line;
        for (const ReducedPoint& p : run) line << Map(layout.map2, p.x, p.y);
        painter.drawPolyline(line);
      }
    }
  }
  // The front axis lines come after the data, because filled shapes standing on the base would
  // otherwise cover them.
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(layout.plot.bottomLeft(), layout.plot.bottomRight());
  painter.drawLine(layout.plot.bottomLeft(), layout.plot.topLeft());
  PaintXLabels(model, layout, painter);
  painter.restore();
  (void)SeriesX;
}
