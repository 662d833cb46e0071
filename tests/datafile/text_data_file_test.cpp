// The text data file: the exact text written, numbers and periods that read
// back unchanged, and files that hold anything but data refused unread.
#include "datafile/TextDataFile.h"

#include <cmath>
#include <limits>

#include "data_file_fixture.h"
#include "datafile/AtomicFileWriter.h"
#include "datafile/InsertVariables.h"
#include "host/HeadlessHost.h"
#include "host/RecordingHost.h"
#include "matrix/RaiseError.h"

namespace {

class TextDataFileTest : public DataFileTest {
 protected:
  // Writes the text as d.txt in the test's folder, over any earlier one, and loads it with fresh
  // same-name flags. The result is the loader's: 1 when the file was taken, 0 when it was refused.
  int Load(const std::string& text, CSymbolHouse& house) {
    WriteBytes(Path("d.txt"), text);
    SameNameFlags flags;
    return LoadTextDataFile(house, Path("d.txt"), flags);
  }
};

TEST_F(TextDataFileTest, ScalarsAndBlocksHaveTheWrittenForm) {
  CSymbolHouse house;
  CVariable* x = AddScalar(house, "X", 2.5);
  EXPECT_EQ(TextDataFileText({x}), "\r\nX = 2.500000;\r\r\n");

  // A and B share one period and therefore one block: a row per year with a column per series. The
  // two empty quoted texts stand for their descriptions, and rows are parted by a lone carriage
  // return.
  CVariable* a = AddMatrix(house, "A", Series({1, 2, 3}, TimePeriod{1990, 1, 1992, 1, 1}, "A"));
  CVariable* b = AddMatrix(house, "B", Series({4, 5, 6}, TimePeriod{1990, 1, 1992, 1, 1}, "B"));
  EXPECT_EQ(TextDataFileText({a, b}),
            "LoadData\t A B \r\n{\"\",\r\n\"\"}\r[1990]\t 1.000000\t 4.000000\r[1991]\t 2.000000\t 5.000000"
            "\r[1992]\t 3.000000\t 6.000000\r\nEnd LoadData;\r\r\n");

  // Four quarters from 1990.3: after quarter 4 the label must go on to quarter 1 of the next year,
  // not to 1990.5.
  CVariable* q = AddMatrix(house, "Q", Series({1, 2, 3, 4}, TimePeriod{1990, 3, 1991, 2, 4}, "Q"));
  const std::string quarterly = TextDataFileText({q});
  for (const char* point : {"\r[1990.3]", "\r[1990.4]", "\r[1991.1]", "\r[1991.2]"})
    EXPECT_NE(quarterly.find(point), std::string::npos) << point;

  // A matrix that was given no period is labelled by row number from 0, and its block has no
  // description part.
  auto plain = std::make_unique<Matrix>(2, 1);
  CVariable* u = AddMatrix(house, "U", std::move(plain));
  EXPECT_EQ(TextDataFileText({u}), "LoadData\t U \r[0]\t 0.000000\r[1]\t 0.000000\r\nEnd LoadData;\r\r\n");
}

TEST_F(TextDataFileTest, BlocksTakeAtMostFourSeriesOfOnePeriod) {
  CSymbolHouse house;
  std::vector<CVariable*> five;
  for (const char* name : {"A", "B", "C", "D", "E"})
    five.push_back(AddMatrix(house, name, Series({1, 2}, TimePeriod{2000, 1, 2001, 1, 1}, name)));
  // Five series of one period are split four and one, in the order of the list.
  const std::string text = TextDataFileText(five);
  EXPECT_NE(text.find("LoadData\t A B C D \r\n"), std::string::npos);
  EXPECT_NE(text.find("LoadData\t E \r\n"), std::string::npos);

  // F has as many rows as A but other years. Rows carry one date for the whole block, so the two
  // cannot share one.
  CVariable* other = AddMatrix(house, "F", Series({1, 2}, TimePeriod{2002, 1, 2003, 1, 1}, "F"));
  const std::string two = TextDataFileText({five[0], other});
  EXPECT_NE(two.find("LoadData\t A \r\n"), std::string::npos);
  EXPECT_NE(two.find("LoadData\t F \r\n"), std::string::npos);
}

TEST_F(TextDataFileTest, NumbersAndPeriodsReadBackUnchanged) {
  CSymbolHouse house;
  std::vector<CVariable*> list;
  // Six decimals would turn this into 0.000012, so the writer needs a longer form for values that
  // the short one would change.
  list.push_back(AddScalar(house, "TINY", 1.2345678e-5));
  list.push_back(AddMatrix(house, "Q", Series({0.1, -2.5e-9, 1e300, 3}, TimePeriod{1990, 1, 1990, 4, 4}, "Q")));
  list.push_back(AddMatrix(house, "M", Series({1, 2, 3}, TimePeriod{1995, 10, 1995, 12, 12}, "M")));
  list.push_back(AddMatrix(house, "Y", Series({7, 8}, TimePeriod{2001, 1, 2002, 1, 1}, "Y")));
  auto described = Series({5}, TimePeriod{2001, 1, 2001, 1, 1}, "\xE5\x9B\xBD");
  // Descriptions are written between double quotes, so quotes inside them have to change; they
  // come back as single quotes.
  described->labels()->m_ColumnTexts = {"\xE5\x9B\xBD\nGross \"real\" product\nbillion\n"};
  list.push_back(AddMatrix(house, "\xE5\x9B\xBD", std::move(described)));
  ASSERT_EQ(SaveTextDataFile(Path("d.txt"), list, 0), 1);

  CSymbolHouse loaded;
  SameNameFlags flags;
  ASSERT_EQ(LoadTextDataFile(loaded, Path("d.txt"), flags), 1);
  EXPECT_EQ(loaded.GetVariable("TINY")->m_nKind, tok::SCALAR_NAME);
  EXPECT_EQ(loaded.GetVariable("TINY")->GetScalar(), 1.2345678e-5);
  for (const char* name : {"Q", "M", "Y"}) {
    const Matrix* original = house.GetVariable(name)->GetMatrix();
    ASSERT_NE(loaded.GetVariable(name), nullptr) << name;
    const Matrix* back = loaded.GetVariable(name)->GetMatrix();
    ASSERT_NE(back, nullptr) << name;
    ASSERT_EQ(back->rows(), original->rows()) << name;
    // Compared with exact equality, because the text must restore the same double and not just a
    // near one.
    for (int r = 0; r < back->rows(); ++r) EXPECT_EQ(back->data()[r], original->data()[r]) << name << r;
    EXPECT_EQ(back->labels()->m_TimePeriod.Format(), original->labels()->m_TimePeriod.Format()) << name;
  }
  const Matrix* described2 = loaded.GetVariable("\xE5\x9B\xBD")->GetMatrix();
  EXPECT_EQ(described2->labels()->m_ColumnTexts.at(0), "\xE5\x9B\xBD\nGross 'real' product\nbillion\n");
}

TEST_F(TextDataFileTest, AFileThatIsNotDataIsRefusedAndNothingOfItRuns) {
  // The first text opens with a valid assignment, so it also shows that good statements before a
  // bad one have no effect. The last lacks only its semicolon.
  const std::string cases[] = {
      "X = 1;\nSAVEDATA gdp, \"stolen.cbd\";\n",
      "LOADMODEL \"model.txt\";\n",
      "X = 1 + 2;\n",
      "LoadData a\n[1990] 1 2 PRINT a; End LoadData;\n",
      "FOR i = 1 TO 3; NEXT i;\n",
      "X = 1",
  };
  for (const std::string& text : cases) {
    CSymbolHouse house;
    EXPECT_EQ(Load(text, house), 0) << text;
    // An X left in the house is accepted as long as it has no value; what must not happen is that
    // the assignment took effect.
    EXPECT_TRUE(house.m_mapVariables.empty() || !house.GetVariable("X") || !house.GetVariable("X")->HasValue())
        << text;
    // This file would exist if the SAVEDATA statement had been run rather than refused.
    EXPECT_FALSE(std::filesystem::exists(Path("stolen.cbd")));
  }
}

TEST_F(TextDataFileTest, ASyntaxErrorInsertsNothingAndCommentsAreData) {
  CSymbolHouse house;
  // The fault is in the last statement, where the key word print stands as a series name. X and A
  // before it are valid, yet neither may be inserted: the file is taken whole or not at all.
  EXPECT_EQ(Load("X = 1;\nLoadData a [1990] 1 End LoadData;\nLoadData print [1990] 1 End LoadData;\n", house), 0);
  EXPECT_EQ(house.GetVariable("X"), nullptr);
  EXPECT_EQ(house.GetVariable("A"), nullptr);

  CSymbolHouse ok;
  // Numbers are dealt out across the series in turn, whatever marks stand between them: 1 2 3 4
  // for a and b gives a = 1, 3 and b = 2, 4. The closing [1991] marks the end of the period.
  EXPECT_EQ(Load("// data\n/* more */ X = -3;\r\nLOADDATA a b\r\n[1990] 1 2 3 4\r\n[1991]\r\nEND LOADDATA;\r\n", ok), 1);
  EXPECT_EQ(ok.GetVariable("X")->GetScalar(), -3.0);
  ASSERT_NE(ok.GetVariable("B"), nullptr);
  EXPECT_EQ(ok.GetVariable("B")->GetMatrix()->data()[1], 4.0);
}

// A file in the Chinese code page (an older system's) is converted before
// it is read, from the disk and from bytes alike; its line ends count as
// in UTF-8.
TEST_F(TextDataFileTest, AFileInTheChineseCodePageReadsAsUtf8) {
  // Two bytes per character here against three in UTF-8, so the variables can be found under the
  // UTF-8 names below only if the text was converted.
  const std::string gb = "\xB9\xFA = 2.5;\r\nLoadData \xB9\xFA\xC3\xF1 \r\n[1990] 1 2\r\nEnd LoadData;\r\n";
  const std::string nation = "\xE5\x9B\xBD", people = "\xE5\x9B\xBD\xE6\xB0\x91";
  for (bool fromDisk : {true, false}) {
    SCOPED_TRACE(fromDisk ? "from the disk" : "from bytes");
    CSymbolHouse house;
    SameNameFlags flags;
    // The first pass goes through a file, the second hands the same bytes to the reader directly;
    // both must give the same house.
    ASSERT_EQ(fromDisk ? Load(gb, house) : ReadTextDataText(house, "d.txt", gb, flags, 0), 1);
    ASSERT_NE(house.GetVariable(nation), nullptr);
    EXPECT_EQ(house.GetVariable(nation)->GetScalar(), 2.5);
    ASSERT_NE(house.GetVariable(people), nullptr);
    EXPECT_EQ(house.GetVariable(people)->GetMatrix()->data()[1], 2.0);
  }
}

TEST_F(TextDataFileTest, AppendedBlocksLoadInOrderAndTablesAreRefused) {
  CSymbolHouse house;
  CVariable* a1 = AddMatrix(house, "A", Series({1, 2}, TimePeriod{2000, 1, 2001, 1, 1}, "A"));
  ASSERT_EQ(SaveTextDataFile(Path("d.txt"), {a1}, 0), 1);
  CSymbolHouse other;
  CVariable* a2 = AddMatrix(other, "A", Series({3, 4}, TimePeriod{2002, 1, 2003, 1, 1}, "A"));
  // The last argument 1 appends, where 0 above replaced the file. The file now defines A twice,
  // for 2000 to 2001 and for 2002 to 2003.
  ASSERT_EQ(SaveTextDataFile(Path("d.txt"), {a2}, 1), 1);
  // Joining (the answer of a house inside a program) puts both at their dates.
  CSymbolHouse parent, child;
  child.m_pParent = &parent;
  child.CreateVariable("A", tok::MATRIX_NAME);
  SameNameFlags flags;
  ASSERT_EQ(LoadTextDataFile(child, Path("d.txt"), flags), 1);
  const Matrix* a = child.GetVariable("A")->GetMatrix();
  // Two rows from each block, in date order: 1, 2, 3, 4. Keeping just one of the blocks would
  // leave two rows.
  ASSERT_EQ(a->rows(), 4);
  EXPECT_EQ(a->data()[0], 1.0);
  EXPECT_EQ(a->data()[3], 4.0);

  // The save breaks off after 5 bytes. An append must then leave the earlier blocks as they were,
  // with no partial block behind them.
  AtomicFileWriter::SimulateFailureAfterBytes(5);
  const std::string before = ReadBytes(Path("d.txt"));
  EXPECT_EQ(SaveTextDataFile(Path("d.txt"), {a1}, 1), 0);
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  EXPECT_EQ(ReadBytes(Path("d.txt")), before);
}

// A value that is not a finite number has no number text the reader reads
// back: its variable is refused by name and point, the others are written,
// and the file loads.
TEST_F(TextDataFileTest, NonFiniteValuesAreRefusedByNameAndTheRestReadsBack) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CSymbolHouse house;
  const TimePeriod years{1990, 1, 1992, 1, 1};
  std::vector<CVariable*> list{
      AddScalar(house, "GOOD", 1.5),
      AddScalar(house, "UP", inf),
      AddScalar(house, "HOLE", nan),
      AddMatrix(house, "A", Series({1, -inf, 3}, years, "A")),  // first of a block
      AddMatrix(house, "B", Series({4, 5, 6}, years, "B")),
      AddMatrix(house, "C", Series({7, 8, nan}, years, "C")),  // member of the block
  };
  // The headless host puts its messages into err, where the test can search them.
  std::ostringstream out, err;
  HeadlessHost host(out, err);
  ScopedHost installed(host);
  // The save succeeds although four of the six variables are refused; a refusal is told by
  // message, not by the result.
  ASSERT_EQ(SaveTextDataFile(Path("d.txt"), list, 0), 1);
  // The point named is the date of the bad row: the second value of a series from 1990 is at
  // [1991], the third at [1992]. Scalars have no point to name.
  const char* refused[] = {"UP cannot be saved to a text data file: its value is +infinity",
                           "HOLE cannot be saved to a text data file: its value is NaN",
                           "A cannot be saved to a text data file: its value at [1991] is -infinity",
                           "C cannot be saved to a text data file: its value at [1992] is NaN"};
  for (const char* line : refused) EXPECT_NE(err.str().find(line), std::string::npos) << err.str();
  const std::string text = ReadBytes(Path("d.txt"));
  // The search is for lower case, and none of the variable names contains either word, so a hit
  // could only come from a number.
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  CSymbolHouse loaded;
  SameNameFlags flags;
  ASSERT_EQ(LoadTextDataFile(loaded, Path("d.txt"), flags), 1) << text;
  EXPECT_EQ(loaded.GetVariable("GOOD")->GetScalar(), 1.5);
  ASSERT_NE(loaded.GetVariable("B"), nullptr);
  // B keeps all its values although A, which came first in its block, and C, which came after it,
  // were dropped.
  EXPECT_EQ(loaded.GetVariable("B")->GetMatrix()->data()[2], 6.0);
  for (const char* gone : {"UP", "HOLE", "A", "C"}) EXPECT_EQ(loaded.GetVariable(gone), nullptr) << gone;
}

