// The data-file windows in the started workbench: File New's data template
// opens one in the MDI area as the current data window, whose grid and
// chart answer pane kinds 6 and 7; the function plot command fills it; a
// show of the panes with none open opens one; closing the last leaves no
// current data window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/shell/Workbench.h"
#include "tests/support/gui_fixture.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/CFunctionPlotDlg.h"
#include "windows/grid/CRightSheet.h"

namespace {

using DataWindowAppTest = WorkbenchTest;

TEST_F(DataWindowAppTest, TheDataTemplateOpensTheCurrentDataWindow) {
  EXPECT_EQ(Workbench().GetPane(6), nullptr);
  ASSERT_NE(app->OpenNewDocument(kSlotData), nullptr) << boxes.join("|").toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  auto* sub = qobject_cast<QMdiSubWindow*>(Workbench().GetPane(5));
  ASSERT_NE(sub, nullptr);
  auto* window = qobject_cast<CDataFrame*>(sub->widget());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Workbench().GetPane(6), window->m_pSheet);
  EXPECT_EQ(Workbench().GetPane(7), window->m_pGraph);
  EXPECT_TRUE(sub->windowTitle().startsWith(QString::fromUtf8("数据文件"))) << sub->windowTitle().toStdString();

  // The function plot draws into it.
  ASSERT_TRUE(frame->SendCommand(32998));
  auto* plot = frame->findChild<CFunctionPlotDlg*>();
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->isVisible());
  plot->functionCombo()->setCurrentIndex(plot->functionCombo()->findText("Sqr"));
  ASSERT_TRUE(plot->Plot());
  EXPECT_EQ(window->m_pSheet->Cells().Text(2, 1), "Sqr");
  EXPECT_EQ(window->m_pGraph->Model().groups[0].SeriesCount(), 1);

  // Closed, it leaves no current data window; asking for the grid opens a
  // new one.
  sub->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Workbench().GetPane(5), nullptr);
  EXPECT_EQ(Workbench().GetPane(6), nullptr);
  QWidget* grid = Workbench().GetOrOpenPane(6);
  ASSERT_NE(grid, nullptr);
  EXPECT_NE(qobject_cast<CRightSheet*>(grid), nullptr);
  EXPECT_NE(Workbench().GetPane(5), nullptr);
}

}  // namespace
