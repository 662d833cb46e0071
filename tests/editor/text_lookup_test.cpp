// Reading texts for look-ups: words and their delimiters, the reach of 20
// characters, when a selection is meant, the hover rule that expressions
// are never looked up, data-command captions, a matrix as text and the
// bookmark heading; and the same through a text view under the mouse.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "editor/logic/TextLookup.h"
#include "editor/tips/RichTextLookup.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "tests/support/FakeWorkbench.h"

namespace {

// Checks the look-up functions first on plain strings with character positions, then through a
// shown QTextEdit with the real mouse pointer over a character. The string tests pass a window
// around a position to WordAround, or call the hover, caption and matrix text functions directly.
// The view tests share a fixture whose symbol house holds one scalar, GDP, reached through a
// workbench. They must place the pointer before they ask for a text or a variable, since the
// answer depends on where it is.
std::u16string Word(const std::u16string& text, std::size_t p, int& left, int& right) {
  // Near the start the window begins at 0, since p - 20 would wrap round in the unsigned size_t: p
  // = 6 gives six characters before and up to 20 after.
  const std::size_t from = p > 20 ? p - 20 : 0;
  return WordAround(std::u16string_view(text).substr(from, p - from), std::u16string_view(text).substr(p, 20), left,
                    right);
}

TEST(TextLookup, WordsEndAtDelimitersAndReachTwentyCharacters) {
  int left = 0, right = 0;
  const std::u16string text = u"Y = GDP_1.2#$?+CPI;";
  EXPECT_EQ(Word(text, 6, left, right), u"GDP_1.2#$?") << "letters, digits, . _ # $ ? belong to words";
  // Both numbers count from position 6, the P: G and D lie before it, and P_1.2#$? makes eight
  // from there on.
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 8);
  EXPECT_EQ(Word(text, 15, left, right), u"CPI");
  for (char16_t c : std::u16string(u" \n\r\t!\"%&'()=-~\\{[}]*+><,:/;@\u2028\u2029\uFFFC"))
    EXPECT_TRUE(IsWordDelimiter(c)) << int(c);
  EXPECT_FALSE(IsWordDelimiter(u'国'));
  // A name at a line start of rich text, after a chart: cut out alone.
  const std::u16string rich = u"chart\uFFFC2.55\u2029m = 1";
  EXPECT_EQ(Word(rich, 11, left, right), u"m");
  EXPECT_EQ(Word(rich, 7, left, right), u"2.55");
  const std::u16string thirty(30, u'a');
  EXPECT_EQ(Word(thirty, 15, left, right).size(), 30u);
  const std::u16string long50(50, u'a');
  EXPECT_EQ(Word(long50, 25, left, right).size(), 40u) << "20 letters each side";
}

// The mouse position must lie between the first two numbers, the fourth number must stay below 40,
// and either flag alone rules the selection out.
TEST(TextLookup, ASelectionIsMeantWhenTheMouseIsInItAndItIsShort) {
  EXPECT_TRUE(SelectionIsHoverText(10, 20, 15, 39, false, false));
  EXPECT_FALSE(SelectionIsHoverText(10, 20, 15, 40, false, false));
  EXPECT_FALSE(SelectionIsHoverText(10, 20, 25, 1, false, false));
  EXPECT_FALSE(SelectionIsHoverText(10, 20, 15, 1, true, false));
  EXPECT_FALSE(SelectionIsHoverText(10, 20, 15, 1, false, true));
}

TEST(TextLookup, HoverLooksUpNamesOnly) {
  EXPECT_TRUE(IsHoverNameText(u"GDP"));
  EXPECT_FALSE(IsHoverNameText(u""));
  EXPECT_FALSE(IsHoverNameText(u"A=B"));
  EXPECT_FALSE(IsHoverNameText(u"LOG(X)"));
  EXPECT_TRUE(IsHoverNameText(std::u16string(259, u'a')));
  EXPECT_FALSE(IsHoverNameText(std::u16string(260, u'a')));
}

TEST(TextLookup, DataCommandCaptions) {
  EXPECT_EQ(DataCommandCaption("查看工程数据(&D)", "GDP"), "\"GDP\" 查看工程数据(&D)");
  // Spaces are dropped from an expression, and 40 letters shrink to the first 30 with six dots
  // before the closing quote.
  EXPECT_EQ(DataCommandExpressionCaption("查看工程数据(&D)", "A + B"), "\"A+B\"=?... 查看工程数据(&D)");
  EXPECT_EQ(DataCommandExpressionCaption("X", std::string(40, 'a')), "\"" + std::string(30, 'a') + "......\"=?... X");
}