// A refused file says on which line, and which word was not understood.
TEST_F(TextDataFileTest, ARefusedFileNamesTheLineAndTheWord) {
  struct Case {
    const char* text;
    const char* where;
  } cases[] = {
      {"X = 1;\n\nLoadData a\n[1990] 1\n2 inf [1992]\nEnd LoadData;\n", "(Line=5): \"inf\" is not understood"},
      {"X = 1;\r\nY = -nan;\r\n", "(Line=2): \"-nan\" is not understood"},
      {"X = 1;\nSAVEDATA gdp, \"stolen.cbd\";\n", "(Line=2): \"SAVEDATA\" is not understood"},
      {"/* two\nlines */ X = 1 + 2;\n", "(Line=2): \"+\" is not understood"},
      // A comment after the start of a statement: the words before and after it still named at their lines.
      {"X = 1;\nY = 2 /* a\nb */ + 3;\n", "(Line=3): \"+\" is not understood"},
      {"LoadData a\n[1990] 1 // c\n2 inf\nEnd LoadData;\n", "(Line=3): \"inf\" is not understood"},
      {"X = 1;\nLoadData a [1990] 1 2\n", "(Line=2): the LoadData block ends before its End LoadData"},
      {"X = 1", "(Line=1): the statement has no ';' at its end"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    HeadlessHost host(out, err);
    // Installed anew for each text, so err holds the messages of this load alone.
    ScopedHost installed(host);
    CSymbolHouse house;
    EXPECT_EQ(Load(c.text, house), 0) << c.text;
    EXPECT_NE(err.str().find(std::string("d.txt ") + c.where), std::string::npos) << err.str();
  }
}

}  // namespace

