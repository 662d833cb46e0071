// The information tip windows: the hand-over from the text tip to the
// chart tip, the bar's paging and chart cycling, keys that dismiss a tip,
// a click on a definition line, and the tip delay over a window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "../support/screenshot.h"
#include "editor/tips/CInfoTipCtrl.h"
#include "editor/tips/InfoTips.h"
#include "estim/RegressEquation.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CTipNavigateDlg.h"

namespace {

// Stands in for the workbench: definition texts come from a map the test fills, so a name not in
// it gives an empty string, and each jump is recorded as "name:block" for later comparison.
struct TipBench : FakeWorkbench {
  QString DefinitionText(const QString& name) override { return definitions.value(name); }
  bool JumpToDefinition(const QString& name, int block) override {
    jumps << QStringLiteral("%1:%2").arg(name).arg(block);
    return true;
  }
  QMap<QString, QString> definitions;
  QStringList jumps;
};

// Builds a one-column matrix with the values 1 to rows, labelled by year from 1900. With 100 rows
// the labels run from 1900 to 1999, the two years the paging test looks for.
std::unique_ptr<CVariable> Series(const std::string& name, int rows) {
  auto v = std::make_unique<CVariable>();
  v->m_strName = name;
  v->m_nKind = tok::MATRIX_NAME;
  auto* m = new Matrix(rows, 1);
  for (int r = 0; r < rows; ++r) m->data()[r] = r + 1;
  m->labels()->m_TimePeriod = TimePeriod(1900, 1, 1900 + rows - 1, 1, 1);
  m->labels()->m_ColumnTexts = {name + "\n"};
  v->StoreValue(VariableValue(m));
  return v;
}

class InfoTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = std::make_unique<QWidget>();
    owner->resize(300, 200);
    owner->show();
    // Data tips alone are the starting mode; tests of the other kinds switch the flags before they
    // show a tip.
    bench.options.m_bTipData = 1;
    bench.options.m_bTipGraph = 0;
    bench.options.m_bTipDefine = 0;
    // The page numbers live in the shared InfoTips instance, so a page reached in one test would
    // otherwise carry over into the next.
    tips().m_nTipPage = tips().m_nTipPage2 = 0;
  }
  void TearDown() override { tips().Hide(); }
  InfoTips& tips() { return InfoTips::Instance(); }
  QPoint At() const { return owner->mapToGlobal(QPoint(20, 20)); }
  // The lambda keeps a bare pointer and owns nothing, so it may be called only while the variable
  // lives. Set it before each ShowNow for another variable, or the old one is still resolved.
  void Resolve(CVariable* v) { resolver = [v] { return v; }; }

  TipBench bench;
  std::unique_ptr<QWidget> owner;
  InfoTips::Resolver resolver;
};

TEST_F(InfoTipTest, ChartModeHandsTheTipToTheChartTip) {
  auto v = Series("GDP", 30);
  bench.options.m_bTipData = 0;
  bench.options.m_bTipGraph = 1;
  Resolve(v.get());
  tips().ShowNow(owner.get(), v.get(), At(), resolver);
  EXPECT_TRUE(tips().ChartTip()->isVisible());
  EXPECT_FALSE(tips().TextTip()->isVisible());
  EXPECT_EQ(tips().ChartTip()->chart()->Model().Group(1).series.at(0).y.size(), 30u);
  EXPECT_EQ(tips().ChartTip()->bar()->button(CTipNavigateDlg::kGraph)->text(), "Data");
  SaveShot(tips().ChartTip(), "tip_chart");
}

TEST_F(InfoTipTest, LongTablesPageWithPrevAndNext) {
  auto v = Series("LONG", 100);
  Resolve(v.get());
  tips().ShowNow(owner.get(), v.get(), At(), resolver);
  CInfoTipCtrl* text = tips().TextTip();
  ASSERT_TRUE(text->isVisible());
  CTipNavigateDlg* bar = text->bar();
  EXPECT_TRUE(bar->isVisible());
  // Prev is enabled even on the first page because paging wraps backwards to the last.
  EXPECT_TRUE(bar->button(CTipNavigateDlg::kPrev)->isEnabled());
  EXPECT_TRUE(text->text().contains("1900"));
  SaveShot(text, "tip_text_table");
  bar->button(CTipNavigateDlg::kPrev)->click();
  // Table paging moves m_nTipPage2, whereas the chart cycling below moves m_nTipPage.
  EXPECT_GT(tips().m_nTipPage2, 0) << "Prev on the first page shows the last";
  EXPECT_TRUE(tips().TextTip()->text().contains("1999"));
  EXPECT_FALSE(tips().TextTip()->text().contains("1900 "));
  auto shortOne = Series("SHORT", 5);
  Resolve(shortOne.get());
  tips().ShowNow(owner.get(), shortOne.get(), At(), resolver);
  EXPECT_FALSE(tips().TextTip()->bar()->button(CTipNavigateDlg::kNext)->isEnabled());
}

