/*
 * Fills a chart model from matrices, single values and tables. InitChart applies the options;
 * SetChartData then plots the values into group 1 and, where asked, growth rates into group 2 on
 * the second axis. It clears the axis labels, so the label and title functions must run after it,
 * as ShowMatrix and ShowTable do. SetChartDataFromMatrix is a path of its own that sets up, plots
 * and labels a whole matrix in one call. Rows, columns, series and points count from 1 here, while
 * the arrays beneath count from 0.
 */
#include "windows/logic/ChartFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "eval/PeriodHelpers.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/Table2D.h"
#include "matrix/TimePointText.h"
#include "util/GrowthFigures.h"
#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "windows/logic/DisplayNumberText.h"

namespace {

constexpr int kMaxPlainPoints = 2000;
// A tip chart with more cells than this is cut to the point and series limits below; it is neither
// refused nor asked about.
constexpr int kTipChartCells = 10000;
constexpr int kTipChartPoints = 1000;
constexpr int kTipChartSeries = 10;
constexpr int kTipLabelCharacters = 6;

// Element (row, col) from 1 of a matrix stored column by column.
inline double Element(const Matrix& m, int row, int col) {
  // Widened before multiplying, so a large matrix does not overflow int. With 5 rows, element (2,
  // 3) is at 2 * 5 + 1 = 11.
  return m.data()[static_cast<std::int64_t>(col - 1) * m.rows() + (row - 1)];
}

// Whether element (row, col) is one of its column's own values.
bool HoldsValue(const std::vector<std::pair<int, int>>& spans, int row, int col) {
  // A column without a span counts as holding values throughout, so an empty list of spans hides
  // nothing.
  if (col < 1 || col > static_cast<int>(spans.size())) return true;
  const auto [first, last] = spans[static_cast<std::size_t>(col - 1)];
  return row >= first && row <= last;
}

bool IsSelected(const ChartSelection* selection, int n) {
  // A missing or empty selection means that everything is selected; an entry beyond the end of a
  // non-empty one is not.
  if (!selection || selection->empty()) return true;
  if (n < 1 || n > static_cast<int>(selection->size())) return false;
  return (*selection)[static_cast<std::size_t>(n - 1)] != 0;
}

int CountUnselected(const ChartSelection* selection) {
  if (!selection) return 0;
  return static_cast<int>(std::count(selection->begin(), selection->end(), 0));
}

// The numbers (from 1) of the selected entries among count.
std::vector<int> SelectedNumbers(const ChartSelection* selection, int count) {
  // Keeps the original numbers in ascending order, so that the caller can find the source row or
  // column of each chart position.
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int n = 1; n <= count; ++n)
    if (IsSelected(selection, n)) out.push_back(n);
  return out;
}

bool SameTextNoCase(const std::string& a, const std::string& b) { return LowerAscii(a) == LowerAscii(b); }

// The part after the first "@", up to the next one.
std::string AfterAtSign(const std::string& text) {
  // "GDP@Total@x" gives "Total": the signs are at 3 and 9, so 5 characters are taken from 4. A
  // text without the sign is returned whole.
  const std::size_t at = text.find('@');
  if (at == std::string::npos) return text;
  const std::size_t next = text.find('@', at + 1);
  return text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
}

const TimePeriod& RowPeriod(const Matrix& m) {
  // Static, because the function returns a reference that must outlive the call even when the
  // matrix has no labels.
  static const TimePeriod kUndated;
  return m.labels() ? m.labels()->m_TimePeriod : kUndated;
}

std::string ColumnLine(const MatrixLabels* labels, int column, int line) {
  if (!labels) return {};
  return GetArrayField(labels->m_ColumnTexts, column - 1, line);
}

// The label step of n axis points: every point up to 20 (10 in the tip
// chart), then 2 up to 40 points and 5 above (tip chart: 2 up to 20, 5 up
// to 40, 10 above). Dated labels of a frequency above 1 step by whole years
// of sub-periods.
int AxisLabelStep(int n, bool tipChart, bool dated, int frequency) {
  const int all = tipChart ? 10 : 20;
  if (n <= all) return 1;
  int step;
  if (tipChart)
    step = n <= 20 ? 2 : n <= 40 ? 5 : 10;
  else
    step = n <= 40 ? 2 : 5;
  // For 50 points the plain step is 5: quarterly data gets 4 * (5 / 4) = 4, and monthly data gets
  // 12 * 0 = 0, which is raised to one full year of 12. A step of 2 is left alone.
  if (dated && step > 2 && frequency > 1) {
    step = frequency * (step / frequency);
    if (step == 0) step = frequency;
  }
  return step;
}

}  // namespace

