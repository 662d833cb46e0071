/*
 * Starts the whole application object against an in-memory profile and checks the state it
 * reaches. InitInstance builds the project, the frame and its bars and logs each step by name; the
 * tests read that log, the visible windows and the selection variable. Nothing is read from the
 * user's own settings. Each test that starts the application calls ExitInstance before the app and
 * its profile go out of scope, the profile being declared first so that it lives longer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <QToolBar>

#include "app/application/CCorbellineApp.h"
#include "app/frame/CMainFrame.h"
#include "app/docs/CSetDoc.h"
#include "app/hostgui/GuiHost.h"
#include "host/StringTable.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "host/Host.h"

namespace {

// Without splash and welcome the start runs through without a delay or a window that waits for the
// user.
StartOptions TestStart() {
  StartOptions options;
  options.splash = false;
  options.welcome = false;
  return options;
}

TEST(StartUp, RunsItsStepsInOrderAndShowsTheFrame) {
  MemoryProfile profile;
  CCorbellineApp app(&profile);
  ASSERT_TRUE(app.InitInstance(TestStart()));
  // The whole sequence is compared, so a step that is added, renamed or moved in InitInstance has
  // to be changed here too.
  std::vector<std::string> expected = {"state",  "profile", "project",      "keywords",
                                       "recent", "options", "frame",        "windows", "show",
                                       "command-line", "templates", "selection"};
  EXPECT_EQ(app.StartupLog(), expected);
  CMainFrame* frame = app.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  // Once started, the global Host() has to be the application's own host, which is what code
  // without access to the app reaches.
  EXPECT_EQ(&Host(), static_cast<IHost*>(&app.host()));
  // Menus of child windows (the drawing menu) stay hidden until their window is active.
  const QList<QAction*> menus = frame->menuBar()->actions();
  EXPECT_EQ(std::count_if(menus.begin(), menus.end(), [](QAction* a) { return a->isVisible(); }), 7);
  EXPECT_TRUE(frame->m_wndToolBar->isVisible());
  EXPECT_TRUE(frame->m_wndLeftBar->isVisible());
  EXPECT_FALSE(frame->m_wndOutputBar->isVisible());
  EXPECT_FALSE(frame->m_wndDrawBar->isVisible());
  EXPECT_FALSE(frame->m_wndWebBar->isVisible());
  EXPECT_FALSE(frame->m_wndPauseBar->isVisible());
  // Qt's own dialogs speak the interface's language.
  QMessageBox question(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::Cancel);
  EXPECT_EQ(question.button(QMessageBox::Cancel)->text(), QString::fromUtf8("取消"));
  app.ExitInstance();
  // ExitInstance takes the main frame away, so the frame pointer fetched above is no longer valid
  // here.
  EXPECT_EQ(app.GetMainFrame(), nullptr);
}

TEST(StartUp, StartingMinimisedShowsNoSplash) {
  MemoryProfile profile;
  CCorbellineApp app(&profile);
  StartOptions options = TestStart();
  // The minimised state has to win over the splash request set next to it; the log is then
  // searched to show that the splash step did not run.
  options.showState = 2;
  options.splash = true;  // would sleep two seconds if it were shown
  ASSERT_TRUE(app.InitInstance(options));
  for (const std::string& step : app.StartupLog()) EXPECT_NE(step, "splash");
  app.ExitInstance();
}

TEST(StartUp, SelectedDataVariableExistsButCannotBeFound) {
  MemoryProfile profile;
  CCorbellineApp app(&profile);
  ASSERT_TRUE(app.InitInstance(TestStart()));
  ASSERT_NE(app.m_pSelectionVariable, nullptr);
  CSymbolHouse& house = app.GetProjectDoc()->GetDataHouse();
  // The variable exists only through the app's pointer: it has no owner, and a lookup in the
  // project's data under its resource name gives null. It therefore cannot clash with the
  // project's variables.
  EXPECT_EQ(house.FindVariable(LoadResourceString(5292)), nullptr);
  EXPECT_EQ(app.m_pSelectionVariable->m_pOwner, nullptr);
  app.ExitInstance();
}

}  // namespace

// Saves a picture of the main window when CB_SCREENSHOT names a PNG file,
// so a person can look at what the window shows.
TEST(StartUp, MainWindowPicture) {
  QString target = qEnvironmentVariable("CB_SCREENSHOT");
  // Skipped before the application is built, so ordinary runs do not pay for another start.
  if (target.isEmpty()) GTEST_SKIP() << "set CB_SCREENSHOT=file.png to save a picture";
  MemoryProfile profile;
  CCorbellineApp app(&profile);
  StartOptions options;
  options.splash = false;
  options.welcome = false;
  ASSERT_TRUE(app.InitInstance(options));
  app.GetMainFrame()->resize(1100, 700);
  app.GetMainFrame()->m_wndOutputBar->show();
  // Lets the resize and the newly shown output bar take effect before the window is grabbed.
  QCoreApplication::processEvents();
  EXPECT_TRUE(app.GetMainFrame()->grab().save(target));
  app.ExitInstance();
}
