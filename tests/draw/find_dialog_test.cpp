// The find dialog and the folder search on its worker: the scopes and the
// controls they enable, the refusals (mixed terms, an empty folder, a
// second search while one runs), hits streaming into the chosen pane, the
// stop command, replacements and link lines written only after the user
// agreed, the export for a player, and a double-click on a record.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <filesystem>

#include "FindGuiSupport.h"
#include "FindTestSupport.h"
#include "app/commands/Cmd.h"
#include "app/logic/AppOptionsStore.h"
#include "draw/find/CFindInProjectDlg.h"
#include "draw/find/CFindThread.h"
#include "draw/find/FindInFilesService.h"
#include "draw/find/FindLocationOpener.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"

namespace {

// Drives a real dialog by clicks and edits on a fresh test workbench, then reads back panes,
// messages, histories and files. The workbench and the dialog are new for each test, but the
// service with its worker thread is one shared instance, so a search must not outlive the test
// that began it. FolderSearch only starts the worker; a test that needs the result calls
// WaitUntilDone before it reads a pane or a file. Refusals collect in workbench.messages, while
// questions go to workbench.answer, which a test sets before it searches.
class FindDialogTest : public ::testing::Test {
 protected:
  // The members are initialized in their declaration order, so service is bound before dialog asks
  // it for the thread.
  FindDialogTest() : service(FindInFilesService::Instance()), dialog(service.Thread()) {}
  ~FindDialogTest() override {
    // This body runs before the members are destroyed, so a search left over from a failed test is
    // told to end while the workbench and the dialog still exist. Stop comes first so that the
    // wait does not last for the whole search.
    service.Thread().Stop();
    service.Thread().WaitUntilDone(10000);
  }

  // Sets the folder scope on a folder and the text, as a user would.
  void FolderSearch(const std::string& folder, const QString& text, const QString& masks = "*.*") {
    // The scope is chosen first because the folder box is enabled by this scope and is off in the
    // project scope the dialog starts with.
    dialog.scopeButton(CFindInProjectDlg::kFolder)->click();
    dialog.folderBox()->setEditText(QString::fromStdString(folder));
    dialog.fileKindsBox()->setEditText(masks);
    dialog.textBox()->setEditText(text);
    QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
  }
  QString Pane(int n) { return workbench.Output(n); }