// A frequency without a name of its own is spelled with its number, such as "6 Multi"; an undated
// period gives an empty text.
std::string GetFrequencyName(const TimePeriod& period) {
  switch (period.frequency) {
    case 1: return "Year";
    case 4: return "Quart";
    case 12: return "Month";
    default: break;
  }
  if (period.frequency <= 0) return {};
  return std::to_string(period.frequency) + " Multi";
}

std::string ChartPointLabel(const TimePeriod& period, int n) {
  // The same text as the grid's time labels, so that a point is named alike
  // in a grid and in its chart ("1990.03" monthly, "1990.10" of ten).
  return FormatTimePoint(period, n);
}

std::string ChartValueLabelText(double value, int decimals) { return FormatDecimalPlaces(value, decimals); }

// The text is wrapped as a list of one, so that it is split into lines by the same rule as the
// column texts. Lines count from 0.
std::string TextLine(const std::string& text, int line) { return GetArrayField({text}, 0, line); }

ChartFiller::ChartFiller(ChartModel& model, const GraphOptions& options, const ChartFillSettings& settings)
    : m_model(model), m_options(options), m_settings(settings) {}

// Sets everything that depends on the options alone, before any data is known. Group 2 is always a
// line on the second axis, whatever type group 1 has, because it carries growth rates.
void ChartFiller::InitChart() {
  m_model.Group(1).type = graphopt::ChartType(m_options);
  m_model.Group(2).type = kChartLine;
  m_model.Group(2).secondAxis = 1;
  // Stands until SetChartData plots growth and puts the caption of the growth option here.
  m_model.Y2Axis().title = "%";
  m_model.XAxis().annotationMethod = 2;
  if (graphopt::View3D(m_options))
    m_model.view3D = ChartView3D{15, 20, 20};
  else
    m_model.view3D = ChartView3D{};
  m_model.YAxis().originAtZero = graphopt::YFromZero(m_options) ? 1 : 0;
  m_model.headerShown = graphopt::HeaderShown(m_options);
  m_model.legendShown = graphopt::LegendShown(m_options);
  m_model.legendAnchor = graphopt::LegendAnchor(m_options);
  m_model.legendOrientation = graphopt::LegendOrientation(m_options);
  m_model.XAxis().labelRotation = graphopt::XLabelsRotated(m_options) ? 2 : 1;
  // The name may fill its array without a terminator, so the search for its end stops at the
  // array's size.
  const std::string face(m_options.faceName, strnlen(m_options.faceName, sizeof m_options.faceName));
  const ChartFont font{face, m_options.fontSize, m_options.charSet};
  m_model.headerFont = m_model.legendFont = m_model.XAxis().font = m_model.YAxis().font = font;
  m_model.Y2Axis().font = font;
  HidePeriodMarker();
}

