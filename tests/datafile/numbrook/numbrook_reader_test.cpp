// Reading data sets of Numbrook: the records and the index
// layouts from hand-built bytes, the file-name rules, renaming, frequency
// checks, and damaged or hostile files refused without reading past them.
#include "datafile/numbrook/NumbrookDataReader.h"

#include "datafile/InsertVariables.h"
#include "datafile/numbrook/NumbrookFileNames.h"
#include "matrix/RaiseError.h"
#include "numbrook_fixture.h"

using namespace numbrook_test;

namespace {

class NumbrookReaderTest : public RecordingDataFileTest {
 protected:
  // Reads the data set from memory; -1 when an error was raised.
  int ReadSet(const std::string& index, const std::string& data, const std::string* wrkcr = nullptr,
              std::vector<std::string> mapping = {}) {
    NumbrookDataSetFiles files;
    files.openedPath = "/data/R01";
    files.indexText = index;
    files.data.assign(data.begin(), data.end());
    files.dataLength = data.size();
    // A null pointer means that there is no "WRKCR" at all, which differs from one with empty
    // text.
    files.hasCommonFrequency = wrkcr != nullptr;
    if (wrkcr) files.commonFrequencyText = *wrkcr;
    files.mapping = std::move(mapping);
    SameNameFlags flags;
    try {
      return ReadNumbrookDataSet(house_, files, 0, flags, renames_);
    } catch (const CalcError&) {
      return -1;
    }
  }

  // Goes the whole way through the test folder instead: choosing the file names, finding the files
  // and reading them.
  int Load(const std::string& name) {
    SameNameFlags flags;
    return LoadSpecialFormat(house_, Path(name), flags, renames_);
  }

