// Program windows in the running workbench: a program opened from its file
// runs with F5 into a result window (here a fake run log), its run error
// shows in the debug output and a double-click there puts the caret on the
// error's line; a stop line pauses the run, F6 steps and F5 goes on; the
// run commands do nothing while a run is under way; closing a window whose
// program runs asks and ends the run; the caret's line and column show in
// the status bar; the conversions open their result in a new window.
#include <QDate>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QUrl>
#include <functional>

#include "../support/gui_fixture.h"
#include "../support/screenshot.h"
#include "../support/program_file.h"
#include "../support/result_run_fixture.h"
#include "../support/window_goes_while_modal.h"
#include "app/commands/CommandRouter.h"
#include "app/docs/CSetDoc.h"
#include "app/shell/RunResults.h"
#include "app/ui/Str.h"
#include "editor/program/CMathFrame.h"
#include "editor/program/CMathView.h"
#include "editor/program/COutputEdit.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/program/CSimuHelpDlg.h"
#include "editor/richtext/CWordPadDoc.h"
#include "host/ProcessState.h"
#include "lang/Environment.h"
#include "lang/ProgramNode.h"

namespace {

// The run log of a result window, as far as a run sees it.
class FakeRunLog : public IRunLog {
 public:
  FakeRunLog() : m_window(new QWidget), m_output(new QTextEdit(m_window)) {
    m_window->setObjectName("fakeResultWindow");
  }
  ~FakeRunLog() override { delete m_window.data(); }
  QWidget* Window() override { return m_window; }
  QString DocumentName() override { return QString::fromUtf8("结果文件1"); }
  HostHandle OutputView() override { return reinterpret_cast<HostHandle>(static_cast<QObject*>(m_output)); }
  CEnvironment* Environment() override { return m_env.get(); }
  std::unique_ptr<CEnvironment> ReleaseEnvironment() override { return std::move(m_env); }
  void AdoptEnvironment(std::unique_ptr<CEnvironment> env) override {
    m_env = std::move(env);
    ++adopted;
  }
  void ClearResults() override { m_output->clear(); }
  void BeginRun(QWidget*, CEnvironment&) override { m_output->append("== run"); }
  void EndRun(int errors, int warnings) override {
    banner = QString("errors=%1 warnings=%2").arg(errors).arg(warnings);
    m_output->append("== " + banner);
  }
  void FillVariableLists() override {}
  QString Output() const { return m_output->toPlainText(); }
  void DropEnvironment() { m_env.reset(); }

  QString banner;
  int adopted = 0;

 private:
  QPointer<QWidget> m_window;
  QTextEdit* m_output;
  std::unique_ptr<CEnvironment> m_env;
};

class FakeRunResults : public IRunResults {
 public:
  IRunLog* LastActivatedRunLog() override { return log.get(); }
  IRunLog* OpenNewRunLog() override {
    log = std::make_unique<FakeRunLog>();
    return log.get();
  }
  std::unique_ptr<FakeRunLog> log;
};

class ProgramWindowTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    SetRunResults(&results);
    m_previousHook = CRunConfirmDlg::SetHook([this](CRunConfirmDlg& dialog) {
      ++confirmations;
      if (confirmations == 1) {
        dialog.resize(dialog.sizeHint());
        SaveShot(&dialog, "program_run_confirmation");
      }
      return QDialog::Accepted;
    });
    ASSERT_TRUE(folder.isValid());
    QApplication::setActiveWindow(frame);
  }
  void TearDown() override {
    // Environments go before the application's data.
    if (results.log) results.log->DropEnvironment();
    results.log.reset();
    CRunConfirmDlg::SetHook(m_previousHook);
    SetRunResults(nullptr);
    WorkbenchTest::TearDown();
  }

  CMathView* OpenProgram(const QString& name, const QByteArray& text) {
    CMathView* view = OpenProgramFile(*app, folder.filePath(name), text);
    EXPECT_NE(view, nullptr);
    return view;
  }

  // Runs step(tick) every 10 ms while the test's key press runs the
  // program (the run's own event processing calls it), until it says done.
  void WhileRunning(std::function<bool()> step) {
    auto* timer = new QTimer(frame);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
      if (step()) timer->deleteLater();
    });
    timer->start();
    // A run that waits forever is stopped, so a failing test ends.
    QTimer::singleShot(20000, frame, [] {
      if (Process().stoppedEnvironment) Process().stopCommand = 2;
    });
  }

  FakeRunResults results;
  QTemporaryDir folder;
  int confirmations = 0;

 private:
  CRunConfirmDlg::Hook m_previousHook;
};