// Plots the selected part of a matrix. Every refusal comes before the first change to the model,
// and ShowMatrix relies on that to leave the earlier chart standing.
ChartFillResult ChartFiller::SetChartData(const Matrix& m, const ChartSelection* columns,
                                          const ChartSelection* rows) {
  const int rowCount = m.rows();
  const int colCount = m.cols();
  if (!m_settings.tipChart) {
    // Only selected cells count, and the product is formed in 64 bits so that it cannot overflow.
    const long long cells = static_cast<long long>(rowCount - CountUnselected(rows)) *
                            (colCount - CountUnselected(columns));
    if (cells > kMaxPlainPoints) {
      // A window without a plot area refuses at once. Otherwise the user is asked, and when no
      // question is set the plot goes ahead.
      if (!m_settings.windowHasArea) return ChartFillResult::kRefused;
      if (m_settings.askTooMuchData && !m_settings.askTooMuchData()) return ChartFillResult::kRefused;
    }
  }
  // From here on the code speaks of series and points; this flag decides which of them are the
  // columns, and the selections are swapped to match.
  const bool byColumn = graphopt::SeriesByColumn(m_options);
  const ChartSelection* seriesSelection = byColumn ? columns : rows;
  const ChartSelection* pointSelection = byColumn ? rows : columns;
  std::vector<int> series = SelectedNumbers(seriesSelection, byColumn ? colCount : rowCount);
  std::vector<int> points = SelectedNumbers(pointSelection, byColumn ? rowCount : colCount);
  // 12 series of 2000 points are 24000 cells and are cut to 10 series of 1000. 20 series of 500
  // points are exactly 10000 and stay whole, although there are more than 10 series.
  if (m_settings.tipChart && static_cast<long long>(series.size()) * points.size() > kTipChartCells) {
    if (points.size() > kTipChartPoints) points.resize(kTipChartPoints);
    if (series.size() > kTipChartSeries) series.resize(kTipChartSeries);
  }

  m_model.XAxis().valueLabels.clear();
  m_model.chartLabels.clear();
  ChartGroup& group1 = m_model.Group(1);
  ChartGroup& group2 = m_model.Group(2);
  group1.SetSeriesCount(static_cast<int>(series.size()));

  const TimePeriod& period = RowPeriod(m);
  // Growth needs a dated matrix, because the lag is counted in sub-periods of a year.
  const bool growth = m_settings.growOption != 0 && period.frequency > 0 && !m_settings.noGrowthCurve;
  // Options against the previous period (1, 3, 5) lag one point, the
  // others a year of sub-periods.
  const int lag = (m_settings.growOption % 2 == 1) ? 1 : period.frequency;
  // Group 2 gets one growth series for each value series, under the same number. Without growth it
  // is emptied and its axis hidden, so that no curve of an earlier plot remains.
  if (growth) {
    m_model.Y2Axis().title = GetGrowthRateCaption(m_settings.growOption, period.frequency);
    m_model.Y2Axis().shown = true;
    group2.SetSeriesCount(group1.SeriesCount());
    for (int s = 1; s <= group2.SeriesCount(); ++s) group2.Style(s).symbolKind = kSymbolCircle;
  } else {
    group2.SetSeriesCount(0);
    m_model.Y2Axis().shown = false;
  }
  m_model.XAxis().labelRotation = graphopt::XLabelsRotated(m_options) ? 2 : 1;
  // Leaves half a step of room after the last point: 12 points end the axis at 12.5.
  m_model.XAxis().maximum = static_cast<double>(points.size()) + 0.5;
  m_model.XAxis().maximumAuto = false;

  const int decimals = graphopt::LabelDecimals(m_options);
  const bool labelsShown = graphopt::ValueLabelsShown(m_options);
  const int pointCount = static_cast<int>(points.size());
  for (int s = 1; s <= static_cast<int>(series.size()); ++s) {
    const int sFull = series[static_cast<std::size_t>(s - 1)];
    group1.SetPointCount(s, pointCount);
    if (growth) {
      group2.SetPointCount(s, pointCount);
      const SeriesStyle& own = group1.Style(s);
      SeriesStyle& style = group2.Style(s);
      // A growth curve takes the colour of its value series. Beside a line it is dotted to tell
      // the two apart; beside other types a solid line is distinct enough.
      if (group1.type == kChartLine) {
        style.symbolColor = own.symbolColor;
        style.lineColor = own.lineColor;
        style.lineKind = kLineDotted;
      } else {
        style.symbolColor = style.lineColor = own.lineColor;
        style.lineKind = kLineSolid;
      }
    }
    for (int p = 1; p <= pointCount; ++p) {
      // p and s are places in the chart, pFull and sFull the numbers in the matrix. They differ as
      // soon as something is unselected, and cells, spans and lags need the matrix numbers.
      const int pFull = points[static_cast<std::size_t>(p - 1)];
      const int row = byColumn ? pFull : sFull, col = byColumn ? sFull : pFull;
      // A cell outside its column's own values gets neither a point value nor a label.
      if (!HoldsValue(m_settings.valueSpans, row, col)) continue;
      const double value = Element(m, row, col);
      group1.SetY(s, p, value);
      // An unset value is stored in the series but gets no label and no growth rate.
      if (IsUnsetPoint(value)) continue;
      ChartLabel& label = m_model.AddLabel();
      label.text = ChartValueLabelText(value, decimals);
      label.group = 1;
      label.series = s;
      label.point = p;
      label.attachMode = 2;
      label.shown = labelsShown;
      // The first points have no earlier value: monthly data against the previous year starts at
      // row 13. The lag counts matrix rows, so an unselected row still serves as the base, and
      // with rows 13 to 24 selected the first point is compared with row 1.
      if (!growth || pFull <= lag) continue;
      const int lagRow = byColumn ? pFull - lag : sFull, lagCol = byColumn ? sFull : pFull - lag;
      if (!HoldsValue(m_settings.valueSpans, lagRow, lagCol)) continue;
      const double lagged = Element(m, lagRow, lagCol);
      // No rate is defined on a base that is zero or unset, so the curve has no value there.
      if (lagged == 0 || IsUnsetPoint(lagged)) continue;
      const double g = ComputeGrowthRate(m_settings.growOption, lagged, value, lag, period.frequency);
      group2.SetY(s, p, g);
      ChartLabel& second = m_model.AddLabel();
      second.text = ChartValueLabelText(g, decimals);
      second.group = 2;
      second.series = s;
      second.point = p;
      second.attachMode = 2;
      second.shown = labelsShown;
    }
  }
  return ChartFillResult::kPlotted;
}

