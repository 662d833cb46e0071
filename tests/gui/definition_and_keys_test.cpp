/*
 * Drives the workbench's main window through go-to-definition, the back history, the keyboard
 * rules and the growth and priority selectors. The tests send command numbers with
 * frame->SendCommand or real key events to a focused widget, then read the outcome from
 * frame->router().query, from fields of app and frame, or from Process(). Lookups and the clock
 * are replaced by lambdas, so no parsed project or waiting is needed. Key and caret tests depend
 * on the focus, so they activate the frame before they act.
 */
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "app/application/AppInputRules.h"
#include "app/shell/NameAtCursor.h"
#include "tests/support/gui_fixture.h"
#include "host/ProcessState.h"

namespace {

using DefinitionTest = WorkbenchTest;

// The same command is queried before and after the name enters m_definedNames, with the caret
// unmoved, so the set alone accounts for the change from disabled to enabled.
TEST_F(DefinitionTest, F12IsOfferedForADefinedNameAtTheCaret) {
  auto* edit = new QLineEdit("GDP=X+1", frame->leftTabs());
  frame->leftTabs()->addTab(edit, "edit");
  frame->leftTabs()->setCurrentWidget(edit);
  frame->activateWindow();
  edit->setFocus();
  // QApplication::focusWidget() answers only for the active window, so without this call the edit
  // could hold the focus inside the frame and the ASSERT below would still fail.
  QApplication::setActiveWindow(frame);
  // Position 3 lies between GDP and the equals sign, so a name must be found even when the caret
  // only touches its end.
  edit->setCursorPosition(3);  // right after the P
  ASSERT_EQ(QApplication::focusWidget(), edit);

  CommandState state = frame->router().query(10100);
  EXPECT_FALSE(state.enabled);  // the project defines nothing yet
  app->m_definedNames.insert("GDP");
  state = frame->router().query(10100);
  EXPECT_TRUE(state.enabled);
  EXPECT_EQ(state.text, QString::fromUtf8("GDP= ... 移动至定义行(&M)"));

  QStringList asked;
  // Returning true reports the definition as found, which ends the command after one lookup; a
  // false result leads to the question tested in the next test.
  app->findDefinition = [&](const QString& name) {
    asked << name;
    return true;
  };
  EXPECT_TRUE(frame->SendCommand(10100));
  EXPECT_EQ(asked, QStringList{"GDP"});

  // A name that starts with a digit is never offered.
  edit->setText("9GDP");
  // The name is put into the set on purpose: the refusal below can then come only from its leading
  // digit, not from a missing definition.
  app->m_definedNames.insert("9GDP");
  edit->setCursorPosition(2);
  EXPECT_FALSE(frame->router().query(10100).enabled);
}

TEST_F(DefinitionTest, AMissingDefinitionAsksAndSearchesAgainOnYes) {
  frame->m_strLastName = "GDP";
  int searches = 0, forgets = 0;
  // False on the first call and true on the second: the miss brings up the question, Yes forgets
  // the parsed files once, and the repeated search succeeds, so only one box is shown.
  app->findDefinition = [&](const QString&) { return ++searches == 2; };
  app->forgetParsedFiles = [&] { ++forgets; };
  auto* edit = new QLineEdit("GDP", frame->leftTabs());
  frame->leftTabs()->addTab(edit, "edit");
  frame->leftTabs()->setCurrentWidget(edit);
  edit->setFocus();
  QApplication::setActiveWindow(frame);
  boxAnswer = 6;  // Yes
  frame->GoToDefinition();
  EXPECT_EQ(searches, 2);
  EXPECT_EQ(forgets, 1);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("GDP"));
  EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("定义行没有找到")));
}