int LineOfOutput(QPlainTextEdit* edit, const QString& part) {
  for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
    if (block.text().contains(part)) return block.blockNumber();
  return -1;
}

}  // namespace

TEST_F(ProgramWindowTest, ARunErrorLeadsBackToItsLine) {
  CMathView* view = OpenProgram("error.txt", "x = 1;\r\nPRINT x;\r\nParam(2.5) = 1;\r\nPRINT \"not reached\";\r\n");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument()->m_nProjectList, 2);
  QTest::keyClick(view, Qt::Key_F5);
  EXPECT_EQ(confirmations, 1);
  ASSERT_NE(results.log, nullptr);
  EXPECT_EQ(results.log->banner, "errors=1 warnings=0");
  EXPECT_TRUE(results.log->Output().contains("1")) << results.log->Output().toStdString();
  EXPECT_EQ(results.log->adopted, 1);  // the run log owns the environment now
  EXPECT_EQ(view->Environment(), nullptr);

  auto* debug = qobject_cast<COutputEdit*>(frame->OutputEdit(0));
  ASSERT_NE(debug, nullptr);
  const int line = LineOfOutput(debug, "Error)");
  ASSERT_GE(line, 0) << debug->toPlainText().toStdString();
  EXPECT_TRUE(debug->document()->findBlockByNumber(line).text().contains("Pos=16")) << debug->toPlainText().toStdString();

  view->SetSel(0, 0);
  if (!frame->m_wndOutputBar->isVisible()) frame->SendCommand(10020);  // the output bar, as a user sees it
  QApplication::setActiveWindow(frame);
  QTextCursor at(debug->document()->findBlockByNumber(line));
  debug->setTextCursor(at);
  const QPoint point = debug->cursorRect(at).center() + QPoint(4, 0);
  QTest::mouseDClick(debug->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  EXPECT_EQ(view->selectionStart(), 16);
  EXPECT_EQ(view->LineFromChar(-1), 2);
  EXPECT_EQ(view->m_nCurrentLinePos, 16);
  EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST_F(ProgramWindowTest, AStopLinePausesF6StepsAndF5GoesOn) {
  CMathView* view = OpenProgram("stops.txt", "a = 1;\nb = 2;\nc = 3;\nPRINT a + b + c;\n");
  ASSERT_NE(view, nullptr);
  view->SetSel(view->LineIndex(1), view->LineIndex(1));
  QTest::keyClick(view, Qt::Key_F9, Qt::ControlModifier);  // the stop line
  ASSERT_EQ(view->m_arrStopLines, QVector<quint16>{1});

  std::vector<int> pausedLines;
  std::vector<bool> markedLines;
  bool f5Refused = false;
  WhileRunning([&] {
    if (!Process().stoppedEnvironment || Process().stopCommand != -1) return false;
    pausedLines.push_back(Process().stoppedNode ? Process().stoppedNode->location.line : -1);
    // The margin marks the waiting statement's line in yellow.
    QApplication::processEvents();
    const QImage margin = view->marginArea()->grab().toImage();
    const int y = view->cursorRect(QTextCursor(view->document()->findBlockByNumber(pausedLines.back() - 1))).center().y();
    bool yellow = false;
    for (int x = 0; x < margin.width(); ++x)
      if (margin.pixelColor(x, y) == QColor(255, 255, 0)) yellow = true;
    markedLines.push_back(yellow);
    if (pausedLines.size() == 1) {
      // While paused the run and compile commands stay off.
      CommandState state;
      view->updateCommand(10075, state);
      f5Refused = !state.enabled && view->IsBusy();
      SaveShot(frame, "program_paused_run");
      QTest::keyClick(view, Qt::Key_F6);
      return false;
    }
    QTest::keyClick(view, Qt::Key_F5);
    return true;
  });
  QTest::keyClick(view, Qt::Key_F5);
  ASSERT_EQ(pausedLines.size(), 2u);
  EXPECT_EQ(pausedLines[0], 2);
  EXPECT_EQ(pausedLines[1], 3);
  EXPECT_EQ(markedLines, (std::vector<bool>{true, true}));
  EXPECT_TRUE(f5Refused);
  EXPECT_EQ(confirmations, 1);
  ASSERT_NE(results.log, nullptr);
  EXPECT_EQ(results.log->banner, "errors=0 warnings=0");
  EXPECT_TRUE(results.log->Output().contains("6")) << results.log->Output().toStdString();
  EXPECT_EQ(Process().stoppedEnvironment, nullptr);
}

TEST_F(ProgramWindowTest, ARunPausedAtAStopLineShowsNoCalculatingTextUntilItGoesOn) {
  CMathView* view = OpenProgram("paused.txt", "a = 1;\nb = 2;\nPRINT a + b;\n");
  ASSERT_NE(view, nullptr);
  view->SetSel(view->LineIndex(1), view->LineIndex(1));
  QTest::keyClick(view, Qt::Key_F9, Qt::ControlModifier);  // the stop line
  const QString idle = QString::fromUtf8("就绪");
  QString whilePaused;
  WhileRunning([&] {
    if (!Process().stoppedEnvironment || Process().stopCommand != -1) return false;
    QApplication::processEvents();
    whilePaused = frame->StatusPaneText();
    QTest::keyClick(view, Qt::Key_F5);
    return true;
  });
  QTest::keyClick(view, Qt::Key_F5);
  ASSERT_NE(results.log, nullptr);
  EXPECT_EQ(results.log->banner, "errors=0 warnings=0");
  EXPECT_EQ(whilePaused.toStdString(), idle.toStdString());
  QApplication::processEvents();
  EXPECT_EQ(frame->StatusPaneText(), idle);
}

namespace {
QStringList* g_warnings = nullptr;
void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // The offscreen platform's notes on what it cannot do are no faults.
  if (g_warnings && type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("This plugin does not support"))
    *g_warnings << text;
}
}  // namespace

