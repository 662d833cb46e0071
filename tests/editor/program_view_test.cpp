// The program view without the workbench: colours by category on a
// fixture, colouring that follows an edit as far as it reaches, colours
// that make no undo step and no modification, case corrections that do,
// line marks that move with their lines, the line and column of the status
// bar, the keyword popup, and the frame's placement and title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

#include "app/ui/MessageBox.h"
#include "editor/logic/EditScanner.h"
#include "editor/program/CKeywordPopupDlg.h"
#include "editor/program/CMathDoc.h"
#include "editor/program/CMathFrame.h"
#include "editor/program/CMathView.h"
#include "editor/program/ProgramHighlighter.h"
#include "tests/support/FakeWorkbench.h"

namespace {

class ProgramViewTest : public ::testing::Test {
 protected:
  ProgramViewTest() : doc(std::make_unique<CMathDoc>()), view(new CMathView(doc.get())) {
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      messages << text;
      return 1;
    });
    view->resize(600, 400);
    view->show();
    (void)QTest::qWaitForWindowExposed(view);
  }
  ~ProgramViewTest() override {
    delete view;
    doc.reset();
    SetMessageBoxHook(previousHook);
  }

  // The category the highlighter gave the character at a position, once
  // its line is scrolled into sight and painted, as a user sees it.
  int KindAt(int position) const {
    QTextCursor at(view->document());
    at.setPosition(position);
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->value() + view->cursorRect(at).top());
    view->viewport()->repaint();
    const QTextBlock block = view->document()->findBlock(position);
    return ProgramHighlighter::KindAt(block, position - block.position());
  }
  int KindOf(const QString& part, int from = 0) const {
    const int at = view->GetPlainText().indexOf(part, from, Qt::CaseInsensitive);
    EXPECT_GE(at, 0) << part.toStdString();
    return KindAt(at);
  }

  FakeWorkbench workbench;
  std::unique_ptr<CMathDoc> doc;
  CMathView* view;
  QStringList messages;
  MessageBoxHook previousHook;
};

}  // namespace

TEST_F(ProgramViewTest, ColoursFollowTheCategoriesOfAFixture) {
  view->setProgramText(
      "x = Log(y) + 12.5; // note\n"
      "/* a block\n"
      "   comment */ s = \"text\";\n"
      "!! section\n"
      "PRINT x;\n");
  struct Case {
    const char* part;
    int kind;
  } cases[] = {
      {"x =", kEditProgramName}, {"Log", kEditKeyword},       {"12.5", kEditNumber},
      {"+", kEditOther},         {"// note", kEditLineComment}, {"a block", kEditBlockComment},
      {"comment */", kEditBlockComment}, {"\"text\"", kEditString}, {"section", kEditBookmarkComment},
      {"PRINT", kEditKeyword},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOf(c.part), c.kind) << c.part;
  // The colour shown is the category's.
  const QTextBlock first = view->document()->firstBlock();
  bool sawKeywordColour = false;
  for (const QTextLayout::FormatRange& range : first.layout()->formats())
    if (range.start == 4 && range.format.foreground().color() ==
                                view->Highlighter()->CategoryColors()[kEditKeyword])
      sawKeywordColour = true;
  EXPECT_TRUE(sawKeywordColour);
}

TEST_F(ProgramViewTest, AnEditRecoloursAsFarAsItReaches) {
  QString text;
  for (int i = 0; i < 50; ++i) text += QString("a%1 = %1;\n").arg(i);
  view->setProgramText(text);
  const int late = view->LineIndex(40);
  EXPECT_EQ(KindAt(late), kEditProgramName);
  // Opening a block comment on line 2 turns every later line into comment ...
  view->SetSel(view->LineIndex(2), view->LineIndex(2));
  QTest::keyClicks(view, "/*");
  EXPECT_EQ(KindAt(view->LineIndex(40)), kEditBlockComment);
  // ... and closing it on line 10 gives the lines after it their colours back.
  view->SetSel(view->LineIndex(10), view->LineIndex(10));
  QTest::keyClicks(view, "*/");
  EXPECT_EQ(KindAt(view->LineIndex(5)), kEditBlockComment);
  EXPECT_EQ(KindAt(view->LineIndex(40)), kEditProgramName);
}

