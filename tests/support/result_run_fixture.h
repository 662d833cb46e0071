#pragma once
// A freshly started workbench in front, whose runs confirm themselves, and
// a scratch folder for the programs it opens and the files they write.
#include <QTemporaryDir>
#include <QTest>

#include "gui_fixture.h"
#include "program_file.h"
#include "editor/program/CMathView.h"
#include "editor/program/CRunConfirmDlg.h"
#include "windows/result/CResultFrame.h"

// Runs confirm themselves; programs are written into a scratch folder and
// opened as a user's File > Open would.
class RunConfirmedTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    m_previousHook = CRunConfirmDlg::SetHook([](CRunConfirmDlg&) { return QDialog::Accepted; });
    ASSERT_TRUE(folder.isValid());
    QApplication::setActiveWindow(frame);
  }
  void TearDown() override {
    CRunConfirmDlg::SetHook(m_previousHook);
    WorkbenchTest::TearDown();
  }

  CMathView* OpenProgram(const QString& name, const QByteArray& text) {
    return OpenProgramFile(*app, folder.filePath(name), text);
  }

  QTemporaryDir folder;

 private:
  CRunConfirmDlg::Hook m_previousHook;
};

// The workbench shown at a desktop's size.
class ResultRunTest : public RunConfirmedTest {
 protected:
  void SetUp() override {
    RunConfirmedTest::SetUp();
    frame->resize(1100, 760);
    frame->show();
    QApplication::setActiveWindow(frame);
  }

  // F5 as the platform delivers it: to the main window, through the
  // application's shortcuts, to the program window that has the focus.
  // The result window the run wrote into, or null.
  CResultFrame* RunWithF5(CMathView* program) {
    if (!program) return nullptr;
    frame->activateWindow();
    program->setFocus();
    QTest::qWait(20);
    QTest::keyClick(frame->windowHandle(), Qt::Key_F5);
    return CResultFrame::LastActivated();
  }
};
