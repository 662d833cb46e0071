// The chart of the data window as a user gets it: a workbook given on the
// command line is loaded into the project, its series are shown from the
// project tree (the file's node opened with the keys, Enter on its group)
// and the data window charts every point of each series, a short series
// beside long ones only over its own years; the tree's common-period show
// then charts the years all of them have. Chosen in the grid by their
// column headers, the series chart again with their names and years.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <string>

#include "datafile/workbook/WorkbookKit.h"
#include "panes/CLeftTreeCtrl.h"
#include "host/HostTypes.h"
#include "panes/PaneCommands.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/window_goes_while_modal.h"
#include "tests/support/screenshot.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataFrame.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"

namespace {

class DataWindowChartTest : public WorkbenchTest {
 protected:
  // The workbench is started by each test, with its book on the command line.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    SetMessageBoxHook([this](const QString& text, int) {
      boxes << text;
      return boxAnswer;
    });
    SetSameNameHook([this](const QString&) { return sameNameAnswer; });
  }

  // GDP (from 100) and CPI (from 50) over 1990-2009 and NEW (from 24) over
  // 2007-2009 only, years in column A.
  QString WriteBook() {
    WorkbookBook book;
    book.EnsureSheets(1);
    WorkbookSheet& sheet = book.sheets[0];
    sheet.PutText(0, 1, "GDP");
    sheet.PutText(0, 2, "CPI");
    sheet.PutText(0, 3, "NEW");
    for (int i = 0; i < 20; ++i) {
      sheet.PutNumber(i + 1, 0, 1990 + i);
      sheet.PutNumber(i + 1, 1, 100.0 + i);
      sheet.PutNumber(i + 1, 2, 50.0 + i);
      if (i >= 17) sheet.PutNumber(i + 1, 3, 24.0 + i - 17);
    }
    const QString path = folder.filePath("macro.xls");
    std::string reason;
    EXPECT_TRUE(FileWorkbookStore().Save(path.toStdString(), book, reason)) << reason;
    return path;
  }

  void StartWith(const QString& file) {
    app = std::make_unique<CCorbellineApp>(&profile);
    StartOptions options;
    options.splash = false;
    options.welcome = false;
    options.files << file;
    ASSERT_TRUE(app->InitInstance(options));
    frame = app->GetMainFrame();
    frame->resize(1300, 850);
    frame->show();
    QApplication::processEvents();
  }

  // In the project tree: a click on the book's node, Right to open it,
  // Down to its group of series and Enter to show them.
  void ShowBookFromTree(const QString& path) {
    CLeftTreeCtrl* tree = frame->findChild<CLeftTreeCtrl*>();
    ASSERT_NE(tree, nullptr);
    const TreeNodeId file = tree->FindFileItem(path);
    ASSERT_NE(file, 0u);
    tree->scrollTo(tree->model().IndexOf(file));
    const QRect row = tree->visualRect(tree->model().IndexOf(file));
    ASSERT_TRUE(row.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_EQ(tree->SelectedNode(), file);
    if (tree->isExpanded(tree->model().IndexOf(file))) QTest::keyClick(tree, Qt::Key_Left);
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->tree().GetItemKind(tree->SelectedNode()), kNodeMatrixGroup);
    QTest::keyClick(tree, Qt::Key_Return);
  }

  QTemporaryDir folder;
};

// The series the chart drew: each one's legend entry and points.
void ExpectSeries(const ChartGroup& group, int s, const char* name, int points) {
  ASSERT_LT(s, group.SeriesCount());
  EXPECT_EQ(group.labels[s].text, name);
  EXPECT_EQ(group.series[s].y.size(), static_cast<std::size_t>(points)) << name;
}

