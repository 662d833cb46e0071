/*
 * Checks the main window from outside: numbered commands are queried and sent through its router,
 * and the effect is read back from bars, panes, title, status text, message boxes or the profile.
 * The fixture supplies a started workbench as app and frame, gathers message texts in boxes and
 * answers them with boxAnswer. Stop and Start restart the workbench over the same profile, which
 * is how saved state is tested. Process() holds run state that the tests set by hand, so a test
 * that sets a run flag or a stopped node also puts it back.
 */
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "datafile/InsertVariables.h"
#include "matrix/SymbolHouse.h"
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>

#include "app/commands/Cmd.h"
#include "app/shell/Document.h"
#include "app/shell/DocumentManager.h"
#include "app/docs/CSetDoc.h"
#include "tests/support/gui_fixture.h"
#include "host/ProcessState.h"

namespace {

using MainFrameTest = WorkbenchTest;

// The table describes a frame to which no command has been sent yet, so it has to be checked
// before anything below changes the state.
TEST_F(MainFrameTest, CommandStatesFollowTheirUpdateRules) {
  struct Case {
    int id;
    bool enabled;
    bool checked;
  };
  const Case fresh[] = {
      {59392, true, true},    // standard tool bar shown
      {59393, true, true},    // status bar shown
      {5069, true, true},     // format bar shown
      {5068, true, false},    // drawing bar hidden at start
      {5200, true, false},    // web bar hidden at start
      {5196, true, false},    // pause bar hidden at start
      {10018, true, true},    // left pane shown
      {10020, true, false},   // output pane hidden at start
      {10017, false, false},  // the bar that is never created
      {5072, false, false},   // no bar of this id
      {10093, false, false},  // close all: no child window
      {11026, false, false},  // run, step, stop: no paused run
      {11027, false, false},
      {11028, false, false},
      {33019, false, false},  // back: empty history
      {33022, false, false},  // no data window
      {33023, false, false},
      {33024, false, false},
      {10096, false, false},  // next location: output bar hidden
      {10097, false, false},
      {10100, false, false},  // go to definition: no name at the focus
      {57664, true, false},   // about
      {10087, true, false},   // open project
      {32998, true, false},   // the function plot
  };
  for (const Case& c : fresh) {
    // Both fields are compared for each id, so a disabled command must also come back unchecked.
    CommandState state = frame->router().query(c.id);
    EXPECT_EQ(state.enabled, c.enabled) << c.id;
    EXPECT_EQ(state.checked, c.checked) << c.id;
  }

  // A paused run enables the pause commands; a location enables Back.
  int node = 0, environment = 0;
  // These pointers hold the addresses of two local ints, so nothing reached from this test may
  // follow them; the queries may only ask whether they are set.
  Process().stoppedNode = reinterpret_cast<ProgramNode*>(&node);
  Process().stoppedEnvironment = reinterpret_cast<CEnvironmentCore*>(&environment);
  app->PushNavigationEntry("x;          ----> File= name ; Path= /p.txt ; Line=-1 ; Pos=3");
  EXPECT_TRUE(frame->router().query(11026).enabled);
  EXPECT_TRUE(frame->router().query(11028).enabled);
  EXPECT_TRUE(frame->router().query(33019).enabled);
  // Cleared before the ints go out of scope. The checks above are EXPECTs, which do not return on
  // failure, so this point is reached even when one of them fails.
  Process().stoppedNode = nullptr;
  Process().stoppedEnvironment = nullptr;
}

// Each command toggles, so the expected result depends on the start state: 5068 and 10020 begin
// hidden and become visible, while 59392 begins shown and becomes hidden.
TEST_F(MainFrameTest, BarCommandsShowAndHideTheirBars) {
  EXPECT_TRUE(frame->SendCommand(5068));
  EXPECT_TRUE(frame->m_wndDrawBar->isVisible());
  EXPECT_TRUE(frame->SendCommand(10020));
  EXPECT_TRUE(frame->m_wndOutputBar->isVisible());
  EXPECT_TRUE(frame->router().query(10020).checked);
  EXPECT_TRUE(frame->SendCommand(59392));
  EXPECT_FALSE(frame->m_wndToolBar->isVisible());
  EXPECT_FALSE(frame->SendCommand(10017));  // disabled: nothing runs
}

// Three bars are moved away from their start state and the drawing bar is left alone, so the last
// check shows that restoring does not simply show everything.
TEST_F(MainFrameTest, DockStateIsSavedOnCloseAndRestoredAtTheNextStart) {
  frame->SendCommand(10020);   // show the output bar
  frame->SendCommand(59392);   // hide the standard tool bar
  frame->SendCommand(5200);    // show the web bar
  EXPECT_TRUE(frame->close());
  // Looked up before Stop, which shows that closing the frame is enough to write the entry.
  EXPECT_TRUE(profile.HasEntry("CBDockState", "State"));
  Stop();
  Start();
  EXPECT_TRUE(frame->m_wndOutputBar->isVisible());
  EXPECT_FALSE(frame->m_wndToolBar->isVisible());
  EXPECT_TRUE(frame->m_wndWebBar->isVisible());
  EXPECT_FALSE(frame->m_wndDrawBar->isVisible());
}

// Unlike the dock state, these values are written without a close() in the test: Stop alone must
// save them.
TEST_F(MainFrameTest, TimeAndChildStateGoToTheProfile) {
  frame->m_Time = {1990, 1, 2005, 4, 4};
  frame->m_bTimeEnable = 1;
  frame->setGeometry(40, 50, 700, 500);
  Stop();
  EXPECT_EQ(profile.GetProfileInt("Time", "bTimeEnable", 0), 1);
  // The frame's place and the options are written at exit.
  std::array<std::int32_t, 4> rect{};
  ASSERT_TRUE(ReadProfileRecord(profile, "Options", "FrameRect", rect));
  // The record holds edges, not a width: element 0 is the left and element 2 the right, and their
  // difference is the 700 set above. With the left edge at 40, a stored width would give 660 here.
  EXPECT_EQ(rect[2] - rect[0], 700);
  EXPECT_TRUE(profile.HasEntry("Option", "OlsOption"));
  EXPECT_TRUE(profile.HasEntry("Calculation", "Speed"));
  Start();
  EXPECT_EQ(frame->m_Time, (std::array<int, 5>{{1990, 1, 2005, 4, 4}}));
  EXPECT_EQ(frame->m_bTimeEnable, 1);
}

TEST_F(MainFrameTest, AMissingTimeEntryGivesOnesEverywhere) {
  EXPECT_EQ(frame->m_Time, (std::array<int, 5>{{1, 1, 1, 1, 1}}));
}

TEST_F(MainFrameTest, RecentListsAreWrittenAndReadThroughTheProfile) {
  // The newest entry goes to the front: after a.txt and then b.txt, File1 is b.txt. File1
  // corresponds to index 0 of the list, so a.txt is found at index 1 after the restart.
  app->AddToRecentFileList(2, "/work/a.txt");
  app->AddToRecentFileList(2, "/work/b.txt");
  app->AddToRecentFileList(0, "/work/m.cbp");
  Stop();
  EXPECT_EQ(profile.GetProfileString("Recent Program File List", "File1"), "/work/b.txt");
  EXPECT_EQ(profile.GetProfileString("Recent Set File List", "File1"), "/work/m.cbp");
  Start();
  ASSERT_NE(app->RecentList(2), nullptr);
  EXPECT_EQ((*app->RecentList(2))[1], "/work/a.txt");
  // GetSize is the capacity, not the number of entries: list 0 received one path and list 1 none,
  // yet they report 10 and 20.
  EXPECT_EQ(app->RecentList(0)->GetSize(), 10);
  EXPECT_EQ(app->RecentList(1)->GetSize(), 20);
  EXPECT_EQ(app->RecentList(2)->GetMaxDisplayLength(), 55);
  // An index without a list gives null, so callers have to test the result.
  EXPECT_EQ(app->RecentList(4), nullptr);
}

// GetPane only looks a pane up and gives null when there is none; GetOrOpenPane creates it through
// a factory or by opening its window.
TEST_F(MainFrameTest, PanesAreFoundByKind) {
  EXPECT_EQ(frame->GetPane(0), frame->leftTabs());
  EXPECT_EQ(frame->GetPane(20), frame->outputTabs());
  EXPECT_EQ(frame->GetPane(21), frame->OutputEdit(0));
  EXPECT_EQ(frame->GetPane(23), frame->OutputEdit(2));
  for (int kind : {4, 5, 8, 16, 17, 18, 24, 25, -1}) EXPECT_EQ(frame->GetPane(kind), nullptr) << kind;

  // The browser panes made the project tree at start; without it the
  // factory makes the pane.
  delete frame->GetPane(1);
  // The frame must notice that the widget was deleted elsewhere and report null, not a dangling
  // pointer.
  EXPECT_EQ(frame->GetPane(1), nullptr);
  int made = 0;
  frame->SetPaneFactory(1, [&]() -> QWidget* {
    ++made;
    return new QWidget(frame->leftTabs());
  });
  QWidget* tree = frame->GetOrOpenPane(1);
  ASSERT_NE(tree, nullptr);
  // The second call returns the widget made by the first, which is why made stays at 1.
  EXPECT_EQ(frame->GetOrOpenPane(1), tree);
  EXPECT_EQ(frame->GetPane(1), tree);
  EXPECT_EQ(made, 1);

  int generated = 0;
  // Kind 16 is not remembered as kind 1 is: two calls run the factory twice, and a lookup
  // afterwards still finds nothing.
  frame->SetPaneFactory(16, [&]() -> QWidget* {
    ++generated;
    return new QWidget(frame);
  });
  frame->GetOrOpenPane(16);
  frame->GetOrOpenPane(16);
  EXPECT_EQ(generated, 2);  // a new variable-generation pane on every call
  EXPECT_EQ(frame->GetPane(16), nullptr);
  // A result page opens the result window it belongs to, and is found in it.
  QWidget* page = frame->GetOrOpenPane(12);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(app->m_pResultFrame.data(), nullptr);
  EXPECT_TRUE(app->m_pResultFrame->isAncestorOf(page));
  EXPECT_EQ(frame->GetPane(12), page);
}

TEST_F(MainFrameTest, TitleNamesTheProject) {
  EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("Corbelline - 无题工程"));
  app->GetProjectDoc()->SetPathName("/work/Model.cbp");
  // The title follows the document with no call on the frame: it takes the file name without its
  // folder and adds an asterisk for the modified flag, so /work/Model.cbp shows as Model.cbp*.
  app->GetProjectDoc()->SetModifiedFlag(true);
  EXPECT_EQ(frame->windowTitle(), "Corbelline - Model.cbp*");
}

