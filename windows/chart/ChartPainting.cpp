/*
 * Turns a chart model into a picture and maps between its pixels and its data. Build must come
 * first: a flat chart becomes a Qt Charts scene, while for a 3-D one only the mappings are kept
 * and the layout is made again when it is painted. Render draws the base, then the value labels,
 * marker lines and border over it. Both passes work in the size given to Build and scale to the
 * target. The overlay finds its places through the mappings stored by Build, so they must match
 * the plot as drawn.
 */
#include "windows/chart/ChartPainting.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "windows/chart/Chart3DPainter.h"
#include "windows/chart/ChartFrameLayout.h"
#include "windows/chart/PieLayout.h"
#include "windows/logic/SeriesReduction.h"

namespace {

Qt::Alignment LegendAlignment(int anchor) {
  switch (anchor) {
    case kLegendRight: return Qt::AlignRight;
    case kLegendLeft: return Qt::AlignLeft;
    case kLegendTop: return Qt::AlignTop;
    default: return Qt::AlignBottom;
  }
}

// The no-line kind still returns a pen, one that draws nothing; an unlisted kind stays solid.
QPen SeriesPen(const SeriesStyle& style, double width) {
  QPen pen(ChartQColor(style.lineColor), width);
  switch (style.lineKind) {
    case kLineNone: pen.setStyle(Qt::NoPen); break;
    case kLineDotted: pen.setStyle(Qt::DotLine); break;
    case kLineLongDash: pen.setStyle(Qt::DashLine); break;
    case kLineShortDash: pen.setStyle(Qt::DashDotLine); break;
    default: break;
  }
  return pen;
}

QString SeriesName(const ChartGroup& group, int s) {
  if (s >= 1 && s <= static_cast<int>(group.labels.size()))
    return ChartText(group.labels[static_cast<std::size_t>(s - 1)].text);
  return {};
}

// Qt Charts wants distinct category labels; equal texts get invisible
// marks that tell them apart.
QString DistinctLabel(const QString& text, std::unordered_set<std::u16string>& used) {
  // An empty text becomes a space first. The marks pile up until the text is new: a third "Q1"
  // carries two of them.
  QString out = text.isEmpty() ? QStringLiteral(" ") : text;
  while (!used.insert(out.toStdU16String()).second) out += QChar(0x200B);
  return out;
}

// The default is static, so the reference returned for a series without a style stays valid.
const SeriesStyle& StyleOf(const ChartGroup& group, int s) {
  static const SeriesStyle kDefault;
  if (s < 1 || s > static_cast<int>(group.styles.size())) return kDefault;
  return group.styles[static_cast<std::size_t>(s - 1)];
}

// The legend has markers for a series only once the chart holds it, so this comes after addSeries.
void HideExtraMarkers(QChart* chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

}  // namespace

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
QColor ChartQColor(ChartColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QString ChartText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

ChartPicture::ChartPicture() = default;
ChartPicture::~ChartPicture() = default;

void ChartPicture::Build(const ChartModel& model, const QSizeF& size) {
  // Only the address is kept, and painting reads the model again, so the model must outlive this
  // picture or the next Build.
  m_pModel = &model;
  m_size = size;
  m_b3D = model.view3D.IsOn();
  m_bHasPlot = false;
  // The scene owns the chart and deletes it with itself, so the bare pointer is cleared first.
  m_pChart = nullptr;
  m_pScene.reset();
  m_xShift = 0;
  if (m_b3D) {
    const Chart3DLayout layout = LayoutChart3D(model, size);
    m_map1 = layout.map1;
    m_map2 = layout.map2;
    m_bHasPlot = layout.hasPlot;
    return;
  }
  BuildFlat(model);
}

void ChartPicture::BuildFlat(const ChartModel& model) {
  m_pScene = std::make_unique<QGraphicsScene>();
  m_pChart = new QChart();
  m_pScene->addItem(m_pChart);
  // The chart fills the scene at one unit a pixel, which lets plot areas read from it serve as
  // pixel rectangles.
  m_pChart->setGeometry(QRectF(QPointF(0, 0), m_size));
  m_pChart->setAnimationOptions(QChart::NoAnimation);
  m_pChart->setBackgroundBrush(ChartQColor(model.background));
  m_pChart->setBackgroundRoundness(0);
  m_pChart->setMargins(QMargins(4, 4, 4, 4));
  if (model.headerShown && !model.header.empty()) {
    // Qt Charts reads the title as rich text, where a plain line break would show as a space.
    m_pChart->setTitle(ChartText(model.header).trimmed().replace('\n', QStringLiteral("<br>")));
    m_pChart->setTitleFont(ChartQFont(model.headerFont, 1.2));
  }
  QLegend* legend = m_pChart->legend();
  legend->setVisible(model.legendShown);
  legend->setAlignment(LegendAlignment(model.legendAnchor));
  legend->setFont(ChartQFont(model.legendFont));

  const ChartScales scales = ComputeChartScales(model);
  const ChartGroup& group = model.Group(1);
  const int type = group.type;
  if (type == kChartPie) {
    const QRectF area(0, 0, m_size.width(), m_size.height());
    for (const PieSpec& spec : LayoutPies(model, area)) {
      auto* pie = new QPieSeries();
      for (const PieSlice& s : spec.slices) {
        QPieSlice* slice = pie->append(s.label, s.value);
        slice->setBrush(ChartQColor(s.color));
      }
      // Qt Charts wants fractions, not pixels: a box of 300 by 300 centred at x 150 in a chart of
      // 600 by 400 gives position 0.25 and size 0.45, the smaller ratio less a tenth.
      pie->setHorizontalPosition(spec.box.center().x() / std::max(m_size.width(), 1.0));
      pie->setVerticalPosition(spec.box.center().y() / std::max(m_size.height(), 1.0));
      pie->setPieSize(std::min(spec.box.width() / std::max(m_size.width(), 1.0),
                               spec.box.height() / std::max(m_size.height(), 1.0)) * 0.9);
      m_pChart->addSeries(pie);
      // Every pie after the first hides its markers, so the legend lists one set of slices.
      if (m_pChart->series().size() > 1) HideExtraMarkers(m_pChart, pie);
    }
    // No axes means no mapping: the plot flag stays false, and pixel conversions fail for a flat
    // pie.
    return;
  }

  // Point p sits at p - 1 on the axes, where Qt Charts puts bar p.
  m_xShift = -1;
  auto* axisX = new QCategoryAxis();
  auto* axisY = new QValueAxis();
  m_pChart->addAxis(axisX, Qt::AlignBottom);
  m_pChart->addAxis(axisY, Qt::AlignLeft);
  // A range from 0.5 to 4.5 becomes -0.5 to 3.5, so the first bar, at 0, keeps half a place to its
  // left.
  axisX->setRange(scales.x.min + m_xShift, scales.x.max + m_xShift);
  axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axisX->setGridLineVisible(false);
  axisX->setLabelsAngle(model.XAxis().labelRotation == 2 ? -90 : 0);
  axisX->setLabelsFont(ChartQFont(model.XAxis().font));
  axisX->setVisible(model.XAxis().shown);
  axisX->setTitleText(ChartText(model.XAxis().title));
  axisY->setRange(scales.y.min, scales.y.max);
  // Ticks are one more than the steps: 0 to 100 by 20 gives six. The limits keep both ends marked
  // and stop a tiny step from flooding the axis.
  axisY->setTickCount(std::clamp(static_cast<int>(std::lround((scales.y.max - scales.y.min) / scales.y.step)) + 1, 2, 30));
  axisY->setLabelsFont(ChartQFont(model.YAxis().font));
  axisY->setTitleText(ChartText(model.YAxis().title));
  axisY->setVisible(model.YAxis().shown);
  // The same rule as in AxisNumberText: a step of 0.05 gives the format "%.2f".
  const int yDecimals = scales.y.step < 1 ? std::min(10, static_cast<int>(std::ceil(-std::log10(scales.y.step) - 1e-9))) : 0;
  axisY->setLabelFormat(QStringLiteral("%.%1f").arg(yDecimals));

  const double width = m_size.width();
  if (type == kChartBar || type == kChartStackedBar) {
    QAbstractBarSeries* bars =
        type == kChartBar ? static_cast<QAbstractBarSeries*>(new QBarSeries()) : new QStackedBarSeries();
    for (int s = 1; s <= group.SeriesCount(); ++s) {
      auto* set = new QBarSet(SeriesName(group, s));
      const SeriesStyle& style = StyleOf(group, s);
      set->setColor(ChartQColor(style.lineColor));
      set->setBorderColor(ChartQColor(style.lineColor).darker(150));
      const auto& y = group.series[static_cast<std::size_t>(s - 1)].y;
      QList<qreal> values;
      values.reserve(static_cast<qsizetype>(y.size()));
      // Bars are placed by their index, so an unset point must still hold its place; leaving it
      // out would move all later bars one to the left.
      for (double v : y) values.append(IsUnsetPoint(v) ? 0.0 : v);
      set->append(values);
      bars->append(set);
    }
    bars->setBarWidth(0.7);
    m_pChart->addSeries(bars);
    // A series can be attached to an axis only after the chart has taken it.
    bars->attachAxis(axisX);
    bars->attachAxis(axisY);
  } else {
    for (int s = 1; s <= group.SeriesCount(); ++s) {
      const SeriesStyle& style = StyleOf(group, s);
      // Each run becomes a series of its own, so no line is drawn across the gap between two runs.
      const auto runs = ReduceSeriesRuns(group.series[static_cast<std::size_t>(s - 1)], scales.x.min, scales.x.max, width);
      bool first = true;
      for (const auto& run : runs) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(run.size()));
        for (const ReducedPoint& p : run) points.append(QPointF(p.x + m_xShift, p.y));
        QAbstractSeries* added;
        if (type == kChartArea) {
          auto* upper = new QLineSeries();
          upper->replace(points);
          auto* lower = new QLineSeries();
          QList<QPointF> base;
          // The area stands on zero, or on the nearest edge when zero is outside the scale: on 20
          // to 80 it stands on 20, on -50 to -10 it hangs from -10.
          const double level = std::clamp(0.0, scales.y.min, scales.y.max);
          for (const QPointF& p : points) base.append(QPointF(p.x(), level));
          lower->replace(base);
          auto* area = new QAreaSeries(upper, lower);
          area->setColor(ChartQColor(style.lineColor));
          area->setBorderColor(ChartQColor(style.lineColor).darker(140));
          area->setName(SeriesName(group, s));
          added = area;
        } else {
          auto* line = new QLineSeries();
          line->replace(points);
          line->setPen(SeriesPen(style, 1.5));
          line->setName(SeriesName(group, s));
          // Beyond 200 points in a run the markers are left out and the bare line remains.
          if (style.symbolKind != kSymbolNone && run.size() <= 200) {
            line->setPointsVisible(true);
            line->setMarkerSize(5);
          }
          added = line;
        }
        m_pChart->addSeries(added);
        added->attachAxis(axisX);
        added->attachAxis(axisY);
        // A series in three runs would otherwise show three times in the legend.
        if (!first) HideExtraMarkers(m_pChart, added);
        first = false;
      }
    }
  }