namespace {

// What a load said in the output bar.
std::string OutputOf(const RecordingHost& host) {
  // Puts each recorded call on its own line, so one search covers all messages of a load.
  std::string said;
  for (const std::string& call : host.CallsTo("AppendMessageText")) said += call + "\n";
  return said;
}

}  // namespace

// The frequency rule of the data block stays, but numbers that do not fill
// their rows or their period are said, with the frequency and period the
// block was read with and the zeros it got; blocks that fill them (also
// the writer's own, cut back to their noted period) are not.
TEST_F(TextDataFileTest, NumbersThatDoNotFillTheirRowsOrPeriodAreSaid) {
  struct Case {
    const char* name;
    std::string text;
    const char* said;  // nullptr: nothing is said
    int rows;          // of the first series as loaded
  };
  // In the first case nine numbers for two series need five rows, but 1990 to 1993 gives four by
  // year. Read half-yearly, 1990.1 to 1993.1 has 7 rows, or 14 places, and 14 - 9 = 5 zeros. The
  // short period leaves 2 of 4 places empty, and the half row 1 of 4.
  const Case cases[] = {
      // "5-1" is two numbers: one row too many re-dates the block half-yearly.
      {"one number too many", "LOADDATA a b\n[1990]\n1 2\n3 5-1\n4 5\n6 7\n[1993]\nEND LOADDATA;\n",
       "with frequency 2 as [1990.1 To 1993.1 #2], and 5 zeros", 7},
      {"a short period", "LOADDATA a\n[1990]\n1\n2\n[1993]\nEND LOADDATA;\n",
       "holds 2 numbers for 1 series", 4},
      {"a half row", "LOADDATA a b\n[1990]\n1 2\n3\n[1991]\nEND LOADDATA;\n", "and 1 zeros", 2},
      {"whole rows", "LOADDATA a b\n[1990]\n1 2\n3 4\n[1991]\nEND LOADDATA;\n", nullptr, 2},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    ScopedHost installed(host);
    CSymbolHouse house;
    // Uneven numbers are no error: the load still succeeds, and the message is the only sign of
    // the added zeros.
    ASSERT_EQ(Load(c.text, house), 1) << c.name;
    ASSERT_NE(house.GetVariable("A"), nullptr) << c.name;
    EXPECT_EQ(house.GetVariable("A")->GetMatrix()->rows(), c.rows) << c.name;
    const std::string said = OutputOf(host);
    if (c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
      EXPECT_NE(said.find("d.txt"), std::string::npos) << c.name;
    } else {
      // Other messages are allowed here; only the one about zeros must be missing.
      EXPECT_EQ(said.find("zeros"), std::string::npos) << c.name << ": " << said;
    }
  }

  // The writer's blocks: marks that widen a series' rows are cut back to the
  // period it notes, and nothing is said.
  CSymbolHouse written;
  // The two series differ in period and frequency, so they are written as separate blocks.
  std::vector<CVariable*> list{AddMatrix(written, "Q", Series({1, 2}, TimePeriod{1990, 2, 1990, 3, 4}, "Q")),
                               AddMatrix(written, "Y", Series({7, 8, 9}, TimePeriod{2001, 1, 2003, 1, 1}, "Y"))};
  ASSERT_EQ(SaveTextDataFile(Path("w.txt"), list, 0), 1);
  RecordingHost host;
  ScopedHost installed(host);
  CSymbolHouse loaded;
  SameNameFlags flags;
  ASSERT_EQ(LoadTextDataFile(loaded, Path("w.txt"), flags), 1);
  EXPECT_EQ(OutputOf(host).find("zeros"), std::string::npos) << OutputOf(host);
}

TEST_F(TextDataFileTest, AFileThatDefinesNoVariableIsSaidByName) {
  for (const char* text : {"", "// only a comment\n", "\n\n"}) {
    RecordingHost host;
    ScopedHost installed(host);
    CSymbolHouse house;
    // The result is left unchecked on purpose of this test's claim: what counts is that the house
    // stays empty and the message names the file.
    Load(text, house);
    EXPECT_TRUE(house.m_mapVariables.empty());
    EXPECT_NE(OutputOf(host).find("d.txt defines no variable"), std::string::npos) << '"' << text << '"';
  }
  RecordingHost host;
  ScopedHost installed(host);
  CSymbolHouse house;
  // The counterpart: a single scalar is enough to keep the message away.
  ASSERT_EQ(Load("X = 1;\n", house), 1);
  EXPECT_EQ(OutputOf(host).find("defines no variable"), std::string::npos);
}
