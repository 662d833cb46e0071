// What a chart shows of a matrix: series, growth series, time labels and
// their steps, legend texts, value labels, the question before plotting
// much data, the tip chart's caps and the common-period cut.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "windows/logic/ChartFill.h"

namespace {

// Plots small matrices into chart models and checks the resulting series, labels, legend and
// markers. Series stores its cells column after column as start + row + 100 per column, so a
// plotted value tells where it came from: row 6 of the second column is 1 + 5 + 100 = 106. Chart
// keeps the model, options and settings together; a test changes a setting, calls Show and reads
// the model, and a later Show works on what the earlier one left. The last test calls
// SetChartDataFromMatrix directly on a model.
std::unique_ptr<Matrix> Series(int rows, int cols, TimePeriod period, double start = 1.0) {
  auto m = std::make_unique<Matrix>(rows, cols);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) m->data()[c * rows + r] = start + r + 100.0 * c;
  m->labels()->m_TimePeriod = period;
  for (int c = 0; c < cols; ++c) m->labels()->m_ColumnTexts.push_back("S" + std::to_string(c + 1) + "\n");
  return m;
}

// Counts the end from 1990.1: 41 rows give the year 1990 + 40 / 4 = 2000 and the quarter 40 % 4 +
// 1 = 1, so 2000.1. rows must be at least 1; 0 would give quarter 0.
TimePeriod Quarterly(int rows) {
  return TimePeriod(1990, 1, 1990 + (rows - 1) / 4, (rows - 1) % 4 + 1, 4);
}

std::vector<double> LabelPositions(const ChartModel& model) {
  std::vector<double> out;
  for (const AxisValueLabel& l : model.XAxis().valueLabels) out.push_back(l.position);
  return out;
}

// Each Show makes a new ChartFiller over the same fields, so settings changed between two calls
// count from the next one. The axis titles are handed over apart from the model and can be read
// after the call.
struct Chart {
  ChartModel model;
  GraphOptions options = DefaultGraphOptions(134, true);
  ChartFillSettings settings;
  std::string xTitle, yTitle;
  ChartFillResult Show(const Matrix& m, const std::string& title = "") {
    return ChartFiller(model, options, settings).ShowMatrix(m, title, xTitle, yTitle);
  }
};