  const ChartGroup& growth = model.Group(2);
  // Growth series share the X axis, with the same shift, but have their own scale on the right.
  // They get no name and no legend marker.
  if (scales.hasY2) {
    auto* axisY2 = new QValueAxis();
    m_pChart->addAxis(axisY2, Qt::AlignRight);
    axisY2->setRange(scales.y2.min, scales.y2.max);
    axisY2->setTickCount(std::clamp(static_cast<int>(std::lround((scales.y2.max - scales.y2.min) / scales.y2.step)) + 1, 2, 30));
    axisY2->setLabelsFont(ChartQFont(model.Y2Axis().font));
    axisY2->setTitleText(ChartText(model.Y2Axis().title));
    axisY2->setGridLineVisible(false);
    for (int s = 1; s <= growth.SeriesCount(); ++s) {
      const SeriesStyle& style = StyleOf(growth, s);
      for (const auto& run :
           ReduceSeriesRuns(growth.series[static_cast<std::size_t>(s - 1)], scales.x.min, scales.x.max, width)) {
        QList<QPointF> points;
        for (const ReducedPoint& p : run) points.append(QPointF(p.x + m_xShift, p.y));
        auto* line = new QLineSeries();
        line->replace(points);
        line->setPen(SeriesPen(style, 1.2));
        m_pChart->addSeries(line);
        line->attachAxis(axisX);
        line->attachAxis(axisY2);
        HideExtraMarkers(m_pChart, line);
      }
    }
  }