  // The house lives as long as the test, so a second ReadSet adds to what the first one left; the
  // tests use new names or swap the variables out.
  CSymbolHouse house_;
  std::vector<std::string> renames_;
};

TEST_F(NumbrookReaderTest, ARecordGivesItsSeriesTextsAndPeriod) {
  RecordFields f;
  // The variable is named by the index, not by the record, so this text must not turn up anywhere.
  f.name = "ignored";
  f.text20 = "GDP short   ";
  f.text40 = "Gross domestic product   ";
  f.text96 = "  bn  ";
  // From the second quarter of 1990 to the first of 1991 makes four quarters, which matches the
  // four values below.
  f.startYear = 1990;
  f.startSub = 2;
  f.endYear = 1991;
  f.endSub = 1;
  f.frequency = 4;
  f.values = {1.5f, 2.5f, 3.5f, 4.5f};
  // The common frequency stands on the third line; the two before it are passed over.
  const std::string wrkcr = "x\ny\n4\n";
  ASSERT_EQ(ReadSet("1\ngdp\n", Record(f), &wrkcr), 1);
  CVariable* gdp = house_.GetVariable("GDP");
  ASSERT_NE(gdp, nullptr);
  EXPECT_EQ(Values(gdp), (std::vector<double>{1.5, 2.5, 3.5, 4.5}));
  const TimePeriod& p = gdp->GetMatrix()->labels()->m_TimePeriod;
  EXPECT_EQ(p.IsEqual(1990, 2, 1991, 1, 4), 1) << p.Format();
  EXPECT_EQ(Line(gdp, 0), "GDP");
  EXPECT_EQ(Line(gdp, 1), "Gross domestic product");
  EXPECT_EQ(Line(gdp, 2), "GDP short");
  EXPECT_EQ(Line(gdp, 3), "Gross domestic product");
  EXPECT_EQ(Line(gdp, 4), "bn");
  EXPECT_EQ(Line(gdp, 6), "Quarter");
  EXPECT_EQ(Line(gdp, 7), "/data/R01");
  EXPECT_EQ(house_.m_tpCommon.frequency, 4);
  // Record and common frequency are both 4, so there is nothing to tell the user.
  EXPECT_FALSE(Recorded(host_, "frequency"));
}

TEST_F(NumbrookReaderTest, FrequencyDifferentFromTheCommonOneIsModified) {
  RecordFields f;
  f.startYear = 1990;
  f.endYear = 1992;
  f.endSub = 0;  // read as the frequency
  f.frequency = 4;
  f.values = {1, 2, 3};
  // Without "WRKCR" the common frequency is 1, silently.
  ASSERT_EQ(ReadSet("1\nA\n", Record(f)), 1);
  CVariable* a = house_.GetVariable("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetMatrix()->labels()->m_TimePeriod.IsEqual(1990, 1, 1992, 1, 1), 1);
  EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Line(a, 6), "Year");
  // The search text must be spelled as in the reader's message, or this check would pass whatever
  // the reader said.
  EXPECT_FALSE(Recorded(host_, "commmon frequency"));

  // A common frequency of 12 tells the user.
  const std::string wrkcr = "\n\n12\n";
  // Three years at 12 periods each need 36 values; the end sub-period 0 is read as the new
  // frequency, so the series runs to the end of 1992.
  f.values.assign(36, 1.0f);
  ASSERT_EQ(ReadSet("1\nB\n", Record(f), &wrkcr), 1);
  EXPECT_TRUE(Recorded(host_, "Variable Name B 's frequency (4) is not equal to commmon frequency (12).  "
                              "Modified to 12!"));
  EXPECT_EQ(Line(house_.GetVariable("B"), 6), "Month");
}

TEST_F(NumbrookReaderTest, RecordsThatCannotBeSeriesAreLeftOut) {
  // Each bad record breaks one rule: a start year below 1, a period longer than the record, and an
  // end before the start. The 1000 bytes from offset 180 hold 250 floats, so 300 yearly values
  // would run past the record.
  RecordFields zero;
  zero.startYear = 0;
  RecordFields tooLong;  // 300 yearly values in a record of 250
  tooLong.startYear = 1700;
  tooLong.endYear = 1999;
  RecordFields backwards;
  backwards.startYear = 1995;
  backwards.endYear = 1990;
  RecordFields good;
  good.values = {7};
  const std::string data = Record(zero) + Record(tooLong) + Record(backwards) + Record(good);
  // The result is still 1, since a bad record is left out without giving up the set. GOOD stands
  // last to prove that names and records stay in step after three were skipped.
  ASSERT_EQ(ReadSet("4\nZ\nLONG\nBACK\nGOOD\n", data), 1);
  EXPECT_EQ(house_.GetVariable("Z"), nullptr);
  EXPECT_EQ(house_.GetVariable("LONG"), nullptr);
  EXPECT_EQ(house_.GetVariable("BACK"), nullptr);
  EXPECT_EQ(Values(house_.GetVariable("GOOD")), std::vector<double>{7});
  EXPECT_TRUE(Recorded(host_, "Variable name Z 's start time is less than 1 (curr=0). Neglected!"));
  EXPECT_TRUE(Recorded(host_, "Variable name LONG 's period [1700 To 1999] counts 300 values"));
  EXPECT_TRUE(Recorded(host_, "Variable name BACK 's period"));
}

TEST_F(NumbrookReaderTest, NamesAreRenamedForTheLanguage) {
  RecordFields f;
  f.values = {1};
  const std::string four = Record(f) + Record(f) + Record(f) + Record(f);
  ASSERT_EQ(ReadSet("4\n1GDP\n\"REALGDP\"\n\"\"\nplain\n", four, nullptr, {"XX", "GDP"}), 1);
  EXPECT_NE(house_.GetVariable("CB0_1CB2"), nullptr);
  EXPECT_NE(house_.GetVariable("REALCB2"), nullptr);
  EXPECT_NE(house_.GetVariable("_cb_xxx_null_name_"), nullptr);
  EXPECT_NE(house_.GetVariable("PLAIN"), nullptr);
  // Old and new names are listed in pairs. Neither the empty name nor plain, which merely changes
  // to capitals, is listed.
  EXPECT_EQ(renames_, (std::vector<std::string>{"1GDP", "CB0_1CB2", "REALGDP", "REALCB2"}));
  EXPECT_TRUE(Recorded(host_, "REALGDP -> REALCB2"));

  EXPECT_EQ(NumbrookVariableName("1GDP", {}), "CB0_1GDP");
  // A replacement that holds its own text is not replaced again.
  EXPECT_EQ(NumbrookVariableName("CBX", {"CB"}), "CB1X");
}

TEST_F(NumbrookReaderTest, ChineseTextFillsTheDescriptionButNotThePlainLine) {
  RecordFields f;
  f.text40 = "\xB9\xFA\xC3\xF1";  // two characters in the Chinese code page
  f.values = {1};
  ASSERT_EQ(ReadSet("1\nA\n", Record(f)), 1);
  CVariable* a = house_.GetVariable("A");
  // The description is converted to UTF-8, while the plain line stays empty because the text has
  // no plain characters to keep.
  EXPECT_EQ(Line(a, 1), "\xE5\x9B\xBD\xE6\xB0\x91");
  EXPECT_EQ(Line(a, 3), "");
}

TEST_F(NumbrookReaderTest, TheMultiLayoutSharesOnePeriod) {
  // An index whose first line is empty selects the multi layout, in which one period serves all
  // records. The zero sub-periods come out as 1, and the blanks around b are dropped.
  const std::string index = "\n2\n0\n1990\n1992\n0\n0\nA\n  b  \n";
  ASSERT_EQ(ReadSet(index, MultiRecord({1, 2, 3}) + MultiRecord({4, 5, 6})), 1);
  CVariable* b = house_.GetVariable("B");
  ASSERT_NE(b, nullptr);
  // B is the second name, so its values must come from the second 488-byte record.
  EXPECT_EQ(Values(b), (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(b->GetMatrix()->labels()->m_TimePeriod.IsEqual(1990, 1, 1992, 1, 1), 1);
  EXPECT_EQ(Line(b, 0), "B");

  // "WRKCR" replaces the frequency, not the end sub-period.
  const std::string quarterly = "\n1\n1990\n1990\n1\n4\nQ\n";
  const std::string wrkcr = "\n\n4\n";
  ASSERT_EQ(ReadSet(quarterly, MultiRecord({1, 2, 3, 4}), &wrkcr), 1);
  EXPECT_EQ(house_.GetVariable("Q")->GetMatrix()->labels()->m_TimePeriod.IsEqual(1990, 1, 1990, 4, 4), 1);
}

// Each damaged set gives 0 (or its error) and nothing past the bytes given.
TEST_F(NumbrookReaderTest, DamagedSetsAreRefused) {
  RecordFields f;
  f.values = {1};
  const std::string one = Record(f);
  struct Case {
    const char* what;
    std::string index;
    std::string data;
    int result;
  };
  // Sizes sit right at the limits: 1179 bytes is one short of a record, and 976 is exactly two
  // multi records, so there the missing name alone is at fault. The largest 32-bit count would
  // overflow if multiplied by the record size in 32 bits, and the twenty-digit one does not fit 64
  // bits either. The years 1000-1999 ask for 1000 values where a multi record holds 120. Bad multi
  // periods raise an error, hence -1; the others return 0.
  const std::vector<Case> cases = {
      {"no count", "\n\nA\n", one, 0},
      {"negative count", "-3\nA\n", one, 0},
      {"more records than data", "2\nA\nB\n", one, 0},
      {"huge count", "2147483647\nA\n", one, 0},
      {"overflowing count", "99999999999999999999\nA\n", one, 0},
      {"cut record", "1\nA\n", one.substr(0, 1179), 0},
      {"multi without period", "\n1\n1990\n", std::string(488, '\0'), 0},
      {"multi with too few names", "\n2\n1990\n1990\n1\n1\nA\n", std::string(976, '\0'), 0},
      {"multi period beyond its record", "\n1\n1000\n1999\n1\n1\nA\n", std::string(488, '\0'), -1},
      {"multi period backwards", "\n1\n1999\n1990\n1\n1\nA\n", std::string(488, '\0'), -1},
  };
  for (const Case& c : cases) {
    CSymbolHouse fresh;
    // The swap empties the house before each case, and the variables of the case before go away
    // with fresh.
    house_.m_mapVariables.swap(fresh.m_mapVariables);
    EXPECT_EQ(ReadSet(c.index, c.data), c.result) << c.what;
  }
}

TEST_F(NumbrookReaderTest, FileNamesChooseTheDataAndIndexFiles) {
  struct Case {
    const char* title;
    bool supported;
    const char* data;
    const char* index;
  };
  // The title given may be the data file or its index, and the other name is derived from it. The
  // given part keeps its spelling: r12 leads to r12ind, and R01IND stays as typed. After R two
  // digits are needed, and R00 is refused.
  const Case cases[] = {
      {"WRKDAT", true, "WRKDAT", "DATAIND"}, {"wrkdat", true, "wrkdat", "DATAIND"},
      {"DataInd", true, "WRKDAT", "DataInd"}, {"R01", true, "R01", "R01ind"},
      {"r12", true, "r12", "r12ind"},        {"R01ind", true, "R01", "R01ind"},
      {"R01IND", true, "R01", "R01IND"},     {"R00", false, "", ""},
      {"RAB", false, "", ""},                {"R001", false, "", ""},
      {"data.wrk", false, "", ""},           {"Data.Ind", false, "", ""},
  };
  for (const Case& c : cases) {
    NumbrookDataSetNames names;
    ASSERT_EQ(ChooseNumbrookDataSetNames(c.title, names), c.supported) << c.title;
    // For a refused title just the answer counts; the names are not compared.
    if (!c.supported) continue;
    EXPECT_EQ(names.dataTitle, c.data) << c.title;
    EXPECT_EQ(names.indexTitle, c.index) << c.title;
  }
}

TEST_F(NumbrookReaderTest, FilesAreFoundWhateverTheirLetterCase) {
  RecordFields f;
  f.values = {3};
  WriteBytes(Path("Wrkdat"), Record(f));
  WriteBytes(Path("DataInd"), "1\r\nX\r\n");
  WriteBytes(Path("wrkcr"), "a\r\nb\r\n1\r\n");
  // The mapping file lists X first, so the variable X of the index must arrive as CB1.
  WriteBytes(Path("NBKCB.TXT"), "X\r\n");
  ASSERT_EQ(Load("WRKDAT"), 1);
  EXPECT_NE(house_.GetVariable("CB1"), nullptr);
  // A name in another letter case is found under its spelling on disk. When nothing matches, the
  // path comes back as asked, so the caller still has a name to try.
  EXPECT_EQ(FindFileIgnoringCase(folder_.string() + "/", "dataind"), Path("DataInd"));
  EXPECT_EQ(FindFileIgnoringCase(folder_.string() + "/", "DataInd"), Path("DataInd"));
  EXPECT_EQ(FindFileIgnoringCase(folder_.string() + "/", "absent"), Path("absent"));
  EXPECT_TRUE(Recorded(host_, "Loading Over."));
}

TEST_F(NumbrookReaderTest, UnsupportedOrMissingFilesTellTheUser) {
  EXPECT_EQ(Load("data.wrk"), 0);
  EXPECT_TRUE(Recorded(host_, "Unsupported data file."));
  EXPECT_EQ(Load("R05"), 0);  // no data file
  EXPECT_TRUE(Recorded(host_, "文件读取中出错"));
  // A data file of one full record is there, so the missing index alone makes the load return 0.
  WriteBytes(Path("R06"), std::string(1180, '\0'));
  EXPECT_EQ(Load("R06"), 0);  // no index: no message
}

}  // namespace