// Ties go away from zero, 2.5 to 3 and -2.5 to -3, where printf usually rounds them to the even
// digit and gives 2. A negative value that rounds to nothing loses its sign: -0.4 is 0, not -0.
TEST(ChartValueLabels, DecimalsRoundHalfAwayFromZeroOnBothSides) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {2.46, 0, "2"},   {2.5, 0, "3"},      {2.96, 0, "3"},  {-2.7, 0, "-3"}, {-2.5, 0, "-3"},
      {-0.4, 0, "0"},   {2.46, 1, "2.5"},   {-2.46, 1, "-2.5"}, {2.5, 3, "2.500"}, {1234.5678, 2, "1234.57"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChartValueLabelText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// 20 yearly points are labelled one by one, while 21 take a step of 2: 1, 3 and so on to 21 makes
// 11 labels. The longer quarterly and monthly series step by a whole year, so 41 points give 1, 5
// and so on to 41 (11 labels) or 1, 13, 25, 37 (4 labels).
TEST(ChartAxisLabels, StepsFollowTheCountAndTheFrequency) {
  struct Case {
    int rows;
    TimePeriod period;
    std::vector<double> first;  // the first labelled points
    std::size_t count;
  } cases[] = {
      {20, TimePeriod(1990, 1, 2009, 1, 1), {1, 2, 3}, 20},
      {21, TimePeriod(1990, 1, 2010, 1, 1), {1, 3, 5}, 11},
      {41, Quarterly(41), {1, 5, 9}, 11},
      {41, TimePeriod(1990, 1, 1993, 5, 12), {1, 13, 25}, 4},
  };
  for (const Case& c : cases) {
    Chart chart;
    auto m = Series(c.rows, 1, c.period);
    ASSERT_EQ(chart.Show(*m), ChartFillResult::kPlotted);
    const std::vector<double> positions = LabelPositions(chart.model);
    ASSERT_GE(positions.size(), c.first.size()) << c.rows;
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(positions[i], c.first[i]) << c.rows;
    EXPECT_EQ(positions.size(), c.count) << c.rows;
  }
}

TEST(ChartAxisLabels, TimeLabelsNameYearAndSubPeriod) {
  Chart chart;
  auto m = Series(6, 1, TimePeriod(1990, 3, 1991, 4, 4));
  chart.Show(*m);
  const auto& labels = chart.model.XAxis().valueLabels;
  ASSERT_EQ(labels.size(), 6u);
  EXPECT_EQ(labels[0].text, "1990.3");
  EXPECT_EQ(labels[2].text, "1991.1");
  EXPECT_EQ(labels[5].text, "1991.4");
  EXPECT_EQ(chart.xTitle, "Quart");
}

TEST(ChartGrowth, LagFollowsTheOptionAndZeroBasesStayUnset) {
  for (int option : {1, 2}) {
    Chart chart;
    chart.settings.growOption = option;
    auto m = Series(8, 1, Quarterly(8));
    m->data()[2] = 0.0;  // point 3 is 0: the growth of the point after it has no base
    chart.Show(*m);
    const ChartGroup& growth = chart.model.Group(2);
    ASSERT_EQ(growth.SeriesCount(), 1);
    const int lag = option == 1 ? 1 : 4;
    for (int p = 1; p <= 8; ++p) {
      const double g = growth.GetY(1, p);
      // With point 3 at zero, lag 1 leaves point 4 without a base and lag 4 leaves point 7. Point
      // 3 itself is still set at lag 1, since its base is point 2.
      const bool baseZero = p - lag == 3;
      if (p <= lag || baseZero)
        EXPECT_TRUE(IsUnsetPoint(g)) << option << " point " << p;
      else
        EXPECT_FALSE(IsUnsetPoint(g)) << option << " point " << p;
    }
    EXPECT_TRUE(chart.model.Y2Axis().shown);
  }
  Chart off;
  auto m = Series(8, 1, Quarterly(8));
  off.Show(*m);
  EXPECT_EQ(off.model.Group(2).SeriesCount(), 0);
  EXPECT_FALSE(off.model.Y2Axis().shown);
}

TEST(ChartGrowth, RegressionChartsNeverDrawGrowth) {
  Chart chart;
  chart.settings.growOption = 1;
  // Wins over growOption, which is set here to show that the empty second group comes from this
  // flag.
  chart.settings.noGrowthCurve = true;
  auto m = Series(8, 1, Quarterly(8));
  chart.Show(*m);
  EXPECT_EQ(chart.model.Group(2).SeriesCount(), 0);
}

TEST(ChartTooMuchData, AskedAbove2000PointsAndARefusalKeepsTheChart) {
  Chart chart;
  int asked = 0;
  chart.settings.askTooMuchData = [&] {
    ++asked;
    return false;
  };
  auto small = Series(2000, 1, TimePeriod(1, 1, 2000, 1, 1));
  EXPECT_EQ(chart.Show(*small, "small"), ChartFillResult::kPlotted);
  EXPECT_EQ(asked, 0);
  const ChartModel before = chart.model;
  auto big = Series(2001, 1, TimePeriod(1, 1, 2001, 1, 1), 5.0);
  big->labels()->m_ColumnTexts = {"Other\n"};
  EXPECT_EQ(chart.Show(*big, "big"), ChartFillResult::kRefused);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(chart.model == before) << "a refused plot keeps series, titles and legend";

  // This answer does not count itself, so asked stays at 1 and the last check below still measures
  // the hidden chart alone.
  chart.settings.askTooMuchData = [] { return true; };
  EXPECT_EQ(chart.Show(*big, "big"), ChartFillResult::kPlotted);
  EXPECT_EQ(chart.model.header, "big");

  Chart hidden;
  hidden.settings.windowHasArea = false;
  hidden.settings.askTooMuchData = [&] {
    ++asked;
    return true;
  };
  EXPECT_EQ(hidden.Show(*big), ChartFillResult::kRefused);
  EXPECT_EQ(asked, 1) << "a hidden chart is not asked";
}

TEST(ChartTipChart, CapsLargeDataAndNeverAsks) {
  Chart chart;
  chart.settings.tipChart = true;
  chart.options = DefaultGraphOptions(134, false);
  chart.settings.askTooMuchData = [] {
    ADD_FAILURE() << "the tip chart asked";
    return false;
  };
  // 60000 cells are cut to 10 series of 1000 points. The cut goes by the number of cells, not of
  // columns: 11 columns of 900 rows, 9900 cells, keep their eleventh series.
  auto m = Series(5000, 12, TimePeriod(1, 1, 5000, 1, 1));
  ASSERT_EQ(chart.Show(*m), ChartFillResult::kPlotted);
  EXPECT_EQ(chart.model.Group(1).SeriesCount(), 10);
  EXPECT_EQ(chart.model.Group(1).series[0].y.size(), 1000u);
  auto few = Series(900, 11, TimePeriod(1, 1, 900, 1, 1));
  chart.Show(*few);
  EXPECT_EQ(chart.model.Group(1).SeriesCount(), 11) << "9900 cells are not capped";
}

TEST(ChartCommonPeriod, CutsDatedMatricesOnly) {
  Chart chart;
  chart.settings.commonPeriodOn = true;
  // The rows run from 1990.1, so 1991.1 is row 5 with the value 5, and the cut leaves rows 5 to 8.
  chart.settings.commonPeriod = TimePeriod(1991, 1, 1991, 4, 4);
  auto m = Series(12, 1, Quarterly(12));
  chart.Show(*m);
  ASSERT_EQ(chart.model.Group(1).series[0].y.size(), 4u);
  EXPECT_EQ(chart.model.Group(1).GetY(1, 1), 5.0) << "the first point of 1991";
  EXPECT_EQ(chart.model.XAxis().valueLabels[0].text, "1991.1");

  chart.settings.commonPeriod = Quarterly(12);
  chart.Show(*m);
  EXPECT_EQ(chart.model.Group(1).series[0].y.size(), 12u) << "an equal period plots the matrix uncut";

  auto undated = Series(12, 1, TimePeriod());
  chart.Show(*undated);
  EXPECT_EQ(chart.model.Group(1).series[0].y.size(), 12u);
}

TEST(ChartValueSpans, PointsOutsideASeriesOwnRowsStayUnsetAlsoAfterTheCut) {
  // Two quarterly series joined over 1990-1992: the second has values in
  // rows 6 to 10 only (the join's zeros elsewhere).
  Chart chart;
  chart.options.w36 = 1;  // series by column
  chart.settings.growOption = 1;
  // First and last row of each column, counted from 1 and both included.
  chart.settings.valueSpans = {{1, 12}, {6, 10}};
  auto m = Series(12, 2, Quarterly(12));
  chart.Show(*m);
  // A reference, so the checks after the second Show read the refilled group and not the first
  // plot.
  const ChartGroup& group = chart.model.Group(1);
  ASSERT_EQ(group.series[1].y.size(), 12u);
  for (int p = 1; p <= 12; ++p) {
    EXPECT_EQ(group.GetY(1, p), p) << p;
    if (p < 6 || p > 10)
      EXPECT_TRUE(IsUnsetPoint(group.GetY(2, p))) << p;
    else
      EXPECT_EQ(group.GetY(2, p), 100.0 + p) << p;
  }
  // No growth from or into a point the series does not have.
  EXPECT_TRUE(IsUnsetPoint(chart.model.Group(2).GetY(2, 6)));
  // Rows 6 and 7 both lie in the span (106 and 107), so growth with lag 1 has a base here.
  EXPECT_FALSE(IsUnsetPoint(chart.model.Group(2).GetY(2, 7)));

  // Cut to 1991 (rows 5 to 8), the rows move with the cut.
  chart.settings.commonPeriodOn = true;
  chart.settings.commonPeriod = TimePeriod(1991, 1, 1991, 4, 4);
  chart.Show(*m);
  ASSERT_EQ(group.series[1].y.size(), 4u);
  // Row 5 is now point 1 and lies before the span; row 6 is point 2 and carries 106.
  EXPECT_TRUE(IsUnsetPoint(group.GetY(2, 1)));
  EXPECT_EQ(group.GetY(2, 2), 106.0);
  EXPECT_EQ(group.GetY(1, 1), 5.0);
}

// One line of the column texts is enough when it tells the series apart: the second for GDP real
// and GDP nominal, the first for GDP and CPI. In the three-column case the first line repeats GDP
// and the second repeats nominal, so the lines are joined with a space. In texts with @ the part
// after the first @ is shown, up to the next one: B@second@x gives second.
TEST(ChartLegend, TextsComeFromTheColumnTextLineThatTellsSeriesApart) {
  struct Case {
    int level;
    std::vector<std::string> texts;
    std::vector<std::string> legend;
  } cases[] = {
      {0, {"GDP\nreal\n", "GDP\nnominal\n"}, {"real", "nominal"}},
      {1, {"GDP\nreal\n", "GDP\nnominal\n"}, {"real", "nominal"}},
      {0, {"GDP\nreal\n", "CPI\nindex\n"}, {"GDP", "CPI"}},
      {0, {"GDP\n", "GDP\nnominal\n", "CPI\nnominal\n"}, {"GDP", "GDP nominal", "CPI nominal"}},
      {0, {"A@first\n", "B@second@x\n"}, {"first", "second"}},
  };
  for (const Case& c : cases) {
    Chart chart;
    chart.settings.labelLevel = c.level;
    auto m = Series(3, static_cast<int>(c.texts.size()), TimePeriod(1990, 1, 1992, 1, 1));
    m->labels()->m_ColumnTexts = c.texts;
    chart.Show(*m);
    const auto& labels = chart.model.Group(1).labels;
    ASSERT_EQ(labels.size(), c.legend.size());
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i].text, c.legend[i]) << c.texts[i];
  }
}