  // The plot width is known once the chart is laid out: then the X labels
  // that fit without overlapping go in.
  if (m_pChart->layout()) m_pChart->layout()->activate();
  const QRectF plot = m_pChart->plotArea();
  const QFontMetricsF fm(axisX->labelsFont());
  const bool rotated = model.XAxis().labelRotation == 2;
  std::unordered_set<std::u16string> used;
  const double span = scales.x.max - scales.x.min;
  if (model.XAxis().annotationMethod == 2 && !model.XAxis().valueLabels.empty()) {
    double lastEnd = -1e9;
    for (const AxisValueLabel& l : model.XAxis().valueLabels) {
      const QString text = ChartText(l.text);
      // On a scale of 0.5 to 4.5 and a plot 400 wide, position 1 lies 50 pixels from the left
      // edge.
      const double px = plot.left() + (l.position - scales.x.min) / span * plot.width();
      const double extent = rotated ? fm.height() : fm.horizontalAdvance(text);
      // Labels keep 4 pixels apart, and a rotated one counts with its text height. After a label
      // ending at 120, one starting at 122 is dropped and one at 130 goes in. A dropped label does
      // not move the end, so the next is measured against the last one placed. This relies on the
      // positions rising.
      if (px - extent / 2 < lastEnd + 4) continue;
      lastEnd = px + extent / 2;
      axisX->append(DistinctLabel(text, used), l.position + m_xShift);
    }
  } else {
    const AxisScale numeric = NiceScale(scales.x.min, scales.x.max, false, 8);
    // Starts at the first multiple of the step inside the range: from 3 with a step of 5 the first
    // label is 5.
    for (double v = std::ceil(scales.x.min / numeric.step) * numeric.step; v <= scales.x.max; v += numeric.step)
      axisX->append(DistinctLabel(AxisNumberText(v, numeric.step), used), v + m_xShift);
  }
  // The new labels change the room the axes need, so the layout runs again before the plot area is
  // read; with the earlier area the overlay would miss the drawn points.
  if (m_pChart->layout()) m_pChart->layout()->activate();
  const QRectF area = m_pChart->plotArea();
  const PixelRect rect{area.left(), area.top(), area.width(), area.height()};
  // The mappings take the scales without the shift, so callers work with point numbers from 1 and
  // only the Qt series see the shifted values.
  m_map1 = PlotMapping{rect, scales.x, scales.y};
  m_map2 = PlotMapping{rect, scales.x, scales.y2};
  m_bHasPlot = area.width() > 0 && area.height() > 0;
}