TEST_F(MainFrameTest, StatusTextShowsInTheFirstPane) {
  app->SetStatusText("Calculating...");
  EXPECT_EQ(frame->StatusPaneText(), "Calculating...");
  // An empty text means idle, so the pane shows its ready text and not a blank.
  app->SetStatusText("");
  EXPECT_EQ(frame->StatusPaneText(), QString::fromUtf8("就绪"));
  // While a program runs an empty text leaves the pane alone.
  app->SetStatusText("Regressing...");
  Process().runFlag = 1;
  app->SetStatusText("");
  EXPECT_EQ(frame->StatusPaneText(), "Regressing...");
  // Left at 1, the flag would make the frame refuse to close, as the test of closing during a
  // calculation shows.
  Process().runFlag = 0;
}

TEST_F(MainFrameTest, EveryKindHasItsWindowAndAKindWithoutOneRefusesTheFile) {
  for (int slot : {kSlotData, kSlotProgram, kSlotResult, kSlotDrawing, kSlotWebPage, kSlotRegression})
    EXPECT_TRUE(app->docManager().GetTemplate(slot)->IsAvailable()) << slot;
  // A template left without its window refuses the file, naming it.
  app->docManager().GetTemplate(kSlotResult)->SetFactory(nullptr);
  boxes.clear();
  EXPECT_EQ(app->OpenDocumentFile("/w/r.cbr"), nullptr);
  ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
  EXPECT_TRUE(boxes[0].contains("/w/r.cbr"));
}

