// The binary data file: its record bytes, reading back what was written,
// and damaged files refused without a crash or a partial variable.
#include "datafile/BinaryDataFile.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>

#include "data_file_fixture.h"
#include "datafile/AtomicFileWriter.h"
#include "datafile/InsertVariables.h"
#include "matrix/MatrixRecord.h"
#include "matrix/RaiseError.h"
#include "matrix/Table4D.h"
#include "tests/matrix/table_test_support.h"

namespace {

std::string Int32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
std::string Double(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}
std::string Bytes(const CMemoryFile& file) { return std::string(file.bytes().begin(), file.bytes().end()); }

class BinaryDataFileTest : public DataFileTest {
 protected:
  // Reads bytes into a fresh house; the result, or -1 when an error was raised.
  int Read(const std::string& bytes, CSymbolHouse& house) {
    CMemoryFile file(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    SameNameFlags flags;
    try {
      return ReadBinaryDataRecords(house, "d.cbd", file, flags, 0);
    } catch (const CalcError&) {
      return -1;
    }
  }
};

TEST_F(BinaryDataFileTest, RecordsHaveTheLayoutOfTheFormat) {
  CSymbolHouse house;
  CVariable* x = AddScalar(house, "X", 2.5);
  // A quarterly series from 1990.2 to 1995.4 without column texts.
  std::vector<double> values(23);
  for (int i = 0; i < 23; ++i) values[static_cast<std::size_t>(i)] = i + 0.5;
  auto m = Series(values, TimePeriod{1990, 2, 1995, 4, 4}, "A");
  m->labels()->m_ColumnTexts.clear();
  CVariable* a = AddMatrix(house, "A", std::move(m));

  CMemoryFile file;
  ASSERT_TRUE(WriteBinaryDataRecords(file, {x, nullptr, a}));
  std::string expected = Int32(1) + "X" + Int32(0) + Double(2.5);
  expected += Int32(1) + "A" + Int32(1) + Int32(1) + Int32(23) + Int32(-1);
  expected += Int32(1990) + Int32(1995) + Int32(2) + Int32(4) + Int32(4);
  for (double v : values) expected += Double(v);
  EXPECT_EQ(Bytes(file), expected);
}

TEST_F(BinaryDataFileTest, TextLinesAreCutAndEndAtTheFirstColumn) {
  CSymbolHouse house;
  auto m = std::make_unique<Matrix>(1, 2);
  m->labels()->m_ColumnTexts = {"a\nnote a\n", std::string(300, 'b') + "\nnote b\nunit b\n"};
  CVariable* v = AddMatrix(house, "M", std::move(m));
  CMemoryFile file;
  ASSERT_TRUE(WriteBinaryDataRecords(file, {v}));
  const std::string expected = Int32(1) + "M" + Int32(1) + Int32(2) + Int32(1) + Int32(1) + "a" + Int32(260) +
                               std::string(260, 'b') + Int32(6) + "note a" + Int32(6) + "note b" + Int32(-1);
  EXPECT_EQ(Bytes(file).substr(0, expected.size()), expected);
}

// One file of every kind: scalar, series with texts, two-column matrix,
// sheet, book and group, written and read back.
std::string EveryKindFile(CSymbolHouse& house) {
  std::vector<CVariable*> list;
  list.push_back(DataFileTest::AddScalar(house, "X", -1.25));
  auto s = DataFileTest::Series({1, 2, 3}, TimePeriod{1995, 10, 1995, 12, 12}, "\xE5\x9B\xBD\xE5\x86\x85");
  s->labels()->m_ColumnTexts = {"\xE5\x9B\xBD\xE5\x86\x85\nGross product\nbillion\n"};
  list.push_back(DataFileTest::AddMatrix(house, "\xE5\x9B\xBD\xE5\x86\x85", std::move(s)));
  auto two = std::make_unique<Matrix>(2, 2);
  for (int i = 0; i < 4; ++i) two->data()[i] = i * 1.5;
  list.push_back(DataFileTest::AddMatrix(house, "TWO", std::move(two)));
  CMemoryFile file;
  EXPECT_TRUE(WriteBinaryDataRecords(file, list));
  return Bytes(file);
}

TEST_F(BinaryDataFileTest, EveryKindReadsBackAsWritten) {
  CSymbolHouse source;
  const std::string bytes = EveryKindFile(source);
  CSymbolHouse house;
  ASSERT_EQ(Read(bytes, house), 1);
  ASSERT_NE(house.GetVariable("X"), nullptr);
  EXPECT_EQ(house.GetVariable("X")->m_nKind, tok::SCALAR_NAME);
  EXPECT_EQ(house.GetVariable("X")->GetScalar(), -1.25);
  CVariable* series = house.GetVariable("\xE5\x9B\xBD\xE5\x86\x85");
  ASSERT_NE(series, nullptr);
  const Matrix* m = series->GetMatrix();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rows(), 3);
  EXPECT_EQ(m->data()[2], 3.0);
  const TimePeriod& p = m->labels()->m_TimePeriod;
  EXPECT_EQ(p.Format(), (TimePeriod{1995, 10, 1995, 12, 12}).Format());
  EXPECT_EQ(m->labels()->m_ColumnTexts.at(0), "\xE5\x9B\xBD\xE5\x86\x85\nGross product\nbillion\n");
  EXPECT_EQ(series->m_Source.m_strFileName, "d.cbd");
  const Matrix* two = house.GetVariable("TWO")->GetMatrix();
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->cols(), 2);
  EXPECT_EQ(two->data()[3], 4.5);
}