void ChartPicture::Render(QPainter& painter, const QRectF& target) const {
  RenderBase(painter, target);
  RenderOver(painter, target);
}

void ChartPicture::RenderBase(QPainter& painter, const QRectF& target) const {
  // Covers a picture not yet built, and an empty size, which the scaling below would divide by.
  if (!m_pModel || m_size.isEmpty()) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
  const QRectF whole(QPointF(0, 0), m_size);
  if (m_b3D) {
    painter.fillRect(whole, ChartQColor(m_pModel->background));
    // The same model and size as in Build give the layout whose mappings were stored there.
    PaintChart3D(*m_pModel, LayoutChart3D(*m_pModel, m_size), painter);
  } else if (m_pScene) {
    m_pScene->render(&painter, whole, whole);
  }
  painter.restore();
}

void ChartPicture::RenderOver(QPainter& painter, const QRectF& target) const {
  if (!m_pModel || m_size.isEmpty()) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
  const QRectF whole(QPointF(0, 0), m_size);
  RenderOverlay(painter);
  if (m_pModel->borderStyle != 0 && m_pModel->borderWidth > 0) {
    painter.setPen(QPen(QColor(0, 0, 160), m_pModel->borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the frame moves in by half its width: at width 4 it runs 2
    // pixels inside the edge and nothing is cut off.
    painter.drawRect(whole.adjusted(m_pModel->borderWidth / 2.0, m_pModel->borderWidth / 2.0,
                                    -m_pModel->borderWidth / 2.0, -m_pModel->borderWidth / 2.0));
  }
  painter.restore();
}

void ChartPicture::RenderOverlay(QPainter& painter) const {
  if (!m_bHasPlot || !m_pModel || m_pModel->Group(1).type == kChartPie) return;
  const ChartModel& model = *m_pModel;
  const PixelRect& r = m_map1.plot;
  const QRectF plot(r.left, r.top, r.width, r.height);
  painter.save();
  // The 40 pixels above the plot leave room for labels, which stand over their points.
  painter.setClipRect(plot.adjusted(-2, -40, 2, 2));
  // Value labels that are shown, as long as they do not cover each other.
  bool anyShown = false;
  for (const ChartLabel& l : model.chartLabels) anyShown = anyShown || l.shown;
  if (anyShown) {
    const QFont font = ChartQFont(model.XAxis().font, 0.9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF fm(font);
    std::vector<QRectF> placed;
    double lastRight = -1e9;
    for (const ChartLabel& l : model.chartLabels) {
      if (!l.shown || l.attachMode != 2) continue;
      const ChartGroup& group = model.Group(l.group);
      const double v = group.GetY(l.series, l.point);
      if (IsUnsetPoint(v)) continue;
      const ChartSeries& s = group.series[static_cast<std::size_t>(l.series - 1)];
      // Without X values of its own, a series has its point numbers as X.
      const double x = s.x.empty() ? l.point : s.x[static_cast<std::size_t>(l.point - 1)];
      QPointF at;
      if (!DataToPixel(l.group, x, v, at)) continue;
      const QString text = ChartText(l.text);
      const QRectF box(at.x() - fm.horizontalAdvance(text) / 2, at.y() - fm.height() - 2,
                       fm.horizontalAdvance(text), fm.height());
      // Labels come series by series from left to right: a label that
      // starts before the last one ended is checked against all.
      bool free = box.left() > lastRight;
      if (!free) {
        free = true;
        for (const QRectF& other : placed)
          if (other.intersects(box)) {
            free = false;
            break;
          }
      }
      if (!free) continue;
      placed.push_back(box);
      lastRight = box.right();
      // The test comes before the drawing, so at most 5000 labels appear, which also bounds the
      // comparison with those already placed.
      if (placed.size() > 5000) break;
      painter.drawText(box, Qt::AlignCenter, text);
    }
  }
  // Replaces the wider clip of the labels, so the marker lines end at the plot's edges.
  painter.setClipRect(plot);
  const ChartMarker& period = model.markers[0];
  if (period.shown) {
    double x = period.x;
    // In mode 1 the line stands on a point number and is red; in other modes it stands at the
    // marker's own X and is grey.
    if (period.mode == 1) x = period.point;
    QPointF top, bottom;
    // The results can be ignored here: the conversion fails only without a plot, which was ruled
    // out at the start.
    DataToPixel(1, x, m_map1.y.max, top);
    DataToPixel(1, x, m_map1.y.min, bottom);
    painter.setPen(QPen(period.mode == 1 ? QColor(200, 0, 0) : QColor(90, 90, 90), 1, Qt::DashLine));
    painter.drawLine(top, bottom);
  }
  const ChartMarker& level = model.markers[1];
  // The level line is drawn in mode 2 only, across the full X range of the first group's scale.
  if (level.shown && level.mode == 2) {
    QPointF left, right;
    DataToPixel(1, m_map1.x.min, level.y, left);
    DataToPixel(1, m_map1.x.max, level.y, right);
    painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    painter.drawLine(left, right);
  }
  painter.restore();
}

// Without a plot this returns false and leaves x and y as they were, so callers must check the
// result before using them.
bool ChartPicture::PixelToData(int group, const QPointF& pixel, double& x, double& y) const {
  if (!m_bHasPlot) return false;
  return mapping(group).PixelToData(pixel.x(), pixel.y(), x, y);
}

bool ChartPicture::DataToPixel(int group, double x, double y, QPointF& pixel) const {
  if (!m_bHasPlot) return false;
  double px, py;
  mapping(group).DataToPixel(x, y, px, py);
  pixel = QPointF(px, py);
  return true;
}

// Builds and paints in one go at the target's own size, so nothing is stretched; the picture is
// gone before the caller's model can be.
void RenderChartModel(const ChartModel& model, QPainter& painter, const QRectF& target) {
  ChartPicture picture;
  picture.Build(model, target.size());
  picture.Render(painter, target);
}
