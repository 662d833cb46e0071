// The rich-text view: positions count characters, typing groups undo by
// words, Tab indents whole lines, replace all counts what it replaced in
// the scope it says, page setup keeps unchanged margins exactly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "app/ui/MessageBox.h"
#include "editor/logic/PageSetupRules.h"
#include "editor/richtext/CWordPadDoc.h"
#include "editor/richtext/CWordPadView.h"
#include "tests/support/FakeWorkbench.h"

namespace {

// The fixture keeps one document and one view for the whole test, so a test with several cases
// must set the text again for each. Messages are recorded, not shown.
class WordPadViewTest : public ::testing::Test {
 protected:
  WordPadViewTest() : view(&doc) {
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      messages << text;
      return 1;
    });
    view.resize(500, 300);
  }
  // The destructor's body runs before the members are destroyed, so the hook is gone while the
  // list it writes to still exists.
  ~WordPadViewTest() override { SetMessageBoxHook(previousHook); }

  FakeWorkbench workbench;
  CWordPadDoc doc;
  // Declared after the document it is built on, so it is constructed later and destroyed earlier.
  // Keep this order.
  CWordPadView view;
  QStringList messages;
  MessageBoxHook previousHook;
};

}  // namespace

TEST_F(WordPadViewTest, PositionsCountALineBreakAndAChineseCharacterOnce) {
  view.SetWindowText(QString::fromUtf8("模型 A\r\nB = 1;\r\n\r\nC"));
  // The lines hold 4, 6, 0 and 1 characters, and the three breaks count one each: 4 + 6 + 0 + 1 +
  // 3 = 14, although each break was set as CR LF.
  EXPECT_EQ(view.GetTextLength(), 14);
  EXPECT_EQ(view.GetWindowText(), QString::fromUtf8("模型 A\r\nB = 1;\r\n\r\nC"));
  EXPECT_EQ(view.GetPlainText(), QString::fromUtf8("模型 A\nB = 1;\n\nC"));
  EXPECT_EQ(view.GetLineCount(), 4);
  EXPECT_EQ(view.LineIndex(1), 5);
  EXPECT_EQ(view.LineFromChar(5), 1);
  // Position 4 is the break itself and still belongs to the line it ends; position 5 is the first
  // of the next line.
  EXPECT_EQ(view.LineFromChar(4), 0);
  EXPECT_EQ(view.LineLength(1), 6);
  EXPECT_EQ(view.GetTextRange(3, 7), "A\nB ");
  view.SetSel(5, 8);
  EXPECT_EQ(view.GetSelText(), "B =");
  // Three characters give way to three, since CR LF counts once, so the caret ends at 5 + 3 = 8.
  view.ReplaceSel("X\r\nY");
  EXPECT_EQ(view.GetPlainText(), QString::fromUtf8("模型 A\nX\nY 1;\n\nC"));
  int start = 0, end = 0;
  view.GetSel(start, end);
  EXPECT_EQ(start, 8);
  EXPECT_EQ(end, 8);
  // An end of -1 stands for the end of the text.
  view.SetSel(0, -1);
  EXPECT_EQ(view.selectionEnd(), view.GetTextLength());
}

TEST_F(WordPadViewTest, TypingUndoesWordByWordInProgramViews) {
  view.EnableProgramEditing(true);
  view.setFocus();
  QTest::keyClicks(&view, "one two three");
  EXPECT_EQ(view.GetPlainText(), "one two three");
  // Each word and each blank is a step of its own, so three words take five undos.
  const QStringList expected = {"one two ", "one two", "one ", "one", ""};
  for (const QString& text : expected) {
    view.handleCommand(57643);
    EXPECT_EQ(view.GetPlainText(), text);
  }
  EXPECT_EQ(doc.textDocument()->availableUndoSteps(), 0);
  EXPECT_FALSE(doc.IsModified()) << "undone back to the start is unmodified";
}