TEST(TextLookup, MatrixAsText) {
  Matrix dated(2, 2);
  dated.set_name("M");
  // Values are stored column by column: 2.45 and 2.55 are column A, -2.7 and 1 column B. With the
  // digits argument 0 they print as 2 and 3, -3 and 1.
  dated.data()[0] = 2.45;
  dated.data()[1] = 2.55;
  dated.data()[2] = -2.7;
  dated.data()[3] = 1;
  dated.labels()->m_TimePeriod = TimePeriod(1990, 1, 1991, 1, 1);
  dated.labels()->m_ColumnTexts = {"A\nnote\n", "B\n"};
  EXPECT_EQ(MatrixTextForView(dated, 0, 6), "\n\tM\n\tA\tB\n\tnote\n[1990]\t2\t-3\n[1991]\t3\t1\n");

  Matrix plain(2, 2);
  plain.labels()->m_ColumnTexts = {"X\n"};
  plain.labels()->m_RowNames = {"first\n"};
  // Without a matrix name the heading line falls away, and the second row and column, which have
  // no label, print their number 2.
  EXPECT_EQ(MatrixTextForView(plain, 3, 6), "\tX\t2\nfirst\t0.00\t0.00\n2\t0.00\t0.00\n")
      << "a column without a name prints its index";
}

TEST(TextLookup, BookmarkHeading) {
  const std::string line(60, '/');
  EXPECT_EQ(BookmarkHeadingText("Regression", 3, "GDP"), "\n" + line + "\n!!Regression 3 GDP\n" + line + "\n");
}

class TextViewLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    house.CreateVariable("GDP", tok::SCALAR_NAME)->SetScalar(1.0);
    view = std::make_unique<QTextEdit>();
    view->setPlainText("X = GDP + CPI\nshort");
    view->resize(500, 200);
    view->show();
    QTest::qWaitForWindowExposed(view.get());
  }
  // Puts the mouse over character position p.
  void MouseAt(int p) {
    QTextCursor cursor(view->document());
    cursor.setPosition(p);
    // The caret rectangle lies at the left edge of character p, in viewport coordinates; two
    // pixels to the right put the pointer on that character rather than on its border.
    QCursor::setPos(view->viewport()->mapToGlobal(view->cursorRect(cursor).center() + QPoint(2, 0)));
  }

  struct Bench : FakeWorkbench {
    explicit Bench(CSymbolHouse* h) : house(h), evaluation(UiDataSources{[h] { return h; }, {}}) {}
    CUiEvaluation* Evaluation() override { return &evaluation; }
    CSymbolHouse* ProjectData() override { return house; }
    CSymbolHouse* house;
    CUiEvaluation evaluation;
  };
  // Declared before bench, so destroyed after it: bench and the lambda in its evaluation keep a
  // plain pointer to the house.
  CSymbolHouse house;
  Bench bench{&house};
  std::unique_ptr<QTextEdit> view;
};

TEST_F(TextViewLookupTest, TheWordUnderTheMouse) {
  LookupHit hit;
  MouseAt(5);
  EXPECT_EQ(GetTextUnderMouse(view.get(), hit, true), "GDP");
  EXPECT_EQ(hit.start, 4);
  EXPECT_EQ(hit.end, 7);
  CVariable* v = FindVariableUnderMouse(view.get(), 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetName(), "GDP");
  MouseAt(15);
  EXPECT_EQ(GetTextUnderMouse(view.get(), hit, true), "short") << "a word at a line start stands alone";
  EXPECT_EQ(hit.start, 14);
  // Far right of the short last line: no word.
  QTextCursor end(view->document());
  end.setPosition(19);
  QCursor::setPos(view->viewport()->mapToGlobal(view->cursorRect(end).center() + QPoint(80, 0)));
  EXPECT_TRUE(GetTextUnderMouse(view.get(), hit, true).isEmpty());
}

TEST_F(TextViewLookupTest, AnExpressionUnderTheMouseIsNotEvaluated) {
  view->setPlainText("GDP+1");
  QTextCursor selection(view->document());
  selection.setPosition(0);
  selection.setPosition(5, QTextCursor::KeepAnchor);
  view->setTextCursor(selection);
  MouseAt(2);
  LookupHit hit;
  // With false as the last argument the selection around the mouse comes back whole, yet the
  // variable look-up below goes by the single name at position 2.
  EXPECT_EQ(GetTextUnderMouse(view.get(), hit, false), "GDP+1");
  CVariable* v = FindVariableUnderMouse(view.get(), 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetName(), "GDP") << "the name under the mouse, not the selected sum";
  EXPECT_EQ(bench.evaluation.Environment(), nullptr) << "no evaluation environment was made";

  DataCommands commands;
  CommandState state;
  commands.Update(view.get(), 10070, QStringLiteral("查看工程数据(&D)"), state);
  EXPECT_EQ(state.text.toStdString(), "\"GDP+1\"=?... 查看工程数据(&D)");
  EXPECT_TRUE(state.enabled);
  EXPECT_EQ(bench.evaluation.Environment(), nullptr) << "a menu's state evaluates nothing";
}

}  // namespace