  // Declared first, so it is constructed before the dialog and destroyed after it.
  MdiWorkbench workbench;
  FindInFilesService& service;
  CFindInProjectDlg dialog;
};

TEST_F(FindDialogTest, WithoutAProgramWindowTheCurrentFileScopeIsOffAndClicksKeepTheScope) {
  EXPECT_FALSE(dialog.scopeButton(CFindInProjectDlg::kCurrentFile)->isEnabled());
  EXPECT_TRUE(dialog.scopeButton(CFindInProjectDlg::kProjectFiles)->isChecked());
  EXPECT_FALSE(dialog.folderBox()->isEnabled());
  dialog.scopeButton(CFindInProjectDlg::kFolder)->click();
  EXPECT_TRUE(dialog.folderBox()->isEnabled());
  EXPECT_TRUE(dialog.browseButton()->isEnabled());
  // The data names scope switches off both the case box and the file kinds, although the folder
  // scope was active just before.
  dialog.scopeButton(CFindInProjectDlg::kDataNames)->click();
  EXPECT_FALSE(dialog.caseBox()->isEnabled());
  EXPECT_FALSE(dialog.fileKindsBox()->isEnabled());
  EXPECT_EQ(dialog.fileKindsBox()->itemText(0), "*.txt;*.rtf");
  EXPECT_FALSE(dialog.replacementEdit()->isEnabled());
  dialog.replaceBox()->click();
  EXPECT_TRUE(dialog.replacementEdit()->isEnabled());
  // Two other scopes were clicked, yet leaving by reject must not store them: the option still
  // holds the project scope.
  dialog.reject();
  EXPECT_EQ(workbench.options.m_iFindWhere, CFindInProjectDlg::kProjectFiles);
}

TEST_F(FindDialogTest, MixedTermsAndJoinedTermsWithReplaceAreRefusedAndAnEmptyFolderIsAskedFor) {
  workbench.Output(1);
  // Old text in the pane shows that a refused search does not even clear it; it must still be
  // there after all three refusals.
  workbench.OutputEdit(1)->setPlainText("earlier");
  dialog.textBox()->setEditText("alpha OR beta And gamma");
  QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
  dialog.textBox()->setEditText("alpha or beta");
  // The joined terms are allowed by themselves; it is the replace box that makes this second
  // search fail. The click further down switches it off again, so that the third search gets as
  // far as the empty folder.
  dialog.replaceBox()->click();
  QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
  dialog.replaceBox()->click();
  FolderSearch("", "alpha");
  EXPECT_EQ(workbench.messages, (QStringList{"Can search or/and at the same time",
                                             "Can search or/and and replace at the same time",
                                             QString::fromUtf8("请输入要查找的目录.")}));
  EXPECT_EQ(Pane(1), "earlier");
  EXPECT_FALSE(service.Thread().IsRunning());
}

TEST_F(FindDialogTest, AFolderSearchStreamsIntoTheChosenPaneAndTheDialogStaysOpen) {
  ScratchFolder folder;
  folder.Put("a.txt", "one rate\r\nrate two\r\n");
  folder.Put("sub/b.txt", "rate");
  dialog.show();
  // With this box checked the records go to pane 2, and pane 1 must stay empty.
  dialog.paneBox()->setChecked(true);
  dialog.subFolderBox()->setChecked(true);
  FolderSearch(folder.path(), "rate", "*.txt");
  ASSERT_TRUE(service.Thread().WaitUntilDone(10000));
  const std::string a = folder.path() + "/a.txt", b = folder.path() + "/sub/b.txt";
  EXPECT_EQ(Pane(2).toStdString(), "查找... \"rate\"\n"
                                   "  (Line=1, Pos=4-8): one rate     File= " + a + "\n"
                                   "  (Line=2, Pos=9-13): rate two     File= " + a + "\n\n"
                                   "  (Line=1, Pos=0-4): rate     File= " + b + "\n\n"
                                   "查找到的个数: 3\n");
  EXPECT_TRUE(Pane(1).isEmpty());
  EXPECT_TRUE(dialog.isVisible());
  // The three histories take the search text, the folder and the masks, in this order.
  EXPECT_EQ(workbench.histories[0].value(0), "rate");
  EXPECT_EQ(workbench.histories[1].value(0).toStdString(), folder.path());
  EXPECT_EQ(workbench.histories[2].value(0), "*.txt");
}

TEST_F(FindDialogTest, OneSearchAtATimeAndTheFindCommandStopsTheRunningOne) {
  ScratchFolder folder;
  // The worker asks the user-interface thread for the workbook and waits:
  // while this test does not let events run, the search stays running.
  folder.Put("a.xls", "not a workbook");
  // This file would give a hit, so its absence from the pane later shows that the stop took effect
  // before it was searched.
  folder.Put("b.txt", "rate");
  FolderSearch(folder.path(), "rate");
  ASSERT_TRUE(service.Thread().IsRunning());
  // The second search is refused with a message while the first keeps running. That message is the
  // first in the list, so starting the first search raised none.
  FolderSearch(folder.path(), "other");
  EXPECT_EQ(workbench.messages.value(0), QString::fromUtf8("上一个查找还在进行中. 请等它结束, 或者按 Ctrl+Shift+F 停止它."));
  EXPECT_TRUE(service.updateCommand(CmdId(Cmd::FindInFiles), *std::make_unique<CommandState>()));
  EXPECT_TRUE(service.handleCommand(CmdId(Cmd::FindInFiles)));  // stops instead of opening the dialog
  ASSERT_TRUE(service.Thread().WaitUntilDone(10000));
  // A stopped search still writes its total, here 0, and then the line that says it was
  // interrupted.
  EXPECT_TRUE(Pane(1).endsWith(QString::fromUtf8("查找到的个数: 0\n运行被中断了。\n"))) << Pane(1).toStdString();
  EXPECT_FALSE(Pane(1).contains("b.txt"));
  service.Thread().Stop();  // a stop after the end reaches nothing
}

TEST_F(FindDialogTest, ReplacementsWaitForTheUsersYesNamingTheFilesAndReplacements) {
  ScratchFolder folder;
  const std::string a = folder.Put("a.txt", "a a\r\n");
  const std::string b = folder.Put("b.txt", "xa");
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // The byte also keeps this file from being replaced, though its "a" counts as a hit.
  const std::string bin = folder.Put("c.txt", std::string("a\0", 2));
  QString question;
  workbench.answer = [&](const QString& text, int) {
    question = text;
    return kAnswerNo;
  };
  // One click is enough for both searches below: the dialog stays as it is, and a second click
  // would switch replacing off.
  dialog.replaceBox()->click();
  dialog.replacementEdit()->setText("aa");
  FolderSearch(folder.path(), "a", "*.txt");
  ASSERT_TRUE(service.Thread().WaitUntilDone(10000));
  // Two matches in a.txt and one in b.txt make 3 in 2 files; c.txt is left out of the question.
  EXPECT_EQ(question, QString::fromUtf8("将在 2 个文件中置换 3 处文字.\n\n是否继续?"));
  EXPECT_EQ(ScratchFolder::Read(a), "a a\r\n");
  EXPECT_TRUE(Pane(1).contains(QString::fromUtf8("置换被取消了.")));

  workbench.answer = [](const QString&, int) { return kAnswerYes; };
  FolderSearch(folder.path(), "a", "*.txt");
  ASSERT_TRUE(service.Thread().WaitUntilDone(10000));
  // The replacement contains the search text, so "aa aa" also shows that inserted text is not
  // searched and replaced again.
  EXPECT_EQ(ScratchFolder::Read(a), "aa aa\r\n");
  EXPECT_EQ(ScratchFolder::Read(b), "xaa");
  EXPECT_EQ(ScratchFolder::Read(bin), std::string("a\0", 2));
  EXPECT_TRUE(Pane(1).contains(QString::fromStdString("  (Line=1, Pos=3-5): 2 被替换了.     File= " + a)));
  // The search's total, then the replacements under their own heading and
  // their count: the pane does not read as more hits after the total.
  const QString pane = Pane(1);
  // The total is 4 because the hit in c.txt counts as found, while the count of replacements below
  // is 3.
  const qsizetype total = pane.indexOf(QString::fromUtf8("查找到的个数: 4"));
  const qsizetype heading = pane.indexOf(QString::fromUtf8("置换成 \"aa\" 的记录:"));
  const qsizetype record = pane.indexOf(QString::fromUtf8("被替换了."));
  const qsizetype count = pane.indexOf(QString::fromUtf8("被置换的个数: 3"));
  // indexOf gives -1 for a missing text, which would pass the comparison below, so the total must
  // be shown to exist first.
  ASSERT_GE(total, 0) << pane.toStdString();
  EXPECT_LT(total, heading) << pane.toStdString();
  EXPECT_LT(heading, record) << pane.toStdString();
  EXPECT_LT(pane.lastIndexOf(QString::fromUtf8("被替换了.")), count) << pane.toStdString();
}

TEST_F(FindDialogTest, LinkLinesAreWrittenOnlyAfterTheUserAgreedToTheirFiles) {
  ScratchFolder folder;
  folder.Put("p.htm", "<title>Rates</title>");
  const std::string target = folder.path() + "/list.txt";
  QString question;
  workbench.answer = [&](const QString& text, int) {
    question = text;
    return kAnswerNo;
  };
  dialog.replaceBox()->click();
  // For a link list the replacement field holds the path of the file that takes the lines. The
  // file lies in the searched folder, but the mask "*.htm" keeps it out of the search.
  dialog.replacementEdit()->setText(QString::fromStdString(target));
  FolderSearch(folder.path(), "qodu7429<title>|</title>", "*.htm");
  ASSERT_TRUE(service.Thread().WaitUntilDone(10000));
  EXPECT_TRUE(question.contains(QString::fromStdString(target)));
  EXPECT_FALSE(std::filesystem::exists(target));
  workbench.answer = [](const QString&, int) { return kAnswerYes; };
  FolderSearch(folder.path(), "qodu7429<title>|</title>", "*.htm");
  ASSERT_TRUE(service.Thread().WaitUntilDone(10000));
  // The title's own tags are escaped so that they show as text in the list, and each line ends
  // with a break tag and CR LF.
  EXPECT_EQ(ScratchFolder::Read(target),
            "<a href=\"" + folder.path() + "/p.htm\">&lt;title&gt;Rates&lt;/title&gt;<br>\r\n");
}

TEST_F(FindDialogTest, TheExportWritesTheOpenWindowsAfterTheUserAgreed) {
  ScratchFolder folder;
  auto* doc = new CWordPadDoc;
  auto* view = new CWordPadView(doc);
  // As its child, the document is deleted together with the view.
  doc->setParent(view);
  doc->SetPathName("/w/report.rtf");
  view->SetWindowText("line one\r\nline two");
  workbench.AddChildFrame(view);
  QStringList questions;
  workbench.answer = [&](const QString& text, int) {
    questions << text;
    return kAnswerYes;
  };
  // This search text starts the export instead of a search on the worker, so nothing is running
  // afterwards and no wait is needed.
  FolderSearch(folder.path(), "VEXURTANGBOLM");
  EXPECT_FALSE(service.Thread().IsRunning());
  ASSERT_EQ(questions.size(), 2);
  EXPECT_TRUE(questions[0].contains(QString::fromUtf8("写入 1 个文本文件")));
  EXPECT_TRUE(questions[1].startsWith("1 text file(s) have been created for iPod"));
  // The name is the window's base name with a four-digit number, and the file's first line repeats
  // that name in angle brackets before the window's text.
  EXPECT_EQ(ScratchFolder::Read(folder.path() + "/report_0001.txt"), "<report_0001.txt>\r\nline one\r\nline two");
  EXPECT_TRUE(dialog.result() == 0);
}

TEST_F(FindDialogTest, ProjectFilesAreSearchedWithResultFilesThroughTheirSummaryAndTheDialogEnds) {
  ScratchFolder folder;
  CSetDoc project;
  workbench.project = &project;
  const std::string program = folder.Put("m.txt", "rate = 1;");
  // Only the summary is put on disk, not run1.cbr itself. The search reads the summary in the
  // folder of the same name, but the record names run1.cbr.
  folder.Put("run1/summary.rtf", "{\\rtf1 result rate\\par}");
  project.UpdateFileList(QString::fromStdString(program), 2, true);
  project.UpdateFileList(QString::fromStdString(folder.path() + "/run1.cbr"), 3, true);
  dialog.scopeButton(CFindInProjectDlg::kProjectFiles)->click();
  dialog.textBox()->setEditText("rate");
  QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
  // No wait is needed here: when the click returns, the dialog has its result and the pane is
  // complete.
  EXPECT_EQ(dialog.result(), CFindInProjectDlg::kSearchedCode);
  EXPECT_EQ(Pane(1).toStdString(), "查找... \"rate\"\n"
                                   "  (Line=1, Pos=0-4): rate = 1;     File= " + program + "\n\n"
                                   "  (Line=1, Pos=7-11): result rate     File= " + folder.path() + "/run1.cbr\n\n"
                                   "查找到的个数: 2\n");
  // The project is a local that dies before the fixture's workbench, so the pointer is cleared
  // first. The checks above are EXPECTs because a failing ASSERT would return without reaching
  // this line.
  workbench.project = nullptr;
}

TEST_F(FindDialogTest, ADoubleClickOnARecordSelectsTheHitInItsWindow) {
  auto* doc = new CWordPadDoc;
  auto* view = new CWordPadView(doc);
  doc->setParent(view);
  doc->SetPathName("/w/m.txt");
  view->SetWindowText("x = 1;\r\nrate = 2;");
  workbench.AddChildFrame(view);
  QPlainTextEdit* pane = workbench.OutputEdit(1);
  pane->setPlainText(QString::fromUtf8("查找... \"rate\"\n  (Line=2, Pos=7-11): rate = 2;     File= /w/m.txt\n"));
  EXPECT_FALSE(OpenFindRecord(pane, 0));
  EXPECT_TRUE(OpenFindRecord(pane, 1));
  EXPECT_EQ(view->GetSelText(), "rate");
  // The record's own line is selected in the pane as well.
  EXPECT_EQ(pane->textCursor().selectedText().left(8), "  (Line=");
}

}  // namespace