TEST_F(WordPadViewTest, TabIndentsAndShiftTabOutdentsWholeSelectedLines) {
  view.EnableProgramEditing(true);
  view.SetWindowText("l0\nl1\nl2\nl3\nl4\nl5\nl6");
  // Lines 3 to 5 completely: from the start of line 3 to the start of line 6.
  view.SetSel(view.LineIndex(3), view.LineIndex(6));
  QTest::keyClick(&view, Qt::Key_Tab);
  EXPECT_EQ(view.GetPlainText(), "l0\nl1\nl2\n\tl3\n\tl4\n\tl5\nl6");
  // The selection grows with the text: its start stays at 9, before the first new tab, and its end
  // moves from 18 to 21. The same lines can therefore be outdented at once.
  EXPECT_EQ(view.selectionStart(), view.LineIndex(3));
  EXPECT_EQ(view.selectionEnd(), view.LineIndex(6));
  // Qt reports Shift+Tab as its own key, Key_Backtab, not as Key_Tab with a modifier.
  QTest::keyClick(&view, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(view.GetPlainText(), "l0\nl1\nl2\nl3\nl4\nl5\nl6");
  // A selection starting inside a line leaves that line; the first line of
  // the text is indented like any other.
  view.SetSel(1, view.LineIndex(2));
  QTest::keyClick(&view, Qt::Key_Tab);
  EXPECT_EQ(view.GetPlainText(), "l0\n\tl1\nl2\nl3\nl4\nl5\nl6");
  view.SetSel(0, view.LineIndex(1));
  QTest::keyClick(&view, Qt::Key_Tab);
  EXPECT_EQ(view.GetPlainText(), "\tl0\n\tl1\nl2\nl3\nl4\nl5\nl6");
}

TEST_F(WordPadViewTest, ReturnCarriesTheTabsOfTheLineBefore) {
  view.EnableProgramEditing(true);
  view.SetWindowText("\t\tIF x;\n    y");
  view.SetSel(view.LineIndex(1) - 1, view.LineIndex(1) - 1);
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(view.GetLineText(1), "\t\t");
  view.SetSel(view.GetTextLength(), view.GetTextLength());
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(view.GetLineText(3), "") << "blanks are not carried";
}

TEST_F(WordPadViewTest, ReplaceAllCountsAndKeepsToItsScope) {
  struct Case {
    const char* name;
    // A selection limits the replacing only when it reaches over a line break; within one line it
    // is ignored.
    int start, end;           // selection before
    const char* expected;
    int count;
    const char* message;      // string that heads the message
  };
  // The matches start at 0, 3, 6, 9 and 12. The selection from 3 to 9 takes in those at 3 and 6;
  // the one at 9 starts where the selection ends and stays.
  const QString text = "ab ab\nab ab\nab";
  const Case cases[] = {
      {"no selection: the whole text", 0, 0, "xyz xyz\nxyz xyz\nxyz", 5, "Corbelline"},
      {"a one-line selection late in the text still means all of it", 13, 14, "xyz xyz\nxyz xyz\nxyz", 5,
       "Corbelline"},
      {"a selection over two lines: only inside it", 3, 9, "ab xyz\nxyz ab\nab", 2, "正文"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.SetWindowText(text);
    view.SetSel(c.start, c.end);
    messages.clear();
    EXPECT_EQ(view.OnReplaceAll("ab", "xyz", false, false), c.count);
    EXPECT_EQ(view.GetPlainText(), QString(c.expected));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message)));
    EXPECT_TRUE(messages[0].contains(QString("(Replaced Number= %1)").arg(c.count)));
    EXPECT_TRUE(messages[0].contains("ab"));
  }
  // The selection scope's end follows the replacements.
  view.SetWindowText(text);
  view.SetSel(3, 9);
  view.OnReplaceAll("ab", "xyz", false, false);
  // Two replacements, each one character longer, stretch the selection from 6 characters to 8. An
  // end left at its old place would cut the result short.
  EXPECT_EQ(view.GetSelText(), "xyz\nxyz ");
  // Nothing found: nothing changes, and the message says none was replaced.
  messages.clear();
  view.SetWindowText(text);
  EXPECT_EQ(view.OnReplaceAll("zz", "y", false, false), 0);
  EXPECT_EQ(view.GetPlainText(), text);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("(Replaced Number= 0)"));
  // One undo takes the whole replace all back.
  view.SetWindowText(text);
  view.OnReplaceAll("ab", "q", false, false);
  view.handleCommand(57643);
  EXPECT_EQ(view.GetPlainText(), text);
}

