// The cross-hair of a data window's chart follows the pointer over the
// plot and goes when the pointer leaves the chart or a context menu opens
// over it; the period line it stood in for comes back, and the readout in
// the status bar goes with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataDoc.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/DataWindows.h"
#include "windows/forms/CSSGraphForm.h"

namespace {

struct StatusBench : FakeWorkbench {
  void SetStatusPane1Text(const QString& text) override { pane1 = text; }
  QString pane1;
};

class ChartCrossHairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
    ASSERT_NE(doc, nullptr);
    window = doc->Frame();
    window->resize(900, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    chart = window->m_pGraph;
    // A yearly line whose last written period marks its fifth year.
    auto m = std::make_unique<Matrix>(10, 1);
    for (int i = 0; i < 10; ++i) m->data()[i] = 100 + 10 * i;
    m->labels()->m_TimePeriod = TimePeriod(2001, 1, 2010, 1, 1);
    m->labels()->m_LastWrittenPeriod = TimePeriod(2005, 1, 2005, 1, 1);
    m->labels()->m_ColumnTexts = {"GDP\n"};
    ASSERT_TRUE(chart->ShowMatrix(m.get(), "GDP"));
    ASSERT_EQ(chart->Model().Group(1).type, kChartLine);
    QTest::qWait(20);
  }
  void TearDown() override { delete window; }
  // A point inside the plot: the middle of the chart.
  QPoint InPlot() const { return chart->rect().center(); }
  bool CrossHairShown() const { return chart->Model().markers[1].shown; }

  StatusBench bench;
  CDataDoc* doc = nullptr;
  CDataFrame* window = nullptr;
  CRightGraph* chart = nullptr;
};

TEST_F(ChartCrossHairTest, TheCrossHairGoesWhenThePointerLeavesTheChart) {
  const ChartMarker period = chart->Model().markers[0];
  ASSERT_TRUE(period.shown);
  ASSERT_EQ(period.mode, 1);
  QTest::mouseMove(chart, InPlot());
  ASSERT_TRUE(CrossHairShown());
  EXPECT_FALSE(bench.pane1.isEmpty());
  // Out onto the form's strip (the name box).
  QTest::mouseMove(window->graphForm()->nameBox(), QPoint(5, 5));
  QTest::qWait(10);
  EXPECT_FALSE(CrossHairShown());
  EXPECT_TRUE(chart->Model().markers[0] == period) << "the period line is back";
  EXPECT_TRUE(bench.pane1.isEmpty()) << bench.pane1.toStdString();
}

TEST_F(ChartCrossHairTest, TheCrossHairGoesWhenTheContextMenuOpens) {
  QTest::mouseMove(chart, InPlot());
  ASSERT_TRUE(CrossHairShown());
  bool menuShown = false, hiddenUnderMenu = false;
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    menuShown = menu != nullptr;
    hiddenUnderMenu = !CrossHairShown();
    if (menu) menu->close();
  });
  QTest::mouseClick(chart, Qt::RightButton, {}, InPlot());
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(hiddenUnderMenu);
  EXPECT_FALSE(CrossHairShown()) << "still gone after the menu closed";
}

}  // namespace
