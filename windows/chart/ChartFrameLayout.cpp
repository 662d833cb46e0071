/*
 * Splits a chart's area into header, legend and plot, and paints the first two. LayoutChartFrame
 * starts from the whole size less a margin and cuts the header, then the legend, off that
 * rectangle; what remains is the plot area. PaintChartFrame draws from the finished layout but
 * measures the fonts and entry widths again, so both must use the same formulas. The font and tick
 * text helpers serve other painters too.
 */
#include "windows/chart/ChartFrameLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "windows/chart/ChartPainting.h"

namespace {

constexpr double kMargin = 6;
constexpr double kSwatch = 14;

}  // namespace

QFont ChartQFont(const ChartFont& font, double scale) {
  // A face this system lacks falls back to the interface's font, never to
  // whatever font happens to match an empty name.
  QFont f;
  if (!font.face.empty()) f.setFamilies({ChartText(font.face), f.family()});
  // An unset size counts as 10 points, and no scale brings the font below 4: the header's 1.2
  // turns 10 into 12.
  f.setPointSizeF(std::max(4.0, (font.points > 0 ? font.points : 10) * scale));
  return f;
}

std::vector<LegendEntry> ChartLegendEntries(const ChartModel& model) {
  std::vector<LegendEntry> out;
  const ChartGroup& group = model.Group(1);
  for (int s = 1; s <= group.SeriesCount(); ++s) {
    LegendEntry e;
    // Series count from 1, and labels and styles may be fewer than the series: a missing label
    // gives an empty text, a missing style the default one.
    e.text = s <= static_cast<int>(group.labels.size())
                 ? ChartText(group.labels[static_cast<std::size_t>(s - 1)].text)
                 : QString();
    const SeriesStyle& style = s <= static_cast<int>(group.styles.size()) ? group.styles[static_cast<std::size_t>(s - 1)]
                                                                           : SeriesStyle{};
    e.color = ChartQColor(style.lineColor);
    out.push_back(e);
  }
  return out;
}

ChartFrameLayout LayoutChartFrame(const ChartModel& model, const QSizeF& size) {
  ChartFrameLayout layout;
  QRectF rest(kMargin, kMargin, size.width() - 2 * kMargin, size.height() - 2 * kMargin);
  if (model.headerShown && !model.header.empty()) {
    layout.headerText = ChartText(model.header).trimmed();
    const QFontMetricsF fm(ChartQFont(model.headerFont, 1.2));
    // The huge height leaves only the width to limit the text, so the wrapped lines decide how
    // tall the header is.
    const QRectF text = fm.boundingRect(QRectF(0, 0, rest.width(), 1e6), Qt::AlignHCenter | Qt::TextWordWrap,
                                        layout.headerText);
    layout.header = QRectF(rest.left(), rest.top(), rest.width(), text.height());
    rest.setTop(layout.header.bottom() + kMargin);
  }
  if (model.legendShown) {
    layout.entries = ChartLegendEntries(model);
    bool any = false;
    for (const LegendEntry& e : layout.entries) any = any || !e.text.isEmpty();
    // One named series keeps all the entries, blank ones included; with no name at all the legend
    // takes no room.
    if (!any) layout.entries.clear();
  }
  if (!layout.entries.empty()) {
    const QFontMetricsF fm(ChartQFont(model.legendFont));
    const double lineHeight = std::max(fm.height(), kSwatch) + 2;
    const bool horizontal = model.legendOrientation == kLegendHorizontal;
    double totalWidth = 0, widest = 0;
    for (const LegendEntry& e : layout.entries) {
      // Swatch, gap, text and space after it; PaintChartFrame repeats this sum and the line
      // height, so change them together.
      const double w = kSwatch + 4 + fm.horizontalAdvance(e.text) + 12;
      totalWidth += w;
      widest = std::max(widest, w);
    }
    const bool sideways = model.legendAnchor == kLegendLeft || model.legendAnchor == kLegendRight;
    double w, h;
    if (horizontal && !sideways) {
      // Entries 900 wide in a room of 388 get three rows.
      const int rows = std::max(1, static_cast<int>(std::ceil(totalWidth / std::max(rest.width(), 1.0))));
      w = std::min(totalWidth, rest.width());
      h = rows * lineHeight;
    } else if (horizontal) {
      // At the side a horizontal legend takes at most a third of the width and grows downwards
      // instead, so the plot keeps the rest.
      w = std::min(totalWidth, rest.width() / 3);
      h = std::ceil(totalWidth / std::max(w, 1.0)) * lineHeight;
    } else {
      w = std::min(widest, rest.width() / 2);
      h = std::min(layout.entries.size() * lineHeight, rest.height());
    }
    switch (model.legendAnchor) {
      case kLegendTop:
        layout.legend = QRectF(rest.center().x() - w / 2, rest.top(), w, h);
        rest.setTop(rest.top() + h + kMargin);
        break;
      case kLegendLeft:
        layout.legend = QRectF(rest.left(), rest.center().y() - h / 2, w, h);
        rest.setLeft(rest.left() + w + kMargin);
        break;
      case kLegendRight:
        layout.legend = QRectF(rest.right() - w, rest.center().y() - h / 2, w, h);
        rest.setRight(rest.right() - w - kMargin);
        break;
      default:
        layout.legend = QRectF(rest.center().x() - w / 2, rest.bottom() - h, w, h);
        rest.setBottom(rest.bottom() - h - kMargin);
        break;
    }
  }
  layout.plotArea = rest;
  return layout;
}