// Labels the n axis points from the matrix's period, or from its row names when it is undated. A
// point left without a text gets its number.
void ChartFiller::SetDatedAxisLabels(int n, const MatrixLabels* labels) {
  auto& out = m_model.XAxis().valueLabels;
  out.clear();
  const TimePeriod period = labels ? labels->m_TimePeriod : TimePeriod{};
  const int step = AxisLabelStep(n, m_settings.tipChart, true, period.frequency);
  for (int i = 1; i <= n; ++i) {
    // The test step > 1 is needed because i % 1 is 0 and would skip every point. A step of 5
    // labels 1, 6, 11, and a monthly step of 12 labels 1, 13, 25, the same month each year.
    if (step > 1 && i % step != 1) continue;
    std::string text;
    if (period.frequency < 1)
      text = labels ? GetArrayField(labels->m_RowNames, i - 1, std::max(m_settings.labelLevel, 0)) : std::string();
    else
      text = ChartPointLabel(period, i);
    if (text.empty()) text = std::to_string(i);
    if (m_settings.tipChart) text = CutToCharacters(text, kTipLabelCharacters);
    out.push_back(AxisValueLabel{static_cast<double>(i), std::move(text)});
  }
}

void ChartFiller::SetItemAxisLabels(const std::vector<std::string>& items, const ChartSelection* selection) {
  auto& out = m_model.XAxis().valueLabels;
  out.clear();
  // Counts selected items only, since SetChartData packs the selected points together: items 2 and
  // 5 get positions 1 and 2. The selection must therefore be the one used for plotting.
  int position = 0;
  for (int i = 1; i <= static_cast<int>(items.size()); ++i) {
    if (!IsSelected(selection, i)) continue;
    std::string text = TextLine(items[static_cast<std::size_t>(i - 1)], 0);
    if (m_settings.tipChart) text = CutToCharacters(text, kTipLabelCharacters);
    out.push_back(AxisValueLabel{static_cast<double>(++position), std::move(text)});
  }
}

// Names each series by the line of its column text that tells the series apart. k is that line,
// counted from 0.
void ChartFiller::SetSeriesLabelsFromColumns(int count, const MatrixLabels* labels) {
  ChartGroup& group = m_model.Group(1);
  group.labels.clear();
  const int setting = m_settings.labelLevel;
  int k = 0;
  if (count >= 2 && setting >= 0) {
    k = setting + 1;
    for (int line = 0; line <= setting; ++line) {
      const std::string second = ColumnLine(labels, 2, line);
      if (!second.empty() && !SameTextNoCase(second, ColumnLine(labels, 1, line))) {
        k = line;
        break;
      }
    }
  }
  std::string remembered;
  bool joined = false;
  for (int i = 1; i <= count; ++i) {
    std::string text = ColumnLine(labels, i, k);
    if (text.empty() && k != 0) {
      k = 0;
      text = ColumnLine(labels, i, 0);
    }
    // Keeps the last text found, so that a joined label whose own line is empty can borrow the one
    // before it.
    if (!text.empty()) remembered = text;
    // Series that share their line with the next one (or whose next one
    // has none) are told apart by the following line of their own text.
    if (!joined && i < count) {
      const std::string next = ColumnLine(labels, i + 1, k);
      // Once set, joined stays set for the remaining series. At level -1 k is 0, and the texts
      // "Price, Food" and "Price, Fuel" become "Price Food" and "Price Fuel".
      if (next.empty() || SameTextNoCase(ColumnLine(labels, i, k), next)) joined = true;
    }
    if (joined && !remembered.empty()) {
      text = remembered + " " + ColumnLine(labels, i, k + 1);
      // Removes the blank left over when the following line is empty.
      text.erase(text.find_last_not_of(' ') + 1);
    }
    // Done before the cut for tip charts, so that the few characters kept come from the part that
    // is shown.
    text = AfterAtSign(text);
    if (m_settings.tipChart) text = CutToCharacters(text, kTipLabelCharacters);
    group.labels.push_back(SeriesLabel{std::move(text), i});
  }
}