TEST_F(ProgramWindowTest, F4AndShiftF4StepThroughTheOutputBarsLinesWithoutWarnings) {
  CMathView* view = OpenProgram("errors.txt", "x = 1;\r\nParam(2.5) = 1;\r\n");
  ASSERT_NE(view, nullptr);
  QTest::keyClick(view, Qt::Key_F5);
  ASSERT_NE(results.log, nullptr);
  if (!frame->m_wndOutputBar->isVisible()) frame->SendCommand(10020);
  frame->show();
  QApplication::setActiveWindow(frame);
  QStringList warnings;
  g_warnings = &warnings;
  const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
  auto* tabs = frame->m_wndOutputBar->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  for (int tab = 0; tab < 3; ++tab) {
    tabs->setCurrentIndex(tab);
    QPlainTextEdit* edit = frame->OutputEdit(tab);
    ASSERT_NE(edit, nullptr);
    // The find panes hold the records of a search.
    if (tab > 0)
      edit->setPlainText(QString::fromUtf8("查找... \"x\"\n  (Line=1, Pos=0-1): x = 1;     File= ") +
                         folder.filePath("errors.txt") + QString::fromUtf8("\n\n查找到的个数: 1\n"));
    for (bool focused : {false, true}) {
      if (focused) edit->setFocus(); else view->setFocus();
      QApplication::processEvents();
      edit->moveCursor(QTextCursor::Start);
      view->SetSel(5, 5);
      QTest::keyClick(frame->windowHandle(), Qt::Key_F4);
      QApplication::processEvents();
      if (tab > 0) {
        // The record's line, and its hit selected in the program's window.
        EXPECT_EQ(edit->textCursor().blockNumber(), 1) << tab << focused;
        EXPECT_EQ(view->selectionStart(), 0) << tab << focused;
        EXPECT_EQ(view->selectionEnd(), 1) << tab << focused;
      } else {
        EXPECT_GT(edit->textCursor().blockNumber(), 0) << focused;  // the error's line
      }
      QTest::keyClick(frame->windowHandle(), Qt::Key_F4, Qt::ShiftModifier);
      QApplication::processEvents();
    }
  }
  qInstallMessageHandler(previous);
  g_warnings = nullptr;
  EXPECT_TRUE(warnings.isEmpty()) << warnings.size() << ": " << warnings.join(" / ").toStdString();
}