TEST_F(MainFrameTest, RunSummaryShowsTheOutputBarAndTheCounts) {
  // The arguments are compiling errors, running errors and warnings. With compiling errors the
  // second line is left out, since nothing ran: (2, 0, 0) gives one line ended by a newline, (0,
  // 3, 1) gives both lines with no newline at the end.
  frame->ShowRunSummary(2, 0, 0);
  EXPECT_TRUE(frame->m_wndOutputBar->isVisible());
  EXPECT_EQ(frame->OutputEdit(0)->toPlainText(), "    Number of compiling error = 2\n");
  // Emptied so that the next comparison sees the text of the second summary alone.
  frame->OutputEdit(0)->clear();
  frame->ShowRunSummary(0, 3, 1);
  EXPECT_EQ(frame->OutputEdit(0)->toPlainText(),
            "    Number of compiling error = 0\n    Number of running error =3, Number of warning =1");
}

TEST_F(MainFrameTest, HelpCommandsUseLocalPagesOrSayHelpIsMissing) {
  // Only the end of the topic is compared, so the folder in front of it may differ between
  // machines. The part after the > differs for each of the three ids.
  EXPECT_TRUE(frame->HelpTopicFor(57666).endsWith("cb.chm::/htm/all.htm>Type2"));
  EXPECT_TRUE(frame->HelpTopicFor(32936).endsWith("cb.chm::/htm/all.htm>Type3"));
  EXPECT_TRUE(frame->HelpTopicFor(57670).endsWith("cb.chm::/htm/all.htm>Type1"));
  boxes.clear();
  frame->SendCommand(57666);  // no help pages next to the test program
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("没有安装帮助")));
}

