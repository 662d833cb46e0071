// The line store of large program windows: its line index after edits
// (checked against the lines counted afresh), undo and redo with typing
// steps and the saved mark, positions and lines, search and replace all.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/logic/TextLineStore.h"

namespace {

// The line starts of a text, counted from scratch.
std::vector<int> StartsOf(const std::u16string& text) {
  std::vector<int> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n') starts.push_back(static_cast<int>(i + 1));
  return starts;
}

void ExpectIndexMatches(const TextLineStore& store) {
  const std::vector<int> starts = StartsOf(store.Text());
  ASSERT_EQ(store.LineCount(), static_cast<int>(starts.size()));
  for (int line = 0; line < store.LineCount(); ++line) {
    ASSERT_EQ(store.LineStart(line), starts[line]) << "line " << line;
    const int end = line + 1 < store.LineCount() ? starts[line + 1] - 1 : store.Length();
    ASSERT_EQ(store.LineEnd(line), end) << "line " << line;
  }
}

TEST(TextLineStore, LinesPositionsAndColumns) {
  TextLineStore store(u"ab\n\ncde\n");
  EXPECT_EQ(store.LineCount(), 4);
  EXPECT_EQ(store.Line(0), u"ab");
  EXPECT_EQ(store.Line(1), u"");
  EXPECT_EQ(store.Line(2), u"cde");
  EXPECT_EQ(store.Line(3), u"");
  struct Case {
    int position, line;
  } lines[] = {{-5, 0}, {0, 0}, {2, 0}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {99, 3}};
  for (const Case& c : lines) EXPECT_EQ(store.LineOf(c.position), c.line) << c.position;
  // Columns past a line's end stop at its end; lines past the text at its last.
  EXPECT_EQ(store.PositionOf(2, 1), 5);
  EXPECT_EQ(store.PositionOf(0, 10), 2);
  EXPECT_EQ(store.PositionOf(10, 3), 8);
  EXPECT_EQ(store.Range(6, 2), u"\n\ncd");
  TextLineStore empty;
  EXPECT_EQ(empty.LineCount(), 1);
  EXPECT_EQ(empty.LineOf(0), 0);
  EXPECT_EQ(empty.Line(0), u"");
}

TEST(TextLineStore, EditsKeepTheLineIndex) {
  struct Case {
    const char16_t* text;
    int start, end;
    const char16_t* with;
    const char16_t* after;
  } cases[] = {
      {u"x = 1;\ny = 2;", 13, 13, u"\nz", u"x = 1;\ny = 2;\nz"},  // typed at the end
      {u"a\nb\nc", 1, 4, u"", u"ac"},                            // lines joined
      {u"a\nb\nc", 2, 3, u"1\n2\n3", u"a\n1\n2\n3\nc"},            // lines split
      {u"a\nb", 1, 2, u"", u"ab"},                               // the break removed
      {u"abc", 3, 0, u"X", u"X"},                                // ends in either order
      {u"", 0, 0, u"\n\n", u"\n\n"},
  };
  for (const Case& c : cases) {
    TextLineStore store(c.text);
    store.Replace(c.start, c.end, c.with);
    EXPECT_EQ(store.Text(), std::u16string(c.after));
    ExpectIndexMatches(store);
    store.Undo();
    EXPECT_EQ(store.Text(), std::u16string(c.text));
    ExpectIndexMatches(store);
  }
}

TEST(TextLineStore, RandomEditsAgreeWithAPlainString) {
  std::mt19937 random(52);
  std::u16string plain = u"x = 1;\ny = 2;\n";
  TextLineStore store(plain);
  const std::u16string pieces[] = {u"", u"a", u"\n", u"b\nc", u"\n\n", u"xyz"};
  for (int i = 0; i < 400; ++i) {
    const int length = static_cast<int>(plain.size());
    const int a = static_cast<int>(random() % (length + 1));
    const int b = std::min(length, a + static_cast<int>(random() % 4));
    const std::u16string& with = pieces[random() % 6];
    plain.replace(a, b - a, with);
    store.Replace(a, b, with, i % 3 ? TextLineStore::Step::kTyping : TextLineStore::Step::kOwn);
    ASSERT_EQ(store.Text(), plain);
  }
  ExpectIndexMatches(store);
  while (store.CanUndo()) store.Undo();
  EXPECT_EQ(store.Text(), u"x = 1;\ny = 2;\n");
  EXPECT_FALSE(store.IsModified());
  while (store.CanRedo()) store.Redo();
  EXPECT_EQ(store.Text(), plain);
  ExpectIndexMatches(store);
}

TEST(TextLineStore, TypingIsOneStepAndTheSavedMarkHolds) {
  TextLineStore store(u"x = 1;\n");
  int at = 7;
  for (char16_t c : std::u16string(u"abc")) {
    const char16_t typed[] = {c, 0};
    at = store.Replace(at, at, typed, TextLineStore::Step::kTyping);
  }
  EXPECT_TRUE(store.IsModified());
  EXPECT_EQ(store.Undo(), 7);
  EXPECT_EQ(store.Text(), u"x = 1;\n");
  EXPECT_FALSE(store.IsModified());
  EXPECT_EQ(store.Redo(), 10);
  // Typing after a save starts a step of its own: its undo is the saved text.
  store.MarkSaved();
  store.Replace(10, 10, u"d", TextLineStore::Step::kTyping);
  store.Undo();
  EXPECT_EQ(store.Text(), u"x = 1;\nabc");
  EXPECT_FALSE(store.IsModified());
  // Typing elsewhere, a line break or an explicit close start new steps.
  store.Replace(0, 0, u"1", TextLineStore::Step::kTyping);
  store.Replace(5, 5, u"2", TextLineStore::Step::kTyping);
  store.Undo();
  EXPECT_EQ(store.Text(), u"1x = 1;\nabc");
  // A new edit after undoing past the save: the saved text is out of reach.
  store.Undo();
  store.Undo();
  store.Replace(0, 0, u"z");
  EXPECT_TRUE(store.IsModified());
  EXPECT_FALSE(store.CanRedo());
  EXPECT_EQ(store.Undo(), 0);
  EXPECT_TRUE(store.IsModified());
}

TEST(TextLineStore, TheUndoLimitDropsTheOldestSteps) {
  TextLineStore store(u"");
  store.SetUndoLimit(2);
  store.Replace(0, 0, u"a");
  store.Replace(1, 1, u"b");
  store.Replace(2, 2, u"c");
  store.Undo();
  store.Undo();
  EXPECT_FALSE(store.CanUndo());
  EXPECT_EQ(store.Text(), u"a");
  // The saved (empty) text went with the dropped step.
  EXPECT_TRUE(store.IsModified());
}

TEST(TextLineStore, FindAndReplaceAll) {
  TextLineStore store(u"PRINT x;\nprint xy;\nx_1 = x;");
  struct Case {
    const char16_t* what;
    int from;
    bool matchCase, wholeWord;
    int start;
  } finds[] = {
      {u"print", 0, false, false, 0}, {u"print", 1, false, false, 9},  {u"print", 0, true, false, 9},
      {u"x", 7, false, true, 25},     {u"x", 0, false, false, 6},      {u"zz", 0, false, false, -1},
      {u"", 0, false, false, -1},     {u";", 26, false, false, 26},
  };
  for (const Case& c : finds)
    EXPECT_EQ(store.Find(c.what, c.from, c.matchCase, c.wholeWord).start, c.start) << c.from << " " << c.start;
  int end = store.Length();
  EXPECT_EQ(store.ReplaceAll(u"x", u"yy", 0, end, false, true), 2);
  EXPECT_EQ(store.Text(), u"PRINT yy;\nprint xy;\nx_1 = yy;");
  EXPECT_EQ(end, store.Length());
  ExpectIndexMatches(store);
  // One undo step; a scope leaves what is outside it.
  store.Undo();
  end = 9;
  EXPECT_EQ(store.ReplaceAll(u"x", u"\n", 0, end, false, false), 1);
  EXPECT_EQ(store.Text(), u"PRINT \n;\nprint xy;\nx_1 = x;");
  EXPECT_EQ(end, 9);
  ExpectIndexMatches(store);
}

}  // namespace

namespace {

TEST(TextLineStore, WhichProgramTextsCountAsLarge) {
  struct Case {
    std::string text;
    bool large;
  } cases[] = {
      {std::string(kLargeTextLines - 2, '\n'), false},
      {std::string(kLargeTextLines - 1, '\n'), true},  // the lines after the last break count
      {std::string(kLargeTextBytes - 1, 'x'), false},
      {std::string(kLargeTextBytes, 'x'), true},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLargeProgramText(c.text), c.large) << c.text.size();
}

}  // namespace
