/*
 * Checks small helpers that share no state: the mapping of a node type and an option to another
 * type, the reading of a file path and position from a definition line, and the lists of recently
 * used texts. The text lists are tested in memory first and then through a MemoryProfile, whose
 * entry naming and end mark are part of the stored format.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/DefinitionLine.h"
#include "app/logic/MruTextLists.h"
#include "app/logic/Profile.h"
#include "app/logic/SharedHelpers.h"

// The results do not follow the option's order: in the first group 0, 1, 2, 3 give 112, 111, 114,
// 113. A type outside the groups, or an option outside 0 to 3, returns the option itself, as 176
// with 7 gives 7.
TEST(NodeTypeForOption, MapsTheFourOptionGroups) {
  struct Case {
    int type, option, expected;
  } cases[] = {
      {111, 0, 112}, {111, 1, 111}, {111, 2, 114}, {111, 3, 113},
      {186, 2, 189}, {176, 0, 177}, {182, 3, 184}, {176, 7, 7},
      {100, 2, 2},   {111, -1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetNodeTypeForOption(c.type, c.option), c.expected) << c.type << " " << c.option;
}

TEST(DefinitionLineEntry, ReadsPathAndPositionAfterTheMarker) {
  std::string path;
  int position = -1;
  // The definition before the marker has semicolons of its own, so fields can only be split after
  // the marker.
  ASSERT_TRUE(ParseDefinitionLineEntry(
      "x = a; b;c;          ----> File= m.txt ; Path= /work/p/m.txt ; Line=12 ; Pos=345", path,
      position));
  EXPECT_EQ(path, "/work/p/m.txt");
  EXPECT_EQ(position, 345);
  ASSERT_TRUE(ParseDefinitionLineEntry(
      "y;(?)          ----> File= a.txt ; Path= C:\\w\\a.txt ; Line=1 ; Pos=0", path, position));
  EXPECT_EQ(path, "C:\\w\\a.txt");
  EXPECT_EQ(position, 0);
  EXPECT_FALSE(ParseDefinitionLineEntry("no marker here", path, position));
}

TEST(MruTextLists, AddMovesToTheHeadWithoutDuplicates) {
  CMruTextLists lists;
  EXPECT_TRUE(lists.AddMRUText(0, "gdp"));
  EXPECT_TRUE(lists.AddMRUText(0, "cons"));
  EXPECT_TRUE(lists.AddMRUText(0, "gdp"));
  EXPECT_FALSE(lists.AddMRUText(0, ""));
  // Lists 0 and 3 are used in these tests, while index 4 is refused, as an empty text is.
  EXPECT_FALSE(lists.AddMRUText(4, "x"));
  ASSERT_EQ(lists.List(0).size(), 2u);
  EXPECT_EQ(lists.List(0)[0], "gdp");
  EXPECT_EQ(lists.List(0)[1], "cons");
  // Exact comparison: another letter case is another text.
  lists.AddMRUText(0, "GDP");
  EXPECT_EQ(lists.List(0).size(), 3u);
}

TEST(MruTextLists, ProfileFormAndTheTwentyOneEntriesReadBack) {
  MemoryProfile profile;
  CMruTextLists lists;
  for (int i = 0; i < 25; ++i) lists.AddMRUText(0, "text" + std::to_string(i));
  lists.SaveMRUTextList(profile, 0);
  // Entry names are one character of code i; entry 0 is the empty name;
  // an empty value ends the list.
  EXPECT_EQ(profile.GetProfileString("MRUTextList0", "", "?"), "text24");
  EXPECT_EQ(profile.GetProfileString("MRUTextList0", std::string(1, '\x01'), "?"), "text23");
  // The default "?" tells a missing entry from a stored empty one. Code 0x19 is 25, one past the
  // last text at code 24, so this is the end mark.
  EXPECT_EQ(profile.GetProfileString("MRUTextList0", std::string(1, '\x19'), "?"), "");

  CMruTextLists reread;
  reread.LoadMRUTextList(profile, 0);
  // Saving wrote all 25 texts, but loading stops after 21, from text24 down to text4.
  ASSERT_EQ(reread.List(0).size(), 21u);
  EXPECT_EQ(reread.List(0).front(), "text24");
  EXPECT_EQ(reread.List(0).back(), "text4");

  // A list of three with its end mark reads back as three.
  MemoryProfile small;
  small.WriteProfileString("MRUTextList3", "", "a.htm");
  small.WriteProfileString("MRUTextList3", "\x01", "b.htm");
  small.WriteProfileString("MRUTextList3", "\x02", "c.htm");
  small.WriteProfileString("MRUTextList3", "\x03", "");
  small.WriteProfileString("MRUTextList3", "\x04", "stale");
  CMruTextLists addresses;
  addresses.LoadMRUTextList(small, 3);
  EXPECT_EQ(addresses.List(3), (std::vector<std::string>{"a.htm", "b.htm", "c.htm"}));
}