// A stopped node and environment mark a paused run. Neither the frame nor the project may close
// while they are set, and the user is told so without being given a choice.
TEST_F(MainFrameTest, ClosingWhileAPausedRunWaitsKeepsTheWindow) {
  int node = 0, environment = 0;
  Process().stoppedNode = reinterpret_cast<ProgramNode*>(&node);
  Process().stoppedEnvironment = reinterpret_cast<CEnvironmentCore*>(&environment);
  EXPECT_FALSE(frame->close());
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], QString::fromUtf8("请先结束还在运行中的计算..."));
  // Called after the boxes were counted, so a message from this refusal does not disturb the count
  // of 1.
  EXPECT_FALSE(app->CloseProject());
  Process().stoppedNode = nullptr;
  Process().stoppedEnvironment = nullptr;
  EXPECT_TRUE(frame->isVisible());
}

// Even Yes does not close the frame at once: close() only records the request and returns false,
// and the running calculation learns of it when it next calls CheckCancel.
TEST_F(MainFrameTest, ClosingDuringACalculationAsksAndCancelsIt) {
  Process().runFlag = 1;
  boxAnswer = 7;  // No: the calculation goes on
  EXPECT_FALSE(frame->close());
  EXPECT_FALSE(frame->CheckCancel());
  boxAnswer = 6;  // Yes: the next poll cancels
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(frame->CheckCancel());
  Process().runFlag = 0;
  // One question for each close(); CheckCancel asks nothing itself.
  EXPECT_EQ(boxes.size(), 2);
}

}  // namespace