// A window that goes while one of its dialogs is up (its close arriving in
// the dialog's event loop) takes the dialog with it: nothing is deleted
// twice, and nothing the dialog would have done happens.
TEST_F(ProgramWindowTest, ADialogWhoseWindowGoesWhileItIsUpEndsAsCancelled) {
  for (int command : {5044, 5045, 5047, 5057}) {  // paragraph, tab stops, date and time, page setup
    CMathView* view = OpenProgram(QString("gone%1.txt").arg(command), "x = 1;\n");
    ASSERT_NE(view, nullptr);
    QPointer<QMdiSubWindow> window = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_NE(window, nullptr);
    // Once the dialog is up its window goes; a dialog of the main window
    // (the page setup) stays up after it, the user closes it, and nothing
    // follows.
    view->setFocus();
    const bool shown = CloseWindowWhileItsDialogIsUp(window.data(), [&] {
      EXPECT_TRUE(frame->SendCommand(command)) << command;
    });
    EXPECT_TRUE(shown) << command;
    QTest::qWait(10);
    EXPECT_TRUE(window.isNull()) << command;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << command;
  }
}

TEST_F(ProgramWindowTest, RunCommandsDoNothingWhileARunIsUnderWay) {
  CMathView* view = OpenProgram("loop.txt", "n = 0;\nFOR i = 1 TO 2000000;\n  n = n + 1;\nNEXT i;\nPRINT n / 10;\n");
  ASSERT_NE(view, nullptr);
  QSignalSpy finished(view, &CMathView::runFinished);
  bool tried = false, enabled = true;
  WhileRunning([&] {
    if (!Process().runFlag) return false;
    // A key press, the command and the view's own handler: none starts a run.
    QTest::keyClick(view, Qt::Key_F5);
    frame->SendCommand(10075);
    view->handleCommand(10075);
    view->handleCommand(10049);
    enabled = frame->router().query(10075).enabled || frame->router().query(10049).enabled;
    tried = true;
    return true;
  });
  QTest::keyClick(view, Qt::Key_F5);
  EXPECT_TRUE(tried);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(finished.count(), 1);
  ASSERT_NE(results.log, nullptr);
  EXPECT_EQ(results.log->banner, "errors=0 warnings=0");
  EXPECT_TRUE(results.log->Output().contains("200000"));
}

TEST_F(ProgramWindowTest, ClosingARunningProgramsWindowAsksAndEndsTheRun) {
  CMathView* view = OpenProgram("close.txt", "a = 1;\nb = 2;\nPRINT a + b;\n");
  ASSERT_NE(view, nullptr);
  QPointer<QWidget> window = view->parentWidget();
  ASSERT_TRUE(qobject_cast<CMathFrame*>(window));
  view->SetSel(view->LineIndex(1), view->LineIndex(1));
  view->handleCommand(10215);
  boxAnswer = kAnswerNo;
  int asked = 0;
  WhileRunning([&] {
    if (!Process().stoppedEnvironment || Process().stopCommand != -1) return false;
    ++asked;
    window->close();  // No: the window and the run stay
    if (asked == 1) {
      EXPECT_TRUE(window);
      EXPECT_EQ(Process().stopCommand, -1);
      boxAnswer = kAnswerYes;
      boxes.clear();
      window->close();  // Yes: the run stops, the window closes after it
      EXPECT_FALSE(boxes.isEmpty());
      EXPECT_EQ(Process().stopCommand, 2);
    }
    return true;
  });
  QTest::keyClick(view, Qt::Key_F5);
  EXPECT_EQ(asked, 1);
  QTest::qWait(20);
  EXPECT_FALSE(window);
  EXPECT_EQ(Process().stoppedEnvironment, nullptr);
  ASSERT_NE(results.log, nullptr);
  EXPECT_EQ(results.log->banner, "errors=1 warnings=0");
}

TEST_F(ProgramWindowTest, ProgramFilesOpenInProgramWindowsWithTheirTitles) {
  CMathView* view = OpenProgram("titles.txt", "x = 1;\n");
  ASSERT_NE(view, nullptr);
  auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "titles.txt");
  EXPECT_EQ(frame->GetPane(8), window);
  QTest::keyClick(view, Qt::Key_Y);
  EXPECT_EQ(window->windowTitle(), "titles.txt*");
  // A second open of the file brings its window forward.
  EXPECT_EQ(app->OpenDocumentFile(folder.filePath("titles.txt")), nullptr);
  EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
  boxAnswer = kAnswerNo;  // do not save
  window->close();
  QTest::qWait(10);
  EXPECT_EQ(frame->GetPane(8), nullptr);
}

