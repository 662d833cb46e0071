/*
 * Checks the parser for lines of an id, a tab and a text, and the lookup in the table built into
 * the program. The first test feeds short texts to ParseStringTable and compares both the entries
 * and the problem lines. The second runs the same parser over the embedded table, then reads
 * chosen ids through LoadResourceString.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/StringTable.h"

namespace {

TEST(StringTable, ParsesEntriesEscapesAndNotesBadLines) {
  struct Case {
    const char* name;
    std::string contents;
    std::map<int, std::string> entries;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"escapes", "7041\ta: %s\\n\\tb\\\\c\\r\\n\n", {{7041, "a: %s\n\tb\\c\r\n"}}, {}},
      {"comments, blank lines, CRLF", "# note\n\n5403\t被取消了.\r\n", {{5403, "被取消了."}}, {}},
      {"empty text and last line without newline", "61443\t\n63108\t移动", {{61443, ""}, {63108, "移动"}},
       {}},
      {"tab inside the text kept", "1\ta\tb\n", {{1, "a\tb"}}, {}},
      {"trailing blanks kept", "63111\t变量名 : \n", {{63111, "变量名 : "}}, {}},
      {"malformed lines skipped", "abc\tx\n12\n7\tbad \\q\n8\tend\\\n9\tok\n", {{9, "ok"}},
       {"line 1: malformed entry", "line 2: malformed entry", "line 3: malformed entry",
        "line 4: malformed entry"}},
      {"first of two ids kept", "5\tone\n5\ttwo\n", {{5, "one"}}, {"line 2: duplicate id 5"}},
      {"oversized id refused", "1234567890\tx\n", {}, {"line 1: malformed entry"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StringTableParse parsed = ParseStringTable(c.contents);
    EXPECT_EQ(parsed.entries, c.entries);
    EXPECT_EQ(parsed.problems, c.problems);
  }
}

TEST(StringTable, TheShippedTableIsCleanAndHoldsTheRaisedTexts) {
  // An empty table would also parse without problems and pass the next check.
  EXPECT_FALSE(EmbeddedStringTable().empty());
  EXPECT_EQ(ParseStringTable(EmbeddedStringTable()).problems, std::vector<std::string>{});

  const std::map<int, std::string> expected = {
      {5403, "被取消了."},
      {7043, "同名变量名已经存在: %s\n\n  旧\n    文件: %s\n\n  新\n    文件: %s"},
      {11016, " \n\n定义行没有找到.\r\n是否要更新信息后，再次寻找?"},
      {63020, "平均误差率(%%)"},
      {63101, "在程序运行中发生了不能读取数据的错误。在试图读取没有初始化的变量等情况下可能发生此类错误。"},
      {63102, "在程序编译中发生了不能读取数据的错误。此类错误有时候可以在再次编译的时候得到解决。"},
      {63111, "变量名 : "},
      {5226, "\""},
  };
  for (const auto& [id, text] : expected) EXPECT_EQ(LoadResourceString(id), text) << id;
  // An unknown id gives an empty string, the same as an entry with no text.
  EXPECT_EQ(LoadResourceString(99999), "");
}

}  // namespace