// With rows as series, a dated matrix names each one by its time point and an undated one by its
// row number.
void ChartFiller::SetSeriesLabelsFromRows(int count, const MatrixLabels* labels) {
  ChartGroup& group = m_model.Group(1);
  group.labels.clear();
  const TimePeriod period = labels ? labels->m_TimePeriod : TimePeriod{};
  for (int i = 1; i <= count; ++i) {
    std::string text = period.frequency < 1 ? std::to_string(i) : FormatTimePoint(period, i);
    text = AfterAtSign(text);
    if (m_settings.tipChart) text = CutToCharacters(text, kTipLabelCharacters);
    group.labels.push_back(SeriesLabel{std::move(text), i});
  }
}

void ChartFiller::SetSeriesLabelsFromItems(const std::vector<std::string>& items,
                                           const ChartSelection* selection) {
  ChartGroup& group = m_model.Group(1);
  group.labels.clear();
  for (int i = 1; i <= static_cast<int>(items.size()); ++i) {
    if (!IsSelected(selection, i)) continue;
    std::string text = TextLine(items[static_cast<std::size_t>(i - 1)], 0);
    if (m_settings.tipChart) text = CutToCharacters(text, kTipLabelCharacters);
    group.labels.push_back(SeriesLabel{std::move(text), i});
  }
}

// The option decides whether the text is shown; when it is off, an earlier title is removed as
// well.
void ChartFiller::SetXAxisTitle(const std::string& text) {
  m_model.XAxis().title = graphopt::XTitleShown(m_options) ? text : std::string();
}

void ChartFiller::SetYAxisTitle(const std::string& text) {
  m_model.YAxis().title = graphopt::YTitleShown(m_options) ? text : std::string();
}

void ChartFiller::ShowPeriodMarker(const MatrixLabels* labels) {
  ChartMarker& marker = m_model.markers[0];
  // Hidden first, so that each early return below leaves no marker from earlier data.
  marker.shown = false;
  if (!labels) return;
  const TimePeriod& period = labels->m_TimePeriod;
  const TimePeriod& mark = labels->m_LastWrittenPeriod;
  if (period.frequency <= 0 || mark.frequency <= 0) return;
  // The marked period as a point number. Monthly data starting at 1990.03 with the mark at 1991.02
  // gives 1 * 12 - 3 + 1 + 2 = 12. A missing start sub-period counts as 1.
  const long long point = static_cast<long long>(mark.startYear - period.startYear) * period.frequency -
                          std::max(period.startSub, 1) + 1 + mark.startSub;
  // A mark before the first point has no place in the chart, and the number must still fit the int
  // it is stored in.
  if (point <= 0 || point > 0x7fffffff) return;
  marker.group = 1;
  marker.series = 1;
  marker.point = static_cast<int>(point);
  // Mode 1 ties the marker to a point of a series; the cross hair uses mode 2, which goes by the x
  // and y values.
  marker.mode = 1;
  marker.shown = true;
}

// Marker 0 serves both the period marker and the vertical line of the cross hair. A caller that
// passes withX must keep a copy of the marker beforehand, to give it back through HideCrossHair.
void ShowCrossHair(ChartModel& model, double x, double y, bool withX) {
  if (withX) {
    model.markers[0].mode = 2;
    model.markers[0].x = x;
    model.markers[0].shown = true;
  }
  model.markers[1].mode = 2;
  model.markers[1].y = y;
  model.markers[1].shown = true;
}

void HideCrossHair(ChartModel& model, const ChartMarker& periodMarker) {
  // Marker 0 is restored only while the cross hair holds it, so a period marker that was never
  // replaced stays as it is.
  if (model.markers[0].mode == 2 && model.markers[0].shown) {
    model.markers[0] = periodMarker;
    // A copy that is not tied to a point was no period marker, so it is not shown again.
    if (periodMarker.mode != 1) model.markers[0].shown = false;
  }
  model.markers[1].shown = false;
}

// Finds the rows of m that lie in the common period. It returns false, with cut unchanged, when
// the matrix is undated, the range does not fit or nothing would be cut off.
bool ComputeCommonPeriodCut(const Matrix& m, const TimePeriod& common, CommonPeriodCut& cut) {
  const TimePeriod& period = RowPeriod(m);
  if (period.frequency <= 0 || !period.IsDifferent(common)) return false;
  const TimePeriod p = ClipTimePeriodToMatrix(m, common);
  const long long f = std::max(period.frequency, 1);
  const long long s0 = std::max(period.startSub, 1);
  const long long fp = std::max(p.frequency, 1);
  // Monthly data starting at 1990.01 and clipped to 1991.03 until 1992.06 gives first = 12 - 1 + 1
  // + 3 = 15 and last = 15 + 12 - 3 + 6 = 30, which is 16 rows.
  const long long first = (static_cast<long long>(p.startYear) - period.startYear) * f - s0 + 1 + p.startSub;
  const long long last = first + (static_cast<long long>(p.endYear) - p.startYear) * fp - p.startSub + p.endSub;
  if (first < 1 || last > m.rows() || last < first) return false;
  // A range that covers the whole matrix is no cut, which spares the caller a copy.
  if (first == 1 && last == m.rows()) return false;
  cut.firstRow = static_cast<int>(first);
  cut.lastRow = static_cast<int>(last);
  cut.period = p;
  return true;
}