TEST_F(DataWindowChartTest, ShownFromTheTreeTheChartDrawsEveryPointOfEachSeries) {
  const QString path = WriteBook();
  StartWith(path);
  ASSERT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  ShowBookFromTree(path);
  CDataFrame* window = CDataFrame::Current();
  ASSERT_NE(window, nullptr);
  const ChartModel& chart = window->m_pGraph->Model();
  const ChartGroup& group = chart.Group(1);
  // One legend entry per series, every year of the book.
  ASSERT_EQ(group.SeriesCount(), 3);
  ASSERT_EQ(group.labels.size(), 3u);
  ExpectSeries(group, 0, "GDP", 20);
  ExpectSeries(group, 1, "CPI", 20);
  ExpectSeries(group, 2, "NEW", 20);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(group.series[0].y[i], 100.0 + i) << i;
    EXPECT_EQ(group.series[1].y[i], 50.0 + i) << i;
    // The short series has points in its own years only, not the zeros
    // the join of the three leaves before them.
    if (i < 17)
      EXPECT_TRUE(IsUnsetPoint(group.series[2].y[i])) << i << ": " << group.series[2].y[i];
    else
      EXPECT_EQ(group.series[2].y[i], 24.0 + i - 17) << i;
  }
  ASSERT_FALSE(chart.XAxis().valueLabels.empty());
  EXPECT_EQ(chart.XAxis().valueLabels.front().text, "1990");
  // The grid beside it shows the same years.
  EXPECT_EQ(window->m_pSheet->Cells().Text(2, 1), "GDP");
  SaveShot(frame, "data_window_chart_all_points");

  // Shown over the common period (the tree's command), the chart keeps to
  // the three years all three series have.
  CLeftTreeCtrl* tree = frame->findChild<CLeftTreeCtrl*>();
  tree->setFocus();
  ASSERT_TRUE(tree->handleCommand(pane_cmd::kShowCommonData));
  ASSERT_EQ(group.SeriesCount(), 3);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(group.series[s].y.size(), 3u);
  EXPECT_EQ(group.series[0].y[0], 117.0);
  EXPECT_EQ(group.series[2].y[0], 24.0);
  EXPECT_EQ(group.labels.size(), 3u);

  // The grid shows the series again; the columns of CPI and NEW chosen by
  // a click on the header of C and a Shift-click on that of D, F8 charts
  // those two: the grid's header rows are no points, the years label them,
  // and NEW's empty years are no zeros.
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Return);
  ASSERT_EQ(group.SeriesCount(), 3);
  CRightSheet* grid = window->m_pSheet;
  QHeaderView* header = grid->horizontalHeader();
  auto clickHeader = [&](int column, Qt::KeyboardModifiers keys) {
    const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, keys, QPoint(x, header->height() / 2));
  };
  clickHeader(3, Qt::NoModifier);
  clickHeader(4, Qt::ShiftModifier);
  QTest::keyClick(grid->viewport(), Qt::Key_F8);
  ASSERT_EQ(group.SeriesCount(), 2);
  ASSERT_EQ(group.labels.size(), 2u);
  ExpectSeries(group, 0, "CPI", 20);
  ExpectSeries(group, 1, "NEW", 20);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(group.series[0].y[i], 50.0 + i) << i;
    if (i < 17)
      EXPECT_TRUE(IsUnsetPoint(group.series[1].y[i])) << i << ": " << group.series[1].y[i];
    else
      EXPECT_EQ(group.series[1].y[i], 24.0 + i - 17) << i;
  }
  ASSERT_FALSE(chart.XAxis().valueLabels.empty());
  EXPECT_EQ(chart.XAxis().valueLabels.front().text, "1990");
  SaveShot(frame, "data_window_chart_of_the_selection");
}

// A chart's dialogs survive their data window going while they are up (a
// window the frame closes meanwhile): the window's close ends the
// properties sheet as cancelled, and Qt's print and page setup dialogs,
// which belong to the main window, stay until the user closes them with
// nothing following.
TEST_F(DataWindowChartTest, AChartDialogWhoseWindowGoesWhileItIsUpEndsAsCancelled) {
  const QString path = WriteBook();
  StartWith(path);
  for (int command : {7017, 57607, 5057}) {  // properties, print, page setup
    ShowBookFromTree(path);
    CDataFrame* window = CDataFrame::Current();
    ASSERT_NE(window, nullptr) << command;
    window->SetActiveForm(window->graphForm());
    QPointer<QMdiSubWindow> sub = window->SubWindow();
    ASSERT_NE(sub, nullptr);
    boxAnswer = kAnswerNo;  // the question to save the window's data
    EXPECT_TRUE(CloseWindowWhileItsDialogIsUp(sub.data(), [&] { window->graphForm()->handleCommand(command); }))
        << command;
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull()) << command;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << command;
  }
}

// The chart's context menu is up when its data window goes (a key that
// reaches the frame closes it): the menu goes with it and nothing is run.
TEST_F(DataWindowChartTest, AChartMenuWhoseWindowGoesWhileItIsUpRunsNothing) {
  const QString path = WriteBook();
  StartWith(path);
  ShowBookFromTree(path);
  CDataFrame* window = CDataFrame::Current();
  ASSERT_NE(window, nullptr);
  window->SetActiveForm(window->graphForm());
  QPointer<QMdiSubWindow> sub = window->SubWindow();
  CRightGraph* chart = window->m_pGraph;
  boxAnswer = kAnswerNo;
  const QPoint centre = chart->rect().center();
  EXPECT_TRUE(CloseWindowWhileItsMenuIsUp(sub.data(), [&] {
    QTest::mousePress(chart, Qt::RightButton, {}, centre);
    QTest::mouseRelease(chart, Qt::RightButton, {}, centre);
  }));
  QTest::qWait(10);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sub.isNull());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
