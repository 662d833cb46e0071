// The function plot: the table of values of a one- and a two-argument
// function in the data window's grid and chart, the titles of its
// columns, the three-argument layouts, the groups a function enables, and
// a cancel while the points are computed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "app/ui/MessageBox.h"
#include "host/Host.h"
#include "host/RecordingHost.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/TokenCodes.h"
#include "tests/support/FakeWorkbench.h"
#include "tests/support/screenshot.h"
#include "util/StringArrayFields.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/CFunctionPlotDlg.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/data/FunctionPlot.h"

namespace {

std::string ColumnText(const Matrix& m, int column, int line) {
  return GetArrayField(m.labels()->m_ColumnTexts, column, line);
}

double Three(double x, double a, double b) { return 100 * x + 10 * a + b; }

class FunctionPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      messages << text;
      return 1;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(previousHook);
    for (CDataFrame* frame : CDataFrame::AllFrames()) delete frame;
  }
  FakeWorkbench workbench;
  QStringList messages;
  MessageBoxHook previousHook;
};

TEST_F(FunctionPlotTest, AOneArgumentFunctionFillsTheDataWindow) {
  CFunctionPlotDlg dialog;
  const int sqr = dialog.functionCombo()->findText("Sqr");
  ASSERT_GE(sqr, 0);
  EXPECT_EQ(dialog.functionCombo()->itemText(0), QString::fromUtf8("(用自定义户)"));
  dialog.functionCombo()->setCurrentIndex(sqr);
  EXPECT_EQ(dialog.edit(1080)->text(), "F(x)=x^2");
  // One group is enabled, the others not.
  EXPECT_TRUE(dialog.edit(1081)->isEnabled());
  EXPECT_FALSE(dialog.edit(1082)->isEnabled());
  ASSERT_TRUE(dialog.Plot()) << messages.join("\n").toStdString();
  // A data window opened for it: x = 1..10 beside x^2.
  CDataFrame* frame = CDataFrame::Current();
  ASSERT_NE(frame, nullptr);
  const SheetCells& cells = frame->m_pSheet->Cells();
  std::vector<double> xs, ys;
  for (int r = 1; r <= cells.RowCount(); ++r)
    for (int c = 1; c + 1 <= cells.ColumnCount(); ++c)
      if (cells.KindAt(c, r) == CellValue::kNumber && cells.KindAt(c + 1, r) == CellValue::kNumber) {
        xs.push_back(cells.Number(c, r));
        ys.push_back(cells.Number(c + 1, r));
        break;
      }
  ASSERT_EQ(xs.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_DOUBLE_EQ(xs[i], i + 1.0);
    EXPECT_DOUBLE_EQ(ys[i], (i + 1.0) * (i + 1.0));
  }
  // One series of ten points over x.
  const ChartModel& model = frame->m_pGraph->Model();
  ASSERT_EQ(model.groups[0].SeriesCount(), 1);
  ASSERT_EQ(model.groups[0].series[0].y.size(), 10u);
  ASSERT_EQ(model.groups[0].series[0].x.size(), 10u);
  EXPECT_EQ(model.groups[0].series[0].x[9], 10.0);
  EXPECT_EQ(model.groups[0].series[0].y[9], 100.0);
  // The dialog stays open for the next plot.
  EXPECT_FALSE(dialog.IsComputing());
  dialog.show();
  SaveShot(dialog, "function_plot_dialog");
  frame->resize(760, 420);
  frame->show();
  SaveShot(*frame, "function_plot_data_window");
}