TEST_F(DefinitionTest, BackWalksTheHistoryInReverseOrder) {
  app->PushNavigationEntry("a;          ----> File= name ; Path= /w/one.txt ; Line=-1 ; Pos=1");
  app->PushNavigationEntry("");
  app->PushNavigationEntry("b;          ----> File= name ; Path= /w/two.txt ; Line=-1 ; Pos=2");
  ASSERT_EQ(app->m_arrNavigation.size(), 2u);  // the empty entry is ignored
  // Going back removes the newest entry, two.txt, from the end of the history and leaves one.txt
  // as the last.
  frame->SendCommand(33019);
  ASSERT_EQ(app->m_arrNavigation.size(), 1u);
  EXPECT_TRUE(app->m_arrNavigation.back().contains("one.txt"));
  frame->SendCommand(33019);  // the window cannot open: the entry is dropped anyway
  EXPECT_TRUE(app->m_arrNavigation.empty());
  EXPECT_FALSE(frame->router().query(33019).enabled);
  EXPECT_FALSE(app->OpenFileAtPosition("", 0));
}

TEST_F(DefinitionTest, ComboBoxesGiveTheirSelectionOrTheirWholeText) {
  QComboBox combo;
  combo.setEditable(true);
  // The leading blank matters twice: without a selection the text must come back untrimmed, and it
  // shifts GDP to characters 1 to 3 for the selection below.
  combo.setEditText(" GDP + 1");
  EXPECT_EQ(GetNameAtCursor(&combo, nullptr), " GDP + 1");
  combo.lineEdit()->setSelection(1, 3);
  EXPECT_EQ(GetNameAtCursor(&combo, nullptr), "GDP");
  QPlainTextEdit text("x = cons + inv");
  QTextCursor cursor = text.textCursor();
  // Position 6 is inside cons, which covers characters 4 to 7, so the whole word is expected and
  // not just the part before the caret.
  cursor.setPosition(6);
  text.setTextCursor(cursor);
  EXPECT_EQ(GetNameAtCursor(&text, nullptr), "cons");
  EXPECT_EQ(GetNameAtCursor(nullptr, nullptr), "");
}

using KeyRulesTest = WorkbenchTest;

TEST_F(KeyRulesTest, KeysSwitchTipsOffAndAMoveASecondLaterOn) {
  qint64 clock = 10000;
  // The rule reads its time from this lambda, so changing clock moves time on without a wait. The
  // key falls at 10000; a move at 10800 is 800 ms later and leaves tips off, one at 11001 is 1001
  // ms later and turns them on.
  app->inputRules()->now = [&] { return clock; };
  QApplication::setActiveWindow(frame);
  frame->OutputEdit(0)->setFocus();
  QTest::keyClick(frame->OutputEdit(0), Qt::Key_A);
  EXPECT_FALSE(app->m_bTipsOn);
  EXPECT_EQ(app->m_dwLastKeyTick, 10000);
  clock = 10800;
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(frame->OutputEdit(0), &move);
  EXPECT_FALSE(app->m_bTipsOn);
  clock = 11001;
  QApplication::sendEvent(frame->OutputEdit(0), &move);
  EXPECT_TRUE(app->m_bTipsOn);
}

