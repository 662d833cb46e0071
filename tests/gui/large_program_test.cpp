// A program too large for the rich-text document, driven from the keys of
// the main window in a freshly started workbench: it opens in the view of
// large texts, Ctrl+End and typing add text at its end, Ctrl+S writes the
// file with its line ends and nothing else changed, Ctrl+Z undoes back to
// the saved text, F5 runs the window's text into a result window and the
// status bar tells line and column; the selection runs on its own, a run
// error in the debug output leads back to its line, find and replace all
// work on it, F12 goes to a name's definition and Shift+F12 comes back,
// the commands of rich text are disabled (in the context menu too), a
// modified one asks before it closes; the caret steps over a character outside the basic
// plane whole, Tab indents a block and Return keeps the indent.
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>

#include "../support/gui_fixture.h"
#include "../support/screenshot.h"
#include "app/commands/CommandRouter.h"
#include "app/bars/CDataFormatBar.h"
#include "app/bars/CFontNameComboBox.h"
#include "editor/program/CMathView.h"
#include "editor/program/COutputEdit.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/program/LargeTextView.h"
#include "editor/richtext/CWordPadDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"

namespace {

class LargeProgramTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    m_previousHook = CRunConfirmDlg::SetHook([](CRunConfirmDlg&) { return QDialog::Accepted; });
    frame->resize(900, 600);
    frame->show();
    QApplication::setActiveWindow(frame);
    ASSERT_NE(frame->windowHandle(), nullptr);
  }
  void TearDown() override {
    CRunConfirmDlg::SetHook(m_previousHook);
    boxAnswer = kAnswerNo;  // nothing more is saved
    WorkbenchTest::TearDown();
  }

  QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // 60,000 assignments and a PRINT, each line ended by end.
  QByteArray LargeProgram(const QByteArray& end) {
    QByteArray text = QByteArray("x = 1;" + end).repeated(60000);
    text += "PRINT x*42;" + end;
    return text;
  }
  CMathView* Open(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    auto* doc = qobject_cast<CWordPadDoc*>(app->OpenDocumentFile(path));
    QApplication::processEvents();
    return doc ? dynamic_cast<CMathView*>(doc->GetFirstView()) : nullptr;
  }

  QTemporaryDir folder;
  CRunConfirmDlg::Hook m_previousHook;
};

TEST_F(LargeProgramTest, TypedAtItsEndSavedWithItsLineEndsAndRun) {
  for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n")}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    const QString path = folder.filePath(end == "\n" ? "lf.txt" : "crlf.txt");
    const QByteArray original = LargeProgram(end);
    CMathView* view = Open(path, original);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->LargeView(), nullptr);
    // The rich-text document holds none of it.
    EXPECT_LE(view->document()->characterCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), view->LargeView());

    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(frame->StatusPane1Text(), "Ln=60002, Col=1");
    Type("PRINT 99;");
    EXPECT_EQ(frame->StatusPane1Text(), "Ln=60002, Col=10");
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_TRUE(frame->mdiArea()->activeSubWindow()->windowTitle().endsWith('*'));
    SaveShot(frame, end == "\n" ? "large_program_typed" : "large_program_typed_crlf");

    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_EQ(ReadBytes(path), original + "PRINT 99;");

    // Undo goes back to the file as it was read: modified against the save.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_EQ(view->programText().size(), QString::fromUtf8(LargeProgram("\r\n")).size());
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(view->GetDocument()->IsModified());

    // F5 runs what the window holds.
    Press(Qt::Key_F5);
    CResultFrame* result = CResultFrame::LastActivated();
    ASSERT_NE(result, nullptr);
    const QString log = result->GetView()->toPlainText();
    EXPECT_TRUE(log.contains("42")) << log.right(300).toStdString();
    EXPECT_TRUE(log.contains("99")) << log.right(300).toStdString();
    for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) window->close();
    QApplication::processEvents();
  }
}