namespace {

// The list of data files grows from 1 to 4 as files are opened, whether or not their reading
// succeeds; only a file that does not exist is left out.
TEST_F(MainFrameTest, DataFilesLoadIntoTheProjectAndAreListed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString good = dir.filePath("good.txt");
  QFile file(good);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("LOADDATA gdp\n[2001]\n100\n104\n[2002]\nEND LOADDATA;\n");
  file.close();
  QString bad = dir.filePath("bad.txt");
  QFile badFile(bad);
  ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
  badFile.write("PRINT 1;\n");  // not data
  badFile.close();

  SameNameFlags flags;
  EXPECT_TRUE(app->OpenDataFile(good, flags));
  // The file spells the name gdp and the lookup uses GDP, so names are found in upper case.
  EXPECT_NE(app->GetProjectDoc()->GetDataHouse().FindVariable("GDP"), nullptr);
  EXPECT_EQ(app->GetProjectDoc()->FileList(1), QStringList{good});

  boxes.clear();
  EXPECT_FALSE(app->OpenDataFile(bad, flags));
  ASSERT_FALSE(boxes.isEmpty());
  // Only the last box is compared, which leaves room for a reader to report its own details first.
  EXPECT_EQ(boxes.last(), QString::fromUtf8("文件读取中出错") + bad);
  EXPECT_EQ(app->GetProjectDoc()->FileList(1).size(), 2);  // listed even so

  // A workbook goes to the workbook reader, which refuses an empty file.
  QFile book(dir.filePath("book.xls"));
  // Opening for writing creates the file with no bytes in it, which is all the case needs.
  ASSERT_TRUE(book.open(QIODevice::WriteOnly));
  book.close();
  boxes.clear();
  EXPECT_FALSE(app->OpenDataFile(book.fileName(), flags));
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes.last(), QString::fromUtf8("文件读取中出错") + book.fileName());
  EXPECT_EQ(app->GetProjectDoc()->FileList(1).size(), 3);
  // Numbrook data go to its reader, which refuses an empty file.
  QFile numbrook(dir.filePath("old.dnb"));
  ASSERT_TRUE(numbrook.open(QIODevice::WriteOnly));
  numbrook.close();
  boxes.clear();
  EXPECT_FALSE(app->OpenDataFile(numbrook.fileName(), flags));
  EXPECT_FALSE(boxes.isEmpty());
  EXPECT_EQ(app->GetProjectDoc()->FileList(1).size(), 4);

  boxes.clear();
  EXPECT_FALSE(app->OpenDataFile(dir.filePath("missing.cbd"), flags));
  // Still 4: a missing path is refused with one message and never enters the list.
  EXPECT_EQ(app->GetProjectDoc()->FileList(1).size(), 4);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("找不到")));
}

}  // namespace

namespace {

TEST_F(MainFrameTest, ANumbrookFolderGetsItsMarkerFile) {
  QTemporaryDir dir;
  boxes.clear();
  EXPECT_FALSE(app->OpenNumbrookProject(dir.path()));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(" And/Or "));
  EXPECT_TRUE(boxes[0].endsWith(" \n\nnot found."));