// Plots a whole matrix, cut to the common period if that is on, and then names its parts. Both
// titles are also handed back to the caller.
ChartFillResult ChartFiller::ShowMatrix(const Matrix& given, const std::string& title, std::string& xTitle,
                                        std::string& yTitle) {
  // Raised while the model is half changed; each return below must lower it again.
  m_model.batched = true;
  std::unique_ptr<Matrix> cutMatrix;
  CommonPeriodCut cut;
  if (m_settings.commonPeriodOn && ComputeCommonPeriodCut(given, m_settings.commonPeriod, cut)) {
    const int rows = cut.lastRow - cut.firstRow + 1;
    cutMatrix = std::make_unique<Matrix>(rows, given.cols());
    // The elements of a column lie together, so each column's kept rows are copied in one run.
    for (int c = 0; c < given.cols(); ++c)
      std::copy_n(given.data() + static_cast<std::int64_t>(c) * given.rows() + (cut.firstRow - 1), rows,
                  cutMatrix->data() + static_cast<std::int64_t>(c) * rows);
    if (const MatrixLabels* from = given.labels()) {
      MatrixLabels* to = cutMatrix->labels();
      to->m_ColumnTexts = from->m_ColumnTexts;
      to->m_RowNames = from->m_RowNames;
      to->m_LastWrittenPeriod = from->m_LastWrittenPeriod;
      to->m_ColumnCodes = from->m_ColumnCodes;
    }
    // The copy now starts at its own first row, so axis labels, growth lags and the period marker
    // all count from there.
    cutMatrix->labels()->m_TimePeriod = cut.period;
  }
  const Matrix& m = cutMatrix ? *cutMatrix : given;
  // The value rows of the cut: the given matrix's, moved up by the rows cut
  // off at its start.
  ChartFillSettings cutSettings;
  const ChartFillSettings* settings = &m_settings;
  if (cutMatrix && !m_settings.valueSpans.empty()) {
    cutSettings = m_settings;
    // With the cut starting at row 15, a span of rows 10 to 30 becomes -4 to 16. The negative
    // start does no harm, because rows are asked for from 1.
    for (auto& [first, last] : cutSettings.valueSpans) {
      first -= cut.firstRow - 1;
      last -= cut.firstRow - 1;
    }
    settings = &cutSettings;
  }
  // A second filler on the same model, so that the shifted spans apply to this plot and m_settings
  // stays unchanged.
  const ChartFillResult result = ChartFiller(m_model, m_options, *settings).SetChartData(m, nullptr, nullptr);
  // A refused plot keeps the chart as it was: titles, labels and legend
  // belong to the series still shown.
  if (result != ChartFillResult::kPlotted) {
    m_model.batched = false;
    return result;
  }
  const MatrixLabels* labels = m.labels();
  if (labels) {
    const bool byColumn = graphopt::SeriesByColumn(m_options);
    if (byColumn) {
      SetHeaderText(title);
      // The caller receives these texts even when the options keep the titles off the chart.
      xTitle = GetFrequencyName(labels->m_TimePeriod);
      yTitle = ColumnLine(labels, 1, 2);
      SetXAxisTitle(xTitle);
      SetYAxisTitle(yTitle);
      // Uses the number of points really plotted, and the row count only when there is no series.
      SetDatedAxisLabels(m_model.Group(1).SeriesCount() > 0
                             ? static_cast<int>(m_model.Group(1).series[0].y.size())
                             : m.rows(),
                         labels);
      SetSeriesLabelsFromColumns(m_model.Group(1).SeriesCount(), labels);
    } else {
      // With rows as series the axis shows the matrix's columns, so neither the title of the
      // series nor the name of a frequency fits.
      SetHeaderText({});
      SetXAxisTitle({});
      xTitle.clear();
      yTitle = ColumnLine(labels, 1, 2);
      SetYAxisTitle(yTitle);
      std::vector<std::string> items;
      for (int c = 1; c <= m.cols(); ++c) items.push_back(ColumnLine(labels, c, 0));
      SetItemAxisLabels(items, nullptr);
      SetSeriesLabelsFromRows(m_model.Group(1).SeriesCount(), labels);
    }
    ShowPeriodMarker(labels);
  } else {
    SetHeaderText({});
    SetXAxisTitle({});
    SetYAxisTitle({});
    m_model.Group(1).labels.clear();
    HidePeriodMarker();
  }
  m_model.batched = false;
  return ChartFillResult::kPlotted;
}

