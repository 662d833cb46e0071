/*
 * Covers the typed entries of a profile and the recent file list that is kept in one. The list
 * tests first exercise ordering in memory, then pass the list through a MemoryProfile with
 * WriteList and ReadList, and finally check how AbbreviatePath shortens paths for display. A list
 * is tied to its entries by section name and entry pattern, so a second list must be built with
 * the same ones to read them back.
 */
#include <gtest/gtest.h>

#include "app/logic/Profile.h"
#include "app/logic/RecentFileList.h"

namespace {

TEST(Profile, RecordsAreReadOnlyWhenTheStoredSizeMatches) {
  MemoryProfile profile;
  std::array<int, 5> time{{1990, 1, 2000, 4, 4}};
  WriteProfileRecord(profile, "Time", "Time", time);
  std::array<int, 5> back{};
  ASSERT_TRUE(ReadProfileRecord(profile, "Time", "Time", back));
  EXPECT_EQ(back, time);

  std::array<int, 4> other{{7, 7, 7, 7}};
  EXPECT_FALSE(ReadProfileRecord(profile, "Time", "Time", other));  // 20 bytes stored, 16 asked
  // A refused read leaves the destination as it was, so a caller can fill in defaults first and
  // then try to read over them.
  EXPECT_EQ(other, (std::array<int, 4>{{7, 7, 7, 7}}));
  profile.WriteProfileInt("Time", "Number", 5);
  EXPECT_FALSE(ReadProfileRecord(profile, "Time", "Number", other));  // not a binary entry
  EXPECT_FALSE(ReadProfileRecord(profile, "Time", "Missing", other));
}

TEST(Profile, SectionsAndEntriesIgnoreCaseAndDefaultsFillGaps) {
  MemoryProfile profile;
  profile.WriteProfileInt("Options", "m_bTipData", 0);
  EXPECT_EQ(profile.GetProfileInt("OPTIONS", "M_BTIPDATA", 1), 0);
  EXPECT_EQ(profile.GetProfileInt("Options", "absent", 42), 42);
  EXPECT_EQ(profile.GetProfileString("Options", "absent", "x"), "x");
  profile.WriteProfileString("Options", "LastDir", "/home/u");
  EXPECT_EQ(profile.GetProfileString("options", "lastdir"), "/home/u");
}

TEST(RecentFileList, KeepsMostRecentFirstWithoutRepeats) {
  CRecentFileList list(40101, "Recent Program File List", "File%d", 3, 55);
  list.Add("/p/a.txt");
  list.Add("/p/b.txt");
  list.Add("/P/A.TXT");  // the same file in other letter case moves up
  EXPECT_EQ(list[0], "/P/A.TXT");
  EXPECT_EQ(list[1], "/p/b.txt");
  EXPECT_EQ(list.GetFilledCount(), 2);
  list.Add("/p/c.txt");
  list.Add("/p/d.txt");  // the oldest drops out of a full list
  // With room for three, the list goes from A, b to c, A, b and then to d, c, A, which pushes out
  // b.
  EXPECT_EQ(list[0], "/p/d.txt");
  EXPECT_EQ(list[2], "/P/A.TXT");
  list.Add("");
  EXPECT_EQ(list[0], "/p/d.txt");
  list.Remove(0);
  EXPECT_EQ(list[0], "/p/c.txt");
  // Removing the head moves the others up and leaves the last slot empty. Index 7 is beyond the
  // capacity of three and also gives an empty text.
  EXPECT_EQ(list[2], "");
  EXPECT_EQ(list[7], "");
}

TEST(RecentFileList, WritesAndReadsItsEntriesThroughTheProfile) {
  MemoryProfile profile;
  CRecentFileList list(40001, "Recent Data File List", "File%d", 20, 55);
  list.Add("/d/one.cbd");
  list.Add("/d/two.xls");
  list.WriteList(profile);
  EXPECT_EQ(profile.GetProfileString("Recent Data File List", "File1"), "/d/two.xls");
  EXPECT_EQ(profile.GetProfileString("Recent Data File List", "File2"), "/d/one.cbd");
  // Entries are numbered from 1, newest first, and the unused slots of the 20 are not written.
  EXPECT_EQ(profile.EntryCount("Recent Data File List"), 2);

  CRecentFileList again(40001, "Recent Data File List", "File%d", 20, 55);
  again.ReadList(profile);
  EXPECT_EQ(again[0], "/d/two.xls");
  EXPECT_EQ(again[1], "/d/one.cbd");
  EXPECT_EQ(again.GetFilledCount(), 2);

  // An entry removed from the list is removed from the profile too.
  again.Remove(0);
  // One path now remains where two entries were stored, so writing File1 alone would leave the old
  // File2 behind.
  again.WriteList(profile);
  EXPECT_EQ(profile.EntryCount("Recent Data File List"), 1);
}

TEST(RecentFileList, ShortensLongPathsToTheDisplayLength) {
  EXPECT_EQ(AbbreviatePath("/short/a.txt", 55), "/short/a.txt");
  std::string shown = AbbreviatePath("/home/user/projects/models/2026/quarterly/gdp.txt", 30);
  EXPECT_LE(shown.size(), 30u);
  EXPECT_EQ(shown.substr(0, 4), "/...");
  EXPECT_EQ(shown.substr(shown.size() - 8), "/gdp.txt");
  EXPECT_EQ(AbbreviatePath("C:\\a\\very\\long\\folder\\name\\x.txt", 17), "C:\\...\\name\\x.txt");
  // A file name longer than the display length keeps its end.
  EXPECT_EQ(AbbreviatePath("/averyveryverylongname.txt", 10), "...ame.txt");
}

}  // namespace
