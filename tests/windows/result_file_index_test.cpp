// The result file's index: written and read back, refused with the line
// that is wrong, model periods read by their frequency field, and the names
// that may become file names.
#include <gtest/gtest.h>

#include <string>

#include "windows/logic/ResultFileIndex.h"

namespace {

// Two models, one with variables and one with an empty list, so that both endings of a model's
// block get written. Tests below search for these exact texts, so a change here must be carried
// into their expected strings.
ResultFileIndex SampleIndex() {
  ResultFileIndex index;
  index.saveFormat = 1;
  index.symbolFile = true;
  index.models.push_back({"MACRO", "BASE", 2, "[1990 To 2000]", {{"GDP", 2}, {"TAX", 1}}});
  index.models.push_back({"FIN", "HIGH", 3, "[1990.1 To 2000.4 #4]", {}});
  index.sheetFile = true;
  index.reportItems = {{"GDP", 1, 270}, {"R2", 5, 282}};
  return index;
}

TEST(ResultFileIndex, WrittenLinesMatchTheLayoutAndReadBack) {
  const ResultFileIndex index = SampleIndex();
  const std::string text = FormatResultFileIndex(index);
  const std::string head =
      "[Save Format 0=Summary Only, 1=Binary Data, 2=Excel Data]\r\n1\r\n[Summary File]\r\n1\r\n"
      "[Symbol File]\r\n1\r\n[Model File]\r\n2\r\nMACRO\r\nBASE\r\n2\r\n[1990 To 2000]\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // A blank line ends a model's variables, and the next model's name follows directly, without a
  // header of its own.
  EXPECT_NE(text.find("GDP,2\r\nTAX,1\r\n\r\nFIN\r\n"), std::string::npos);
  // After the flag 1 comes the item count 2, then one name=row=kind line for each item.
  EXPECT_NE(text.find("[Sheet File]\r\n1\r\n2\r\nGDP=1=270\r\nR2=5=282\r\n"), std::string::npos);
  ResultFileIndex read;
  std::string reason;
  ASSERT_TRUE(ParseResultFileIndex(text, read, reason)) << reason;
  EXPECT_EQ(read, index);
  // Plain line feeds read the same.
  std::string unix = text;
  // Erases only the carriage return, so the search resumes at the line feed that moved into its
  // place.
  for (std::size_t at = unix.find("\r\n"); at != std::string::npos; at = unix.find("\r\n", at)) unix.erase(at, 1);
  ASSERT_TRUE(ParseResultFileIndex(unix, read, reason)) << reason;
  // read still held the first parse's result, so equality also shows that parsing replaces the
  // lists; appending would leave four models instead of two.
  EXPECT_EQ(read, index);
}

TEST(ResultFileIndex, SummaryOnlyIndexHasNoSheetItems) {
  ResultFileIndex index;
  const std::string text = FormatResultFileIndex(index);
  // With the sheet flag 0 the text ends there: no item count follows, unlike the 1 and 2 of the
  // sample.
  EXPECT_EQ(text,
            "[Save Format 0=Summary Only, 1=Binary Data, 2=Excel Data]\r\n0\r\n[Summary File]\r\n1\r\n"
            "[Symbol File]\r\n0\r\n[Model File]\r\n0\r\n[Table File]\r\n0\r\n[Sheet File]\r\n0\r\n");
}

TEST(ResultFileIndex, LongLinesAreReadWhole) {
  ResultFileIndex index = SampleIndex();
  const std::string longName(700, 'N');
  // The name itself contains an equals sign, giving a line that ends in =x=40=288. Row and kind
  // must therefore be taken from the right, or x would be read as the row.
  index.reportItems.push_back({longName + "=x", 40, 288});
  index.models[0].variables.push_back({std::string(300, 'V'), 1});
  ResultFileIndex read;
  std::string reason;
  ASSERT_TRUE(ParseResultFileIndex(FormatResultFileIndex(index), read, reason)) << reason;
  EXPECT_EQ(read.reportItems.back().name, longName + "=x");
  EXPECT_EQ(read.reportItems.back().row, 40);
  EXPECT_EQ(read, index);
}

TEST(ResultFileIndex, DamagedIndexesAreRefusedNamingTheLine) {
  const std::string good = FormatResultFileIndex(SampleIndex());
  // Changes the first occurrence only. The searched text must be present in the sample, since
  // std::string::replace throws when given npos as its position.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each text carries one fault and a fragment of the reason it must produce. Cutting 10
  // characters removes exactly the last line, R2=5=282 with its line end, while the count before
  // it still promises two items.
  struct Case {
    std::string text;
    std::string reasonPart;
  } cases[] = {
      {"", "ends before"},
      {"hello\r\n", "line 1"},
      {replaced("\r\n1\r\n[Summary", "\r\n7\r\n[Summary"), "line 2"},
      {replaced("[Model File]\r\n2", "[Model File]\r\nzwei"), "line 8"},
      {replaced("[1990 To 2000]", "[1990 bis 2000]"), "period"},
      {replaced("[1990.1 To 2000.4 #4]", "[1990.1 To 2000.4]"), "period"},
      {replaced("GDP,2", "GDP"), "name,role"},
      // Blanks the left trim keeps before the comma: no name at all.
      {replaced("GDP,2", "\r ,2"), "name,role"},
      {replaced("MACRO\r\n", "../MACRO\r\n"), "cannot name a file"},
      {replaced("GDP=1=270", "GDP=one=270"), "name=row=kind"},
      {good.substr(0, good.size() - 10), "ends before"},
      {replaced("[Table File]", "[Tables]"), "[Table File] expected"},
  };
  for (const Case& c : cases) {
    ResultFileIndex read = SampleIndex();
    // The sample's format is 1, so a 2 that survives shows that the parser did not write its
    // output before refusing the text.
    read.saveFormat = 2;
    std::string reason;
    EXPECT_FALSE(ParseResultFileIndex(c.text, read, reason)) << c.reasonPart;
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    EXPECT_EQ(read.saveFormat, 2) << "a refused index changes nothing";
  }
}

TEST(ResultFileIndex, ModelPeriodsTakeTheirFrequencyField) {
  // The period's fields are start year, start sub-period, end year, end sub-period and frequency.
  // Plain years give sub-periods 1 and frequency 1. Sub-periods and the # field must come
  // together: either one without the other is refused.
  struct Case {
    const char* text;
    bool ok;
    TimePeriod period;
  } cases[] = {
      {"[1990 To 2000]", true, {1990, 1, 2000, 1, 1}},
      {"[1990.1 To 2000.4 #4]", true, {1990, 1, 2000, 4, 4}},
      {"[1990.1 To 1991.12 #12]", true, {1990, 1, 1991, 12, 12}},
      // Sub-periods that do not reach the frequency keep it.
      {"[1990.2 To 1991.3 #12]", true, {1990, 2, 1991, 3, 12}},
      {"[2001.10 To 2003.1 #10]", true, {2001, 10, 2003, 1, 10}},
      {"  [1990 To 2000]  ", true, {1990, 1, 2000, 1, 1}},
      {"[1990.1 To 2000.4]", false, {}},
      {"[1990 To 2000 #4]", false, {}},
      {"1990 To 2000", false, {}},
      {"[1990 - 2000]", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    TimePeriod period;
    EXPECT_EQ(ParseModelPeriodText(c.text, period), c.ok) << c.text;
    // For refused text only the return value is checked, not what is left in period.
    if (!c.ok) continue;
    EXPECT_EQ(period.startYear, c.period.startYear) << c.text;
    EXPECT_EQ(period.startSub, c.period.startSub) << c.text;
    EXPECT_EQ(period.endYear, c.period.endYear) << c.text;
    EXPECT_EQ(period.endSub, c.period.endSub) << c.text;
    EXPECT_EQ(period.frequency, c.period.frequency) << c.text;
    // What TimePeriod::Format writes reads back to itself.
    TimePeriod again;
    ASSERT_TRUE(ParseModelPeriodText(period.Format(), again)) << period.Format();
    // Compares the two formatted texts rather than the input, because an accepted input may have
    // blanks around it.
    EXPECT_EQ(again.Format(), period.Format());
  }
}

TEST(ResultFileIndex, NamesThatMayBecomeFileNames) {
  for (const char* good : {"MACRO", "BASE", "Untitled", "模型一", "a.b", "X_1"})
    EXPECT_TRUE(IsSafeFileNamePart(good)) << good;
  // Two dots in a row are refused even inside a name, as in x..y, while the single dot of a.b
  // passes above.
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../x", "x..y", "a:b", "a*b", "a?b", "a|b", "a\tb", "a\nb"})
    EXPECT_FALSE(IsSafeFileNamePart(bad)) << bad;
  EXPECT_EQ(ResultModelFileName("MACRO", "BASE", "FinalTest", ".cbd"), "MACRO_BASE_FinalTest.cbd");
  EXPECT_EQ(ResultFolderOf("/w/run.cbr"), "/w/run");
  // The extension matches in either case, and the rest of the path keeps its own. Any other
  // extension gives an empty folder, as the next line checks.
  EXPECT_EQ(ResultFolderOf("/w/RUN.CBR"), "/w/RUN");
  EXPECT_EQ(ResultFolderOf("/w/run.txt"), "");
  EXPECT_EQ(ResultDataExtension(2), ".xls");
  EXPECT_EQ(ResultDataExtension(1), ".cbd");
}

}  // namespace