  // Empty files are enough, as only their names matter here. Each QFile closes when it leaves the
  // loop body.
  for (const char* name : {"Dataind", "Wrkdat"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  boxes.clear();
  EXPECT_TRUE(app->OpenNumbrookProject(dir.path()));
  QFile marker(dir.filePath("_nbk_to_cb.cbm"));
  ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
  EXPECT_EQ(marker.readAll(), "CB opened this numbrook file.");
}

}  // namespace

namespace {

// A view that offers Run, as the program editor will.
class RunningView : public QWidget, public CommandTarget {
 public:
  int runs = 0;
  bool handleCommand(int id) override {
    // False tells the router that the view did not handle the id.
    if (id != 10075) return false;
    ++runs;
    return true;
  }
  // The view claims the id without touching the state, and the query below still reports it
  // enabled, so a claimed command counts as enabled unless something turns it off.
  bool updateCommand(int id, CommandState&) override { return id == 10075; }
};

TEST_F(MainFrameTest, RunCommandsAreDisabledWhileAProgramRuns) {
  auto* view = new RunningView;
  view->setFocusPolicy(Qt::StrongFocus);
  frame->mdiArea()->addSubWindow(view)->show();
  // A widget gets the keyboard focus only inside the active window, so this comes before setFocus.
  QApplication::setActiveWindow(frame);
  view->setFocus();
  EXPECT_TRUE(frame->router().query(10075).enabled);
  EXPECT_TRUE(frame->SendCommand(10075));
  Process().runFlag = 1;
  // The view still claims the command, but the running flag overrides it. The count of 1 below
  // proves that the second send never reached the view.
  EXPECT_FALSE(frame->router().query(10075).enabled);
  EXPECT_FALSE(frame->SendCommand(10075));
  Process().runFlag = 0;
  EXPECT_EQ(view->runs, 1);
  EXPECT_TRUE(frame->router().query(10093).enabled);  // a child window is open now
}

TEST_F(MainFrameTest, TheMaximizedOptionOpensTheFrameMaximised) {
  // The option is read at start and the options are written at exit, so it has to be set between
  // the two; set earlier, it could be overwritten by Stop.
  Stop();
  profile.WriteProfileInt("Options", "Maximized", 1);
  Start();
  EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
}

}  // namespace

namespace {

TEST_F(MainFrameTest, PanesOfWindowKindsOpenTheirWindowOnDemand) {
  int opened = 0;
  app->docManager().GetTemplate(kSlotResult)->SetFactory([&](const QString&) -> Document* {
    ++opened;
    auto* doc = new Document(frame);
    QMdiSubWindow* child = frame->mdiArea()->addSubWindow(new QWidget);
    child->show();
    // The factory has to set this pointer, because the frame finds the pane through the result
    // window: without it the second call could not find the open window and opened would not stay
    // at 1.
    app->m_pResultFrame = child;
    return doc;
  });
  QWidget* log = frame->GetOrOpenPane(11);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log, app->m_pResultFrame->widget());
  EXPECT_EQ(frame->GetOrOpenPane(11), log);  // found the second time
  EXPECT_EQ(opened, 1);
}

}  // namespace

namespace {

TEST_F(MainFrameTest, RecentEntriesOpenThroughTheTemplateOfTheirList) {
  QStringList openedBy;
  for (int slot : {kSlotProgram, kSlotResult, kSlotDrawing, kSlotWebPage})
    app->docManager().GetTemplate(slot)->SetFactory([&openedBy, slot](const QString& path) -> Document* {
      // Records the slot and the path, for example 2:/w/prog.txt, and then opens nothing. The slot
      // is captured by value because the loop variable changes.
      openedBy << QString("%1:%2").arg(slot).arg(path);
      return nullptr;
    });
  app->AddToRecentFileList(2, "/w/prog.txt");
  app->AddToRecentFileList(2, "/w/PIC.CBV");
  app->AddToRecentFileList(2, "http://example.org/page");
  app->AddToRecentFileList(3, "/w/out.txt");
  frame->SendCommand(40101);  // most recent first: the web address
  frame->SendCommand(40102);
  frame->SendCommand(40103);
  frame->SendCommand(40301);
  frame->SendCommand(40320);  // an empty slot opens nothing
  // List 2 picks the template by the kind of path: the web address goes to slot 6, .CBV to slot 5
  // even in capitals, and .txt to slot 2. The .txt from list 3 goes to slot 3, so there the list
  // decides. Command 40320 adds no entry.
  EXPECT_EQ(openedBy, (QStringList{"6:http://example.org/page", "5:/w/PIC.CBV", "2:/w/prog.txt",
                                   "3:/w/out.txt"}));
}

}  // namespace