TEST_F(FunctionPlotTest, ATwoArgumentFunctionTabulatesRowsAgainstColumns) {
  const BuiltinFunctionRow* pow = FindPlottableFunction("Pow");
  ASSERT_NE(pow, nullptr);
  PlotRanges ranges;
  ranges[0] = {3, 1.0, 3.0};
  ranges[1] = {2, 1.0, 2.0};
  PlotTable table = TabulateFunction(*pow, ranges);
  ASSERT_NE(table.table, nullptr);
  const Matrix& m = *table.table;
  ASSERT_EQ(m.rows(), 3);
  ASSERT_EQ(m.cols(), 3);
  const double expected[3][3] = {{1, 1, 1}, {2, 2, 4}, {3, 3, 9}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(m.data()[j * 3 + i], expected[i][j]) << i << "," << j;
  // Titles: the function and its row argument over the first column, the
  // column argument and each column's value over the others.
  EXPECT_EQ(ColumnText(m, 0, 0), "Pow");
  EXPECT_EQ(ColumnText(m, 0, 1), "F(x,a)=x^a");
  EXPECT_EQ(ColumnText(m, 0, 2), "x");
  EXPECT_EQ(ColumnText(m, 1, 1), "a");
  EXPECT_EQ(ColumnText(m, 1, 2), "1.000000");
  EXPECT_EQ(ColumnText(m, 2, 2), "2.000000");

  // A one-argument function's row name stands in for the description.
  PlotTable one = TabulateFunction(*FindPlottableFunction("Sqr"), PlotRanges{});
  EXPECT_EQ(ColumnText(*one.table, 0, 1), "x");
  EXPECT_EQ(ColumnText(*one.table, 1, 2), "");
}

TEST(FunctionPlotLogicTest, ValuesLayoutsAndArgumentNames) {
  EXPECT_DOUBLE_EQ((PlotRange{5, 0.0, 1.0}).Value(5), 1.0);
  EXPECT_DOUBLE_EQ((PlotRange{5, 0.0, 1.0}).Value(2), 0.25);
  EXPECT_DOUBLE_EQ((PlotRange{1, 3.0, 9.0}).Value(1), 3.0);
  EXPECT_EQ(PlotArgumentNames("F(x,u,s)=1/sqrt(2*PI)/s"), (std::vector<std::string>{"x", "u", "s"}));
  EXPECT_EQ(PlotArgumentNames("(x)"), (std::vector<std::string>{"x"}));
  EXPECT_EQ(PlotArgumentNames("()"), (std::vector<std::string>{""}));

  // Three arguments: parameter mode when only the first is fixed; else
  // rows over the first and columns over the second (or the third).
  PlotRanges r;
  r[0].count = 1;
  r[1].count = 4;
  r[2].count = 3;
  PlotLayout layout = LayoutPlot(3, r);
  EXPECT_TRUE(layout.parameterMode);
  EXPECT_EQ(layout.rows, 3u);
  EXPECT_EQ(layout.cols, 4u);
  r[0].count = 5;
  r[1].count = 1;
  layout = LayoutPlot(3, r);
  EXPECT_FALSE(layout.parameterMode);
  EXPECT_EQ(layout.columnGroup, 2);
  EXPECT_EQ(layout.cols, 3u);
  EXPECT_EQ(LayoutPlot(0, r).cols, 1u);
  EXPECT_TRUE(PlotNeedsNarrowing(tok::FUNCTION3, PlotRanges{}));
  EXPECT_FALSE(PlotNeedsNarrowing(tok::FUNCTION2, PlotRanges{}));

  // The parameter mode feeds (first minimum, column, row).
  const BuiltinFunctionRow row{tok::FUNCTION3, 99, "Three", &Three, "F(x,a,b)"};
  PlotRanges p;
  p[0] = {1, 7.0, 7.0};
  p[1] = {2, 1.0, 2.0};
  p[2] = {2, 3.0, 4.0};
  PlotTable t = TabulateFunction(row, p);
  ASSERT_NE(t.values, nullptr);
  EXPECT_EQ(t.values->data()[0], 713.0);  // row b=3, column a=1
  EXPECT_EQ(t.values->data()[3], 724.0);  // row b=4, column a=2
  EXPECT_EQ(GetArrayField(t.table->labels()->m_ColumnTexts, 0, 2), "b");
  EXPECT_EQ(GetArrayField(t.table->labels()->m_ColumnTexts, 1, 1), "a");
}

TEST_F(FunctionPlotTest, CancelStopsTheComputationWithItsMessage) {
  const BuiltinFunctionRow* sqr = FindPlottableFunction("Sqr");
  ASSERT_NE(sqr, nullptr);
  RecordingHost host;
  ScopedHost scope(host);
  int asked = 0;
  bool raised = false;
  try {
    TabulateFunction(*sqr, PlotRanges{}, [&asked] { return ++asked == 3; });
  } catch (const CalcError&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(asked, 3);
  ASSERT_EQ(host.CallsTo("MessageBox").size(), 1u);
  EXPECT_NE(host.CallsTo("MessageBox")[0].find("Cancelled..."), std::string::npos);
  // Nothing is computed for the user-defined entry (whose description is
  // empty) or an invalid count; a count of 1 disables its maximum.
  CFunctionPlotDlg dialog;
  dialog.functionCombo()->setCurrentIndex(dialog.functionCombo()->findText("Pow"));
  EXPECT_TRUE(dialog.edit(1086)->isEnabled());
  dialog.edit(1090)->setText("1");
  dialog.OnChangeCount(1);
  EXPECT_FALSE(dialog.edit(1086)->isEnabled());
  EXPECT_TRUE(dialog.edit(1082)->isEnabled());
  dialog.functionCombo()->setCurrentIndex(0);
  EXPECT_EQ(dialog.edit(1080)->text(), "");
  EXPECT_FALSE(dialog.Plot());
  dialog.functionCombo()->setCurrentIndex(dialog.functionCombo()->findText("Sqr"));
  dialog.edit(1089)->setText("0");
  messages.clear();
  EXPECT_FALSE(dialog.Plot());
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(CDataFrame::Current(), nullptr);
}

}  // namespace