// Plots single values, either as one series with a point for each value or as one series for each
// value. An empty list leaves a chart without series.
void ChartFiller::ShowScalars(const std::vector<ScalarPoint>& scalars) {
  m_model.batched = true;
  HidePeriodMarker();
  const bool byColumn = graphopt::SeriesByColumn(m_options);
  const int n = static_cast<int>(scalars.size());
  ChartGroup& group = m_model.Group(1);
  m_model.XAxis().valueLabels.clear();
  m_model.chartLabels.clear();
  m_model.XAxis().labelRotation = graphopt::XLabelsRotated(m_options) ? 2 : 1;
  m_model.Group(2).SetSeriesCount(0);
  m_model.Y2Axis().shown = false;
  if (byColumn) {
    group.SetSeriesCount(n > 0 ? 1 : 0);
    if (n > 0) group.SetPointCount(1, n);
  } else {
    group.SetSeriesCount(n);
    for (int s = 1; s <= n; ++s) group.SetPointCount(s, 1);
  }
  // Three values end the axis at 3.5 as one series, and at 1.5 as three series of one point.
  m_model.XAxis().maximum = (byColumn ? n : 1) + 0.5;
  m_model.XAxis().maximumAuto = false;
  const int decimals = graphopt::LabelDecimals(m_options);
  for (int i = 1; i <= n; ++i) {
    const ScalarPoint& scalar = scalars[static_cast<std::size_t>(i - 1)];
    // A value that is missing gets no point value, but its name is still listed below, so the
    // other names keep their places.
    if (!scalar.hasValue) continue;
    const int s = byColumn ? 1 : i;
    const int p = byColumn ? i : 1;
    group.SetY(s, p, scalar.value);
    ChartLabel& label = m_model.AddLabel();
    label.text = ChartValueLabelText(scalar.value, decimals);
    label.series = s;
    label.point = p;
    label.shown = graphopt::ValueLabelsShown(m_options);
  }
  m_model.header.clear();
  m_model.XAxis().title.clear();
  m_model.YAxis().title.clear();
  m_model.XAxis().valueLabels.clear();
  group.labels.clear();
  for (int i = 1; i <= n; ++i) {
    const std::string& name = scalars[static_cast<std::size_t>(i - 1)].name;
    if (byColumn)
      m_model.XAxis().valueLabels.push_back(AxisValueLabel{static_cast<double>(i), name});
    else
      group.labels.push_back(SeriesLabel{name, i});
  }
  m_model.batched = false;
}

ChartFillResult ChartFiller::ShowTable(const C2DTable& table, const ChartSelection* columns,
                                       const ChartSelection* rows, std::string& xTitle, std::string& yTitle) {
  // Tested before batched is raised, so this return has nothing to undo.
  if (!table.m_pMatrix || !table.m_pMatrix->IsValid()) return ChartFillResult::kRefused;
  m_model.batched = true;
  const ChartFillResult result = SetChartData(*table.m_pMatrix, columns, rows);
  if (result == ChartFillResult::kPlotted) {
    const bool byColumn = graphopt::SeriesByColumn(m_options);
    const CStringArray& columnItems = table.m_aItems[0];
    const CStringArray& rowItems = table.m_aItems[1];
    // The axis items and the series items change places with the direction. Each goes with the
    // selection that SetChartData used for it, so that labels and points match.
    if (byColumn) {
      SetItemAxisLabels(rowItems, rows);
      xTitle = table.m_strAxisNames[1];
      SetSeriesLabelsFromItems(columnItems, columns);
    } else {
      SetItemAxisLabels(columnItems, columns);
      xTitle = table.m_strAxisNames[0];
      SetSeriesLabelsFromItems(rowItems, rows);
    }
    C2DTable& named = const_cast<C2DTable&>(table);
    SetHeaderText(named.GetFullName());
    yTitle = table.m_strSpareName;
    SetXAxisTitle(xTitle);
    SetYAxisTitle(yTitle);
    HidePeriodMarker();
  }
  m_model.batched = false;
  return result;
}

