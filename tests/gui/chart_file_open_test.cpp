// A chart saved from a data window opens again as a chart: named on the
// command line, chosen in File Open (whose list offers the chart type), or
// picked from the recent data files; the window shows the same series,
// titles and type, and nothing of it goes into the project. A file that is
// no chart is refused with a message and opens no window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/docs/CSetDoc.h"
#include "app/shell/DocumentManager.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/screenshot.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataDoc.h"
#include "windows/data/CDataFrame.h"
#include "windows/forms/CSSGraphForm.h"

namespace {

class ChartFileOpenTest : public WorkbenchTest {
 protected:
  void TearDown() override {
    CDataDoc::promptChartFile = nullptr;
    WorkbenchTest::TearDown();
  }
  // A data window's chart of two yearly series, typed as bars and titled,
  // saved through its Save As as a chart file; the model saved.
  ChartModel SaveChart(const QString& path) {
    auto* doc = qobject_cast<CDataDoc*>(app->OpenNewDocument(kSlotData));
    EXPECT_NE(doc, nullptr);
    if (!doc) return {};
    CDataFrame* window = doc->Frame();
    auto m = std::make_unique<Matrix>(6, 2);
    for (int i = 0; i < 12; ++i) m->data()[i] = 10.0 + i * i;
    m->labels()->m_TimePeriod = TimePeriod(2001, 1, 2006, 1, 1);
    m->labels()->m_ColumnTexts = {"GDP\n", "CPI\n"};
    window->m_pGraph->ShowMatrix(m.get(), QString::fromUtf8("国内生产总值"));
    window->m_pGraph->SetChartType(7001);
    window->SetActiveForm(window->graphForm());
    CDataDoc::promptChartFile = [path](QString& chosen) {
      chosen = path;
      return true;
    };
    EXPECT_TRUE(doc->handleCommand(57604));
    const ChartModel saved = window->m_pGraph->Model();
    window->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return saved;
  }
  CDataFrame* ActiveDataWindow() {
    QMdiSubWindow* sub = frame->findChild<QMdiArea*>()->activeSubWindow();
    return sub ? qobject_cast<CDataFrame*>(sub->widget()) : nullptr;
  }
  void ExpectShows(const ChartModel& saved, const QString& path) {
    CDataFrame* window = ActiveDataWindow();
    ASSERT_NE(window, nullptr) << "a data window shows the chart; windows: "
                               << frame->findChild<QMdiArea*>()->subWindowList().size() << " "
                               << boxes.join("|").toStdString();
    ChartModel shown = window->m_pGraph->Model();
    shown.mouseEditing = saved.mouseEditing;
    EXPECT_TRUE(shown == saved) << "the same series, titles and type";
    EXPECT_EQ(shown.header, saved.header);
    EXPECT_EQ(shown.Group(1).SeriesCount(), 2);
    EXPECT_EQ(window->GetDocument()->GetPathName(), path);
    EXPECT_EQ(window->activeForm(), window->graphForm()) << "Save and Print act on the chart";
    EXPECT_TRUE(window->graphForm()->IsSplitterPaneHidden()) << "the empty grid is out of the way";
    const CSetDoc* project = app->GetProjectDoc();
    EXPECT_FALSE(project->FileList(2).contains(path)) << "not listed as a program";
    EXPECT_FALSE(project->FileList(1).contains(path)) << "not listed as data";
  }

  QTemporaryDir dir;
};

TEST_F(ChartFileOpenTest, AChartFileOpensFromTheCommandLineFileOpenAndTheRecentList) {
  const QString path = dir.filePath("gdp.oc2");
  const ChartModel saved = SaveChart(path);
  ASSERT_TRUE(QFile::exists(path));
  ASSERT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

  // The command line of a new start.
  Stop();
  app = std::make_unique<CCorbellineApp>(&profile);
  StartOptions options;
  options.splash = false;
  options.welcome = false;
  options.files = {path};
  ASSERT_TRUE(app->InitInstance(options));
  frame = app->GetMainFrame();
  QTest::qWait(50);
  ExpectShows(saved, path);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  frame->resize(1000, 700);
  SaveShot(frame, "chart_reopened");

  // Opened again while it shows: the window comes forward, no second one.
  const int windows = frame->findChild<QMdiArea*>()->subWindowList().size();
  app->docManager().OpenDocumentFile(path);
  EXPECT_EQ(frame->findChild<QMdiArea*>()->subWindowList().size(), windows);

  // File Open offers the chart type; the recent data files hold the chart.
  bool offered = false;
  for (const QString& filter : app->docManager().PromptFilters())
    offered = offered || filter.contains("(*.oc2)");
  EXPECT_TRUE(offered);
  ActiveDataWindow()->SubWindow()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The first entry of 最近使用的数据文件.
  ASSERT_TRUE(frame->SendCommand(40001));
  ExpectShows(saved, path);
}

TEST_F(ChartFileOpenTest, AFileThatIsNoChartIsRefusedWithAMessage) {
  const QString path = dir.filePath("broken.oc2");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("this is no chart");
  file.close();
  const int windows = frame->findChild<QMdiArea*>()->subWindowList().size();
  EXPECT_EQ(app->docManager().OpenDocumentFile(path), nullptr);
  EXPECT_EQ(frame->findChild<QMdiArea*>()->subWindowList().size(), windows);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("图形文件"))) << boxes[0].toStdString();
  EXPECT_FALSE(app->GetProjectDoc()->FileList(2).contains(path));
}

}  // namespace
