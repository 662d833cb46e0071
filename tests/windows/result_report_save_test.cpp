// SAVEDATA REPORT run with F5 into a result window writes the report grid
// into a workbook that an independent reader (python3 with xlrd) reads
// back with the reported numbers: on the sheet asked for, transposed when
// asked, and the sheet number checked.
#include "../support/result_run_fixture.h"
#include "../support/xlrd_sheet.h"
#include <QPlainTextEdit>

#include "app/frame/CMainFrame.h"
#include "windows/result/CResultView.h"

namespace {

TEST_F(ResultRunTest, SavedataReportWritesTheReportGridThatAReaderReadsBack) {
  if (PythonWithXlrd().isEmpty()) GTEST_SKIP() << "no python3 with xlrd";
  const QByteArray program =
      "RESET REPORT;\r\nREPORT \"level\", 1234.5;\r\nREPORT \"rate\", 0.25;\r\n"
      "SAVEDATA REPORT, \"r.xls\";\r\n"
      "SAVEDATA REPORT, \"t.xls\", 2, CBC_TRANSPOSE_YES;\r\n";
  CResultFrame* result = RunWithF5(OpenProgram("report.txt", program));
  ASSERT_NE(result, nullptr) << boxes.join("\n").toStdString();
  const QString log = result->GetView()->GetPlainText();
  EXPECT_FALSE(log.contains("failed in saving report")) << log.toStdString();
  EXPECT_FALSE(log.contains("Run Time Error")) << log.toStdString();

  QString problem;
  const QStringList rows = ReadSheetWithXlrd(folder.filePath("r.xls"), 0, &problem);
  ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
  EXPECT_EQ(rows, QStringList({"level\t1234.5", "rate\t0.25"})) << rows.join(" | ").toStdString();
  // The second sheet of the other book, rows and columns exchanged.
  const QStringList transposed = ReadSheetWithXlrd(folder.filePath("t.xls"), 1, &problem);
  ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
  EXPECT_EQ(transposed, QStringList({"level\t\trate", "1234.5\t\t0.25"})) << transposed.join(" | ").toStdString();
}

TEST_F(ResultRunTest, SavedataReportRefusesASheetOutsideOneToAHundred) {
  CResultFrame* result =
      RunWithF5(OpenProgram("sheet.txt", "REPORT \"a\", 1;\r\nSAVEDATA REPORT, \"s.xls\", 101;\r\n"));
  ASSERT_NE(result, nullptr);
  const QString said = frame->OutputEdit(0)->toPlainText() + boxes.join("\n");
  EXPECT_TRUE(said.contains("Sheet number can not less than < 1 or more than 100. [101]")) << said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("s.xls")));
}

}  // namespace