void PaintChartFrame(const ChartModel& model, const ChartFrameLayout& layout, QPainter& painter) {
  if (!layout.header.isEmpty()) {
    painter.setFont(ChartQFont(model.headerFont, 1.2));
    painter.setPen(Qt::black);
    painter.drawText(layout.header, Qt::AlignHCenter | Qt::TextWordWrap, layout.headerText);
  }
  if (layout.entries.empty()) return;
  const QFont font = ChartQFont(model.legendFont);
  const QFontMetricsF fm(font);
  painter.setFont(font);
  const double lineHeight = std::max(fm.height(), kSwatch) + 2;
  double x = layout.legend.left(), y = layout.legend.top();
  const bool vertical = model.legendOrientation != kLegendHorizontal;
  for (const LegendEntry& e : layout.entries) {
    const double w = kSwatch + 4 + fm.horizontalAdvance(e.text) + 12;
    // The extra pixel absorbs rounding. An entry wider than the legend stays where it is when it
    // already starts a row, or it would leave an empty row above it.
    if (!vertical && x + w > layout.legend.right() + 1 && x > layout.legend.left()) {
      x = layout.legend.left();
      y += lineHeight;
    }
    const QRectF swatch(x, y + (lineHeight - kSwatch) / 2, kSwatch, kSwatch);
    painter.fillRect(swatch, e.color);
    painter.setPen(e.color.darker(150));
    painter.drawRect(swatch);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x + kSwatch + 4, y, w, lineHeight), Qt::AlignVCenter | Qt::AlignLeft, e.text);
    if (vertical)
      y += lineHeight;
    else
      x += w;
  }
}

QString AxisNumberText(double value, double step) {
  // Repeated adding of a step can leave a tiny remainder where zero is meant; it would print as an
  // exponent.
  if (std::fabs(value) < std::fabs(step) * 1e-9) value = 0;
  int decimals = 0;
  // A step of 0.5 gives one decimal and 0.02 gives two. The small subtraction keeps rounding noise
  // in the logarithm from adding a decimal to steps such as 0.01.
  if (step > 0 && step < 1) decimals = std::min(10, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  if (std::fabs(value) >= 1e9 || (value != 0 && std::fabs(value) < 1e-6))
    return QString::number(value, 'g', 4);
  return QString::number(value, 'f', decimals);
}
