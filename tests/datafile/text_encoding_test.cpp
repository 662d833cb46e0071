// Texts of data files: UTF-8 kept, the Chinese code page converted, line
// ends of every platform read.
#include "datafile/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncodingTest, FileTextsBecomeUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"ASCII", "GDP", "GDP"},
      {"UTF-8 stays", "\xE5\x9B\xBD\xE5\x86\x85", "\xE5\x9B\xBD\xE5\x86\x85"},  // 国内
      {"byte-order mark dropped", "\xEF\xBB\xBFx", "x"},
      {"GBK converted", "\xB9\xFA\xC4\xDA", "\xE5\x9B\xBD\xE5\x86\x85"},  // 国内 in CP936
      {"GBK note title", "\xD7\xA2\xCA\xCD", "\xE6\xB3\xA8\xE9\x87\x8A"},  // 注释
      {"a cut GBK pair", "a\xB9", "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    const std::string out = FileTextToUtf8(c.bytes);
    EXPECT_EQ(out, c.utf8) << c.what;
    EXPECT_TRUE(IsValidUtf8(out)) << c.what;
  }
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_EQ(Utf8ToGb18030("\xE5\x9B\xBD\xE5\x86\x85"), "\xB9\xFA\xC4\xDA");
}

TEST(TextEncodingTest, LineEndsOfTextModeFilesBecomeLineFeeds) {
  EXPECT_EQ(NormalizeLineEnds("a\r\r\nb\r\nc\rd\ne"), "a\nb\nc\nd\ne");
  EXPECT_EQ(NormalizeLineEnds("\r\nX = 2.500000;\r\r\n"), "\nX = 2.500000;\n");
  // In the text's own storage: the same text, from any start.
  for (const char* text : {"a\r\r\nb\r\nc\rd\ne", "\r\nX = 2.500000;\r\r\n", "", "\r", "\r\r", "\r\r\r\n\n",
                           "no line end", "x\r\r", "\xEF\xBB\xBF\r\nA\r", "ab\n\r\n\r\r\ncd\r"}) {
    for (std::size_t from : {0, 1, 3}) {
      std::string inPlace = text;
      NormalizeLineEndsInPlace(inPlace, from);
      const std::string_view view(text);
      EXPECT_EQ(inPlace, NormalizeLineEnds(view.substr(std::min(from, view.size())))) << text << " from " << from;
    }
  }
}

}  // namespace
