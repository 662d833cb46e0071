#pragma once
// A started workbench over an in-memory profile, without the splash and
// the welcome question; message boxes are answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <memory>

#include "app/application/CCorbellineApp.h"
#include "app/frame/CMainFrame.h"
#include "app/ui/CSameNameDlg.h"
#include "app/ui/MessageBox.h"
#include "host/HostTypes.h"

class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxHook([this](const QString& text, int style) {
      boxes << text;
      return boxAnswer;
    });
    // A same-name question is answered by the test, never left open.
    SetSameNameHook([this](const QString& message) {
      sameNameQuestions << message;
      return sameNameAnswer;
    });
    Start();
  }
  void TearDown() override {
    Stop();
    SetMessageBoxHook(nullptr);
    SetSameNameHook(nullptr);
  }
  void Start() {
    app = std::make_unique<CCorbellineApp>(&profile);
    StartOptions options;
    options.splash = false;
    options.welcome = false;
    ASSERT_TRUE(app->InitInstance(options));
    frame = app->GetMainFrame();
  }
  void Stop() {
    if (app) app->ExitInstance();
    app.reset();
    frame = nullptr;
  }

  // A key as the platform delivers it to the main window. The window
  // manager gives the main window back its activation when a dialog closes.
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (!QApplication::activeWindow()) QApplication::setActiveWindow(frame);
    QTest::keyClick(frame->windowHandle(), key, mods);
    QApplication::processEvents();
  }
  // Latin-1 text typed key by key into the main window.
  void Type(const QString& text) {
    for (QChar c : text) QTest::keyClick(frame->windowHandle(), c.toLatin1());
    QApplication::processEvents();
  }

  MemoryProfile profile;
  std::unique_ptr<CCorbellineApp> app;
  CMainFrame* frame = nullptr;
  QStringList boxes;
  int boxAnswer = 1;
  QStringList sameNameQuestions;
  int sameNameAnswer = kSameNameKeep;
};