TEST_F(InfoTipTest, RegressionChartsCycleInTheChartTip) {
  auto* eq = new CRegressEquation();
  eq->m_pYY = std::make_unique<Matrix>(5, 2);
  eq->m_pE = std::make_unique<Matrix>(5, 1);
  eq->m_pContrib = std::make_unique<Matrix>(5, 2);
  CVariable v;
  v.m_strName = "EQ";
  v.m_nKind = tok::REGRESS_EQ_NAME;
  v.StoreValue(VariableValue(eq));
  Resolve(&v);
  tips().ShowNow(owner.get(), &v, At(), resolver);
  EXPECT_TRUE(tips().TextTip()->isVisible());
  EXPECT_FALSE(tips().TextTip()->bar()->button(CTipNavigateDlg::kNext)->isEnabled());
  bench.options.m_bTipData = 0;
  bench.options.m_bTipGraph = 1;
  // Pages count from 0, so 2 is the third chart and a single click on Next tests the wrap from 2
  // to 0.
  tips().m_nTipPage = 2;
  tips().ShowNow(owner.get(), &v, At(), resolver);
  ASSERT_TRUE(tips().ChartTip()->isVisible());
  QPushButton* next = tips().ChartTip()->bar()->button(CTipNavigateDlg::kNext);
  EXPECT_TRUE(next->isEnabled());
  next->click();
  EXPECT_EQ(tips().m_nTipPage, 0) << "Next on the third chart comes back to the first";
}

TEST_F(InfoTipTest, AKeyDismissesTheTip) {
  auto v = Series("GDP", 5);
  Resolve(v.get());
  tips().ShowNow(owner.get(), v.get(), At(), resolver);
  ASSERT_TRUE(tips().IsShowing());
  // The key goes to the owner widget, not to the tip, so the tip must react to keys typed
  // elsewhere.
  QTest::keyClick(owner.get(), Qt::Key_A);
  EXPECT_FALSE(tips().IsShowing());
}

TEST_F(InfoTipTest, AClickOnADefinitionLineJumpsToItsBlock) {
  bench.options.m_bTipData = 0;
  bench.options.m_bTipDefine = 1;
  // Four lines make two blocks, each a definition followed by its jump line; blocks count from 0.
  bench.definitions["GDP"] = "GDP = C + I\n---> a.txt; Line=3\nGDP = Y - T\n---> b.txt; Line=9";
  tips().ShowDefinitionNow(owner.get(), "GDP", At());
  CInfoTipCtrl* text = tips().TextTip();
  ASSERT_TRUE(text->isVisible());
  const int lineHeight = text->height() / 4;
  QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(10, lineHeight + lineHeight / 2));
  // Runs the event loop briefly, so that anything the click queued is handled before the tip is
  // shown again.
  QTest::qWait(10);
  tips().ShowDefinitionNow(owner.get(), "GDP", At());
  QTest::mouseClick(tips().TextTip(), Qt::LeftButton, {}, QPoint(10, 3 * lineHeight + lineHeight / 2));
  EXPECT_EQ(bench.jumps, (QStringList{"GDP:0", "GDP:1"}));
}

TEST_F(InfoTipTest, HoverWaitsForTheTipDelay) {
  auto v = Series("GDP", 5);
  Resolve(v.get());
  tips().m_nTipDelaySeconds = 0;
  tips().Hover(owner.get(), v.get(), At(), resolver);
  // Even with a delay of zero, Hover returns before the tip appears; it comes up only once
  // QTRY_VERIFY lets events run.
  EXPECT_FALSE(tips().IsShowing());
  QTRY_VERIFY(tips().IsShowing());
  // SetUp does not touch the delay, so a zero left in the shared instance would reach later tests.
  tips().m_nTipDelaySeconds = 2;
}

}  // namespace