namespace {

// The workbench's own result window receives the runs.
class ProgramToResultWindowTest : public RunConfirmedTest {
 protected:
  QString RunLogText() {
    IRunResults* results = RunResults();
    IRunLog* log = results ? results->LastActivatedRunLog() : nullptr;
    auto* edit = log ? qobject_cast<QTextEdit*>(reinterpret_cast<QObject*>(log->OutputView())) : nullptr;
    return edit ? edit->toPlainText() : QString();
  }
};

}  // namespace

TEST_F(ProgramToResultWindowTest, TheRunLogKeepsThePrintedTextAndShowsTheBanners) {
  ASSERT_NE(RunResults(), nullptr);
  // Words of the language inside printed strings, written in other cases
  // than the keyword house's: the run log shows them as printed, also after
  // the formatting delay has passed.
  CMathView* view = OpenProgram("printed.txt", "x = 2;\nPRINT \"year and total \", x;\nPRINT;\n");
  ASSERT_NE(view, nullptr);
  QTest::keyClick(view, Qt::Key_F5);
  QTest::qWait(800);
  QString log = RunLogText();
  EXPECT_TRUE(log.contains("[Start Run]")) << log.toStdString();
  // The banner's date and time are in the window's language, not the system's.
  const QString when = log.section('\n', 1, 1);
  EXPECT_TRUE(when.contains(QString::number(QDate::currentDate().year()) + QString::fromUtf8("年"))) << when.toStdString();
  EXPECT_FALSE(when.contains(QRegularExpression("[A-Za-z]"))) << when.toStdString();
  EXPECT_TRUE(log.contains("year and total 2")) << log.toStdString();
  EXPECT_TRUE(log.contains("Time Cost =")) << log.toStdString();

  // A run error: the end banner counts it, and the program window is active.
  CMathView* failing = OpenProgram("failing.txt", "x = 1;\nPRINT \"before\";\ny = Param(2.5);\n");
  ASSERT_NE(failing, nullptr);
  QTest::keyClick(failing, Qt::Key_F5);
  QTest::qWait(50);
  log = RunLogText();
  EXPECT_TRUE(log.contains("Run Time Error = 1")) << log.toStdString();
  EXPECT_FALSE(log.contains("year and total")) << "a new run starts from an empty run log";
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), failing->parentWidget());
}

// A second run into the same result window empties its log first; that is
// no edit of the user's, so no formatting pass corrects the case of the
// words the run prints once the delay has passed.
TEST_F(ProgramToResultWindowTest, ARunIntoTheLastResultWindowKeepsThePrintedTextAsPrinted) {
  int confirmations = 0;
  const CRunConfirmDlg::Hook previous = CRunConfirmDlg::SetHook([&](CRunConfirmDlg&) {
    ++confirmations;
    return QDialog::Accepted;
  });
  frame->show();
  QApplication::setActiveWindow(frame);
  CMathView* view = OpenProgram("again.txt", "PRINT \"from 1 to 2 and more\";\nPRINT;\n");
  ASSERT_NE(view, nullptr);
  view->setFocus();
  IRunLog* first = nullptr;
  for (int run = 1; run <= 2; ++run) {
    // The second time from the program window again (Ctrl+5), as a user
    // goes back to it from the result window the first run left active.
    if (run == 2) QTest::keyClick(frame->windowHandle(), Qt::Key_5, Qt::ControlModifier);
    QTest::keyClick(frame->windowHandle(), Qt::Key_F5);
    QTest::qWait(1200);  // past the formatting delay
    EXPECT_EQ(confirmations, run);
    IRunLog* log = RunResults()->LastActivatedRunLog();
    if (run == 1) first = log;
    EXPECT_EQ(log, first) << "the run goes to the last result window";
    const QString text = RunLogText();
    EXPECT_EQ(text.count("[Start Run]"), 1) << run;
    EXPECT_TRUE(text.contains("from 1 to 2 and more")) << run << text.toStdString();
  }
  CRunConfirmDlg::SetHook(previous);
}

