/*
 * Holds the editing side of the chart model: series, points, styles and labels, addressed by
 * numbers from 1. Point setters ignore numbers out of range and GetY answers them with the unset
 * value, so callers must set the series count and then the point counts before storing values.
 * Styles live in a list apart from the series and are created on demand by Style.
 */
#include "windows/logic/ChartModel.h"

#include <algorithm>
#include <cstring>

namespace {

// Twelve colours that tell neighbouring series apart on screen and on paper.
constexpr ChartColor kPalette[] = {
    0xC06000,  // blue
    0x0000D0,  // red
    0x20A020,  // green
    0x0090E0,  // orange
    0x900090,  // purple
    0x808000,  // teal
    0x404040,  // dark grey
    0xA0A000,  // cyan-ish
    0x6060FF,  // pink
    0x006080,  // brown
    0xFF8080,  // light blue
    0x00C0C0,  // olive
};

// Two unset points are equal; other values are compared bit by bit, so 0.0 and -0.0 differ while
// identical NaNs match.
bool SameValue(double a, double b) {
  if (IsUnsetPoint(a) || IsUnsetPoint(b)) return IsUnsetPoint(a) && IsUnsetPoint(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameValue(a[i], b[i])) return false;
  return true;
}

}  // namespace

ChartColor DefaultSeriesColor(int n) {
  const int count = static_cast<int>(std::size(kPalette));
  // The double remainder keeps the index in range for any n around zero too: 13 gives the first
  // colour again, and 0 gives the last.
  return kPalette[((n - 1) % count + count) % count];
}

// A series with no X values differs from one that spells out 1, 2, 3, although both place their
// points alike.
bool ChartSeries::operator==(const ChartSeries& o) const { return SameValues(y, o.y) && SameValues(x, o.x); }

void ChartGroup::SetSeriesCount(std::int32_t count) {
  count = std::max<std::int32_t>(count, 0);
  series.resize(static_cast<std::size_t>(count));
  // Makes sure each series has a style. Styles are not removed when the count shrinks, so a series
  // added back finds its earlier style.
  for (std::int32_t s = 1; s <= count; ++s) Style(s);
}

void ChartGroup::SetPointCount(std::int32_t s, std::int32_t count) {
  if (s < 1 || s > SeriesCount()) return;
  count = std::max<std::int32_t>(count, 0);
  ChartSeries& series_ = series[static_cast<std::size_t>(s - 1)];
  series_.y.resize(static_cast<std::size_t>(count), kUnsetPoint);
  // X stays either empty or as long as y, which SetX relies on when it checks p against y alone.
  // Points added here have an unset X, not their number.
  if (!series_.x.empty()) series_.x.resize(static_cast<std::size_t>(count), kUnsetPoint);
}

void ChartGroup::SetY(std::int32_t s, std::int32_t p, double value) {
  if (s < 1 || s > SeriesCount()) return;
  auto& y = series[static_cast<std::size_t>(s - 1)].y;
  if (p < 1 || p > static_cast<std::int32_t>(y.size())) return;
  y[static_cast<std::size_t>(p - 1)] = value;
}

void ChartGroup::SetX(std::int32_t s, std::int32_t p, double value) {
  if (s < 1 || s > SeriesCount()) return;
  ChartSeries& series_ = series[static_cast<std::size_t>(s - 1)];
  if (p < 1 || p > static_cast<std::int32_t>(series_.y.size())) return;
  if (series_.x.empty()) {
    // X values given for some points: the others keep their own numbers.
    series_.x.resize(series_.y.size());
    for (std::size_t i = 0; i < series_.x.size(); ++i) series_.x[i] = static_cast<double>(i + 1);
  }
  series_.x[static_cast<std::size_t>(p - 1)] = value;
}

double ChartGroup::GetY(std::int32_t s, std::int32_t p) const {
  if (s < 1 || s > SeriesCount()) return kUnsetPoint;
  const auto& y = series[static_cast<std::size_t>(s - 1)].y;
  if (p < 1 || p > static_cast<std::int32_t>(y.size())) return kUnsetPoint;
  return y[static_cast<std::size_t>(p - 1)];
}

SeriesStyle& ChartGroup::Style(std::int32_t s) {
  s = std::max<std::int32_t>(s, 1);
  while (static_cast<std::int32_t>(styles.size()) < s) {
    SeriesStyle style;
    // Taken before the push, so styles filled in on the way to s each get the colour of their own
    // position.
    const int n = static_cast<int>(styles.size()) + 1;
    style.lineColor = style.symbolColor = DefaultSeriesColor(n);
    styles.push_back(style);
  }
  return styles[static_cast<std::size_t>(s - 1)];
}

ChartModel::ChartModel() {
  groups[1].secondAxis = 1;
  axes[0].annotationMethod = 2;
  axes[2].shown = false;
}

ChartLabel* ChartModel::Label(int n) {
  if (n < 1 || n > static_cast<int>(chartLabels.size())) return nullptr;
  return &chartLabels[static_cast<std::size_t>(n - 1)];
}

ChartLabel& ChartModel::AddLabel() { return chartLabels.emplace_back(); }

void ChartModel::AddSeriesLabel(int group, std::string text, int series) {
  // Appends without looking for an earlier label of the same series, so a second call adds another
  // entry rather than replacing the first.
  Group(group).labels.push_back(SeriesLabel{std::move(text), series});
}
