// The road a user takes: a program opened in the workbench runs with F5
// into a result window; its printed lines stand in the run log between the
// banners, its variables are listed and open in the page's grid, and the
// result saved as a file opens again with the same log and variables.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include "../support/result_run_fixture.h"
#include "../support/screenshot.h"
#include "../support/program_file.h"
#include "editor/program/CMathView.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/richtext/CWordPadDoc.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "lang/Environment.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CSymbFrame.h"
#include "windows/grid/CRightSheet.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"

namespace {

const QByteArray kProgram =
    "LOADDATA gdp cons\r\n[2001]\r\n100 80\r\n104 83\r\n109 87\r\n115 90\r\n[2004]\r\nEND LOADDATA;\r\n"
    "rate = 0.05;\r\nPRINT \"rate \", rate;\r\nPRINT gdp;\r\nREPORT (\"GDP\") gdp;\r\n";

TEST_F(ResultRunTest, AProgramRunFillsAResultWindowThatSavesAndOpensTheSame) {
  CMathView* program = OpenProgram("road.txt", kProgram);
  ASSERT_NE(program, nullptr);
  // F5 as the platform delivers it: to the main window, through the
  // application's shortcuts, to the program window that has the focus.
  frame->activateWindow();
  QTest::qWait(20);
  ASSERT_EQ(QApplication::focusWidget(), program);
  QTest::keyClick(frame->windowHandle(), Qt::Key_F5);
  CResultFrame* result = CResultFrame::LastActivated();
  ASSERT_NE(result, nullptr) << boxes.join("\n").toStdString();
  const QString log = result->GetView()->GetPlainText();
  EXPECT_TRUE(log.startsWith("/******[Start Run] *****")) << log.toStdString();
  EXPECT_TRUE(log.contains("\"road.txt\"")) << log.toStdString();
  EXPECT_TRUE(log.contains("rate")) << log.toStdString();
  EXPECT_TRUE(log.contains("[End Run]")) << log.toStdString();
  EXPECT_FALSE(log.contains("Run Time Error")) << log.toStdString();
  ASSERT_NE(result->GetView()->Environment(), nullptr);

  // The run's variables are listed; a series opens in the page's grid.
  CReportFrame* page = result->Page(kResultVariablePage, false);
  ASSERT_NE(page, nullptr);
  CLeftListCtrl* list = page->m_pList;
  int gdpRow = -1;
  for (int row = 0; row < list->GetItemCount(); ++row)
    if (list->model().index(row, 0).data().toString().compare("gdp", Qt::CaseInsensitive) == 0) gdpRow = row;
  ASSERT_GE(gdpRow, 0);
  result->setCurrentWidget(page);
  list->setCurrentIndex(list->model().index(gdpRow, 0));
  list->selectionModel()->select(list->model().index(gdpRow, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_TRUE(page->m_pSheet);
  const SheetCells& cells = page->m_pSheet->Cells();
  int valueRow = -1;
  for (int row = 1; row <= cells.RowCount(); ++row)
    if (cells.KindAt(1, row) == CellValue::kText && cells.Text(1, row) == "2001") valueRow = row;
  ASSERT_GT(valueRow, 0) << "the years label the rows";
  EXPECT_EQ(cells.Number(2, valueRow), 100);
  EXPECT_EQ(cells.Number(2, valueRow + 3), 115);
  QTest::qWait(30);
  SaveShot(frame, "result_run_variables");
  result->setCurrentIndex(0);
  QTest::qWait(30);
  SaveShot(frame, "result_run_log");
  // With the result window in front, save and save-as reach its document.
  if (result->SubWindow()) frame->mdiArea()->setActiveSubWindow(result->SubWindow());
  result->GetView()->setFocus();
  for (int id : {57603, 57604, 57607, 57609}) EXPECT_TRUE(frame->router().query(id).enabled) << id;
  // From the page's grid the print commands reach the grid.
  result->setCurrentWidget(page);
  page->m_pSheet->setFocus();
  for (int id : {57607, 57609}) EXPECT_TRUE(frame->router().query(id).enabled) << id;
  result->setCurrentIndex(0);

  // The report page holds what the program reported, and its list the item.
  CReportFrame* report = result->Page(kReportPage, false);
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(report->m_pSheet);
  ASSERT_GE(report->m_pList->GetItemCount(), 1);
  const SheetCells& reported = report->m_pSheet->Cells();
  bool holds115 = false;
  for (int row = 1; row <= reported.RowCount(); ++row)
    for (int col = 1; col <= reported.ColumnCount(); ++col)
      if (reported.KindAt(col, row) == CellValue::kNumber && reported.Number(col, row) == 115) holds115 = true;
  EXPECT_TRUE(holds115);
  result->setCurrentWidget(report);
  QTest::qWait(30);
  SaveShot(frame, "result_run_report");
  const int reportRows = reported.RowCount();
  const int reportItems = report->m_pList->GetItemCount();

  // Continue appends a run to the log; Run starts it afresh, and the
  // pages list the variables again.
  ASSERT_TRUE(program->handleCommand(10076));
  EXPECT_EQ(result->GetView()->GetPlainText().count("[Start Run]"), 2);
  ASSERT_TRUE(program->handleCommand(10075));
  EXPECT_EQ(CResultFrame::LastActivated(), result) << "the run writes into the same window";
  EXPECT_EQ(result->GetView()->GetPlainText().count("[Start Run]"), 1);
  EXPECT_EQ(result->Page(kResultVariablePage, false)->m_pList->GetItemCount(), list->GetItemCount());
  EXPECT_EQ(report->m_pSheet->Cells().RowCount(), reportRows) << "the report is written afresh";
  EXPECT_EQ(report->m_pList->GetItemCount(), reportItems);

  // The variable browser's result box lists the run's names when it drops
  // down (the project box lists the project's).
  CSymbFrame* browser = CSymbFrame::Instance();
  ASSERT_NE(browser, nullptr);
  browser->show();
  emit browser->list()->priorityChanged(1);  // the result's data first
  QComboBox* resultNames = browser->nameBox(1);
  ASSERT_TRUE(resultNames->isVisible());
  QTest::mouseClick(resultNames, Qt::LeftButton);
  resultNames->hidePopup();
  EXPECT_GE(resultNames->findText("gdp", Qt::MatchFixedString), 0);
  EXPECT_GE(resultNames->findText("rate", Qt::MatchFixedString), 0);
  emit browser->list()->priorityChanged(0);
  browser->hide();

  // Saved with its data, closed and opened again: the same log and series.
  const QString savedLog = result->GetView()->GetPlainText();
  const QString path = folder.filePath("road.cbr");
  CResultDoc* doc = result->GetDocument();
  doc->m_nSaveFormat = 1;
  ASSERT_TRUE(doc->DoSave(path, true)) << boxes.join("\n").toStdString();
  EXPECT_TRUE(QFileInfo(folder.filePath("road/symbol.cbd")).isFile());
  result->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* reopened = qobject_cast<CResultDoc*>(app->OpenDocumentFile(path));
  ASSERT_NE(reopened, nullptr) << boxes.join("\n").toStdString();
  EXPECT_EQ(reopened->m_nSaveFormat, 1);
  EXPECT_EQ(reopened->ResultView()->GetPlainText().trimmed(), savedLog.trimmed());
  CEnvironment* env = reopened->ResultView()->Environment();
  ASSERT_NE(env, nullptr);
  CVariable* gdp = env->m_pHouse->GetVariable("GDP");
  ASSERT_TRUE(gdp && gdp->GetMatrix());
  EXPECT_EQ(gdp->GetMatrix()->rows(), 4);
  EXPECT_EQ(gdp->GetMatrix()->data()[3], 115);
  CReportFrame* reopenedReport = reopened->Frame()->Page(kReportPage, false);
  ASSERT_NE(reopenedReport, nullptr);
  EXPECT_EQ(reopenedReport->m_pList->GetItemCount(), reportItems);
  EXPECT_EQ(reopenedReport->m_pSheet->Cells().RowCount(), reportRows);
}

}  // namespace
