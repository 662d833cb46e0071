#pragma once
// A workbench started for a benchmark: offscreen, without splash or welcome,
// its message boxes answered yes and its runs confirmed. Call
// PrepareBenchDisplay before the QApplication is made.
#include <QApplication>
#include <QDialog>
#include <QStandardPaths>
#include <memory>

#include "app/application/CCorbellineApp.h"
#include "app/logic/Profile.h"
#include "app/ui/MessageBox.h"
#include "host/HostTypes.h"
#include "editor/program/CRunConfirmDlg.h"

inline void PrepareBenchDisplay() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
}

// Null when the workbench does not start.
inline std::unique_ptr<CCorbellineApp> StartBenchWorkbench(MemoryProfile& profile) {
  SetMessageBoxHook([](const QString&, int) { return kAnswerYes; });
  CRunConfirmDlg::SetHook([](CRunConfirmDlg&) { return int(QDialog::Accepted); });
  auto app = std::make_unique<CCorbellineApp>(&profile);
  StartOptions options;
  options.splash = false;
  options.welcome = false;
  if (!app->InitInstance(options)) return nullptr;
  return app;
}
