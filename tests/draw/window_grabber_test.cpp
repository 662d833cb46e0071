// The window-text grabber. Its texts without a display; then, on an X11
// desktop with a window manager and the accessibility bus (the ctest test
// window_grabber_desktop starts them: tests/draw/window_grabber_desktop.sh),
// the finder dragged with the real pointer over a window of a second Qt
// program and over one of the workbench's own windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app/commands/Cmd.h"
#include "draw/grabber/CFindWndDlg.h"
#include "draw/grabber/WindowGrabberService.h"
#include "draw/grabber/X11Windows.h"
#include "draw/logic/WindowGrabText.h"
#include "editor/program/CMathView.h"
#include "editor/richtext/CWordPadView.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/program_file.h"

namespace {

using WindowGrabberCommand = WorkbenchTest;

// Without X11 (here: offscreen; on a Wayland desktop likewise) the command
// says why and stays disabled.
TEST_F(WindowGrabberCommand, WithoutX11TheCommandSaysWhyAndStaysDisabled) {
  if (X11WindowsAvailable()) GTEST_SKIP() << "runs where X11 is not there";
  QAction* command = frame->action(CmdId(Cmd::WindowTextGrabber));
  ASSERT_NE(command, nullptr);
  bool shown = false;
  for (QObject* owner : command->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(owner)) {
      emit menu->aboutToShow();
      shown = true;
    }
  ASSERT_TRUE(shown);
  EXPECT_FALSE(command->isEnabled());
  EXPECT_TRUE(command->text().contains(QString::fromUtf8("不允许读取其他程序的窗口"))) << command->text().toStdString();
  command->trigger();
  EXPECT_EQ(WindowGrabberService::Current() ? WindowGrabberService::Current()->Dialog() : nullptr, nullptr);
}

TEST(WindowGrabText, TheInformationShowsTheWindowAndTheStartOfItsText) {
  GrabbedWindow w;
  w.handle = 0x2a00007;
  w.title = "Rates";
  w.className = "Notes";
  w.left = 10;
  w.top = 20;
  w.right = 410;
  w.bottom = 320;
  EXPECT_EQ(WindowInformationText(w, ""),
            "Text=Rates...\r\n\r\nID=0x02A00007.\r\nType\xEF\xBC\x9DNotes.\r\nleft=10.\r\ntop=20.\r\nright=410.\r\n"
            "bottom=320.\r\n");
  // A grabbed text shows with its first 50 characters, cut at a character.
  const std::string chinese = std::string(60, 'a') + "利率";
  EXPECT_EQ(WindowInformationText(w, chinese).substr(0, 5 + 50 + 3), "Text=" + std::string(50, 'a') + "...");
  EXPECT_EQ(FirstCharacters("利率变化", 2), "利率");
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
  w.title = std::string(600, 't');
  w.className = std::string(120, 'c');
  const std::string info = WindowInformationText(w, "");
  EXPECT_NE(info.find("Text=" + std::string(511, 't') + "..."), std::string::npos);
  EXPECT_NE(info.find("\x9D" + std::string(98, 'c') + "."), std::string::npos);
}

// The second program of the desktop test: a window with a label and an
// edit, shown until its parent ends it.
TEST(WindowGrabberPeer, ShowsAWindowWithText) {
  if (qEnvironmentVariable("CB_GRABBER_PEER") != "1") GTEST_SKIP() << "run by the desktop test";
  QWidget window;
  window.setWindowTitle(qEnvironmentVariable("CB_GRABBER_PEER_TITLE", "Second program"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel("Label of the second program", &window));
  auto* edit = new QPlainTextEdit(&window);
  edit->setPlainText("Notes typed into the second program");
  layout->addWidget(edit);
  window.setGeometry(qEnvironmentVariableIntValue("CB_GRABBER_PEER_LEFT") > 0 ? qEnvironmentVariableIntValue("CB_GRABBER_PEER_LEFT") : 700,
                     150, 420, 300);
  window.show();
  QTest::qWait(120000);
}

class WindowGrabberDesktop : public WorkbenchTest {
 protected:
  void SetUp() override {
    if (qEnvironmentVariable("CB_X11_DESKTOP") != "1" || !X11WindowsAvailable())
      GTEST_SKIP() << "needs an X11 desktop (ctest window_grabber_desktop)";
    WorkbenchTest::SetUp();
  }
  void TearDown() override {
    if (peer.state() != QProcess::NotRunning) {
      peer.kill();
      peer.waitForFinished(5000);
    }
    if (app) WorkbenchTest::TearDown();
  }
  static void Pointer(const QStringList& args) {
    QProcess::execute("xdotool", args);
    QTest::qWait(150);
  }
  // The user's drag of the finder onto the point.
  static void DragFinderTo(CFindWndDlg* grabber, QPoint to) {
    QWidget* finder = grabber->findChild<QWidget*>("finder");
    ASSERT_NE(finder, nullptr);
    const QPoint from = finder->mapToGlobal(finder->rect().center());
    Pointer({"mousemove", QString::number(from.x()), QString::number(from.y())});
    Pointer({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step) {
      const QPoint at = from + (to - from) * step / 4;
      Pointer({"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    Pointer({"mouseup", "1"});
  }
  QProcess peer;
};

TEST_F(WindowGrabberDesktop, TheFinderTakesTheTextOfAnotherProgramsWindowAndOfTheWorkbenchs) {
  frame->setGeometry(40, 60, 620, 560);
  frame->show();
  QTemporaryDir dir;
  CMathView* program = OpenProgramFile(*app, dir.filePath("rates.txt"), "PRINT interest_rate_of_march;\r\n");
  ASSERT_NE(program, nullptr);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("CB_GRABBER_PEER", "1");
  peer.setProcessEnvironment(environment);
  peer.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WindowGrabberPeer.*"});
  ASSERT_TRUE(peer.waitForStarted(10000));
  QTest::qWait(2500);  // the peer's window is up and known to the accessibility bus

  // The command opens the grabber (the menu item's action, as a click on
  // 工具 > 窗口文字间谍 does).
  QAction* command = frame->action(CmdId(Cmd::WindowTextGrabber));
  ASSERT_NE(command, nullptr);
  command->trigger();
  ASSERT_NE(WindowGrabberService::Current(), nullptr);
  CFindWndDlg* grabber = WindowGrabberService::Current()->Dialog();
  ASSERT_NE(grabber, nullptr);
  grabber->move(60, 640);
  QTest::qWait(500);

  DragFinderTo(grabber, QPoint(900, 300));
  EXPECT_TRUE(grabber->InformationText().contains("Type\uFF1D")) << grabber->InformationText().toStdString();
  // The peer's window as placed (openbox keeps the asked place).
  for (const char* edge : {"left=700.", "top=150.", "right=1120.", "bottom=450."})
    EXPECT_TRUE(grabber->InformationText().contains(edge)) << edge << grabber->InformationText().toStdString();
  EXPECT_TRUE(grabber->GrabbedText().contains("Label of the second program")) << grabber->GrabbedText().toStdString()
                                                                              << grabber->NoteText().toStdString();
  EXPECT_TRUE(grabber->GrabbedText().contains("Notes typed into the second program"));
  EXPECT_TRUE(grabber->InformationText().startsWith("Text=" + grabber->GrabbedText().left(50) + "..."));

  // One of the workbench's own windows: the main window with the program.
  DragFinderTo(grabber, program->mapToGlobal(program->rect().center()));
  EXPECT_TRUE(grabber->GrabbedText().contains("interest_rate_of_march")) << grabber->GrabbedText().toStdString()
                                                                         << grabber->NoteText().toStdString();
  EXPECT_TRUE(grabber->InformationText().contains(QString("ID=0x%1.").arg(frame->winId(), 8, 16, QChar('0')).toUpper()
                                                      .replace("ID=0X", "ID=0x")))
      << grabber->InformationText().toStdString();

  // A program whose accessibility is off gives no text: the grabber says
  // so and shows the window's own text (its title).
  QProcess silent;
  QProcessEnvironment quiet = QProcessEnvironment::systemEnvironment();
  quiet.insert("CB_GRABBER_PEER", "1");
  quiet.insert("CB_GRABBER_PEER_TITLE", "Silent program");
  quiet.insert("CB_GRABBER_PEER_LEFT", "760");
  quiet.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
  quiet.insert("QT_ACCESSIBILITY", "0");
  silent.setProcessEnvironment(quiet);
  silent.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WindowGrabberPeer.*"});
  ASSERT_TRUE(silent.waitForStarted(10000));
  QTest::qWait(2500);
  DragFinderTo(grabber, QPoint(960, 300));
  EXPECT_TRUE(grabber->GrabbedText().isEmpty()) << grabber->GrabbedText().toStdString();
  EXPECT_TRUE(grabber->NoteText().startsWith(QString::fromUtf8("无法读取该窗口的文字"))) << grabber->NoteText().toStdString();
  EXPECT_TRUE(grabber->InformationText().startsWith("Text=Silent program...")) << grabber->InformationText().toStdString();
  silent.kill();
  silent.waitForFinished(5000);
  QTest::qWait(300);
  DragFinderTo(grabber, program->mapToGlobal(program->rect().center()));

  // Over the grabber's own controls the finder takes nothing: the last
  // window's information stays.
  const QString before = grabber->InformationText();
  QWidget* info = grabber->findChild<QWidget*>("windowInformation");
  DragFinderTo(grabber, info->mapToGlobal(info->rect().center()));
  EXPECT_EQ(grabber->InformationText(), before);

  // The text goes onto the clipboard, and into a new program window.
  const QString grabbed = grabber->GrabbedText();
  QTest::mouseClick(grabber->findChild<QPushButton*>("copyText"), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), grabbed);
  const qsizetype windows = frame->mdiArea()->subWindowList().size();
  QTest::mouseClick(grabber->findChild<QPushButton*>("showText"), Qt::LeftButton);
  ASSERT_EQ(frame->mdiArea()->subWindowList().size(), windows + 1);
  auto* shown = frame->mdiArea()->activeSubWindow()->widget()->findChild<CWordPadView*>();
  if (!shown) shown = qobject_cast<CWordPadView*>(frame->mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetPlainText().trimmed(), grabbed.trimmed());
  shown->document()->setModified(false);
  program->document()->setModified(false);
}

}  // namespace