// Sets up and plots in one call. Columns are always the series here, and no size limit, selection
// or growth curve applies. An invalid matrix returns false before the model changes.
bool SetChartDataFromMatrix(ChartModel& model, const Matrix& m, const GraphOptions& options,
                            const std::string& title, const ChartFillSettings& settings) {
  if (!m.IsValid()) return false;
  const MatrixLabels* labels = m.labels();
  model.view3D = graphopt::View3D(options) ? ChartView3D{15, 20, 20} : ChartView3D{};
  model.chartLabels.clear();
  model.Group(1).type = graphopt::ChartType(options);
  model.XAxis().annotationMethod = 2;
  // The rotation flag means here what it means in chart windows: set, the
  // labels are turned.
  model.XAxis().labelRotation = graphopt::XLabelsRotated(options) ? 2 : 1;
  model.headerShown = graphopt::HeaderShown(options);
  std::string header = title;
  if (model.headerShown && header.empty()) {
    header = ColumnLine(labels, 1, 0);
    const std::string levelLine = settings.labelLevel > 0 ? ColumnLine(labels, 1, settings.labelLevel) : "";
    if (!levelLine.empty()) header += "\n" + levelLine;
  }
  if (model.headerShown) model.header = header;
  model.legendAnchor = graphopt::LegendAnchor(options);
  model.legendOrientation = graphopt::LegendOrientation(options);
  // With a header and a single column, a legend would only name the one series again, so it is
  // left out.
  model.legendShown = graphopt::LegendShown(options) && !(!model.header.empty() && m.cols() == 1);
  const std::string face(options.faceName, strnlen(options.faceName, sizeof options.faceName));
  const ChartFont font{face, options.fontSize, options.charSet};
  model.headerFont = model.XAxis().font = model.YAxis().font = model.legendFont = font;
  model.XAxis().valueLabels.clear();
  model.YAxis().originAtZero = graphopt::YFromZero(options) ? 1 : 0;
  model.batched = true;

  const int rows = m.rows();
  const int cols = m.cols();
  ChartGroup& group = model.Group(1);
  group.SetSeriesCount(cols);
  group.labels.clear();
  model.Group(2).SetSeriesCount(0);
  model.Y2Axis().shown = false;
  model.XAxis().maximum = rows;
  model.XAxis().maximumAuto = false;

  const TimePeriod period = labels ? labels->m_TimePeriod : TimePeriod{};
  int step = rows > 40 ? 5 : 2;
  // Quarterly data gets 4 * (5 / 4) = 4. A frequency above 5 gives 0, which is raised to 1 because
  // the step is a divisor below.
  if (period.frequency > 1 && step == 5) step = std::max(period.frequency * (5 / period.frequency), 1);
  const int decimals = graphopt::LabelDecimals(options);
  for (int s = 1; s <= cols; ++s) {
    group.SetPointCount(s, rows);
    if (graphopt::LegendShown(options)) model.AddSeriesLabel(1, ColumnLine(labels, s, 0), s);
    for (int p = 1; p <= rows; ++p) {
      // The series share one axis, so its labels are made during the first one only. Up to 20 rows
      // are all labelled; beyond that a step of 5 labels rows 1, 6, 11.
      if (s == 1 && (rows <= 20 || (p - 1) % step == 0)) {
        std::string text;
        if (period.frequency >= 1)
          text = ChartPointLabel(period, p);
        else
          text = labels ? GetArrayField(labels->m_RowNames, p - 1, 0) : std::string();
        if (text.empty()) text = std::to_string(p);
        model.XAxis().valueLabels.push_back(AxisValueLabel{static_cast<double>(p), std::move(text)});
      }
      const double value = Element(m, p, s);
      group.SetY(s, p, value);
      if (IsUnsetPoint(value)) continue;
      ChartLabel& label = model.AddLabel();
      label.text = ChartValueLabelText(value, decimals);
      label.group = 1;
      label.series = s;
      label.point = p;
      label.attachMode = 2;
      label.shown = graphopt::ValueLabelsShown(options);
    }
  }
  if (graphopt::YTitleShown(options)) model.YAxis().title = ColumnLine(labels, 1, 2);
  // Only a dated matrix has a frequency to name; otherwise the model keeps the title it had.
  if (graphopt::XTitleShown(options) && period.frequency >= 1) model.XAxis().title = GetFrequencyName(period);
  ChartFillSettings markerSettings = settings;
  // A temporary filler, made only to place the period marker by the same rule as in chart windows.
  ChartFiller(model, options, markerSettings).ShowPeriodMarker(labels);
  model.batched = false;
  return true;
}
