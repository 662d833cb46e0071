// Writing record files and the special format: the bytes each field gets,
// the index texts, the TIME record, refused series and kept old files, and
// reading back what was written.
#include "datafile/numbrook/NumbrookWriters.h"

#include "datafile/AtomicFileWriter.h"
#include "datafile/InsertVariables.h"
#include "datafile/numbrook/NumbrookDataReader.h"
#include "numbrook_fixture.h"

using namespace numbrook_test;

namespace {

class NumbrookWritersTest : public RecordingDataFileTest {
 protected:
  // The failure limit is static and outlives a test, so it is cleared here. Otherwise a test that
  // stops early on an ASSERT would make the next test's writes fail.
  void TearDown() override {
    AtomicFileWriter::SimulateFailureAfterBytes(-1);
    RecordingDataFileTest::TearDown();
  }

  // Consecutive values make a shifted or dropped value visible: Ramp(3, 10) gives 10, 11, 12.
  static std::vector<double> Ramp(int n, double from = 1.0) {
    std::vector<double> values;
    for (int i = 0; i < n; ++i) values.push_back(from + i);
    return values;
  }

  std::string Folder() const { return folder_.string() + "/"; }
};

TEST_F(NumbrookWritersTest, RecordFileHoldsEveryOneColumnSeries) {
  CSymbolHouse house;
  house.m_tpCommon = TimePeriod(1990, 1, 1999, 4, 4);
  auto gdp = Series(Ramp(40, 0.5), TimePeriod(1990, 1, 1999, 4, 4), "gdp");
  gdp->labels()->m_ColumnTexts = {"gdp\nGross product\nGDP s\nplain\nbn\nsrc\n"};
  AddMatrix(house, "gdp", std::move(gdp));
  // Two columns, so this matrix gets no record, and neither does the scalar S; the size and index
  // count below prove that gdp alone was written.
  AddMatrix(house, "WIDE", std::make_unique<Matrix>(40, 2));
  AddScalar(house, "S", 1.0);
  ASSERT_EQ(SaveNumbrookRecords(house, Path("R01")), 1);

  const std::string bytes = ReadBytes(Path("R01"));
  // 180 bytes of texts and dates, then room for 250 floats of 4 bytes: 180 + 1000 = 1180.
  ASSERT_EQ(bytes.size(), 1180u);
  // The explicit length keeps the closing zero byte in the comparison; a string made from the
  // literal alone would end before it.
  EXPECT_EQ(bytes.substr(0, 4), std::string("GDP\0", 4));
  EXPECT_EQ(bytes.substr(20, 6), std::string("GDP s\0", 6));
  EXPECT_EQ(bytes.substr(40, 14), std::string("Gross product\0", 14));
  EXPECT_EQ(bytes.substr(86, 10), std::string(10, '\0'));
  EXPECT_EQ(bytes.substr(96, 3), std::string("bn\0", 3));
  EXPECT_EQ(bytes.substr(106, 4), std::string("src\0", 4));
  EXPECT_EQ(bytes.substr(116, 6), std::string("plain\0", 6));
  EXPECT_EQ(bytes.substr(136, 30), std::string(30, ' '));
  // The dates are two-byte words in the order start year, start period, end year, end period.
  EXPECT_EQ(WordAt(bytes, 166), 1990);
  EXPECT_EQ(WordAt(bytes, 168), 1);
  EXPECT_EQ(WordAt(bytes, 170), 1999);
  EXPECT_EQ(WordAt(bytes, 172), 4);
  EXPECT_EQ(bytes.substr(174, 6), std::string(" \x04   \0", 6));
  EXPECT_EQ(FloatAt(bytes, 180), 0.5f);
  // Value 40 starts at 180 + 4 * 39 = 336 and is 0.5 + 39 = 39.5, which a float holds exactly, so
  // comparing with equality is sound.
  EXPECT_EQ(FloatAt(bytes, 180 + 4 * 39), 39.5f);
  EXPECT_EQ(bytes.substr(180 + 4 * 40), std::string(1180 - 180 - 160, '\0'));
  // The index keeps the name as the series spells it, while the record has it in upper case.
  EXPECT_EQ(ReadBytes(Path("Data.Ind")), "1\r\ngdp\r\n");
}

TEST_F(NumbrookWritersTest, TextsAreCutToTheirFields) {
  CSymbolHouse house;
  auto m = Series({1}, TimePeriod(2000, 1, 2000, 1, 1), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  // Chinese text is stored in the code page and cut on a character: ten
  // two-byte characters leave nine in a field of 20 bytes.
  std::string chinese;
  for (int i = 0; i < 10; ++i) chinese += "\xE4\xB8\xAD";
  m->labels()->m_ColumnTexts = {"ABCDEFGHIJKLMNOPQRSTUVWXY\n\n" + chinese + "\n"};
  CVariable* v = AddMatrix(house, "A", std::move(m));
  CMemoryFile file;
  NumbrookRecordBuffer buffer{};
  // The 25-letter name is cut to 19 letters, because the 20-byte field must still end in a zero.
  // Ten Chinese characters would fill all 20 bytes, so nine are kept, 18 bytes, and two zeros
  // follow.
  ASSERT_TRUE(WriteNumbrookRecord(buffer, *v->GetMatrix(), 1, false, file));
  const std::string bytes(file.bytes().begin(), file.bytes().end());
  EXPECT_EQ(bytes.substr(0, 20), std::string("ABCDEFGHIJKLMNOPQRS\0", 20));
  std::string stored;
  for (int i = 0; i < 9; ++i) stored += "\xD6\xD0";
  EXPECT_EQ(bytes.substr(20, 20), stored + std::string(2, '\0'));
}

TEST_F(NumbrookWritersTest, AnEmptyHouseWritesAnEmptyIndex) {
  CSymbolHouse house;
  // Nothing to write still counts as success, and the index is then empty rather than holding a
  // count of 0.
  ASSERT_EQ(SaveNumbrookRecords(house, Path("R02")), 1);
  EXPECT_EQ(ReadBytes(Path("R02")), "");
  EXPECT_EQ(ReadBytes(Path("Data.Ind")), "");
}

TEST_F(NumbrookWritersTest, SeriesARecordCannotHoldAreRefusedAndOldFilesStay) {
  WriteBytes(Path("R01"), "old records");
  WriteBytes(Path("Data.Ind"), "old index");
  struct Case {
    const char* what;
    TimePeriod period;
    int rows;
  };
  // The years 1700 to 1950 are 251 periods, one more than a record holds. The second case asks for
  // ten yearly values and has five. The last has one row, so the reversed dates are what is wrong
  // with it.
  const Case cases[] = {
      {"251 periods", TimePeriod(1700, 1, 1950, 1, 1), 251},
      {"more periods than values", TimePeriod(1990, 1, 1999, 1, 1), 5},
      {"period ending before it starts", TimePeriod(1999, 1, 1990, 1, 1), 1},
  };
  for (const Case& c : cases) {
    CSymbolHouse house;
    AddMatrix(house, "A", Series(Ramp(c.rows), c.period, "A"));
    EXPECT_EQ(SaveNumbrookRecords(house, Path("R01")), 0) << c.what;
    EXPECT_EQ(ReadBytes(Path("R01")), "old records") << c.what;
    EXPECT_EQ(ReadBytes(Path("Data.Ind")), "old index") << c.what;
  }
  // A series of exactly 250 periods fits.
  CSymbolHouse house;
  // 1949 - 1700 + 1 = 250 values fill the record to its last byte. The file size equals that of a
  // 40-value record because records have a fixed length.
  AddMatrix(house, "A", Series(Ramp(250), TimePeriod(1700, 1, 1949, 1, 1), "A"));
  EXPECT_EQ(SaveNumbrookRecords(house, Path("R01")), 1);
  EXPECT_EQ(ReadBytes(Path("R01")).size(), 1180u);
}

TEST_F(NumbrookWritersTest, TimeValuesRunOnConsecutively) {
  EXPECT_EQ(NumbrookTimeValues(TimePeriod(1990, 1, 1994, 1, 1)),
            (std::vector<double>{1990, 1991, 1992, 1993, 1994}));
  // Quarters of 1990.3 .. 1991.2: year x 4 + quarter - 1.
  EXPECT_EQ(NumbrookTimeValues(TimePeriod(1990, 3, 1991, 2, 4)),
            (std::vector<double>{7962, 7963, 7964, 7965}));
  // The count must not jump at the turn of the year: 2000 * 12 + 11 = 24011 is followed by 2001 *
  // 12 + 0 = 24012.
  EXPECT_EQ(NumbrookTimeValues(TimePeriod(2000, 12, 2001, 1, 12)), (std::vector<double>{24011, 24012}));
  // An undated period counts as yearly.
  EXPECT_EQ(NumbrookTimeValues(TimePeriod(5, 1, 6, 1, 0)), (std::vector<double>{5, 6}));
}

TEST_F(NumbrookWritersTest, SpecialFormatWritesIntoItsFolderAndReadsBack) {
  CSymbolHouse project;
  project.m_tpCommon = TimePeriod(1990, 1, 1994, 1, 1);
  // SaveSpecialFormat is handed no house, so the project is made known through the host before the
  // call.
  host_.projectDataHouse = &project;
  CVariable* a = AddMatrix(project, "a", Series(Ramp(5), TimePeriod(1990, 1, 1994, 1, 1), "a"));
  CVariable* b = AddMatrix(project, "B", Series(Ramp(3, 10), TimePeriod(1991, 1, 1993, 1, 1), "B"));
  WriteBytes(Path("DATAIND"), "an older index");
  ASSERT_EQ(SaveSpecialFormat(folder_.string(), {a, b}), 1);
  EXPECT_TRUE(Recorded(host_, "Special format saved with name replaced"));

  // The older index is replaced under its own spelling.
  EXPECT_FALSE(std::filesystem::exists(Path("DataInd")));
  // TIME is added after the two series asked for and is counted with them. Names are in upper case
  // here, though the record of "a" keeps its lower case.
  EXPECT_EQ(ReadBytes(Path("DATAIND")), "3\r\nA\r\nB\r\nTIME\r\n");
  const std::string data = ReadBytes(Path("WRKDAT"));
  ASSERT_EQ(data.size(), 3 * 1180u);
  EXPECT_EQ(data.substr(0, 2), std::string("a\0", 2));  // not upper-cased in the record
  // The TIME record is the third, so it starts at 2 * 1180; its fifth value lies 16 bytes after
  // its first.
  EXPECT_EQ(FloatAt(data, 2 * 1180 + 180), 1990.0f);
  EXPECT_EQ(FloatAt(data, 2 * 1180 + 180 + 16), 1994.0f);

  CSymbolHouse loaded;
  SameNameFlags flags;
  std::vector<std::string> renames;
  ASSERT_EQ(LoadSpecialFormat(loaded, Path("wrkdat"), flags, renames), 1);
  EXPECT_EQ(Values(loaded.GetVariable("A")), Ramp(5));
  EXPECT_EQ(Values(loaded.GetVariable("B")), Ramp(3, 10));
  // TIME is a key word of the language: its series is passed over with a note.
  EXPECT_EQ(loaded.GetVariable("TIME"), nullptr);
  EXPECT_TRUE(Recorded(host_, "Variable Time is skipped. It is a Key Word"));
  // B comes back with its own three years, not stretched to the five of the project.
  EXPECT_EQ(loaded.GetVariable("B")->GetMatrix()->labels()->m_TimePeriod.IsEqual(1991, 1, 1993, 1, 1), 1);
}

TEST_F(NumbrookWritersTest, SpecialFormatFailuresKeepTheOldFiles) {
  CSymbolHouse project;
  project.m_tpCommon = TimePeriod(1990, 1, 1994, 1, 1);
  host_.projectDataHouse = &project;
  CVariable* a = AddMatrix(project, "A", Series(Ramp(5), TimePeriod(1990, 1, 1994, 1, 1), "A"));
  CVariable* wide = AddMatrix(project, "W", Series(Ramp(300), TimePeriod(1700, 1, 1999, 1, 1), "W"));
  WriteBytes(Path("WRKDAT"), "old data");
  WriteBytes(Path("DataInd"), "old index");

  // The series that fits comes first in the list, so a refusal of the second must still leave both
  // old files whole. W has 300 periods, over the limit of 250.
  EXPECT_EQ(SaveSpecialFormat(folder_.string(), {a, wide}), 0);
  EXPECT_TRUE(Recorded(host_, "Special format saving failed."));
  // The records of A and TIME need 2360 bytes, so a limit of 1200 breaks the save partway, after
  // the first record.
  AtomicFileWriter::SimulateFailureAfterBytes(1200);
  EXPECT_EQ(SaveSpecialFormat(folder_.string(), {a}), 0);
  // Lifted before the next call, so that the failure there comes from the empty folder name alone.
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  // No folder: nothing goes to the process's current folder.
  EXPECT_EQ(SaveSpecialFormat("", {a}), 0);
  EXPECT_EQ(ReadBytes(Path("WRKDAT")), "old data");
  EXPECT_EQ(ReadBytes(Path("DataInd")), "old index");
}

TEST_F(NumbrookWritersTest, RecordFilesReadBackThroughTheirIndex) {
  CSymbolHouse house;
  house.m_tpCommon = TimePeriod(1990, 1, 1991, 4, 4);
  AddMatrix(house, "GDP", Series(Ramp(8), TimePeriod(1990, 1, 1991, 4, 4), "GDP"));
  // This series starts a year after the common period; its four values must come back as four,
  // without padding for 1990.
  AddMatrix(house, "cpi", Series(Ramp(4, 100), TimePeriod(1991, 1, 1991, 4, 4), "cpi"));
  ASSERT_EQ(SaveNumbrookRecords(house, Path("R01")), 1);
  WriteBytes(Path("WRKCR"), "\r\n\r\n4\r\n");

  CSymbolHouse loaded;
  SameNameFlags flags;
  std::vector<std::string> renames;
  ASSERT_EQ(LoadSpecialFormat(loaded, Path("R01"), flags, renames), 1);
  CVariable* gdp = loaded.GetVariable("GDP");
  EXPECT_EQ(Values(gdp), Ramp(8));
  EXPECT_EQ(gdp->GetMatrix()->labels()->m_TimePeriod.IsEqual(1990, 1, 1991, 4, 4), 1);
  EXPECT_EQ(Values(loaded.GetVariable("CPI")), Ramp(4, 100));
  EXPECT_TRUE(renames.empty());
}

}  // namespace