TEST_F(ProgramToResultWindowTest, APausedRunShowsItsProgramWindowAndTheOutputSoFar) {
  CMathView* view =
      OpenProgram("paused.txt", "FOR i = 1 TO 300;\n  PRINT \"first\";\nNEXT i;\nb = 2;\nPRINT b;\n");
  ASSERT_NE(view, nullptr);
  // A first run opens the result window, which then lies over the program.
  QTest::keyClick(view, Qt::Key_F5);
  view->SetSel(view->LineIndex(3), view->LineIndex(3));
  view->handleCommand(10215);
  ASSERT_EQ(view->m_arrStopLines, QVector<quint16>{3});
  IRunLog* log = RunResults() ? RunResults()->LastActivatedRunLog() : nullptr;
  ASSERT_NE(log, nullptr);
  auto* output = qobject_cast<QWidget*>(reinterpret_cast<QObject*>(log->OutputView()));
  ASSERT_NE(output, nullptr);
  frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(log->Window()));
  bool paused = false, programShown = false, outputDrawn = false, outputLaidOut = false;
  int caret = -1, ticks = 0;
  auto* timer = new QTimer(frame);
  QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
    if (!Process().stoppedEnvironment || Process().stopCommand != -1) return;
    if (++ticks < 6) return;  // the run log settles while the run waits
    paused = true;
    // The window in front: the active one, or the last active while a
    // progress dialog that came and went leaves the frame unactivated
    // (as the offscreen platform, which has no window manager, does).
    programShown = frame->mdiArea()->currentSubWindow() == view->parentWidget();
    outputDrawn = output->updatesEnabled();
    // The lines printed before the stop are laid out: the run log scrolls
    // over them.
    if (auto* edit = qobject_cast<QTextEdit*>(output)) outputLaidOut = edit->verticalScrollBar()->maximum() > 0;
    caret = view->selectionStart();
    Process().stopCommand = 0;
    timer->deleteLater();
  });
  timer->start(10);
  view->handleCommand(10075);  // the result window has the focus
  EXPECT_TRUE(paused);
  EXPECT_TRUE(programShown);
  EXPECT_TRUE(outputDrawn);
  EXPECT_TRUE(outputLaidOut);
  EXPECT_EQ(caret, view->LineIndex(3));
  EXPECT_TRUE(output->updatesEnabled());
  const QString text = RunLogText();
  EXPECT_TRUE(text.contains("first") && text.contains("Time Cost =")) << text.toStdString();
}

TEST_F(ProgramWindowTest, AWindowClosedUnsavedLeavesNoDefinitionsOfItsText) {
  CMathView* view = OpenProgram("defs.txt", "alpha = 1;\n");
  ASSERT_NE(view, nullptr);
  CSetDoc* project = app->GetProjectDoc();
  ASSERT_NE(project, nullptr);
  view->SetSel(0, 0);
  QTest::keyClicks(view, "beta = 2;");
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(project->CollectDefinitionLines("beta").size(), 1u);
  boxAnswer = kAnswerNo;  // not saved
  view->parentWidget()->close();
  QTest::qWait(10);
  // The file as stored defines alpha only.
  EXPECT_TRUE(project->CollectDefinitionLines("beta").empty());
  EXPECT_EQ(project->CollectDefinitionLines("alpha").size(), 1u);
}