TEST_F(WordPadViewTest, ReplaceAndFindRespectCaseAndWords) {
  view.SetWindowText("Cat cat category");
  view.SetSel(0, 0);
  EXPECT_TRUE(view.FindText("cat", true, false));
  // With case respected the capitalised word at 0 is passed over, and the match is the one at 4.
  EXPECT_EQ(view.selectionStart(), 4);
  // This replaces the selected match and then moves on to the next. Whole words are not asked for,
  // so the start of the longer last word counts as a match.
  EXPECT_TRUE(view.OnReplaceSel("cat", true, true, false, "dog"));
  EXPECT_EQ(view.GetPlainText(), "Cat dog category");
  EXPECT_EQ(view.GetSelText(), "cat") << "the next one is selected";
  view.SetSel(0, 0);
  EXPECT_EQ(view.OnReplaceAll("cat", "x", false, true), 1) << "whole words only: Cat";
}

TEST_F(WordPadViewTest, SuperscriptTogglesAndPageBreakIsAFormFeed) {
  view.SetWindowText("x2");
  view.SetSel(1, 2);
  view.handleCommand(6031);
  // The effects are a set of bits, so the test masks out the one it is about.
  EXPECT_EQ(view.GetSelectionCharFormat().dwEffects & cfe::kSuperscript, cfe::kSuperscript);
  view.handleCommand(6031);
  EXPECT_EQ(view.GetSelectionCharFormat().dwEffects & cfe::kSuperscript, 0u);
  view.SetSel(1, 1);
  view.InsertPageBreak();
  EXPECT_EQ(view.GetPlainText(), QString("x\f2"));
}

TEST_F(WordPadViewTest, LineNumberModeOnAndOffLeavesIndents) {
  view.SetWindowText("a\nb\nc");
  ParaFormatRecord pf;
  // The mask names the fields of the record that count; the paragraph keeps its other settings.
  pf.dwMask = ParaFormatRecord::kStartIndent | ParaFormatRecord::kOffset;
  pf.dxStartIndent = 360;
  pf.dxOffset = 0;
  view.SetSel(0, 0);
  view.SetParaFormat(pf);
  view.handleCommand(5070);
  // The mode adds 288 to the paragraph's own 360. Switching it off must take away just that, so
  // the first paragraph returns to 360 and the third to 0, not both to one value.
  EXPECT_EQ(view.GetParaFormatSelection().dxStartIndent, 648);
  view.handleCommand(5070);
  view.SetSel(0, 0);
  EXPECT_EQ(view.GetParaFormatSelection().dxStartIndent, 360);
  view.SetSel(view.LineIndex(2), view.LineIndex(2));
  EXPECT_EQ(view.GetParaFormatSelection().dxStartIndent, 0);
}

TEST(PageSetupRules, MarginsDoNotDriftThroughAnUnchangedDialog) {
  const MarginUnit metric = PageSetupUnit(1), inches = PageSetupUnit(0);
  EXPECT_EQ(MarginForDisplay(1800, metric), 3180) << "3175 hundredths of a millimetre, rounded to tens";
  // The old twips are passed in because the display loses precision: 3180 converted back would
  // give 1803. A value equal to what was shown means the user changed nothing.
  EXPECT_EQ(MarginFromDisplay(1800, 3180, metric), 1800) << "unchanged: the twips stay";
  EXPECT_EQ(MarginFromDisplay(1800, 2000, metric), 1134) << "20 mm";
  EXPECT_EQ(MarginForDisplay(1440, inches), 1000);
  EXPECT_EQ(MarginFromDisplay(1440, 1000, inches), 1440);
  // 1254 becomes 1250, and 1.25 inches are 1800 twips; without the rounding it would be 1806.
  EXPECT_EQ(MarginFromDisplay(1440, 1254, inches), 1800) << "a typed value is rounded to tens first";
  // Small values matter most here: 1 twip is displayed as 0 in both units and must still come back
  // as 1.
  for (int twips : {0, 1, 720, 1134, 1417, 1800, 2000, 2880})
    for (const MarginUnit unit : {metric, inches})
      EXPECT_EQ(MarginFromDisplay(twips, MarginForDisplay(twips, unit), unit), twips) << twips;
}
