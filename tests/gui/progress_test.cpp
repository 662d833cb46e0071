/*
 * Drives the progress dialog with simulated clicks and key presses, both during whole program runs
 * and through direct polls of the frame. Running a program or calling CheckCancel blocks the test,
 * so input is scheduled on timers beforehand and delivered when that call handles events. Results
 * are read afterwards from the return value, the output text and whether a dialog still exists.
 * Process() state is shared between tests, so a test that sets it puts it back.
 */
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QPlainTextEdit>

#include "app/frame/ProgressService.h"
#include "tests/support/gui_fixture.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"

namespace {

// A program that would run for a long time.
constexpr const char* kLongProgram = "x = 0;\nFOR n = 1 TO 100000000;\n  x = x + 1;\nNEXT n;\n";

using ProgressTest = WorkbenchTest;

QString Messages(CMainFrame* frame) { return frame->OutputEdit(0)->toPlainText(); }

TEST_F(ProgressTest, CancelStopsARunningCalculation) {
  QTimer::singleShot(0, frame, [this] {
    // A failed assert leaves only this lambda; the program would then run on with nobody to cancel
    // it.
    ASSERT_NE(frame->progress().dialog(), nullptr);
    QTest::mouseClick(frame->progress().dialog()->cancelButton(), Qt::LeftButton);
  });
  int status = CompileAndRunText(kLongProgram, "long.txt", nullptr, RunOptions{});
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Messages(frame).contains("Calculation Cancelled...")) << Messages(frame).toStdString();
  EXPECT_EQ(frame->progress().dialog(), nullptr);
}

TEST_F(ProgressTest, PauseWaitsAtTheNextStatementUntilStop) {
  bool pauseBarShown = false;
  bool pausedState = false;
  QTimer::singleShot(0, frame, [this] {
    QTest::mouseClick(frame->progress().dialog()->pauseButton(), Qt::LeftButton);
  });
  // Once paused, the pause bar is up and Stop ends the run.
  QTimer* stop = new QTimer(frame);
  // Pausing takes effect at a later statement, so the timer looks every 20 ms until
  // stoppedEnvironment is set.
  stop->setInterval(20);
  QObject::connect(stop, &QTimer::timeout, frame, [&, stop] {
    if (!Process().stoppedEnvironment) return;
    // Both values hold only during the pause, so they are copied here and checked after the run.
    pauseBarShown = frame->m_wndPauseBar->isVisible();
    pausedState = frame->router().query(11028).enabled;
    // Stopped before the command goes out, so no further tick can send it twice.
    stop->stop();
    frame->SendCommand(11028);
  });
  stop->start();
  int status = CompileAndRunText(kLongProgram, "long.txt", nullptr, RunOptions{});
  // The lambda refers to locals of this test, so the timer must not outlive it, as its parent
  // frame would allow.
  delete stop;
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(pauseBarShown);
  EXPECT_TRUE(pausedState);
  EXPECT_FALSE(frame->m_wndPauseBar->isVisible());
  EXPECT_TRUE(Messages(frame).contains("Exit")) << Messages(frame).toStdString();
}

TEST_F(ProgressTest, EnterOnCancelCancelsAndSpaceIsSwallowed) {
  frame->ShowProgressDialog();
  QPushButton* cancel = frame->progress().dialog()->cancelButton();
  QTimer::singleShot(0, frame, [cancel] { QTest::keyClick(cancel, Qt::Key_Space); });
  EXPECT_FALSE(frame->CheckCancel());
  ASSERT_NE(frame->progress().dialog(), nullptr);
  // Fetched again because a poll may replace the dialog and its buttons.
  cancel = frame->progress().dialog()->cancelButton();
  QTimer::singleShot(0, frame, [cancel] { QTest::keyClick(cancel, Qt::Key_Return); });
  EXPECT_TRUE(frame->CheckCancel());
  EXPECT_EQ(frame->progress().dialog(), nullptr);
  // The next poll shows a fresh dialog.
  EXPECT_FALSE(frame->CheckCancel());
  EXPECT_NE(frame->progress().dialog(), nullptr);
  frame->CloseProgressDialog();
}

TEST_F(ProgressTest, PauseWithoutARunningProgramIsLost) {
  frame->ShowProgressDialog();
  QPushButton* pause = frame->progress().dialog()->pauseButton();
  QTimer::singleShot(0, frame, [pause] { QTest::mouseClick(pause, Qt::LeftButton); });
  EXPECT_FALSE(frame->CheckCancel());
  // The click leaves no request behind that could pause a later run.
  EXPECT_FALSE(frame->TakePauseRequest());
  EXPECT_NE(frame->progress().dialog(), nullptr);  // the dialog stays
  frame->CloseProgressDialog();
  frame->CloseProgressDialog();  // harmless without a dialog
}

TEST_F(ProgressTest, AHiddenDialogIsReplacedAtTheNextPoll) {
  frame->ShowProgressDialog();
  CProgressDlg* first = frame->progress().dialog();
  first->hide();  // as Escape would
  EXPECT_FALSE(frame->CheckCancel());
  ASSERT_NE(frame->progress().dialog(), nullptr);
  // The old pointer is only compared here, not followed, since the poll may have destroyed that
  // dialog.
  EXPECT_NE(frame->progress().dialog(), first);
  EXPECT_TRUE(frame->progress().dialog()->isVisible());
  frame->CloseProgressDialog();
}

TEST_F(ProgressTest, FastCalculationGreysTheButtonsWhileAProgramRuns) {
  Process().options.fastCalculation = 1;
  Process().runFlag = 1;
  CEnvironmentCore environment;
  Process().currentEnvironment = &environment;
  frame->ShowProgressDialog();
  EXPECT_FALSE(frame->progress().dialog()->cancelButton()->isEnabled());
  EXPECT_FALSE(frame->progress().dialog()->pauseButton()->isEnabled());
  frame->CloseProgressDialog();
  // A silent environment never shows progress.
  environment.m_bSilent = 1;
  // A poll without a dialog would otherwise create one; here it returns false and creates none.
  EXPECT_FALSE(frame->CheckCancel());
  EXPECT_EQ(frame->progress().dialog(), nullptr);
  // The environment is a local, so the shared pointer is cleared before it goes out of scope.
  Process().currentEnvironment = nullptr;
  Process().runFlag = 0;
  Process().options.fastCalculation = 0;
}

}  // namespace
