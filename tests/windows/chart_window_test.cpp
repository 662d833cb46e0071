// The chart window: what it keeps of a plot and redraws, its private copy
// of a table, the regression outputs, the question before plotting much
// data, the point readout and the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <memory>

#include "app/ui/MessageBox.h"
#include "estim/RegressEquation.h"
#include "host/HostTypes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "tests/support/FakeWorkbench.h"
#include "tests/support/screenshot.h"
#include "windows/chart/CRightGraph.h"
#include "windows/chart/ChartMime.h"
#include "windows/logic/ChartFileCodec.h"

namespace {

// Drives a visible CRightGraph on a fake workbench and reads back its model, title, kept data and
// clipboard contents. A message-box hook stands in for dialogs: it records the question and
// returns the answer the test chose, so plots of more than 2000 points go on without a user.
// Options are changed in bench.options, and the chart picks them up when it redraws. Quarterly
// gives each column its own slope and wave and dates the rows from 1990.1.
std::unique_ptr<Matrix> Quarterly(int rows, int cols) {
  auto m = std::make_unique<Matrix>(rows, cols);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) m->data()[c * rows + r] = 100 + r * (c + 1) + 10 * std::sin(r * 0.7 + c);
  m->labels()->m_TimePeriod = TimePeriod(1990, 1, 1990 + (rows - 1) / 4, (rows - 1) % 4 + 1, 4);
  for (int c = 0; c < cols; ++c) m->labels()->m_ColumnTexts.push_back(c == 0 ? "GDP\n" : "CPI\n");
  return m;
}

class ChartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graph = std::make_unique<CRightGraph>(99002, nullptr);
    graph->resize(640, 420);
    graph->show();
    QTest::qWaitForWindowExposed(graph.get());
    // The hook holds this, so TearDown has to put the previous one back before the fixture is
    // gone.
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      questions << text;
      return answer;
    });
  }
  void TearDown() override { SetMessageBoxHook(previousHook); }

  // Declared before graph and so destroyed after it: the workbench is still there while the chart
  // is taken down.
  FakeWorkbench bench;
  std::unique_ptr<CRightGraph> graph;
  QStringList questions;
  int answer = kAnswerYes;
  MessageBoxHook previousHook;
};

TEST_F(ChartWindowTest, KeepsACopyAndRedrawsAfterAnOptionChanged) {
  auto m = Quarterly(12, 2);
  ASSERT_TRUE(graph->ShowMatrix(m.get(), "GDP and CPI"));
  ASSERT_TRUE(graph->m_pMatrix);
  EXPECT_NE(graph->m_pMatrix.get(), m.get()) << "a copy, not the caller's matrix";
  m.reset();  // the source goes away; the chart still redraws
  EXPECT_EQ(graph->Model().Group(2).SeriesCount(), 0);
  bench.options.m_iGrowRate = 1;
  // Nothing is passed in: the redraw takes the kept copy and the options as they are now.
  EXPECT_TRUE(graph->Refresh(false));
  EXPECT_EQ(graph->Model().Group(2).SeriesCount(), 2) << "growth series after the option changed";
  EXPECT_EQ(graph->GetHeaderText(), "GDP and CPI");
  SaveShot(*graph, "chart_window_two_groups");
}

TEST_F(ChartWindowTest, RefusingMuchDataKeepsTheChartAndItsCopy) {
  auto small = Quarterly(12, 1);
  graph->ShowMatrix(small.get(), "small");
  const ChartModel before = graph->Model();
  bool refused = false;
  graph->onPlotRefused = [&] { refused = true; };
  answer = kAnswerNo;
  auto big = Quarterly(2100, 1);
  EXPECT_FALSE(graph->ShowMatrix(big.get(), "big"));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains(QStringLiteral("图的数据可能太多")));
  EXPECT_TRUE(refused);
  EXPECT_TRUE(graph->Model() == before);
  // If the copy were replaced before the question was answered, a later Refresh would draw the
  // refused matrix.
  EXPECT_EQ(graph->m_pMatrix->rows(), 12) << "the kept copy is still the small matrix";
}

TEST_F(ChartWindowTest, NothingFillsTheChartWhileItsQuestionIsOpen) {
  auto small = Quarterly(12, 1);
  auto big = Quarterly(2100, 1);
  ASSERT_TRUE(graph->ShowMatrix(big.get(), "big"));  // answered yes: kept
  big.reset();
  // The redraw of the kept matrix asks again; what the question's event
  // loop lets through must not replace the matrix being drawn.
  bool innerShown = true;
  CommandState type, item;
  SetMessageBoxHook([&](const QString&, int) {
    // innerShown starts as true, so the test also fails if no question is asked. It turns false
    // only when both calls are refused, since || goes on to Refresh after ShowMatrix has returned
    // false.
    innerShown = graph->ShowMatrix(small.get(), "small") || graph->Refresh(false);
    graph->UpdateChartTypeUI(7001, type);
    graph->UpdateChartItemUI(7011, item);
    return kAnswerYes;
  });
  EXPECT_TRUE(graph->Refresh(false));
  EXPECT_FALSE(innerShown);
  EXPECT_FALSE(type.enabled);
  EXPECT_FALSE(item.enabled);
  EXPECT_EQ(graph->m_pMatrix->rows(), 2100);
  EXPECT_EQ(graph->GetHeaderText(), "big");
  CommandState after;
  graph->UpdateChartTypeUI(7001, after);
  EXPECT_TRUE(after.enabled) << "enabled again once answered";
}