TEST(ChartScalars, OnePointEachNamedOnTheAxis) {
  ChartModel model;
  GraphOptions options = DefaultGraphOptions(134, true);
  ChartFillSettings settings;
  // The flag tells whether the scalar has a value. B has none and still keeps its place: point 2
  // is unset, but the axis names it.
  ChartFiller(model, options, settings).ShowScalars({{"A", true, 1.5}, {"B", false, 0}, {"C", true, -2}});
  ASSERT_EQ(model.Group(1).SeriesCount(), 1);
  EXPECT_EQ(model.Group(1).GetY(1, 1), 1.5);
  EXPECT_TRUE(IsUnsetPoint(model.Group(1).GetY(1, 2)));
  EXPECT_EQ(model.Group(1).GetY(1, 3), -2);
  ASSERT_EQ(model.XAxis().valueLabels.size(), 3u);
  EXPECT_EQ(model.XAxis().valueLabels[1].text, "B");
  EXPECT_TRUE(model.header.empty());
}

TEST(ChartPeriodMarker, MarksTheStartOfTheMarkPeriod) {
  Chart chart;
  auto m = Series(12, 1, Quarterly(12));
  // 1991.2 is the sixth quarter from 1990.1, so the marker goes to point 6 and not to the end of
  // the period at point 12.
  m->labels()->m_LastWrittenPeriod = TimePeriod(1991, 2, 1992, 4, 4);
  chart.Show(*m);
  EXPECT_TRUE(chart.model.markers[0].shown);
  EXPECT_EQ(chart.model.markers[0].point, 6);
  // An empty period must also take away the marker left by the plot before.
  m->labels()->m_LastWrittenPeriod = TimePeriod();
  chart.Show(*m);
  EXPECT_FALSE(chart.model.markers[0].shown);
}