TEST_F(BinaryDataFileTest, EveryTruncationLoadsOnlyWholeRecords) {
  CSymbolHouse source;
  const std::string bytes = EveryKindFile(source);
  // The ends of the three records.
  CSymbolHouse probe;
  std::vector<std::size_t> ends;
  {
    CMemoryFile one;
    WriteBinaryDataRecords(one, {source.GetVariable("X")});
    ends.push_back(one.bytes().size());
    WriteBinaryDataRecords(one, {source.GetVariable("\xE5\x9B\xBD\xE5\x86\x85")});
    ends.push_back(one.bytes().size());
    ends.push_back(bytes.size());
  }
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    CSymbolHouse house;
    const int result = Read(bytes.substr(0, cut), house);
    std::size_t whole = 0;
    while (whole < ends.size() && ends[whole] <= cut) ++whole;
    const bool atBoundary = cut == 0 || (whole > 0 && ends[whole - 1] == cut);
    EXPECT_EQ(result == 1, atBoundary) << cut;
    EXPECT_EQ(house.GetVariable("X") != nullptr, whole >= 1) << cut;
    EXPECT_EQ(house.GetVariable("\xE5\x9B\xBD\xE5\x86\x85") != nullptr, whole >= 2) << cut;
    EXPECT_EQ(house.GetVariable("TWO") != nullptr, whole >= 3) << cut;
  }
}

TEST_F(BinaryDataFileTest, HostileCountsAndKindsAreRefused) {
  const std::string head = Int32(1) + "M" + Int32(1);
  const std::string cases[] = {
      Int32(-5) + "M",                                              // negative name length
      Int32(0x7FFFFFFF) + "M",                                      // name longer than the file
      head + Int32(0x7FFFFFFF) + Int32(0x7FFFFFFF) + Int32(-1),     // elements beyond the file
      head + Int32(0) + Int32(3),                                   // no columns
      head + Int32(1) + Int32(1) + Int32(0x7FFFFFF0) + "x",         // a text longer than the file
      head + Int32(1) + Int32(1) + Int32(-7),                       // a negative text length
      Int32(1) + "S" + Int32(2) + Int32(0) + Int32(0) + Int32(0) + Int32(0) + Int32(0) + Int32(999999) +
          Int32(999999),                                            // a sheet larger than the file
      Int32(1) + "Q" + Int32(7) + Double(1),                        // an unknown kind
      head + Int32(1) + Int32(1) + Int32(-1) + Int32(-2000000000) + Int32(2000000000) + Int32(1) + Int32(1) +
          Int32(12) + Double(1),                                    // a period of billions of points
  };
  for (const std::string& bytes : cases) {
    CSymbolHouse house;
    EXPECT_LE(Read(bytes, house), 0);
    EXPECT_EQ(house.GetVariable("M"), nullptr);
    EXPECT_EQ(house.GetVariable("S"), nullptr);
  }
}