TEST_F(ProgramViewTest, ColoursMakeNoUndoStepAndNoModification) {
  view->setProgramText("x = Log(y);\n");
  view->document()->clearUndoRedoStacks();
  view->document()->setModified(false);
  doc->SetModifiedFlag(false);
  view->Highlighter()->rehighlight();
  view->RunAutoFormat(false, false);
  EXPECT_FALSE(view->document()->isUndoAvailable());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ProgramViewTest, ACaseCorrectionMarksTheDocumentModifiedAndUndoesInOneStep) {
  view->SetWindowText("Total = 1;\ntotal = TOTAL + 1;\n");
  view->document()->clearUndoRedoStacks();
  view->document()->setModified(false);
  doc->SetModifiedFlag(false);
  view->RunAutoFormat(false, false);
  EXPECT_EQ(view->GetPlainText(), "Total = 1;\nTotal = Total + 1;\n");
  EXPECT_TRUE(doc->IsModified());
  view->document()->undo();
  EXPECT_EQ(view->GetPlainText(), "Total = 1;\ntotal = TOTAL + 1;\n");
}

TEST_F(ProgramViewTest, MarksMoveWithTheirLines) {
  view->SetWindowText("a = 1;\nb = 2;\nc = 3;\nd = 4;\ne = 5;\n");
  view->m_arrBookmarks = {1, 3};
  view->m_arrStopLines = {2};
  // Two lines typed before line 1 push the marks of line 1 and below down.
  view->SetSel(view->LineIndex(1), view->LineIndex(1));
  QTest::keyClicks(view, "x = 0;");
  QTest::keyClick(view, Qt::Key_Return);
  QTest::keyClicks(view, "y = 0;");
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(view->m_arrBookmarks, (QVector<quint16>{3, 5}));
  EXPECT_EQ(view->m_arrStopLines, QVector<quint16>{4});
  // Removing them brings the marks back.
  view->SetSel(view->LineIndex(1), view->LineIndex(3));
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(view->m_arrBookmarks, (QVector<quint16>{1, 3}));
  EXPECT_EQ(view->m_arrStopLines, QVector<quint16>{2});
}

TEST_F(ProgramViewTest, BookmarksToggleAndTheirKeysWrapAround) {
  view->SetWindowText("a\nb\nc\nd\n");
  view->SetSel(view->LineIndex(1), view->LineIndex(1));
  view->handleCommand(10074);
  view->SetSel(view->LineIndex(3), view->LineIndex(3));
  view->handleCommand(10074);
  EXPECT_EQ(view->m_arrBookmarks, (QVector<quint16>{1, 3}));
  view->handleCommand(10098);  // next after the last: the first
  EXPECT_EQ(view->LineFromChar(-1), 1);
  view->handleCommand(10099);  // previous before the first: the last
  EXPECT_EQ(view->LineFromChar(-1), 3);
  view->handleCommand(10074);
  EXPECT_EQ(view->m_arrBookmarks, QVector<quint16>{1});
  view->handleCommand(10215);  // a stop line on the caret line, and off again
  EXPECT_EQ(view->m_arrStopLines, QVector<quint16>{3});
  view->handleCommand(10215);
  EXPECT_TRUE(view->m_arrStopLines.isEmpty());
}

TEST_F(ProgramViewTest, TheStatusBarTellsLineAndColumn) {
  view->SetWindowText("abc\ndefgh\nij\n");
  struct Case {
    int start, end;
    const char* text;
  } cases[] = {
      {0, 0, "Ln=1, Col=1"},
      {6, 6, "Ln=2, Col=3"},
      {4, 7, "Ln=2, Col=1-3"},
      {1, 11, "Ln/Col=1/2-3/1"},
  };
  for (const Case& c : cases) {
    view->SetSel(c.start, c.end);
    EXPECT_EQ(CRightMathView::LineColumnText(view->GetSelectionLineInfo()), c.text) << c.start << "-" << c.end;
  }
}