// Thins labels by another rule than the chart windows: 41 quarters still step by 4, but 41 months
// keep a label at each point, where a window shows 4.
TEST(EmbeddedChartFill, LabelsLegendAndRotation) {
  struct Case {
    int rows;
    TimePeriod period;
    std::size_t labelled;
    double second;
  } cases[] = {
      {20, TimePeriod(1990, 1, 1991, 8, 12), 20, 2},
      {41, Quarterly(41), 11, 5},
      {41, TimePeriod(1990, 1, 1993, 5, 12), 41, 2},
  };
  for (const Case& c : cases) {
    ChartModel model;
    auto m = Series(c.rows, 1, c.period);
    ASSERT_TRUE(SetChartDataFromMatrix(model, *m, DefaultGraphOptions(134, false), "", ChartFillSettings{}));
    ASSERT_EQ(model.XAxis().valueLabels.size(), c.labelled) << c.rows;
    EXPECT_EQ(model.XAxis().valueLabels[1].position, c.second) << c.rows;
  }
  ChartModel model;
  GraphOptions options = DefaultGraphOptions(134, false);
  options.w24 = 1;  // rotated labels
  auto m = Series(5, 1, TimePeriod(1990, 1, 1994, 1, 1));
  SetChartDataFromMatrix(model, *m, options, "Title", ChartFillSettings{});
  EXPECT_EQ(model.header, "Title");
  EXPECT_FALSE(model.legendShown) << "one column under a header needs no legend";
  EXPECT_EQ(model.XAxis().labelRotation, 2) << "the rotation flag turns labels as in chart windows";
}

}  // namespace
