// The GUI tests run offscreen with Qt's test paths, so they never touch the
// user's settings or need a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Corbelline");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
