// Charts in rich text: an inserted chart of a matrix is sized by the
// record's factors and filled from it, the chart commands change the
// selected chart, and the chart's data with its name come back whole.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/chart/EmbeddedChart.h"
#include "windows/logic/EmbeddedChartData.h"

namespace {

// Values run 10, 11, 12 and so on, and the closing period is worked out from the row count, which
// must be at least 1. For 12 rows, 11 / 4 = 2 gives 1992 and 11 % 4 + 1 = 4 gives the fourth
// quarter; 5 rows end in 1991, first quarter.
std::unique_ptr<Matrix> Quarterly(int rows) {
  auto m = std::make_unique<Matrix>(rows, 1);
  for (int r = 0; r < rows; ++r) m->data()[r] = 10 + r;
  m->labels()->m_TimePeriod = TimePeriod(1990, 1, 1990 + (rows - 1) / 4, (rows - 1) % 4 + 1, 4);
  m->labels()->m_ColumnTexts = {"GDP\n"};
  return m;
}

TEST(EmbeddedChart, DataAndNameComeBackWhole) {
  ChartModel model;
  model.header = "GDP";
  model.Group(1).SetSeriesCount(1);
  model.Group(1).SetPointCount(1, 2);
  model.Group(1).SetY(1, 2, 3.5);
  const std::string bytes = EncodeEmbeddedChart("GDP+CPI", model);
  std::string name, error;
  ChartModel read;
  ASSERT_TRUE(DecodeEmbeddedChart(bytes, name, read, error)) << error;
  EXPECT_EQ(name, "GDP+CPI");
  EXPECT_TRUE(read == model);
  EXPECT_FALSE(DecodeEmbeddedChart(bytes.substr(0, 14), name, read, error));
  // The literal has no zero byte, so all 12 bytes reach the decoder: a readable tag, then four
  // bytes that come to 2147483647 in little-endian order, with nothing after them.
  EXPECT_FALSE(DecodeEmbeddedChart("CBEMBED1\xff\xff\xff\x7f", name, read, error));
}

TEST(EmbeddedChart, InsertedChartsAreScaledAndFilled) {
  FakeWorkbench bench;
  QTextEdit view;
  view.setPlainText("before");
  QTextCursor end = view.textCursor();
  end.movePosition(QTextCursor::End);
  view.setTextCursor(end);
  GraphOptions options = DefaultGraphOptions(134, false);
  options.widthFactor = 1.5f;
  options.heightFactor = 0.5f;
  auto m = Quarterly(12);
  ASSERT_TRUE(InsertMatrixChart(&view, m.get(), options, "GDP", true));
  EXPECT_EQ(view.textCursor().block().text(), "") << "the caret is on the next line";
  QTextCursor select(view.document());
  // "before" takes positions 0 to 5, so the chart is the single character between 6 and 7.
  select.setPosition(6);
  select.setPosition(7, QTextCursor::KeepAnchor);
  view.setTextCursor(select);
  QTextCursor cursor;
  ChartModel chart;
  QString name;
  ASSERT_TRUE(GetSelectedChart(&view, cursor, chart, name));
  EXPECT_EQ(name, "GDP");
  EXPECT_EQ(chart.Group(1).series.at(0).y.size(), 12u);
  const QSizeF size = cursor.charFormat().property(kChartSizeProperty).toSizeF();
  // Both factors are exact in float, so widening them to double adds no rounding error.
  EXPECT_EQ(size, QSizeF(kChartBaseWidth * 1.5, kChartBaseHeight * 0.5));

  CommandState state;
  ASSERT_TRUE(UpdateEmbeddedChartCommand(&view, 7001, state));
  EXPECT_TRUE(state.enabled);
  EXPECT_FALSE(state.checked);
  ASSERT_TRUE(HandleEmbeddedChartCommand(&view, 7001));
  // chart is a copy taken earlier, so it is fetched again to see the type the command set.
  ASSERT_TRUE(GetSelectedChart(&view, cursor, chart, name));
  EXPECT_EQ(chart.Group(1).type, kChartBar);
  EXPECT_TRUE(view.document()->isModified());

  view.setTextCursor(end);
  // The update still returns true without a chart: the command is recognised, and only its enabled
  // state changes.
  ASSERT_TRUE(UpdateEmbeddedChartCommand(&view, 7001, state));
  EXPECT_FALSE(state.enabled) << "no chart selected";
}

}  // namespace
