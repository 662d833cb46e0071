#pragma once
// A started workbench over an in-memory profile, without the splash and
// the welcome question; message boxes are answered by the test.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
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

  MemoryProfile profile;
  std::unique_ptr<CCorbellineApp> app;
  CMainFrame* frame = nullptr;
  QStringList boxes;
  int boxAnswer = 1;
  QStringList sameNameQuestions;
  int sameNameAnswer = kSameNameKeep;
};