TEST_F(LargeProgramTest, FindReplaceAndTheCommandsOfRichText) {
  const QString path = folder.filePath("find.txt");
  CMathView* view = Open(path, LargeProgram("\n"));
  ASSERT_NE(view, nullptr);
  LargeTextView* large = view->LargeView();
  ASSERT_NE(large, nullptr);
  large->setFocus();

  // Run, save and find stay; formats, printing and line marks go grey.
  const CommandRouter& router = frame->router();
  for (int id : {10075, 57603, 57604, 1166, 57636, 57642})
    EXPECT_TRUE(router.query(id).enabled) << id;
  for (int id : {6006, 6008, 57696, 5044, 6033, 57607, 10074, 10215, 6027})
    EXPECT_FALSE(router.query(id).enabled) << id;
  // The context menu is the program view's, with the same rules.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(30, 10), large->viewport()->mapToGlobal(QPoint(30, 10)));
  QApplication::sendEvent(large->viewport(), &click);
  QTest::qWait(20);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList greyed;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && !action->isEnabled()) greyed << action->text();
  EXPECT_TRUE(greyed.contains(QString::fromUtf8("插入或消除书签"))) << greyed.join('|').toStdString();
  menu->close();
  // The format bar's face and size boxes, which such a text cannot take,
  // are grey too.
  auto* formatBar = frame->findChild<CDataFormatBar*>();
  ASSERT_NE(formatBar, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !formatBar->faceBox()->isEnabled(); }, 2000));

  // The selection runs on its own.
  const TextLineStore& store = large->Store();
  large->SetSelection(store.LineStart(59999), store.LineEnd(60000));
  ASSERT_TRUE(router.query(10073).enabled);
  EXPECT_TRUE(frame->SendCommand(10073));
  CResultFrame* result = CResultFrame::LastActivated();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->GetView()->toPlainText().contains("42")) << result->GetView()->toPlainText().toStdString();
  // Back to the program window, as a click on it does.
  QMdiSubWindow* programWindow = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  ASSERT_NE(programWindow, nullptr);
  frame->mdiArea()->setActiveSubWindow(programWindow);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), large);
  large->SetSelection(0, 0);

  EXPECT_TRUE(view->FindText("print", false, false));
  EXPECT_EQ(large->SelectedText(), "PRINT");
  EXPECT_EQ(frame->StatusPane1Text(), "Ln=60001, Col=1-5");
  // The found line came into sight.
  EXPECT_LE(large->FirstVisibleLine(), 60000);
  EXPECT_GT(large->FirstVisibleLine() + large->VisibleLineCount(), 60000);
  EXPECT_FALSE(view->FindText("print", false, false));

  view->m_bQuietReplace = true;
  large->SetSelection(0, 0);
  EXPECT_EQ(view->OnReplaceAll("x = 1;", "y = 2;", true, false), 60000);
  EXPECT_TRUE(view->programText().startsWith("y = 2;\r\ny = 2;\r\n"));
  EXPECT_TRUE(view->programText().endsWith("PRINT x*42;\r\n"));
  // One step undoes it all.
  EXPECT_TRUE(router.query(57643).enabled);
  EXPECT_TRUE(frame->SendCommand(57643));
  EXPECT_FALSE(view->GetDocument()->IsModified());

  // Closing a modified one asks; Cancel keeps the window.
  Press(Qt::Key_Home, Qt::ControlModifier);
  Type("z");
  boxAnswer = kAnswerCancel;
  boxes.clear();
  programWindow->close();
  QApplication::processEvents();
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_TRUE(frame->mdiArea()->subWindowList().contains(programWindow));
}

TEST_F(LargeProgramTest, ARunErrorLeadsBackToItsLine) {
  QByteArray text = QByteArray("x = 1;\n").repeated(60000);
  text += "Param(2.5) = 1;\n";
  CMathView* view = Open(folder.filePath("error.txt"), text);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->LargeView(), nullptr);
  Press(Qt::Key_F5);
  auto* debug = qobject_cast<COutputEdit*>(frame->OutputEdit(0));
  ASSERT_NE(debug, nullptr);
  int line = -1;
  for (QTextBlock block = debug->document()->begin(); block.isValid() && line < 0; block = block.next())
    if (block.text().contains("Error)")) line = block.blockNumber();
  ASSERT_GE(line, 0) << debug->toPlainText().toStdString();
  if (!frame->m_wndOutputBar->isVisible()) frame->SendCommand(10020);  // the output bar, as a user sees it
  QApplication::setActiveWindow(frame);
  QTextCursor at(debug->document()->findBlockByNumber(line));
  debug->setTextCursor(at);
  QTest::mouseDClick(debug->viewport(), Qt::LeftButton, Qt::NoModifier, debug->cursorRect(at).center() + QPoint(4, 0));
  LargeTextView* large = view->LargeView();
  EXPECT_EQ(large->Store().LineOf(large->Caret()), 60000);
  EXPECT_EQ(QApplication::focusWidget(), large);
  EXPECT_LE(large->FirstVisibleLine(), 60000);
  EXPECT_GT(large->FirstVisibleLine() + large->VisibleLineCount(), 60000);
}