TEST_F(ProgramToResultWindowTest, SelectionsAndContinuedRunsCompileWithTheWindowsLines) {
  QStringList questions;
  CRunConfirmDlg::Hook before = CRunConfirmDlg::SetHook([&questions](CRunConfirmDlg& dialog) {
    questions << dialog.m_strMessage;
    return QDialog::Accepted;
  });
  CMathView* view = OpenProgram("parts.txt", "a = 5;\nb = a * 2;\nPRINT b  ;\n");
  ASSERT_NE(view, nullptr);
  auto enabled = [view](int id) {
    CommandState state;
    view->updateCommand(id, state);
    return state.enabled;
  };
  view->SetSel(0, 0);
  EXPECT_FALSE(enabled(10073));
  EXPECT_FALSE(enabled(32965));

  // Compile only: no question, no run; the view keeps the environment.
  view->handleCommand(10049);
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_NE(view->Environment(), nullptr);
  auto* debug = frame->OutputEdit(0);
  ASSERT_NE(debug, nullptr);
  EXPECT_TRUE(debug->toPlainText().contains("Number of compiling error = 0"));
  EXPECT_FALSE(debug->toPlainText().contains("Running..."));

  // Continue without a result window: the first run's question.
  view->handleCommand(10076);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains(QString::fromUtf8("因为这是首次运行"))) << questions[0].toStdString();
  EXPECT_TRUE(RunLogText().contains("10.0000")) << RunLogText().toStdString();

  // The last two lines continue the run: a is still defined, the log is kept;
  // the selection ends without ";" and with blanks, which the compile mends.
  const int semicolon = static_cast<int>(view->GetPlainText().lastIndexOf(';'));
  view->SetSel(view->LineIndex(1), semicolon);
  EXPECT_TRUE(enabled(32965));
  view->handleCommand(32965);
  ASSERT_EQ(questions.size(), 2);
  IRunLog* log = RunResults()->LastActivatedRunLog();
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(questions[1].contains(log->DocumentName())) << questions[1].toStdString();
  EXPECT_EQ(RunLogText().count("[Start Run]"), 2) << RunLogText().toStdString();
  EXPECT_TRUE(debug->toPlainText().contains("Number of running error =0")) << debug->toPlainText().toStdString();

  // A new run of the last line alone: b is not known, and the error names
  // the window's line 3 and position.
  view->SetSel(view->LineIndex(2), semicolon);
  view->handleCommand(10073);
  ASSERT_EQ(questions.size(), 3);
  const QString messages = debug->toPlainText();
  EXPECT_TRUE(messages.contains("Line=3")) << messages.toStdString();
  EXPECT_TRUE(messages.contains(QString("Pos=%1").arg(view->LineIndex(2) + 6))) << messages.toStdString();
  EXPECT_EQ(view->Environment(), nullptr);
  // The status bar is back to its idle text after the failed compile.
  EXPECT_EQ(frame->StatusPaneText(), Str(57345));
  CRunConfirmDlg::SetHook(before);
}

TEST_F(ProgramWindowTest, TheSimulationHelpWritesIntoTheActiveProgramWindowFromAnywhere) {
  CMathView* view = OpenProgram("simulate.txt", "");
  ASSERT_NE(view, nullptr);
  frame->setFocus();  // the focus out of the program view
  EXPECT_TRUE(frame->router().query(32962).enabled);
  struct Seen {
    bool shown = false, targeted = false, addEnabled = false;
  } seen;
  auto answer = [&seen](bool add) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [&seen, add, poll] {
      CSimuHelpDlg* dialog = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CSimuHelpDlg*>(widget); d && d->isVisible()) dialog = d;
      if (!dialog) return;
      poll->deleteLater();
      seen.shown = true;
      seen.targeted = dialog->m_pTargetView != nullptr;
      seen.addEnabled = dialog->m_pAddToCurrent->isEnabled();
      if (add && seen.addEnabled)
        dialog->m_pAddToCurrent->click();
      else
        dialog->reject();
    });
    poll->start();
  };
  answer(true);
  frame->SendCommand(32962);
  EXPECT_TRUE(seen.shown && seen.targeted && seen.addEnabled);
  EXPECT_EQ(view->GetPlainText(), "Run MyModel([ ? To ? ], CBS_PARTIAL);");
  EXPECT_EQ(view->GetSelText(), view->GetPlainText());

  boxAnswer = kAnswerNo;
  view->parentWidget()->close();
  QTest::qWait(10);
  seen = Seen();
  answer(false);
  frame->SendCommand(32962);
  EXPECT_TRUE(seen.shown);
  EXPECT_FALSE(seen.targeted);
  EXPECT_FALSE(seen.addEnabled);
}

TEST_F(ProgramWindowTest, OutputLinesOpenOnlyProgramFilesAndAskOutsideTheProject) {
  const QString program = folder.filePath("elsewhere.txt");
  QFile file(program);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x = 1;\ny = 2;\n");
  file.close();
  const QString data = folder.filePath("numbers.cbd");
  QFile other(data);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("not a program");
  other.close();
  auto* debug = qobject_cast<COutputEdit*>(frame->OutputEdit(0));
  ASSERT_NE(debug, nullptr);
  debug->setPlainText(QString("  (Line=2, Pos=7, Error): y.     File= %1\n"
                              "  (Line=1, Pos=0, Error): z.     File= %2\n"
                              "  (Line=1, Pos=0, Error): z.     File= elsewhere.txt\n")
                          .arg(program, data));
  auto open = [this] { return frame->mdiArea()->subWindowList().size(); };

  // No project folder holds the file: the user is asked, and No opens nothing.
  boxAnswer = kAnswerNo;
  boxes.clear();
  EXPECT_EQ(debug->OpenLocation(0), 1);
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_EQ(open(), 0);
  // A file that is no program or result file, or a name without its folder,
  // is not opened and not asked about.
  boxes.clear();
  EXPECT_EQ(debug->OpenLocation(1), 0);
  EXPECT_EQ(debug->OpenLocation(2), 0);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(open(), 0);
  // Yes opens the program with the caret on the line named.
  boxAnswer = kAnswerYes;
  EXPECT_EQ(debug->OpenLocation(0), 1);
  ASSERT_EQ(open(), 1);
  auto* view = qobject_cast<CMathView*>(frame->mdiArea()->subWindowList().front()->widget());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->selectionStart(), 7);
  EXPECT_EQ(view->LineFromChar(-1), 1);
}

