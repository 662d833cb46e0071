// The same-name question: its answers, its remembered position, and the
// workbench host asking it when a load meets a variable of the same name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/logic/Profile.h"
#include "app/docs/CSetDoc.h"
#include "app/ui/CSameNameDlg.h"
#include "datafile/InsertVariables.h"
#include "tests/support/gui_fixture.h"
#include "host/HostTypes.h"
#include "matrix/SymbolHouse.h"

namespace {

// Runs the dialog and lets act() drive it once it is shown.
int RunDialog(CSameNameDlg& dialog, const std::function<void(CSameNameDlg&)>& act) {
  // The zero timer fires only when exec() has its event loop running, so act sees a shown dialog.
  // It must also end that dialog, or exec() would not return.
  QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
  return dialog.exec();
}

// The value exec() returns must be the clicked button's own id, not Qt's Accepted (1) or Rejected
// (0). Every answer gets a new profile and dialog, so no position or state carries over from the
// one before.
TEST(SameNameDialog, EachAnswerEndsTheDialogWithItsId) {
  const struct {
    int id;
    const char* text;
  } answers[] = {{5185, "替换(&O)"}, {5186, "全替换(&W)"}, {5188, "连接(&C)"}, {5187, "全连接(&A)"},
                 {7, "忽略(&S)"},    {5184, "全忽略(&K)"}, {2, "取消(&N)"}};
  for (const auto& answer : answers) {
    MemoryProfile profile;
    CSameNameDlg dialog(profile);
    QPushButton* button = dialog.answerButton(answer.id);
    ASSERT_NE(button, nullptr) << answer.id;
    EXPECT_EQ(button->text(), QString::fromUtf8(answer.text));
    EXPECT_EQ(RunDialog(dialog, [button](CSameNameDlg&) { QTest::mouseClick(button, Qt::LeftButton); }),
              answer.id);
  }
}

// Qt's usual result for Escape or a closed window is Rejected, 0. Both ways out must give 2
// instead, the id of the cancel button in the answers above.
TEST(SameNameDialog, EscapeAndTheCloseBoxCancel) {
  MemoryProfile profile;
  CSameNameDlg escaped(profile);
  EXPECT_EQ(RunDialog(escaped, [](CSameNameDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }), 2);
  CSameNameDlg closed(profile);
  EXPECT_EQ(RunDialog(closed, [](CSameNameDlg& d) { d.close(); }), 2);
}

// The position travels through the profile: an empty one gives (200, 200), the first dialog is
// moved to (340, 260), and the second, built on the same profile, opens there. The inner block
// destroys the first dialog before the profile is read, so the entries must be written by then at
// the latest.
TEST(SameNameDialog, OpensWhereItWasLeft) {
  MemoryProfile profile;
  {
    CSameNameDlg dialog(profile);
    dialog.m_strMessage = "message";
    // The message was assigned after construction, so the dialog has to carry it into the label
    // when it is run, not in its constructor.
    RunDialog(dialog, [](CSameNameDlg& d) {
      EXPECT_EQ(d.pos(), QPoint(200, 200));
      EXPECT_EQ(d.messageLabel()->text(), "message");
      d.move(340, 260);  // the user drags it
      d.done(7);
    });
  }
  EXPECT_EQ(profile.GetProfileInt("QuestionDialog", "WindowLeft", 0), 340);
  EXPECT_EQ(profile.GetProfileInt("QuestionDialog", "WindowTop", 0), 260);
  CSameNameDlg next(profile);
  RunDialog(next, [](CSameNameDlg& d) {
    EXPECT_EQ(d.pos(), QPoint(340, 260));
    d.done(7);
  });
}

// Sixty lines and a single line must give the same dialog size, so the text never drives the
// layout.
TEST(SameNameDialog, ALongMessageIsCutNotGrown) {
  MemoryProfile profile;
  CSameNameDlg dialog(profile);
  QString text;
  for (int i = 0; i < 60; ++i) text += QString("line %1\n").arg(i);
  dialog.m_strMessage = text;
  QSize shortSize, longSize;
  // The size is taken inside the callback, while the dialog is shown, because the layout need not
  // be settled before that.
  RunDialog(dialog, [&](CSameNameDlg& d) {
    longSize = d.size();
    d.done(7);
  });
  CSameNameDlg shortDialog(profile);
  shortDialog.m_strMessage = "one line";
  RunDialog(shortDialog, [&](CSameNameDlg& d) {
    shortSize = d.size();
    d.done(7);
  });
  EXPECT_EQ(longSize, shortSize);
}

TEST(SameNameDialog, TheOldAndNewSourcesAreNotCutAtTheRight) {
  MemoryProfile profile;
  CSameNameDlg dialog(profile);
  // String 7041 as the load fills it.
  dialog.m_strMessage = QString::fromUtf8(
      "同名变量名已经存在: GDP\n\n  旧\n    文件: /home/user/economy/accounts 2024.cbd\t"
      "    时间: 1990Q1-2024Q4\n\n  新\n    文件: /home/user/economy/revised accounts.txt\t"
      "    时间: 1995Q1-2025Q2");
  RunDialog(dialog, [](CSameNameDlg& d) {
    QLabel* label = d.messageLabel();
    // The 100000-pixel rectangle is large enough that the text is neither wrapped nor clipped, so
    // the result is the full size the message needs. The message holds tabs, hence TextExpandTabs:
    // without it the measured width would come out wrong.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000),
                                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs,
                                                           d.m_strMessage);
    // contentsRect() leaves out the label's frame and margins, so this compares the room really
    // left for text.
    EXPECT_GE(label->contentsRect().width(), needed.width());
    EXPECT_GE(label->contentsRect().height(), needed.height());
    // The answers stay beside the message, inside the dialog.
    EXPECT_LE(d.answerButton(2)->geometry().right(), d.width());
    EXPECT_GE(d.answerButton(2)->geometry().left(), label->geometry().right());
    d.done(7);
  });
}

