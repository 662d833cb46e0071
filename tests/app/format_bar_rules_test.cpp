// The format bar's rules: point sizes as texts and twips, the ordered size
// list, the face list's script suffixes and choice, and the time range.
#include <gtest/gtest.h>

#include "app/logic/FormatBarRules.h"

TEST(FormatBarRules, PointTextsOfTwips) {
  const std::pair<int, const char*> cases[] = {{200, "10"}, {210, "10.5"}, {215, "11"}, {-1, ""},
                                               {0, "0"},    {205, "10.5"}, {204, "10"}, {1440, "72"}};
  for (const auto& [twips, text] : cases) EXPECT_EQ(TwipsToPointString(twips), text) << twips;
}

TEST(FormatBarRules, TypedSizes) {
  const std::pair<const char*, int> cases[] = {
      {" 12 ", 240}, {"\t12", 240}, {"12pt", kSizeNotANumber}, {"ten", kSizeNotANumber},
      {"-3", 0},     {"", kSizeEmpty}, {"   ", kSizeEmpty},    {"10.5", 210},
      {"0.5", 10},   {"1638", 32760}, {"12 x", kSizeNotANumber}};
  for (const auto& [text, twips] : cases) EXPECT_EQ(SizeTextToTwips(text), twips) << '"' << text << '"';
  // What the bar does with them: apply, nothing, or which message.
  EXPECT_EQ(CheckSizeTwips(210), 0);
  EXPECT_EQ(CheckSizeTwips(SizeTextToTwips("0.5")), kSizeOutOfRangeMessage);
  EXPECT_EQ(CheckSizeTwips(SizeTextToTwips("-3")), kSizeOutOfRangeMessage);
  EXPECT_EQ(CheckSizeTwips(SizeTextToTwips("ten")), kSizeNotANumberMessage);
  EXPECT_EQ(CheckSizeTwips(SizeTextToTwips("")), kSizeEmpty);
  EXPECT_EQ(CheckSizeTwips(32760), 0);
  EXPECT_EQ(CheckSizeTwips(32761), kSizeOutOfRangeMessage);
  EXPECT_EQ(CheckSizeTwips(20), 0);
}

TEST(FormatBarRules, SizeListIsAscendingWithoutRepeats) {
  std::vector<SizeEntry> list;
  for (int twips : {240, 200, 240, 180, 205}) InsertSize(list, twips);
  std::vector<std::string> texts;
  for (const SizeEntry& e : list) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"9", "10", "10.5", "12"}));
  EXPECT_EQ(StandardSizeList().size(), 16u);
  EXPECT_EQ(StandardSizeList().front().twips, 160);
  EXPECT_EQ(StandardSizeList().back().text, "72");
}

TEST(FormatBarRules, FacesInTwoScriptsNameTheirScript) {
  const std::vector<FontDesc> faces = {
      {"Noto Sans", "Latin", 0, 2, kTrueTypeFont}, {"Noto Sans", "Chinese", 134, 2, kTrueTypeFont},
      {"Mono", "Latin", 0, 1, kTrueTypeFont}};
  const std::vector<FaceEntry> entries = BuildFaceEntries(faces);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "Noto Sans (Latin)");
  EXPECT_EQ(entries[1].text, "Noto Sans (Chinese)");
  EXPECT_EQ(entries[2].text, "Mono");
  // Character set 1 takes the first entry of the name, any other its own.
  EXPECT_EQ(FindFaceEntry(entries, "Noto Sans", kAnyCharSet), 0);
  EXPECT_EQ(FindFaceEntry(entries, "Noto Sans", 134), 1);
  EXPECT_EQ(FindFaceEntry(entries, "Noto", kAnyCharSet), -1);  // a beginning is not the face
  EXPECT_EQ(FindFaceEntry(entries, "mono", kAnyCharSet), -1);   // the name must match exactly
  EXPECT_FALSE(AcceptFace({"@SimSun", "", 134, 0, 0}, true));
  EXPECT_TRUE(AcceptFace({"@SimSun", "", 134, 0, 0}, false));
  EXPECT_FALSE(AcceptFace({"Chicago", "", 77, 0, 0}, true));
}

TEST(FormatBarRules, TimeRangeTextsAndLists) {
  TimeRange range{{1990, 1, 1995, 4, 4}};
  TimeRangeTexts texts = FormatTimeRange(range);
  EXPECT_EQ(texts.start, "1990.1");
  EXPECT_EQ(texts.end, "1995.4");
  EXPECT_EQ(texts.frequency, "4");
  // The same years in the project: 24 quarters from 1990.1 to 1995.4.
  int first = 0, last = 0;
  TimeListYears(1990, 1995, 1990, 1995, first, last);
  const std::vector<std::string> quarters = TimeListEntries(first, last, 4);
  ASSERT_EQ(quarters.size(), 24u);
  EXPECT_EQ(quarters.front(), "1990.1");
  EXPECT_EQ(quarters.back(), "1995.4");
  // A project without a start takes the frame's years.
  TimeListYears(0, 2000, 1985, 1999, first, last);
  EXPECT_EQ(first, 1985);
  EXPECT_EQ(last, 2000);
  EXPECT_EQ(TimeListEntries(2000, 2002, 1), (std::vector<std::string>{"2000", "2001", "2002"}));

  // Yearly ranges show years only; sub-periods past the frequency fall back.
  range = {1990, 3, 1995, 2, 1};
  NormaliseTimeRange(range);
  EXPECT_EQ(range[1], 1);
  EXPECT_EQ(range[3], 1);
  EXPECT_EQ(FormatTimeRange(range).start, "1990");
  range[4] = 12;
  EXPECT_EQ(FormatTimeRange(range).start, "1990.1");
}

TEST(FormatBarRules, TypedTimePoints) {
  int year = 1990, sub = 1;
  EXPECT_TRUE(ApplyTimePointText("1992.3", 4, year, sub));
  EXPECT_EQ(year, 1992);
  EXPECT_EQ(sub, 3);
  EXPECT_FALSE(ApplyTimePointText("1992.7", 4, year, sub));  // no seventh quarter
  EXPECT_EQ(sub, 3);
  EXPECT_FALSE(ApplyTimePointText("1992.2", 4, year, sub));  // same year, new quarter
  EXPECT_EQ(sub, 2);
  EXPECT_TRUE(ApplyTimePointText("199", 4, year, sub));       // typing in progress
  EXPECT_EQ(year, 199);
}

TEST(FormatBarRules, ShowDataTextIsAnExpressionOrAName) {
  EXPECT_TRUE(IsShowDataExpression("GDP+1"));
  EXPECT_TRUE(IsShowDataExpression("a*b"));
  EXPECT_FALSE(IsShowDataExpression("GDP"));
  EXPECT_FALSE(IsShowDataExpression("log(GDP)+1"));
  EXPECT_FALSE(IsShowDataExpression("item+1"));  // item and index forms are names
}
