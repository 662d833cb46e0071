#pragma once
// The state of one chart: what the chart windows, the embedded charts of
// texts and drawings, and the chart file keep and what the renderers draw.
// It is the chart control's object model (groups with their data, styles
// and legend texts, axes, header, legend, chart labels, markers, 3-D view)
// as plain data, so that the fills, the commands and the file codec work
// without a display.
//
// Collections are counted from 1 where the chart's commands name items by
// number (series, points, labels, markers); the vectors below hold item n
// at index n - 1.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using ChartColor = std::uint32_t;  // 0x00BBGGRR, as the option records keep colours

// A point without a value: the renderers leave a gap there.
inline constexpr double kUnsetPoint = std::numeric_limits<double>::quiet_NaN();
inline bool IsUnsetPoint(double v) { return std::isnan(v); }

enum ChartType : std::int32_t {
  kChartLine = 1,
  kChartBar = 2,
  kChartPie = 3,
  kChartStackedBar = 4,
  kChartArea = 5,
};

// Line patterns of a series style (attribute 1 kinds).
enum LinePattern : std::int32_t {
  kLineNone = 1,
  kLineSolid = 2,
  kLineLongDash = 3,
  kLineDotted = 4,
  kLineShortDash = 5,
};

// Point symbols of a series style (attribute 3 kinds).
enum PointSymbol : std::int32_t {
  kSymbolNone = 1,
  kSymbolDot = 2,
  kSymbolBox = 3,
  kSymbolTriangle = 4,
  kSymbolDiamond = 5,
  kSymbolStar = 6,
  kSymbolCross = 9,
  kSymbolCircle = 10,
};

enum LegendAnchor : std::int32_t {
  kLegendRight = 1,
  kLegendLeft = 2,
  kLegendTop = 16,
  kLegendBottom = 32,
};

enum LegendOrientation : std::int32_t {
  kLegendVertical = 1,
  kLegendHorizontal = 2,
};

struct ChartFont {
  std::string face;        // UTF-8
  std::int32_t points = 10;
  std::int32_t charSet = 0;
  bool operator==(const ChartFont&) const = default;
};

// One series style: the line (attribute 1) and the symbol (attribute 3).
struct SeriesStyle {
  std::int32_t lineKind = kLineSolid;
  ChartColor lineColor = 0;
  std::int32_t symbolKind = kSymbolNone;
  ChartColor symbolColor = 0;
  bool operator==(const SeriesStyle&) const = default;
};

// One series of a group: its points' Y values (unset: no value) and, when
// given, their X values (an empty list places point p at p).
struct ChartSeries {
  std::vector<double> y;
  std::vector<double> x;
  bool operator==(const ChartSeries& o) const;
};

// A legend text with the series index argument it was added with.
struct SeriesLabel {
  std::string text;
  std::int32_t series = 0;
  bool operator==(const SeriesLabel&) const = default;
};

struct ChartGroup {
  std::int32_t type = kChartLine;
  // 1: the group is drawn against the second Y axis.
  std::int32_t secondAxis = 0;
  std::vector<ChartSeries> series;
  // Style n of series n; styles exist for every series ever counted.
  std::vector<SeriesStyle> styles;
  std::vector<SeriesLabel> labels;

  std::int32_t SeriesCount() const { return static_cast<std::int32_t>(series.size()); }
  // Sets the number of series; new series are empty and get a style.
  void SetSeriesCount(std::int32_t count);
  // The number of points of series s (from 1); new points are unset.
  void SetPointCount(std::int32_t s, std::int32_t count);
  // Y value of point p of series s (both from 1); out of range does nothing.
  void SetY(std::int32_t s, std::int32_t p, double value);
  void SetX(std::int32_t s, std::int32_t p, double value);
  // The value, or an unset point outside the data.
  double GetY(std::int32_t s, std::int32_t p) const;
  // The style of series s, made when missing.
  SeriesStyle& Style(std::int32_t s);
  bool operator==(const ChartGroup&) const = default;
};