// A damaged kind stops the load with a message about loading that names the
// record; what came before it stays loaded.
TEST_F(BinaryDataFileTest, AnUnknownKindIsReportedAsADamagedRecordOfTheLoad) {
  const std::string bytes = Int32(1) + "X" + Int32(0) + Double(2.5) + Int32(1) + "Q" + Int32(7) + Double(1);
  std::ostringstream out, err;
  HeadlessHost host(out, err);
  ScopedHost installed(host);
  CSymbolHouse house;
  EXPECT_LE(Read(bytes, house), 0);
  ASSERT_NE(house.GetVariable("X"), nullptr);
  EXPECT_EQ(house.GetVariable("X")->GetScalar(), 2.5);
  EXPECT_NE(err.str().find("Loading stopped at the record Q of the data file: its kind 7 is unknown"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find("saving"), std::string::npos) << err.str();
}

TEST_F(BinaryDataFileTest, SavingReplacesOrAppendsAndAFailureKeepsTheOldFile) {
  CSymbolHouse house;
  CVariable* x = AddScalar(house, "X", 1);
  CVariable* y = AddScalar(house, "Y", 2);
  const std::string path = Path("d.cbd");
  ASSERT_EQ(SaveBinaryDataFile(path, {x}, 0), 1);
  ASSERT_EQ(SaveBinaryDataFile(path, {y}, 1), 1);
  const std::string both = ReadBytes(path);
  EXPECT_EQ(both.size(), 2u * (4 + 1 + 4 + 8));
  ASSERT_EQ(SaveBinaryDataFile(path, {}, 1), 1);
  EXPECT_EQ(ReadBytes(path), both);

  AtomicFileWriter::SimulateFailureAfterBytes(10);
  EXPECT_EQ(SaveBinaryDataFile(path, {x, y}, 0), 0);
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  EXPECT_EQ(ReadBytes(path), both);
  EXPECT_EQ(SaveBinaryDataFile(Path("missing/d.cbd"), {x}, 0), 0);

  CSymbolHouse loaded;
  SameNameFlags flags;
  ASSERT_EQ(LoadBinaryDataFile(loaded, path, flags), 1);
  EXPECT_EQ(loaded.GetVariable("Y")->GetScalar(), 2.0);
  EXPECT_EQ(loaded.m_strFilePath, path);
  WriteBytes(Path("empty.cbd"), "");
  EXPECT_EQ(LoadBinaryDataFile(loaded, Path("empty.cbd"), flags), 1);
  EXPECT_EQ(LoadBinaryDataFile(loaded, Path("none.cbd"), flags), 0);
}

// A group record whose book has no name: the book could not take its place
// in the house (its sheets would have no full name). The record is refused
// whole; what the house held under the group's name and the records before
// it stay.
TEST_F(BinaryDataFileTest, AGroupWithANamelessBookIsRefusedWhole) {
  auto group = std::make_unique<C4DTable>(nullptr);
  group->m_strName = "G";
  for (const char* name : {"B", "Q"}) group->AddChild(MakeTestBook(name, {{1, 1}}).release());
  CMemoryFile file;
  ASSERT_TRUE(file.WriteInt32(1) && file.WriteBytes("G") && file.WriteInt32(4) && group->WriteBinary(file));
  // The second book's name made blank where the record stores it (its
  // record name "G.Q" is left as written).
  std::string bytes = Bytes(file);
  const std::string name = Int32(1) + "Q";
  ASSERT_NE(bytes.find(name), std::string::npos);
  for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at)) bytes[at + 4] = ' ';

  CSymbolHouse house;
  AddScalar(house, "G", 3);
  AddScalar(house, "X", 1);
  EXPECT_EQ(Read(bytes, house), -1);
  ASSERT_NE(house.GetVariable("G"), nullptr);
  EXPECT_EQ(house.GetVariable("G")->m_nKind, tok::SCALAR_NAME);
  EXPECT_EQ(house.GetVariable("G")->GetScalar(), 3.0);
  EXPECT_EQ(house.GetVariable("G.B"), nullptr);
  EXPECT_EQ(house.GetVariable("G."), nullptr);
  EXPECT_NE(house.GetVariable("X"), nullptr);
  // The same record with its names intact loads.
  CSymbolHouse intact;
  EXPECT_EQ(Read(Bytes(file), intact), 1);
  EXPECT_NE(intact.GetVariable("G.Q"), nullptr);
}

