/*
 * Checks helpers that keep several text fields in one string of an array, each field ended by a
 * line feed, and a word array with a default value. Reads outside the array or the fields give an
 * empty text or the default, while writes grow the array to the index asked for. The tables pin
 * the exact stored text, including the line feeds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"

namespace {

using Texts = std::vector<std::string>;

// Blanks around a field are trimmed on reading, so "  b  " reads as "b".
TEST(StringArrayFieldsTest, ReadingFields) {
  const Texts array = {"name\n  b  \nunit\n", "a\nb", "", "\n\n"};
  const struct {
    int i;
    int f;
    const char* field;
  } cases[] = {
      {0, 0, "name"}, {0, 1, "b"},  {0, 2, "unit"}, {0, 3, ""}, {0, 5, ""},
      {1, 0, "a"},    {1, 1, "b"},  {1, 2, ""},     // the text behind the last line feed is a field
      {2, 0, ""},     {3, 1, ""},   {3, 3, ""},
      {4, 0, ""},     {10, 0, ""},  {-1, 0, ""},    {0, -1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetArrayField(array, c.i, c.f), c.field) << c.i << "," << c.f;
  EXPECT_EQ(array.size(), 4u);
}

// Missing fields before the one written become empty: field 3 of "a\nb\n" set to "d" gives
// "a\nb\n\nd\n". Missing elements are added as empty strings, and a negative index changes
// nothing.
TEST(StringArrayFieldsTest, WritingFields) {
  const struct {
    Texts before;
    int i;
    int f;
    const char* text;
    Texts after;
  } cases[] = {
      {{""}, 0, 2, "x", {"\n\nx\n"}},
      {{"a\nb\n"}, 0, 0, "x", {"x\nb\n"}},
      {{"a\nb\nc\n"}, 0, 1, "", {"a\n\nc\n"}},
      {{"a\nb\n"}, 0, 3, "d", {"a\nb\n\nd\n"}},
      // An unterminated last line stays a field of its own.
      {{"a"}, 0, 1, "b", {"a\nb\n"}},
      {{"a"}, 0, 0, "x", {"x\n"}},
      {{"a\nb"}, 0, 1, "x", {"a\nx\n"}},
      // No trimming and no escape on writing: a line feed makes two fields.
      {{}, 0, 0, "p\nq", {"p\nq\n"}},
      {{}, 0, 1, "  x ", {"\n  x \n"}},
      {{}, 3, 0, "n", {"", "", "", "n\n"}},
      {{"keep\n"}, 1, 0, "n", {"keep\n", "n\n"}},
      {{"keep\n"}, -1, 0, "n", {"keep\n"}},
  };
  for (const auto& c : cases) {
    Texts array = c.before;
    SetArrayField(array, c.i, c.f, c.text);
    EXPECT_EQ(array, c.after) << c.i << "," << c.f << " " << c.text;
  }
}

// The limit counts characters, not bytes: "a" and 259 three-byte characters make 260 characters in
// 778 bytes. A cut by bytes would keep far fewer and could split one.
TEST(StringArrayFieldsTest, WrittenFieldKeepsAtMost260Characters) {
  const std::string han = "\xe6\xb1\x89";  // one character of three bytes
  std::string mixed = "a";
  for (int k = 0; k < 300; ++k) mixed += han;
  std::string expectedMixed = "a";
  for (int k = 0; k < 259; ++k) expectedMixed += han;

  const struct {
    std::string text;
    std::string stored;
  } cases[] = {
      {std::string(300, 'x'), std::string(260, 'x')},
      {std::string(260, 'y'), std::string(260, 'y')},
      {std::string(259, 'z'), std::string(259, 'z')},
      {mixed, expectedMixed},
  };
  for (const auto& c : cases) {
    Texts array = {"name\ncomment\n"};
    SetArrayField(array, 0, 0, c.text);
    // Shortening one field must not touch those behind it.
    EXPECT_EQ(array[0], c.stored + "\ncomment\n");
    EXPECT_EQ(GetArrayField(array, 0, 0), c.stored);
  }
}

// The tail is what follows the first field, with tabs between its fields; an element without a
// line feed is returned whole.
TEST(StringArrayFieldsTest, WholeElementHelpers) {
  const Texts array = {"name\na\nb\n", "single", "  \n", ""};
  const struct {
    int i;
    const char* oneLine;
    const char* tail;
  } cases[] = {
      {0, "name a b", "a\tb"},
      {1, "single", "single"},
      {2, "", ""},
      {3, "", ""},
      {4, "", ""},
      {-1, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetArrayStringOneLine(array, c.i), c.oneLine) << c.i;
    EXPECT_EQ(GetArrayStringTail(array, c.i), c.tail) << c.i;
  }
  // Elements are joined without a separator, so "single", which has no line feed, runs into the
  // next one.
  EXPECT_EQ(JoinArrayStrings(array), "name\na\nb\nsingle  \n");
  EXPECT_EQ(JoinArrayStrings({}), "");
}

// Padding here is a single blank, unlike the empty strings SetArrayField adds. A source index out
// of range still writes an empty element.
TEST(StringArrayFieldsTest, CopyPadsWithBlankElements) {
  const Texts source = {"s0\n", "s1\n"};
  const struct {
    Texts before;
    int j;
    int i;
    Texts after;
  } cases[] = {
      {{}, 2, 1, {" ", " ", "s1\n"}},
      {{"t0", "t1"}, 0, 0, {"s0\n", "t1"}},
      {{"t0"}, 1, 7, {"t0", ""}},
  };
  for (const auto& c : cases) {
    Texts target = c.before;
    CopyArrayString(target, c.j, source, c.i);
    EXPECT_EQ(target, c.after);
  }
}

TEST(StringArrayFieldsTest, WordArraysReadTwoWhereUnset) {
  std::vector<std::uint16_t> words;
  EXPECT_EQ(GetWordAtOrDefault(words, 0), 2);
  // Growing fills the gap with 2, so elements 0 to 2 read the same before and after this write.
  SetWordAtGrow(words, 3, 7);
  EXPECT_EQ(words, (std::vector<std::uint16_t>{2, 2, 2, 7}));
  SetWordAtGrow(words, 1, 5);
  EXPECT_EQ(words, (std::vector<std::uint16_t>{2, 5, 2, 7}));
  EXPECT_EQ(GetWordAtOrDefault(words, 3), 7);
  EXPECT_EQ(GetWordAtOrDefault(words, 4), 2);
  EXPECT_EQ(GetWordAtOrDefault(words, -1), 2);
  // Reading past the end at index 4 must not have grown the array.
  EXPECT_EQ(words.size(), 4u);
}

}  // namespace
