#pragma once
// Turning the system's data into a chart: the series and growth series of
// a matrix, the time labels of its rows and their steps, the legend texts
// from column texts, titles, value labels, the period marker, scalars and
// tables. The chart windows and the embedded charts call these on their
// chart model; the settings they read come from the caller, so the rules
// are tested without a window.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/OptionRecords.h"
#include "matrix/TimePeriod.h"
#include "windows/logic/ChartModel.h"

class C2DTable;
class Matrix;
struct MatrixLabels;

// Selections of rows, columns or items: a zero byte is unselected; an
// empty or missing selection selects all, and an entry past the end of a
// non-empty selection is unselected.
using ChartSelection = std::vector<std::uint8_t>;

// What a fill reads of the application around the chart.
struct ChartFillSettings {
  int growOption = 0;          // growth notation option, 0 off
  bool commonPeriodOn = false; // the common time period switch
  TimePeriod commonPeriod;
  int labelLevel = 0;          // the label attribute setting (column-text line)
  bool tipChart = false;       // the small chart of the information tip
  bool noGrowthCurve = false;  // never draw growth series (regression charts)
  // The chart window has a width and a height (a hidden chart is not asked
  // whether to plot much data, it refuses).
  bool windowHasArea = true;
  // The question whether to plot more than 2000 points; true for Yes.
  // Unset: the answer is Yes.
  std::function<bool()> askTooMuchData;
  // Rows (from 1) of the matrix that hold each column's own values, one
  // pair per column: series joined over the union of their periods have no
  // values outside their own, and those points stay unset rather than
  // drawn as the join's zeros. Empty: every row is a value.
  std::vector<std::pair<int, int>> valueSpans;
};

// Named fields of the chart options record (GraphOptions).
namespace graphopt {
inline int ChartType(const GraphOptions& o) { return o.w0; }
inline int LegendAnchor(const GraphOptions& o) { return o.w4; }
inline int LegendOrientation(const GraphOptions& o) { return o.w8; }
inline bool HeaderShown(const GraphOptions& o) { return o.w12 != 0; }
inline bool XTitleShown(const GraphOptions& o) { return o.w16 != 0; }
inline bool YTitleShown(const GraphOptions& o) { return o.w20 != 0; }
inline bool XLabelsRotated(const GraphOptions& o) { return o.w24 != 0; }
inline bool LegendShown(const GraphOptions& o) { return o.w28 != 0; }
inline bool ValueLabelsShown(const GraphOptions& o) { return o.w32 != 0; }
inline bool SeriesByColumn(const GraphOptions& o) { return o.w36 != 0; }
inline int LabelDecimals(const GraphOptions& o) { return o.w40; }
inline bool View3D(const GraphOptions& o) { return o.w100 != 0; }
inline bool YFromZero(const GraphOptions& o) { return o.w104 != 0; }
}  // namespace graphopt

// "Year", "Quart", "Month", "" (no frequency), else "%d Multi".
std::string GetFrequencyName(const TimePeriod& period);
// The X label of point n (from 1) of a dated period, as grids label it:
// "1990" yearly, "1990.3" up to 10 sub-periods a year, "1990.03" above.
std::string ChartPointLabel(const TimePeriod& period, int n);
// The value label of a plotted value (decimals below 1: a whole number).
std::string ChartValueLabelText(double value, int decimals);
// Line `line` of text (fields separated by line feeds, trimmed).
std::string TextLine(const std::string& text, int line);

// The result of putting data into a chart.
enum class ChartFillResult {
  kPlotted,
  kRefused,  // too much data and the user said no (or the window is hidden)
};

// The chart state of one fill: the model and the record it is set from.
class ChartFiller {
 public:
  ChartFiller(ChartModel& model, const GraphOptions& options, const ChartFillSettings& settings);

  // Set-up from the record: chart types, 3-D and Y origin, header and
  // legend, X label rotation, fonts; the period marker hidden.
  void InitChart();

  // Series (and growth series) of a matrix with optional selections.
  ChartFillResult SetChartData(const Matrix& m, const ChartSelection* columns, const ChartSelection* rows);

  // The matrix's series with its titles, labels, legend and period marker.
  // The matrix is cut to the common time period first when that is on and
  // differs. xTitle/yTitle receive the texts of the axis titles (the
  // frequency name and the third column-text line), which the title
  // commands put back later.
  ChartFillResult ShowMatrix(const Matrix& m, const std::string& title, std::string& xTitle,
                             std::string& yTitle);

  // One point per scalar (names and values; a missing value leaves its
  // place empty).
  struct ScalarPoint {
    std::string name;
    bool hasValue = false;
    double value = 0;
  };
  void ShowScalars(const std::vector<ScalarPoint>& scalars);

  // A two-dimensional table with optional selections; xTitle/yTitle get
  // the row (or column) axis name and the spare text.
  ChartFillResult ShowTable(const C2DTable& table, const ChartSelection* columns, const ChartSelection* rows,
                            std::string& xTitle, std::string& yTitle);

  // The X axis value labels of n points: dated ones from a period (or the
  // row names of an undated matrix), else the first lines of items over a
  // selection.
  void SetDatedAxisLabels(int n, const MatrixLabels* labels);
  void SetItemAxisLabels(const std::vector<std::string>& items, const ChartSelection* selection);
  // Legend texts from the column texts of a matrix (by column), the time
  // points of its rows (by row), or table items.
  void SetSeriesLabelsFromColumns(int count, const MatrixLabels* labels);
  void SetSeriesLabelsFromRows(int count, const MatrixLabels* labels);
  void SetSeriesLabelsFromItems(const std::vector<std::string>& items, const ChartSelection* selection);

  void SetHeaderText(const std::string& text) { m_model.header = text; }
  // Axis titles by the record's flags: the text when shown, else empty.
  void SetXAxisTitle(const std::string& text);
  void SetYAxisTitle(const std::string& text);

  // Marker 1 at the start of the matrix's mark period (hidden when it has
  // none or it lies before the first row).
  void ShowPeriodMarker(const MatrixLabels* labels);
  void HidePeriodMarker() { m_model.markers[0].shown = false; }

 private:
  ChartModel& m_model;
  const GraphOptions& m_options;
  const ChartFillSettings& m_settings;
};

// The cross-hair: marker 1 at x (when withX), marker 2 at y.
void ShowCrossHair(ChartModel& model, double x, double y, bool withX);
// Takes the cross-hair away: the level line goes, and the period line, which
// the cross-hair's upright line took the place of, is periodMarker again.
void HideCrossHair(ChartModel& model, const ChartMarker& periodMarker);

// The rows of m that the common period p covers, as a new dated matrix
// with m's texts; null when m is undated, or p is off or equal to m's
// period, or nothing overlaps.
struct CommonPeriodCut {
  int firstRow = 1;
  int lastRow = 0;
  TimePeriod period;
};
bool ComputeCommonPeriodCut(const Matrix& m, const TimePeriod& common, CommonPeriodCut& cut);

// Fill of an embedded chart from a matrix (texts and drawings): series by
// column, the record's type, titles, legend and label rotation, time
// labels by its own step rule, value labels. title empty: the first
// column-text line (and, with a label level, the level's line).
bool SetChartDataFromMatrix(ChartModel& model, const Matrix& m, const GraphOptions& options,
                            const std::string& title, const ChartFillSettings& settings);
