/*
 * Checks the binary records of sheets, books and groups in both directions: written bytes are
 * compared with bytes built by hand, and records are read back through a CMemoryFile. A book may
 * store a full header with each sheet or let later sheets share the first one, and the books of a
 * group may carry their own headers too, so the reader has to tell the forms apart as it goes.
 * Damaged records must raise an error and hand out no table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../matrix/matrix_test_support.h"
#include "matrix/MatrixRecord.h"
#include "matrix/TableRecords.h"
#include "table_test_support.h"

namespace {

// Little-endian record bytes, written field by field as the layout lists them.
struct Bytes {
  std::vector<std::uint8_t> b;
  // Shifting the unsigned value puts the low byte first and works for negative numbers too: 2
  // becomes 02 00 00 00, and -1 becomes four bytes of ff.
  Bytes& i32(std::int32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
    return *this;
  }
  // A four-byte length, then the characters without an end mark, so S1 takes 6 bytes.
  Bytes& str(const std::string& s) {
    i32(static_cast<std::int32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& list(const std::vector<std::string>& items) {
    i32(static_cast<std::int32_t>(items.size()));
    for (const std::string& s : items) str(s);
    return *this;
  }
  // Copies the host's own representation, so the bytes match the little-endian layout on a
  // little-endian host.
  Bytes& f64(double v) {
    std::uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    b.insert(b.end(), raw, raw + 8);
    return *this;
  }
  // Undated time period (start year, end year, start sub, end sub, frequency), then elements.
  Bytes& body(const std::vector<double>& columnWise) {
    i32(-1).i32(-1).i32(1).i32(1).i32(0);
    for (double v : columnWise) f64(v);
    return *this;
  }
};

// Header of a 1 x 2 test sheet with items C1, C2 / R1.
Bytes& SheetHeader(Bytes& out) {
  // Data starts at 2, so one row ends at 2 and two columns end at 3, the last two numbers here.
  // Returning out lets the caller go on with the sheet's names and body.
  return out.i32(0).i32(0).i32(0).i32(2).i32(2).i32(2).i32(3)
      .str("Column").str("Row").str("Sheet").str("Book")
      .list({"C1\n", "C2\n"}).list({"R1\n"}).list({});
}

// One row, column by column: SheetValues(1) is 211, 212.
std::vector<double> SheetValues(int k) { return {TestValue(k, 1, 1), TestValue(k, 1, 2)}; }

class TableRecordsTest : public MatrixKernelTest {
 protected:
  CSymbolHouse house;
};

TEST_F(TableRecordsTest, BookIsWrittenWithOneFullSheetHeaderAndSharedOnes) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{1, 2}, {1, 2}, {1, 2}});
  CMemoryFile file;
  ASSERT_TRUE(book->WriteBinary(file, 0));

  Bytes expected;
  expected.str("B").i32(1).str("Column").str("Row").str("Sheet").str("Book")
      .list({"C1\n", "C2\n"}).list({"R1\n"}).list({"S1\n", "S2\n", "S3\n"})
      .str("B").str("").str("").i32(3);
  SheetHeader(expected).str("S1").str("B").str("").str("").body(SheetValues(0));
  // The sheets are alike, so from the second one on just the name and the body are written.
  expected.str("S2").body(SheetValues(1));
  expected.str("S3").body(SheetValues(2));
  EXPECT_EQ(file.bytes(), expected.b);
}

TEST_F(TableRecordsTest, ItemLinesAreStoredWithTheirNewlines) {
  auto sheet = MakeTestSheet("T", 1, 1);
  // Both lines form one item of 18 bytes under a single length; the newline inside must not split
  // it into two list entries.
  sheet->m_aItems[0] = {"Total\nAll regions\n"};
  CMemoryFile file;
  ASSERT_TRUE(sheet->WriteBinary(file, 0));
  Bytes expected;
  expected.i32(0).i32(0).i32(0).i32(2).i32(2).i32(2).i32(2)
      .str("Column").str("Row").str("Sheet").str("Book")
      .list({"Total\nAll regions\n"}).list({"R1\n"}).list({})
      .str("T").str("").str("").str("").body({TestValue(0, 1, 1)});
  EXPECT_EQ(file.bytes(), expected.b);
  CMemoryFile in(file.bytes());
  auto read = ReadC2DTableRecord(in);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_aItems[0], sheet->m_aItems[0]);
  EXPECT_EQ(in.GetBytesLeft(), 0u);
}

// The same three sheets stored both ways read back alike, and the reader
// stops exactly at the end of the record.
TEST_F(TableRecordsTest, FullAndSharedSheetHeadersAreRecognisedPerRecord) {
  Bytes shared, full;
  for (Bytes* out : {&shared, &full}) {
    out->str("B").i32(1).str("Column").str("Row").str("Sheet").str("Book")
        .list({"C1\n", "C2\n"}).list({"R1\n"}).list({"S1\n", "S2\n", "S3\n"})
        .str("B").str("").str("").i32(3);
    SheetHeader(*out).str("S1").str("B").str("").str("").body(SheetValues(0));
  }
  // Both records are the same up to the end of S1. There one goes on with the length 2 of the name
  // S2 and the other with the 0 that opens a full header, which is the first place where the
  // reader can tell them apart.
  for (int k = 1; k < 3; ++k) {
    const std::string name = "S" + std::to_string(k + 1);
    shared.str(name).body(SheetValues(k));
    SheetHeader(full).str(name).str("B").str("").str("").body(SheetValues(k));
  }
  for (Bytes* bytes : {&shared, &full}) {
    Bytes withNext = *bytes;
    withNext.str("NEXT");  // the following record must stay unread
    CMemoryFile in(withNext.b);
    std::string recordName;
    auto book = ReadC3DTableRecord(in, &recordName);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(recordName, "B");
    // The length field and the four letters of NEXT make 4 + 4 = 8 bytes.
    EXPECT_EQ(in.GetBytesLeft(), 8u);
    ASSERT_EQ(book->m_mapChildTables.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      const C2DTable* sheet = book->FindSheet("S" + std::to_string(k + 1));
      ASSERT_NE(sheet, nullptr);
      EXPECT_EQ(sheet->m_aItems[0], (CStringArray{"C1\n", "C2\n"}));
      EXPECT_EQ(sheet->m_strBookName, "B");
      EXPECT_EQ(Elements(*sheet->m_pMatrix), SheetValues(k));
    }
  }
}

TEST_F(TableRecordsTest, GroupRoundTripRebuildsTheBookList) {
  auto group = std::make_unique<C4DTable>(nullptr);
  group->m_strName = "G";
  for (const char* name : {"X", "Y"}) group->AddChild(MakeTestBook(name, {{1, 2}, {1, 2}}).release());
  CMemoryFile file;
  ASSERT_TRUE(group->WriteBinary(file));
  CMemoryFile in(file.bytes());
  auto read = ReadC4DTableRecord(in);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(in.GetBytesLeft(), 0u);
  EXPECT_EQ(read->m_aItems[3], (CStringArray{"X", "Y"}));
  ASSERT_NE(read->FindBook("Y"), nullptr);
  EXPECT_EQ(Elements(*read->FindBook("Y")->FindSheet("S2")->m_pMatrix), SheetValues(1));
}

// A group of an older file: every book carries its own header.
TEST_F(TableRecordsTest, GroupWithFullBookHeadersIsRecognised) {
  auto x = MakeTestBook("X", {{1, 2}, {1, 2}});
  auto y = MakeTestBook("Y", {{1, 2}});
  // Y differs from X in this name and in its number of sheets, so it reads back right only if its
  // own header is used.
  y->m_strAxisNames[2] = "Month";
  CMemoryFile file;
  // The group's part by hand: axis names, three item lists, the group's name and 2 as the number
  // of books. The complete record of each book is appended after it.
  Bytes head;
  head.str("Column").str("Row").str("Sheet").str("Book").list({"C1\n", "C2\n"}).list({"R1\n"}).list({}).str("G").i32(2);
  ASSERT_TRUE(file.Write(head.b.data(), head.b.size()));
  ASSERT_TRUE(x->WriteBinary(file, 0));
  ASSERT_TRUE(y->WriteBinary(file, 0));
  CMemoryFile in(file.bytes());
  auto group = ReadC4DTableRecord(in);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(in.GetBytesLeft(), 0u);
  EXPECT_EQ(group->m_aItems[3], (CStringArray{"X", "Y"}));
  ASSERT_NE(group->FindBook("Y"), nullptr);
  EXPECT_EQ(group->FindBook("Y")->m_strAxisNames[2], "Month");
  EXPECT_EQ(Elements(*group->FindBook("X")->FindSheet("S2")->m_pMatrix), SheetValues(1));
}

TEST_F(TableRecordsTest, MissingSheetWhileWritingIsReported) {
  C3DTable* book = MakeRegisteredBook(house, "B", {{1, 2}});
  // The list now asks for a second sheet that the map cannot give; the error names it by its
  // upper-case key.
  book->m_aItems[2].push_back("Lost\n");
  book->m_mapChildTables["LOST"];  // counted, but holds no sheet
  CMemoryFile file;
  EXPECT_EQ(Raised([&] { book->WriteBinary(file, 0); }), "2dtable LOST not found");
}

TEST_F(TableRecordsTest, DamagedRecordsAreRefusedWithoutCrash) {
  Bytes valid;
  SheetHeader(valid).str("S1").str("").str("").str("").body(SheetValues(0));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  // Cuts into the last element, leaving 5 of its 8 bytes.
  cases.push_back({"truncated body", std::vector<std::uint8_t>(valid.b.begin(), valid.b.end() - 3)});
  Bytes hugeString;
  // Claims a string of 2147483647 bytes with none behind it, so the length has to be held against
  // the bytes left before it is used.
  hugeString.i32(0).i32(0).i32(0).i32(2).i32(2).i32(2).i32(3).i32(0x7fffffff);
  cases.push_back({"string longer than the file", hugeString.b});
  Bytes negativeList;
  negativeList.i32(0).i32(0).i32(0).i32(2).i32(2).i32(2).i32(3).str("C").str("R").str("S").str("B").i32(-5);
  cases.push_back({"negative list count", negativeList.b});
  Bytes hugeArea;
  // Rows and columns from 2 to 2000000000 make about 4e18 elements. Times 8 bytes, that no longer
  // fits 64 bits, so a size check by plain multiplication could wrap round and pass.
  hugeArea.i32(0).i32(0).i32(0).i32(2).i32(2).i32(2000000000).i32(2000000000)
      .str("C").str("R").str("S").str("B").list({}).list({}).list({}).str("S").str("").str("").str("");
  cases.push_back({"data area larger than the file", hugeArea.b});
  for (const Case& c : cases) {
    CMemoryFile in(c.bytes);
    // Starts null and must stay null: a failed read may not hand out a half-filled table.
    std::unique_ptr<C2DTable> sheet;
    const std::string raised = Raised([&] { sheet = ReadC2DTableRecord(in); });
    EXPECT_FALSE(raised.empty()) << c.what;
    EXPECT_EQ(sheet, nullptr) << c.what;
  }
  Bytes hugeBook;
  hugeBook.str("B").i32(1).str("C").str("R").str("S").str("B").list({}).list({}).list({})
      .str("B").str("").str("").i32(1000000);
  CMemoryFile in(hugeBook.b);
  EXPECT_EQ(Raised([&] { ReadC3DTableRecord(in, nullptr); }), "The table record of the data file is damaged.");

  GoSilent();  // errors return: still no table, no crash
  // Reads the huge string again with errors that return, so the reader itself has to stop after
  // reporting.
  CMemoryFile again(hugeString.b);
  EXPECT_EQ(ReadC2DTableRecord(again), nullptr);
}

}  // namespace