struct AxisValueLabel {
  double position = 0;
  std::string text;
  bool operator==(const AxisValueLabel&) const = default;
};

struct ChartAxis {
  std::string title;
  // The axis maximum and whether it follows the data.
  double maximum = 0;
  bool maximumAuto = true;
  std::vector<AxisValueLabel> valueLabels;
  bool shown = true;
  std::int32_t labelRotation = 1;  // 1 none, 2 rotated
  // 2: the X axis shows the value labels; 0: numbers.
  std::int32_t annotationMethod = 0;
  // 1: the axis starts at 0 (the range always holds 0).
  std::int32_t originAtZero = 0;
  ChartFont font;
  bool operator==(const ChartAxis&) const = default;
};

// A label of the chart: a text attached to a data point.
struct ChartLabel {
  std::string text;
  std::int32_t group = 1;
  std::int32_t series = 1;
  std::int32_t point = 1;
  std::int32_t attachMode = 2;  // 2: to a data point
  bool shown = false;
  bool operator==(const ChartLabel&) const = default;
};

// A marker of the chart area: a vertical (and, for the second marker, a
// horizontal) line. Mode 1 attaches it to a data point, mode 2 puts it at
// a coordinate.
struct ChartMarker {
  bool shown = false;
  std::int32_t mode = 1;
  std::int32_t group = 1;
  std::int32_t series = 1;
  std::int32_t point = 1;
  double x = 0;
  double y = 0;
  bool operator==(const ChartMarker&) const = default;
};

// The 3-D view settings of the chart area: elevation, depth and rotation
// (settings 1, 2 and 3); all 0 is the flat view.
struct ChartView3D {
  std::int32_t elevation = 0;
  std::int32_t depth = 0;
  std::int32_t rotation = 0;
  bool IsOn() const { return elevation > 0; }
  bool operator==(const ChartView3D&) const = default;
};

struct ChartModel {
  ChartGroup groups[2];
  ChartAxis axes[3];  // 1 X, 2 Y, 3 second Y
  std::string header;
  bool headerShown = true;
  ChartFont headerFont;
  bool legendShown = true;
  std::int32_t legendAnchor = kLegendBottom;
  std::int32_t legendOrientation = kLegendHorizontal;
  ChartFont legendFont;
  std::vector<ChartLabel> chartLabels;
  ChartMarker markers[2];
  ChartView3D view3D;
  std::int32_t borderStyle = 0;
  std::int32_t borderWidth = 0;
  ChartColor background = 0xFFFFFF;
  // Set around a bulk change: the windows redraw once it is cleared.
  bool batched = false;
  // The chart's own editing of its properties by the mouse.
  bool mouseEditing = false;

  ChartModel();
  ChartGroup& Group(int n) { return groups[n == 2 ? 1 : 0]; }
  const ChartGroup& Group(int n) const { return groups[n == 2 ? 1 : 0]; }
  // Axis 1 X, 2 Y, 3 second Y (others give the X axis).
  ChartAxis& Axis(int n) { return axes[(n >= 1 && n <= 3) ? n - 1 : 0]; }
  const ChartAxis& Axis(int n) const { return axes[(n >= 1 && n <= 3) ? n - 1 : 0]; }
  ChartAxis& XAxis() { return axes[0]; }
  ChartAxis& YAxis() { return axes[1]; }
  ChartAxis& Y2Axis() { return axes[2]; }
  const ChartAxis& XAxis() const { return axes[0]; }
  const ChartAxis& YAxis() const { return axes[1]; }
  const ChartAxis& Y2Axis() const { return axes[2]; }
  // Label n (from 1), or null.
  ChartLabel* Label(int n);
  // A new label at the end of the collection.
  ChartLabel& AddLabel();
  // Series labels of a group: removes them all, or adds one.
  void AddSeriesLabel(int group, std::string text, int series);

  bool operator==(const ChartModel&) const = default;
};

// The default colour of series n (from 1), the same for lines and symbols.
ChartColor DefaultSeriesColor(int n);
