// Looking names up in program and result windows as a user does after a
// run: the mouse rests on a name (at a line start and mid-line) and the tip
// describes it; F7 and F9 over it show the data or the definition at once;
// with the name found nowhere in the data searched, the status bar says so.
#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "../support/result_run_fixture.h"
#include "../support/screenshot.h"
#include "app/docs/CSetDoc.h"
#include "app/shell/RunResults.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/tips/CInfoTipCtrl.h"
#include "editor/tips/InfoTips.h"
#include "editor/tips/RichTextLookup.h"
#include "services/UiEvaluation.h"

namespace {

class ProgramLookupTest : public ResultRunTest {
 protected:
  void SetUp() override {
    ResultRunTest::SetUp();
    InfoTips::Instance().m_nTipDelaySeconds = 0;
  }
  void TearDown() override {
    InfoTips::Instance().Hide();
    InfoTips::Instance().m_nTipDelaySeconds = 2;
    ResultRunTest::TearDown();
  }

  // Opens the program and runs it with F5; returns its view.
  CMathView* RunProgram(const QByteArray& text) {
    // In the project, so its definitions are the project's.
    app->GetProjectDoc()->UpdateFileList(folder.filePath("lookup.txt"), 2, true);
    CMathView* view = OpenProgramFile(*app, folder.filePath("lookup.txt"), text);
    if (!view) return nullptr;
    RunWithF5(view);
    QTest::qWait(300);
    return view;
  }
  QTextEdit* RunLogView() {
    IRunLog* log = RunResults() ? RunResults()->LastActivatedRunLog() : nullptr;
    return log ? qobject_cast<QTextEdit*>(reinterpret_cast<QObject*>(log->OutputView())) : nullptr;
  }

  // Moves the mouse onto the middle of the character at position p of the
  // view, as a user's pointer would, and lets the tip delay pass.
  static void RestMouseOn(QTextEdit* view, int p) {
    QTextCursor from(view->document()), to(view->document());
    from.setPosition(p);
    to.setPosition(p + 1);
    const QPoint local((view->cursorRect(from).center().x() + view->cursorRect(to).center().x()) / 2,
                       view->cursorRect(from).center().y());
    // The pointer comes from elsewhere: a move onto the spot it already
    // holds would be no move at all.
    const QPoint away(view->viewport()->width() - 2, view->viewport()->height() - 2);
    QCursor::setPos(view->viewport()->mapToGlobal(away));
    QTest::mouseMove(view->viewport(), away);
    QCursor::setPos(view->viewport()->mapToGlobal(local));
    QTest::mouseMove(view->viewport(), local);
    QTest::qWait(50);
  }
  // Brings the view's window to the front, as a click on its title would.
  void Activate(QWidget* view) {
    QWidget* window = view;
    while (window && !qobject_cast<QMdiSubWindow*>(window)) window = window->parentWidget();
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window));
    view->setFocus();
    QTest::qWait(20);
  }
  static int PositionOf(QTextEdit* view, const QString& text) {
    return view->document()->find(text).selectionStart();
  }
  static QString TipText() {
    CInfoTipCtrl* tip = InfoTips::Instance().TextTip();
    return tip && tip->isVisible() ? tip->text() : QString();
  }
};

TEST_F(ProgramLookupTest, HoverAndF7FindNamesAtLineStartsAndMidLineInTheResultData) {
  CMathView* program = RunProgram("x = 2.5;\nmm = x + 1;\nPRINT \"mm\";\n");
  ASSERT_NE(program, nullptr);
  QTextEdit* runLog = RunLogView();
  ASSERT_NE(runLog, nullptr);
  app->m_nPriorityData = 1;  // 结果数据

  struct Case {
    const char* where;
    QTextEdit* view;
    int position;
    const char* name;
  };
  const int lineStart = PositionOf(program, "mm =");
  const int midLine = PositionOf(program, "x + 1");
  const Case cases[] = {{"a line start", program, lineStart, "mm"},
                        {"mid-line", program, midLine, "x"},
                        {"the run log's line start", runLog, PositionOf(runLog, "mm"), "mm"}};
  for (const Case& c : cases) {
    InfoTips::Instance().Hide();
    Activate(c.view);
    RestMouseOn(c.view, c.position);
    EXPECT_TRUE(TipText().contains(QString::fromLatin1(c.name))) << c.where << ": " << TipText().toStdString();
    // F7 over the same name shows its data tip at once.
    InfoTips::Instance().Hide();
    QTest::keyClick(c.view, Qt::Key_F7);
    EXPECT_TRUE(TipText().contains(QString::fromLatin1(c.name))) << c.where << " (F7): " << TipText().toStdString();
  }
  SaveShot(frame, "program_lookup_tip");

  // F9: the definition of the name at the line start, from the program.
  Activate(program);
  RestMouseOn(program, lineStart);
  InfoTips::Instance().Hide();
  QTest::keyClick(program, Qt::Key_F9);
  EXPECT_TRUE(TipText().contains("mm = x + 1")) << TipText().toStdString();
}

TEST_F(ProgramLookupTest, ANameFoundNowhereInTheDataSearchedIsSaidInTheStatusBar) {
  CMathView* program = RunProgram("x = 2.5;\nmm = x + 1;\n");
  ASSERT_NE(program, nullptr);
  // The default priority looks in the project's data, which the run did
  // not fill.
  ASSERT_EQ(app->m_nPriorityData, 0);
  Activate(program);
  RestMouseOn(program, PositionOf(program, "mm ="));
  EXPECT_TRUE(TipText().isEmpty());
  EXPECT_EQ(frame->StatusPaneText().toStdString(), NameNotFoundInDataText("mm", 0));
  // F7 says the same when it finds nothing.
  app->SetStatusText(QString());
  QTest::keyClick(program, Qt::Key_F7);
  EXPECT_EQ(frame->StatusPaneText().toStdString(), NameNotFoundInDataText("mm", 0));
  SaveShot(frame, "program_lookup_not_found");
}

}  // namespace