TEST_F(ChartWindowTest, ATablesCopyBelongsToNoHouse) {
  CSymbolHouse house;
  CVariable* variable = house.CreateVariable("T", tok::C2DTABLE_NAME);
  auto* table = new C2DTable(&house);
  table->m_strName = "T";
  auto* data = new Matrix(3, 2);
  for (int i = 0; i < 6; ++i) data->data()[i] = i + 1;
  table->ReplaceMatrix(data);
  table->m_aItems[0] = {"A\n", "B\n"};
  table->m_aItems[1] = {"r1\n", "r2\n", "r3\n"};
  variable->StoreValue(VariableValue(table));
  // Taken before the plot: a copy that entered itself in the house would raise this number.
  const std::size_t variables = house.m_mapVariables.size();
  // One flag per row: rows 1 and 3 are drawn, so two points remain and the second is labelled r3.
  ChartSelection rows = {1, 0, 1};
  ASSERT_TRUE(graph->ShowTable(table, nullptr, &rows));
  ASSERT_TRUE(graph->m_pTable);
  EXPECT_EQ(graph->m_pTable->m_pOwningHouse, nullptr);
  EXPECT_EQ(house.m_mapVariables.size(), variables);
  EXPECT_EQ(graph->m_bShowingMatrix, 0);
  EXPECT_EQ(graph->Model().Group(1).series[0].y.size(), 2u) << "row 2 left out";
  ASSERT_EQ(graph->Model().XAxis().valueLabels.size(), 2u);
  EXPECT_EQ(graph->Model().XAxis().valueLabels[1].text, "r3");
  // The selection is not passed again, so it has to come from what the chart kept.
  EXPECT_TRUE(graph->Refresh(false));
  EXPECT_EQ(graph->Model().Group(1).series[0].y.size(), 2u) << "the redraw keeps the selection";
}

TEST_F(ChartWindowTest, RegressionOutputsAndTheirTitle) {
  auto* eq = new CRegressEquation();
  eq->m_strEquation = "[1990.1 To 1992.4] GDP = C + CPI";
  // The one matrix given to this equation, so output 32980 can be drawn and 32981 has nothing to
  // show.
  eq->m_pYY = Quarterly(12, 2);
  CVariable variable;
  variable.m_strName = "EQ";
  variable.m_nKind = tok::REGRESS_EQ_NAME;
  variable.StoreValue(VariableValue(eq));
  EXPECT_FALSE(graph->ShowRegressionOutput(&variable, 32981)) << "no residuals in this equation";
  ASSERT_TRUE(graph->ShowRegressionOutput(&variable, 32980));
  EXPECT_EQ(graph->m_bRegressOutput, 1);
  EXPECT_EQ(graph->m_nRegressOutput, 32980);
  // The range in brackets is cut from the equation, but the space after it stays.
  EXPECT_EQ(graph->GetHeaderText().toStdString(), "Y的推定值和原序列\n GDP = C + CPI");
  auto m = Quarterly(4, 1);
  graph->ShowMatrix(m.get(), "");
  EXPECT_EQ(graph->m_bRegressOutput, 0);
}

TEST_F(ChartWindowTest, PointReadoutNamesThePeriodUnderThePointer) {
  bench.options.m_sheetOptions.w0 = 1;
  graph->Set3D(false);
  auto m = Quarterly(12, 1);
  graph->ShowMatrix(m.get(), "");
  QPointF pixel;
  ASSERT_TRUE(graph->DataToPixel(1, 6, 104.5, pixel));
  // toPoint rounds to whole pixels, so the value read back can differ a little from 104.5, and the
  // check below stops after the decimal point. Point 6 is 1991.2, five quarters after 1990.1.
  const QString text = graph->PointReadoutText(pixel.toPoint());
  EXPECT_TRUE(text.startsWith(QStringLiteral("1991.2, 104."))) << text.toStdString();
  EXPECT_TRUE(graph->Model().markers[1].shown) << "the cross-hair follows the pointer";
  graph->SetChartType(7001);  // bars: no readout
  EXPECT_TRUE(graph->PointReadoutText(pixel.toPoint()).isEmpty());
}

TEST_F(ChartWindowTest, CopyPutsAPictureAndTheChartOnTheClipboard) {
  auto m = Quarterly(12, 2);
  graph->ShowMatrix(m.get(), "copied");
  graph->CopyToClipboard();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->hasImage());
  const QByteArray bytes = data->data(QString::fromLatin1(kChartMimeType));
  ChartModel model;
  std::string error;
  // The length is given because the bytes are binary and may hold zeros; the view points into
  // bytes, which has to stay alive during the call.
  ASSERT_TRUE(DecodeChartModel(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), model, error));
  EXPECT_EQ(model.header, "copied");
}

TEST_F(ChartWindowTest, ChartItemsGoIntoTheOptionsRecord) {
  auto m = Quarterly(12, 1);
  graph->ShowMatrix(m.get(), "");
  const int header = bench.options.m_generalGraph.w12;
  graph->ToggleChartItem(7011);
  EXPECT_NE(bench.options.m_generalGraph.w12, header);
  graph->ToggleChartItem(7012);
  EXPECT_EQ(graph->Model().XAxis().title, "Quart");
  EXPECT_EQ(bench.options.m_generalGraph.w16, 1);
  graph->ToggleChartItem(7012);
  EXPECT_TRUE(graph->Model().XAxis().title.empty());
  // The matrix has 12 rows and one column, so drawing by row turns the single series into 12 with
  // one point each.
  graph->ToggleChartItem(10054);
  EXPECT_EQ(bench.options.m_generalGraph.w36, 0);
  EXPECT_EQ(graph->Model().Group(1).SeriesCount(), 12) << "series by row after 10054";
}

}  // namespace