TEST_F(KeyRulesTest, F5ContinuesAPausedRunF6StepsAndShiftF5Stops) {
  // The addresses of these two ints only make the stopped pointers non-null, which marks a run as
  // paused. They point at no real node or environment, so nothing the keys reach may read through
  // them.
  int node = 0, environment = 0;
  Process().stoppedNode = reinterpret_cast<ProgramNode*>(&node);
  Process().stoppedEnvironment = reinterpret_cast<CEnvironmentCore*>(&environment);
  // -1 means that no command was given; 0 would not do, since it is what F5 sets to continue. It
  // is restored before each key so that every check sees the result of its own key.
  Process().stopCommand = -1;
  auto* edit = new QLineEdit(frame->leftTabs());
  frame->leftTabs()->addTab(edit, "edit");
  frame->leftTabs()->setCurrentWidget(edit);
  QApplication::setActiveWindow(frame);
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  // Shift+F5 and F6 are not the input rule's but the stop-point bar's
  // shortcuts (Stop and Next step).
  QTest::keyClick(edit, Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(Process().stopCommand, 2);
  Process().stopCommand = -1;
  QTest::keyClick(edit, Qt::Key_F6);
  EXPECT_EQ(Process().stopCommand, 1);
  Process().stopCommand = -1;
  QTest::keyClick(edit, Qt::Key_F5);
  EXPECT_EQ(Process().stopCommand, 0);
  // Both pointers refer to locals of this test and must be cleared before it returns, or Process()
  // would keep dangling addresses.
  Process().stoppedNode = nullptr;
  Process().stoppedEnvironment = nullptr;
  Process().stopCommand = -1;
}

TEST_F(KeyRulesTest, EscapeClosesTheOutputBarAndCtrlTabCyclesItsTabs) {
  frame->SendCommand(10020);
  ASSERT_TRUE(frame->m_wndOutputBar->isVisible());
  QApplication::setActiveWindow(frame);
  QPlainTextEdit* debug = frame->OutputEdit(0);
  debug->setFocus();
  ASSERT_EQ(frame->outputTabs()->currentIndex(), 0);
  QTest::keyClick(debug, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(frame->outputTabs()->currentIndex(), 1);
  // The focus widget is asked for again before each key, because switching tabs can move the focus
  // to another page.
  QWidget* focus = QApplication::focusWidget();
  // Qt reports Shift+Tab as Key_Backtab, so that is the key to send. The first press goes from tab
  // 1 to 0, the second from 0 round to 2.
  QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(frame->outputTabs()->currentIndex(), 2);  // wraps from the first to the last
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(frame->m_wndOutputBar->isVisible());
}

// CycleTab returns whether it changed tabs, and its second argument asks for the backward
// direction. With no tabs there is no index to wrap to, so it must return false.
TEST_F(KeyRulesTest, CycleTabLeavesAnEmptyTabWidgetAlone) {
  QTabWidget empty;
  EXPECT_FALSE(AppInputRules::CycleTab(&empty, false));
  QTabWidget tabs;
  // addTab takes ownership of the page, so the tab widget deletes these when it goes out of scope.
  tabs.addTab(new QWidget, "a");
  tabs.addTab(new QWidget, "b");
  tabs.addTab(new QWidget, "c");
  EXPECT_TRUE(AppInputRules::CycleTab(&tabs, true));
  EXPECT_EQ(tabs.currentIndex(), 2);  // Ctrl+Shift+Tab on the first tab selects the last
  EXPECT_TRUE(AppInputRules::CycleTab(&tabs, false));
  EXPECT_EQ(tabs.currentIndex(), 0);
}

using SelectorTest = WorkbenchTest;

TEST_F(SelectorTest, GrowthAndPriorityItemsSetTheirOptions) {
  // -1 is no growth value, so the check for 3 passes only if the signal really was sent.
  int notified = -1;
  QObject::connect(frame, &CMainFrame::growthNotationChanged, [&](int n) { notified = n; });
  frame->SendCommand(33203);
  EXPECT_EQ(app->m_iGrowRate, 3);
  EXPECT_EQ(notified, 3);
  EXPECT_TRUE(frame->router().query(33203).checked);
  EXPECT_FALSE(frame->router().query(33200).checked);
  frame->m_Time[4] = 4;
  // The text of 32975 follows the chosen notation: 倍数1 while 33203 is in force, 增长4 after 33202.
  // After 33200 the item is no longer checked.
  CommandState growth = frame->router().query(32975);
  EXPECT_TRUE(growth.checked);
  EXPECT_EQ(growth.text, QString::fromUtf8("倍数1"));
  frame->SendCommand(33202);
  EXPECT_EQ(frame->router().query(32975).text, QString::fromUtf8("增长4"));
  frame->SendCommand(33200);
  EXPECT_FALSE(frame->router().query(32975).checked);

  frame->SendCommand(33049);
  EXPECT_EQ(app->m_nPriorityData, 1);
  EXPECT_TRUE(frame->router().query(33049).checked);
  EXPECT_FALSE(frame->router().query(61495).enabled);  // the project has no variables
}

}  // namespace