TEST_F(ProgramToResultWindowTest, ShiftF11MakesTheLastRunsEndogenousVariablesBold) {
  CMathView* view = OpenProgram("bold.txt",
                                "LOADDATA Y X\n[2001]\n1 2\n3 4\n[2002]\nEND LOADDATA;\n"
                                "MODEL M\n  Y = 2 + 0.5 * X;\nEND MODEL;\nRUN M([2001 To 2002], CBS_TOTAL);\n");
  ASSERT_NE(view, nullptr);
  auto enabled = [view] {
    CommandState state;
    view->updateCommand(6030, state);
    return state.enabled;
  };
  EXPECT_FALSE(enabled());  // no run, no model
  view->handleCommand(10075);
  ASSERT_TRUE(enabled()) << RunLogText().toStdString() << frame->OutputEdit(0)->toPlainText().toStdString();
  view->handleCommand(6030);
  // The weight the layout gives a character of the equation's line.
  const QTextBlock line = view->document()->findBlockByNumber(7);
  ASSERT_TRUE(line.text().contains("Y = 2"));
  auto weight = [&line](int offset) {
    int found = QFont::Normal;
    for (const QTextLayout::FormatRange& range : line.layout()->formats())
      if (offset >= range.start && offset < range.start + range.length && range.format.hasProperty(QTextFormat::FontWeight))
        found = range.format.fontWeight();
    return found;
  };
  EXPECT_EQ(weight(static_cast<int>(line.text().indexOf('Y'))), QFont::Bold);
  EXPECT_EQ(weight(static_cast<int>(line.text().indexOf('X'))), QFont::Normal);
}

namespace {

// Remembers the widgets that got a paint event.
class PaintRecorder : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted.insert(watched);
    return false;
  }
  QSet<QObject*> painted;
};

}  // namespace

TEST_F(ProgramToResultWindowTest, AResultWindowOpenedForARunIsDrawnBeforeTheRunGoesOn) {
  CMathView* view = OpenProgram("draws.txt", "n = 0;\nFOR i = 1 TO 3000000;\n  n = n + 1;\nNEXT i;\nPRINT n;\n");
  ASSERT_NE(view, nullptr);
  PaintRecorder recorder;
  qApp->installEventFilter(&recorder);
  bool checked = false, drawn = false;
  auto* timer = new QTimer(frame);
  QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
    IRunLog* log = RunResults() ? RunResults()->LastActivatedRunLog() : nullptr;
    if (!Process().runFlag || !log) return;
    auto* output = qobject_cast<QTextEdit*>(reinterpret_cast<QObject*>(log->OutputView()));
    checked = true;
    drawn = output && recorder.painted.contains(output->viewport());
    timer->deleteLater();
  });
  timer->start(5);
  view->handleCommand(10075);
  qApp->removeEventFilter(&recorder);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(drawn);
}

TEST_F(ProgramWindowTest, AFileDroppedOnAProgramOpensItAndLeavesTheTextAlone) {
  CMathView* view = OpenProgram("target.txt", "x = 1;\n");
  ASSERT_NE(view, nullptr);
  const QString other = folder.filePath("dropped.txt");
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("y = 2;\n");
  file.close();
  // A file manager's drag: the file's address, and the same as text.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(other)});
  data.setText(QUrl::fromLocalFile(other).toString());
  const QPointF at(20, 10);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &drop);
  EXPECT_EQ(view->GetPlainText(), "x = 1;\n");
  ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 2);
  auto* opened = qobject_cast<CMathView*>(frame->mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetPlainText(), "y = 2;\n");
}