// Adds nothing to the workbench fixture, whose running app, frame and scripted same-name answer
// the tests below use; it only gives them a suite name of their own.
class SameNameLoadTest : public WorkbenchTest {};

// Two files define the same variable with different numbers. The first load meets no clash; the
// second asks once, gets "replace all" from the fixture, and must record that answer in its flags
// and leave the variable belonging to the second file.
TEST_F(SameNameLoadTest, ALoadAsksTheWorkbenchAndFollowsTheAnswer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The QFile goes out of scope on return, which flushes and closes it, so the text is on disk
  // before a load opens the path.
  auto write = [&](const char* name, const char* text) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
  };
  const QString first = write("first.txt", "LOADDATA gdp\n[2001]\n100\n104\n[2002]\nEND LOADDATA;\n");
  const QString second = write("second.txt", "LOADDATA gdp\n[2001]\n7\n8\n[2002]\nEND LOADDATA;\n");
  SameNameFlags flags;
  ASSERT_TRUE(app->OpenDataFile(first, flags));
  sameNameAnswer = kSameNameReplaceAll;
  // A new flags record, so the replaceAll value checked below cannot be left over from the first
  // load.
  SameNameFlags secondFlags;
  ASSERT_TRUE(app->OpenDataFile(second, secondFlags));
  ASSERT_EQ(sameNameQuestions.size(), 1);
  EXPECT_TRUE(sameNameQuestions[0].startsWith(QString::fromUtf8("同名变量名已经存在: gdp")));
  EXPECT_EQ(secondFlags.replaceAll, 1);
  // The files spell the name gdp; finding it as GDP shows that the lookup does not depend on case.
  CVariable* gdp = app->GetProjectDoc()->GetDataHouse().FindVariable("GDP");
  ASSERT_NE(gdp, nullptr);
  // The source file name tells which of the two loads the surviving variable came from.
  EXPECT_EQ(gdp->m_Source.m_strFileName, second.toStdString());
}

// The quick table builder stays on top of the workbench; a same-name
// question raised while the user works in it must come above it, not open
// hidden under it.
TEST_F(SameNameLoadTest, TheQuestionComesAboveAWindowKeptOnTop) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("data.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("LOADDATA gdp\n[2001]\n100\n104\n[2002]\nEND LOADDATA;\n");
  // Closed explicitly because the file object lives on to the end of the test, and buffered text
  // would otherwise not have reached the disk when the load reads it.
  file.close();
  SameNameFlags flags;
  ASSERT_TRUE(app->OpenDataFile(file.fileName(), flags));

  ASSERT_TRUE(frame->SendCommand(33025));
  QWidget* builder = nullptr;
  // The builder is found by its stay-on-top flag among the visible top-level windows, as the
  // command returns no pointer to it.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) builder = top;
  ASSERT_NE(builder, nullptr) << "the builder is shown, kept on top";
  builder->activateWindow();
  QTest::qWait(20);
  // The question is only put to the test if the builder is the active window when the load starts.
  ASSERT_EQ(QApplication::activeWindow(), builder);

  // Without the fixture's scripted answer the load opens the dialog itself and blocks in its event
  // loop.
  SetSameNameHook(nullptr);  // the real question this time
  bool asked = false, above = false, active = false;
  // Has to be armed before the load, which does not return until the question is answered. The
  // callback runs inside the dialog's loop, notes what it sees in the three flags and clicks 7
  // (ignore) to release the load. If no question is up it returns early and asked stays false.
  QTimer::singleShot(100, [&] {
    auto* question = qobject_cast<CSameNameDlg*>(QApplication::activeModalWidget());
    if (!question) return;
    asked = true;
    above = question->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    active = QApplication::activeWindow() == question;
    QTest::mouseClick(question->answerButton(7), Qt::LeftButton);
  });
  SameNameFlags again;
  app->OpenDataFile(file.fileName(), again);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(above) << "kept on top as the builder is";
  EXPECT_TRUE(active);
}

}  // namespace