// A book record of a group already in the house, under a record name that
// is not its group and book name: the group keeps the book it holds of
// that name, and the record's book is freed rather than left without an
// owner.
TEST_F(BinaryDataFileTest, ABookRecordRepeatingAGroupsBookLeavesTheGroupsOwn) {
  auto group = std::make_unique<C4DTable>(nullptr);
  group->m_strName = "G";
  group->AddChild(MakeTestBook("B", {{1, 1}}).release());
  CMemoryFile file;
  ASSERT_TRUE(file.WriteInt32(1) && file.WriteBytes("G") && file.WriteInt32(4) && group->WriteBinary(file));
  auto book = MakeTestBook("B", {{2, 2}});
  book->m_strGroupName = "G";
  ASSERT_TRUE(file.WriteInt32(3) && file.WriteBytes("G.C") && file.WriteInt32(3) && book->WriteBinary(file, 0));
  std::string bytes = Bytes(file);
  const std::string recordName = Int32(3) + "G.B";
  const std::size_t at = bytes.rfind(recordName);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 4 + 2] = 'C';

  CSymbolHouse house;
  EXPECT_EQ(Read(bytes, house), 1);
  CVariable* kept = house.GetVariable("G.B");
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->GetValueAs<C3DTable>(), nullptr);
  C2DTable* sheet = kept->GetValueAs<C3DTable>()->FindSheet("S1");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->m_pMatrix->rows(), 1);
  EXPECT_EQ(house.GetVariable("G.C"), nullptr);
}

// Files that are not what their names say, loaded by a program: an empty
// or zeroed binary file, headers whose dates cannot be, things that are no
// regular file, and a text file with binary content. Each stops the load
// with its reason; before, the empty and zeroed files loaded as success, a
// damaged header gave dates such as [1990.64], and a FIFO or /dev/zero
// never finished loading.
TEST_F(BinaryDataFileTest, FilesThatAreNotWhatTheySayAreRefused) {
  auto series = [](std::int32_t sy, std::int32_t ey, std::int32_t ss, std::int32_t es, std::int32_t f) {
    return Int32(1) + "A" + Int32(1) + Int32(1) + Int32(1) + Int32(-1) + Int32(sy) + Int32(ey) + Int32(ss) +
           Int32(es) + Int32(f) + Double(1);
  };
  WriteBytes(Path("empty.cbd"), "");
  WriteBytes(Path("zeros.cbd"), std::string(64, '\0'));
  WriteBytes(Path("sub64.cbd"), series(1990, 1990, 64, 64, 4));
  WriteBytes(Path("sub0.cbd"), series(1990, 1990, 0, 0, 4));
  WriteBytes(Path("year0.cbd"), series(0, 0, 1, 1, 1));
  WriteBytes(Path("yearneg.cbd"), series(-7, -7, 1, 1, 1));
  WriteBytes(Path("yearhuge.cbd"), series(2000000000, 2000000000, 1, 1, 12));
  WriteBytes(Path("backwards.cbd"), series(1995, 1990, 1, 1, 1));
  WriteBytes(Path("good.cbd"), series(1990, 1990, 2, 2, 4));
  {
    // A yearly series of 10,000,001 points, as an earlier system could
    // write: longer than the longest period a program may make.
    std::string longer = Int32(1) + "A" + Int32(1) + Int32(1) + Int32(10000001) + Int32(-1) + Int32(1) +
                         Int32(10000001) + Int32(1) + Int32(1) + Int32(1);
    WriteBytes(Path("longest.cbd"), longer);
    std::filesystem::resize_file(Path("longest.cbd"), longer.size() + std::uintmax_t{8} * 10000001);  // zeros
  }
  WriteBytes(Path("nul.txt"), std::string("X = 1;\n\0\0Y = 2;\n", 17));
  ASSERT_EQ(::mkfifo(Path("fifo.cbd").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder_ / "zero.txt");
  std::filesystem::create_symlink(folder_ / "fifo.cbd", folder_ / "linked.cbd");
  std::filesystem::create_directories(folder_ / "dir.cbd");
  struct Case {
    const char* file;
    const char* message;  // null: loads
  };
  const Case cases[] = {
      {"empty.cbd", "is empty"},
      {"zeros.cbd", "The variable record of the data file is damaged"},
      {"sub64.cbd", "The matrix record of the data file is damaged"},
      {"sub0.cbd", "The matrix record of the data file is damaged"},
      {"year0.cbd", "The matrix record of the data file is damaged"},
      {"yearneg.cbd", "The matrix record of the data file is damaged"},
      {"yearhuge.cbd", "The matrix record of the data file is damaged"},
      {"backwards.cbd", "The matrix record of the data file is damaged"},
      {"good.cbd", nullptr},
      {"longest.cbd", "Time period too long: [1 To 10000001] spans 10000001 points, more than 10000000"},
      {"nul.txt", "nul.txt is not a text data file: it holds a NUL byte at byte 7"},
      {"fifo.cbd", "it is not a regular file"},
      {"zero.txt", "it is not a regular file"},
      {"linked.cbd", "it is not a regular file"},
      {"dir.cbd", "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const bool loaded = Run(std::string("LOADDATA \"") + c.file + "\";\nMATRIX A;\nPRINT Sum(A);\n");
    EXPECT_EQ(loaded, c.message == nullptr) << messages_;
    if (c.message) EXPECT_NE(messages_.find(c.message), std::string::npos) << messages_;
    else EXPECT_NE(printed_.find("1"), std::string::npos) << printed_;
  }
}