TEST_F(ProgramViewTest, TheKeywordPopupFollowsTheWordAndReplacesIt) {
  view->show();
  view->SetWindowText("x = pri");
  view->SetSel(7, 7);
  view->setFocus();
  view->handleCommand(10107);
  CKeywordPopupDlg* popup = CKeywordPopupDlg::Existing();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->TargetView(), view);
  ASSERT_NE(popup->List()->currentItem(), nullptr);
  EXPECT_TRUE(popup->List()->currentItem()->text().startsWith("pri", Qt::CaseInsensitive));
  // Typing goes on in the view and the selection follows it.
  QTest::keyClick(view, Qt::Key_N);
  EXPECT_EQ(view->GetPlainText(), "x = prin");
  EXPECT_TRUE(popup->List()->currentItem()->text().startsWith("prin", Qt::CaseInsensitive));
  const QString chosen = popup->List()->currentItem()->text();
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(view->GetPlainText(), "x = " + chosen);
  EXPECT_FALSE(popup->isVisible());
  // Escape hides it without a change.
  view->handleCommand(10107);
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(view->GetPlainText(), "x = " + chosen);

  // Keys in the list: letters go on in the view, F7 asks for the entry's
  // text tip and types nothing, Enter accepts.
  view->SetWindowText("z = lo");
  view->SetSel(6, 6);
  view->handleCommand(10107);
  ASSERT_TRUE(popup->isVisible());
  QTest::keyClick(popup->List(), Qt::Key_A);
  EXPECT_EQ(view->GetPlainText(), "z = loa");
  ASSERT_NE(popup->List()->currentItem(), nullptr);
  EXPECT_TRUE(popup->List()->currentItem()->text().startsWith("loa", Qt::CaseInsensitive));
  workbench.Options().m_bTipGraph = 1;
  QTest::keyClick(popup->List(), Qt::Key_F7);
  EXPECT_EQ(workbench.Options().m_bTipGraph, 0);
  EXPECT_EQ(view->GetPlainText(), "z = loa");
  const QString loaded = popup->List()->currentItem()->text();
  QTest::keyClick(popup->List(), Qt::Key_Return);
  EXPECT_EQ(view->GetPlainText(), "z = " + loaded);
  EXPECT_FALSE(popup->isVisible());
}

TEST_F(ProgramViewTest, TheFramePlacementAndTitle) {
  // Without a stored rectangle the frame comes maximized, and says so.
  auto* frame = new CMathFrame(std::move(doc), view);
  EXPECT_EQ(workbench.profile.GetProfileInt("ChildFrameOptions", "Maximized", 0), 1);
  EXPECT_TRUE(frame->m_bMaximized);
  EXPECT_EQ(frame->Doc()->m_nProjectList, 2);
  frame->Doc()->SetTitle(QString::fromUtf8("程序文件1"));
  EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("程序文件1"));
  QTest::keyClicks(view, "x");
  EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("程序文件1*"));
  frame->Doc()->SetModifiedFlag(false);
  delete frame;  // the view and the document go with it
  view = nullptr;
  // A stored rectangle on the screen is kept.
  struct {
    std::int32_t left = 10, top = 20, right = 410, bottom = 320;
  } rect;
  workbench.profile.WriteProfileInt("ChildFrameOptions", "Maximized", 0);
  workbench.profile.WriteProfileBinary("ChildFrameOptions", "FrameRect", &rect, sizeof rect);
  auto second = std::make_unique<CMathDoc>();
  auto* secondView = new CMathView(second.get());
  auto* secondFrame = new CMathFrame(std::move(second), secondView);
  EXPECT_FALSE(secondFrame->m_bMaximized);
  EXPECT_EQ(secondFrame->m_rectPlacement, QRect(QPoint(10, 20), QPoint(409, 319)));
  delete secondFrame;
}