TEST_F(LargeProgramTest, TheKeysOfProgramEditing) {
  CMathView* view = Open(folder.filePath("wide.txt"), LargeProgram("\n"));
  ASSERT_NE(view, nullptr);
  LargeTextView* large = view->LargeView();
  ASSERT_NE(large, nullptr);
  Press(Qt::Key_End, Qt::ControlModifier);
  large->ReplaceSelection(QString::fromUtf8("a\xF0\x9F\x98\x80" "b"));  // a, a face beyond U+FFFF, b
  const int end = large->Caret();
  Press(Qt::Key_Left);
  Press(Qt::Key_Left);
  EXPECT_EQ(large->Caret(), end - 3);
  Press(Qt::Key_Right);
  EXPECT_EQ(large->Caret(), end - 1);
  Press(Qt::Key_Backspace);
  EXPECT_TRUE(view->programText().endsWith("\r\nab"));

  // Tab and Shift+Tab indent the selected lines; Return keeps the indent.
  Press(Qt::Key_Home, Qt::ControlModifier);
  Press(Qt::Key_Down, Qt::ShiftModifier);
  Press(Qt::Key_Down, Qt::ShiftModifier);
  Press(Qt::Key_Tab);
  EXPECT_TRUE(view->programText().startsWith("\tx = 1;\r\n\tx = 1;\r\nx = 1;")) << view->programText().left(40).toStdString();
  EXPECT_EQ(large->SelectedText(), "\tx = 1;\n\tx = 1;\n");
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(view->programText().startsWith("x = 1;\r\nx = 1;\r\nx = 1;"));
  Press(Qt::Key_Tab);
  Press(Qt::Key_Home, Qt::ControlModifier);
  Press(Qt::Key_End);
  Press(Qt::Key_Return);
  Type("y");
  EXPECT_TRUE(view->programText().startsWith("\tx = 1;\r\n\ty\r\n\tx = 1;")) << view->programText().left(40).toStdString();
}

TEST_F(LargeProgramTest, F12GoesToTheDefinitionAndShiftF12ComesBack) {
  const QString defs = folder.filePath("defs.txt");
  CMathView* defsView = Open(defs, "a = 1;\nGDP = 100;\n");
  ASSERT_NE(defsView, nullptr);
  frame->mdiArea()->activeSubWindow()->close();  // listed in the project, not shown
  CMathView* view = Open(folder.filePath("use.txt"), LargeProgram("\n") + "y = GDP * 2;\n");
  ASSERT_NE(view, nullptr);
  LargeTextView* large = view->LargeView();
  ASSERT_NE(large, nullptr);
  const int inGdp = large->Store().LineStart(60001) + 5;
  large->SetSelection(inGdp, inGdp);
  Press(Qt::Key_F12);
  QMdiSubWindow* active = frame->mdiArea()->activeSubWindow();
  ASSERT_NE(active, nullptr);
  auto* shown = qobject_cast<CMathView*>(active->widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetDocument()->GetPathName(), defs);
  EXPECT_EQ(shown->selectionStart(), 7);  // the statement GDP = 100
  Press(Qt::Key_F12, Qt::ShiftModifier);
  EXPECT_EQ(frame->mdiArea()->activeSubWindow()->widget(), view);
  EXPECT_EQ(large->Caret(), inGdp);
  EXPECT_EQ(QApplication::focusWidget(), large);
}

TEST_F(LargeProgramTest, AnOrdinaryProgramKeepsTheRichTextView) {
  CMathView* view = Open(folder.filePath("small.txt"), QByteArray("x = 1;\n").repeated(29000));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->LargeView(), nullptr);
  EXPECT_TRUE(frame->router().query(6006).enabled);
  auto* formatBar = frame->findChild<CDataFormatBar*>();
  ASSERT_NE(formatBar, nullptr);
  QTest::qWait(50);
  EXPECT_TRUE(formatBar->faceBox()->isEnabled());
}

}  // namespace
