/*
 * Checks two ways to shorten UTF-8 text without splitting a well-formed character: Utf8Prefix
 * limits the characters, Utf8PrefixBytes the bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/Utf8Cut.h"

namespace {

TEST(Utf8Cut, CutsByCharactersNeverInsideASequence) {
  struct Case {
    const char* name;
    std::string text;
    // Each byte that forms no complete sequence counts as one character, so "a\xE4\xB8" cut to 2
    // keeps "a\xE4".
    std::size_t maxChars;
    std::string kept;
  };
  const Case cases[] = {
      {"ascii", "abcdef", 3, "abc"},
      {"shorter than the limit", "ab", 5, "ab"},
      {"two-byte", "éàü", 2, "éà"},
      {"three-byte", "模型和模拟", 3, "模型和"},
      {"four-byte", "a😀b", 2, "a😀"},
      {"zero", "abc", 0, ""},
      {"stray continuation byte counts once", "\x80\x80z", 2, "\x80\x80"},
      {"truncated sequence counts bytewise", "a\xE4\xB8", 2, "a\xE4"},
      {"bad lead byte", "\xFF\xFEz", 3, "\xFF\xFEz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8Prefix(c.text, c.maxChars), c.kept);
  }
}

TEST(Utf8Cut, CutsByBytesOnCharacterBoundaries) {
  struct Case {
    std::string text;
    // An upper limit: at three bytes a character, 7 bytes hold two characters (6), since a third
    // needs 9.
    std::size_t maxBytes;
    std::string kept;
  };
  const Case cases[] = {
      {"模型和", 7, "模型"},
      {"模型和", 9, "模型和"},
      {"ab模", 4, "ab"},
      {"ab", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8PrefixBytes(c.text, c.maxBytes), c.kept) << c.text;
}

}  // namespace