TEST_F(ProgramViewTest, NamesDefinedAfterBangSlashTakeTheDefinitionsFormatLaterOn) {
  view->SetWindowText("x = Beta;\n!/ Beta\ny = BETA;\n");
  // The definition's name is made bold by the user.
  QTextCursor definition(view->document());
  definition.setPosition(13);
  definition.setPosition(17, QTextCursor::KeepAnchor);
  ASSERT_EQ(definition.selectedText(), "Beta");
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  definition.mergeCharFormat(bold);
  view->RunAutoFormat(false, false);
  // The later occurrence takes the first written form and the format; the
  // one before the definition stays as it was.
  EXPECT_EQ(view->GetPlainText(), "x = Beta;\n!/ Beta\ny = Beta;\n");
  auto weight = [this](int position) {
    const QTextBlock block = view->document()->findBlock(position);
    const int offset = position - block.position();
    int found = QFont::Normal;
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
      if (offset >= range.start && offset < range.start + range.length && range.format.hasProperty(QTextFormat::FontWeight))
        found = range.format.fontWeight();
    return found;
  };
  const int later = static_cast<int>(view->GetPlainText().lastIndexOf("Beta"));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(weight(later + k), QFont::Bold) << k;
  EXPECT_EQ(weight(4), QFont::Normal);
}

TEST_F(ProgramViewTest, TextsOverThreeThousandLinesAreFormattedWhenOpenedAndOnF11Only) {
  // A letter-case slip on the last line of a long text.
  QString text;
  for (int i = 0; i < 3499; ++i) text += QString("x%1 = %1;\n").arg(i);
  view->setProgramText(text + "print x1;\n");
  EXPECT_TRUE(view->GetPlainText().endsWith("Print x1;\n"));  // the open formats it
  // A slip typed later is coloured as typed but not corrected after the pause.
  view->SetSel(view->GetTextLength(), view->GetTextLength());
  QTest::keyClicks(view, "print x2;");
  QTest::qWait(view->m_pViewOptions->w8 * 500 + 200);
  EXPECT_TRUE(view->GetPlainText().endsWith("print x2;"));
  // F11 formats it.
  view->handleCommand(6027);
  EXPECT_TRUE(view->GetPlainText().endsWith("Print x2;"));
  // A short text is corrected after the pause.
  view->setProgramText("y = 1;\n");
  view->SetSel(view->GetTextLength(), view->GetTextLength());
  QTest::keyClicks(view, "print y;");
  QTest::qWait(view->m_pViewOptions->w8 * 500 + 200);
  EXPECT_EQ(view->GetPlainText(), "y = 1;\nPrint y;");
}

namespace {

TEST_F(ProgramViewTest, ALongTextIsColouredWhereItIsShown) {
  QString text;
  for (int i = 0; i < 30000; ++i) text += QString("PRINT a%1;\n").arg(i);
  view->setProgramText(text);
  auto kindAt = [this](int line) {
    return ProgramHighlighter::KindAt(view->document()->findBlockByNumber(line), 0);
  };
  view->viewport()->repaint();
  EXPECT_EQ(kindAt(0), kEditKeyword) << "the first screen is coloured";
  EXPECT_EQ(kindAt(15000), -2) << "a line never shown is not";
  // Ctrl+End: the end comes on screen coloured.
  view->setFocus();
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  view->viewport()->repaint();
  EXPECT_EQ(kindAt(29999), kEditKeyword);
  EXPECT_EQ(kindAt(15000), -2);
  // A block comment opened at the top reaches the end's colours.
  view->SetSel(0, 0);
  QTest::keyClicks(view, "/*");
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  view->viewport()->repaint();
  EXPECT_EQ(kindAt(29999), kEditBlockComment);
}

}  // namespace
