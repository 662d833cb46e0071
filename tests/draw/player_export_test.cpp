// The text export for a portable player: numbered files that fit the
// player's notes and link to the next, never cutting a character.
#include <gtest/gtest.h>

#include "FindTestSupport.h"
#include "draw/logic/find/PlayerExport.h"

namespace {

TEST(PlayerExportTest, FilesAreNumberedAndLinkedToTheNext) {
  EXPECT_EQ(PlayerFileStem("/w/report.rtf"), "report");
  EXPECT_EQ(PlayerFileStem("Untitled1"), "");
  EXPECT_TRUE(IsPlayerExportText("VexurTangbolm"));

  const std::string text(9000, 'q');
  std::vector<PlayerFile> files = SplitTextForPlayer(text, "report");
  // With the stem report, K is 6 + 13 = 19 and a chunk holds 3900 - 38 - 2 = 3860 bytes, so 9000
  // splits into 3860, 3860 and 1280.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "report_0001.txt");
  EXPECT_EQ(files[2].name, "report_0003.txt");
  // The heading is the name in angle brackets and a CR LF: 1 + 15 + 1 + 2 = 19 bytes.
  EXPECT_EQ(files[0].content.substr(0, 19), "<report_0001.txt>\r\n");
  EXPECT_NE(files[0].content.find("\r\n<a href=\"report_0002.txt\">0002</a>"), std::string::npos);
  EXPECT_EQ(files[2].content.find("<a href"), std::string::npos);
  std::size_t total = 0;
  for (const PlayerFile& file : files) {
    // The player's note reader takes notes of up to 4 KB.
    EXPECT_LT(file.content.size(), 4096u);
    // No q occurs in headings or links, so this counts the text alone and shows bytes lost or
    // repeated at a cut.
    total += std::count(file.content.begin(), file.content.end(), 'q');
  }
  EXPECT_EQ(total, text.size());
}

TEST(PlayerExportTest, AShortRemainderEndsTheLastFileAndCharactersStayWhole) {
  // K = 0 + 13: a chunk holds 3900 - 2 * 13 - 2 = 3872 bytes.
  EXPECT_EQ(SplitTextForPlayer(std::string(3872 + 13, 'x'), "").size(), 1u);
  // A rest of 13 bytes still joins the last file; 14 open a second.
  EXPECT_EQ(SplitTextForPlayer(std::string(3872 + 14, 'x'), "").size(), 2u);
  std::string chinese;
  // Three bytes each in UTF-8, so a part whose size is no multiple of three holds a cut character.
  for (int i = 0; i < 3000; ++i) chinese += "汇";
  for (const PlayerFile& file : SplitTextForPlayer(chinese, "c")) {
    const std::size_t body = file.content.find("\r\n") + 2;
    const std::size_t link = file.content.find("\r\n<a href");
    const std::string part = file.content.substr(body, link == std::string::npos ? std::string::npos : link - body);
    EXPECT_EQ(part.size() % 3, 0u) << file.name;
  }
}

TEST(PlayerExportTest, FilesAreWrittenWithLineEndsOnce) {
  ScratchFolder folder;
  std::vector<std::string> failed;
  const std::vector<PlayerFile> files = SplitTextForPlayer("a\r\nb\nc", "t");
  EXPECT_EQ(WritePlayerFiles(folder.path(), files, failed), 1);
  EXPECT_TRUE(failed.empty());
  // The CR LF already there is not doubled; the bare line feed gains its carriage return.
  EXPECT_EQ(ScratchFolder::Read(folder.path() + "/t_0001.txt"), "<t_0001.txt>\r\na\r\nb\r\nc");
  // The folder is not created, and the one file lands in failed.
  EXPECT_EQ(WritePlayerFiles(folder.path() + "/missing", files, failed), 0);
  EXPECT_EQ(failed.size(), 1u);
}

}  // namespace