// Binary content is refused at the first block that holds it, without the
// whole file being read: a sparse gigabyte (all NUL bytes) is turned away
// at once.
TEST_F(BinaryDataFileTest, ATextFileOfNulBytesIsRefusedAtItsFirstBlock) {
  const std::string path = Path("sparse.txt");
  WriteBytes(path, "X = 1;\n");
  std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Run("LOADDATA \"sparse.txt\";\n"));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_NE(messages_.find("NUL byte at byte 7"), std::string::npos) << messages_;
  EXPECT_LT(seconds, 2.0);
}

// A book of two sheets with their own column items, saved by a program
// and loaded back: each sheet keeps its own column label (the first item
// of its column list and its matrix's column text).
TEST_F(BinaryDataFileTest, EachSheetOfABookKeepsItsColumnLabelThroughAFile) {
  CSymbolHouse house;
  auto book = MakeTestBook("B", {{2, 2}, {2, 2}});
  C2DTable* second = book->FindSheet("S2");
  ASSERT_NE(second, nullptr);
  second->m_aItems[0] = {"D1\n", "D2\n"};
  book.release()->RegisterInSymbolHouse(&house, nullptr);  // the house's variable owns it
  CVariable* variable = house.GetVariable("B");
  ASSERT_NE(variable, nullptr);
  const auto labels = [](CSymbolHouse& h, const char* sheet) {
    CVariable* v = h.GetVariable(std::string("B.") + sheet);
    const C2DTable* t = v ? v->GetValueAs<C2DTable>() : nullptr;
    std::string text;
    if (!t) return text;
    for (const std::string& item : t->m_aItems[0]) text += item;
    text += "|";
    if (t->m_pMatrix && t->m_pMatrix->labels())
      for (const std::string& column : t->m_pMatrix->labels()->m_ColumnTexts) text += column + ";";
    return text;
  };
  const std::string before1 = labels(house, "S1"), before2 = labels(house, "S2");
  CMemoryFile file;
  ASSERT_TRUE(WriteBinaryDataRecords(file, {variable}));
  CSymbolHouse loaded;
  ASSERT_EQ(Read(Bytes(file), loaded), 1);
  EXPECT_EQ(labels(loaded, "S1"), before1);
  EXPECT_EQ(labels(loaded, "S2"), before2);
}

}  // namespace
