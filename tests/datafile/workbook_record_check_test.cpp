// The walk over a workbook's BIFF records before the reading library reads
// them: books the library reads safely pass (split shared strings among
// them, read back exactly as built), records it would read past are found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafile/workbook/BiffRecordCheck.h"
#include "datafile/workbook/BiffWorkbookWriter.h"
#include "datafile/workbook/CompoundFileCheck.h"
#include "datafile/workbook/WorkbookFileReader.h"
#include "datafile/workbook/WorkbookKit.h"

namespace {

// One zero byte (a literal's \0 would end it).
std::string Z() { return std::string(1, '\0'); }
std::string U16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string U32(unsigned v) { return U16(v & 0xFFFF) + U16(v >> 16); }
std::string Rec(unsigned type, const std::string& body) { return U16(type) + U16(body.size()) + body; }
std::string Bof(unsigned kind) { return Rec(0x0809, U16(0x0600) + U16(kind) + U16(0x0DBB) + U16(0x07CC) + U32(0x40C1) + U32(0x106)); }
std::string Eof() { return Rec(0x000A, ""); }
// A BIFF8 text: 16-bit length, flags, characters (narrow, one byte each).
std::string Narrow(const std::string& text) { return U16(text.size()) + std::string(1, '\0') + text; }
std::string Wide(const std::u16string& text) {
  std::string out = U16(text.size()) + "\x01";
  for (char16_t c : text) out += U16(c);
  return out;
}
std::string Sst(unsigned count, const std::string& strings) { return Rec(0x00FC, U32(count) + U32(count) + strings); }
std::string Continue(const std::string& body) { return Rec(0x003C, body); }
std::string Cell(unsigned row, unsigned column) { return U16(row) + U16(column) + U16(15); }

// A book of one sheet: globals (with `shared` as the shared string table)
// and a sheet of `rows` x 1 cells.
std::string BookStream(const std::string& shared, const std::string& cells, unsigned rows) {
  const std::string sheetHead = U32(0) + std::string(2, '\0') + "\x04" + Z() + "Data";
  std::string globals = Bof(0x0005) + Rec(0x0042, U16(1200)) + Rec(0x0085, sheetHead) + shared + Eof();
  const std::size_t offset = globals.size();
  const std::size_t field = globals.find(Rec(0x0085, sheetHead)) + 4;
  globals.replace(field, 4, U32(static_cast<unsigned>(offset)));
  const std::string dimension = U32(0) + U32(rows) + U16(0) + U16(1) + U16(0);
  return globals + Bof(0x0010) + Rec(0x0200, dimension) + cells + Eof();
}

TEST(BiffRecordCheck, SplitSharedStringsReadBackAsBuilt) {
  // "bold" carries two rich runs that pass the SST record's end (the rest
  // is skipped at the start of the next record); the third string's
  // characters go on in the second CONTINUE as wide characters after a new
  // flags byte; the fourth follows them.
  std::string rich = U16(4) + "\x08" + U16(2) + "bold" + std::string(8, 'r');
  const std::string sst = Sst(4, Narrow("alpha") + rich.substr(0, rich.size() - 5));
  const std::string first = rich.substr(rich.size() - 5) + U16(10) + std::string(1, '\0') + "abcd";
  std::string second = "\x01";
  for (char16_t c : std::u16string(u"efgh表j")) second += U16(c);
  second += Narrow("end");
  std::string cells;
  for (unsigned i = 0; i < 4; ++i) cells += Rec(0x00FD, Cell(i, 0) + U32(i));
  const std::string stream = BookStream(sst + Continue(first) + Continue(second), cells, 4);
  ASSERT_TRUE(BiffRecordsAreReadable(stream, BiffStreamKind::kSectors));

  const std::string path = (std::filesystem::temp_directory_path() / "cb_record_check_split.xls").string();
  std::ofstream(path, std::ios::binary) << EncodeWorkbookStreamFile(stream);
  WorkbookBook book;
  std::string reason;
  ASSERT_TRUE(ReadWorkbookFile(path, book, reason)) << reason;
  std::filesystem::remove(path);
  ASSERT_EQ(book.sheets.size(), 1u);
  EXPECT_EQ(book.sheets[0].Name(), "Data");
  const char* expected[] = {"alpha", "bold", "abcdefgh表j", "end"};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(book.sheets[0].Cell(r, 0).text, expected[r]) << r;
}

TEST(BiffRecordCheck, RecordsTheLibraryWouldReadPast) {
  const std::string bof = Bof(0x0005);
  const std::string sheet = Bof(0x0010);
  std::string manyFormats = bof;
  for (int i = 0; i < 8193; ++i) manyFormats += Rec(0x00E0, std::string(20, '\0'));
  struct Case {
    const char* name;
    std::string stream;
    bool readable;
    BiffStreamKind kind = BiffStreamKind::kSectors;
  };
  const Case cases[] = {
      {"cells of every kind", bof + Sst(1, Narrow("a")) + Eof() + sheet +
           Rec(0x0204, Cell(0, 0) + Wide(u"text")) + Rec(0x00FD, Cell(0, 1) + U32(0)) +
           Rec(0x0203, Cell(1, 0) + std::string(8, '\0')) + Rec(0x027E, Cell(1, 1) + U32(2)) +
           Rec(0x00BD, Cell(2, 0) + U16(15) + U32(2) + U16(15) + U32(6) + U16(1)) +
           Rec(0x0205, Cell(3, 0) + "\x01" + Z()) + Eof(),
       true},
      // The last string's length is the record's last two bytes: its flags
      // and characters lie past the record (the library copied from there).
      {"string header past its record", bof + Sst(2, Narrow("one") + U16(60000)) + Continue(Z() + "zz") + Eof(), false},
      {"string header cut by a run count", bof + Sst(1, U16(3) + "\x08\x02"), false},
      {"SST without its counts", bof + Rec(0x00FC, U32(1)), false},
      {"wide rest longer than its CONTINUE", bof + Sst(1, U16(10) + "\x01" + "ab") + Continue("\x01" + U16('c')), false},
      {"narrow rest longer than its CONTINUE: the library stops", bof + Sst(1, U16(10) + Z() + "ab") +
           Continue(Z() + "cd") + Rec(0x0204, "x"), true},
      {"extension that jumps past the next record", bof + Sst(2, U16(1) + "\x04" + U32(70000) + "a") +
           Continue(Narrow("b")), false},
      {"empty CONTINUE inside a split string", bof + Sst(1, U16(10) + Z() + "ab") + Continue(""), false},
      {"zero-length string: the library stops", bof + Sst(2, U16(0) + Z()) + Rec(0x0204, "x"), true},
      {"records before the first BOF are not read", Rec(0x0204, "x") + bof, true},
      {"LABEL text past its record", bof + sheet + Rec(0x0204, Cell(0, 0) + U16(60000) + Z() + "abc"), false},
      {"LABEL text header past its record", bof + sheet + Rec(0x0204, Cell(0, 0) + U16(3)), false},
      {"FORMAT text past its record", bof + Rec(0x041E, U16(164) + U16(200) + "\x01" "ab"), false},
      {"BOUNDSHEET name past its record", bof + Rec(0x0085, U32(0) + std::string(2, '\0') + "\x1F\x01" "ab"), false},
      {"NUMBER without its value", bof + sheet + Rec(0x0203, Cell(0, 0) + "\x01\x02"), false},
      {"LABELSST without its index", bof + sheet + Rec(0x00FD, Cell(0, 0)), false},
      {"more cell formats than the library's table", manyFormats, false},
      {"two DIMENSION records in one sheet", bof + Eof() + sheet + Rec(0x0200, std::string(14, '\0')) +
           Rec(0x0200, std::string(14, '\0')) + Eof(), false},
      {"a DIMENSION past the library's cell limit", bof + Eof() + sheet +
           Rec(0x0200, U32(0) + U32(0x400000) + U16(0) + U16(0x1000) + U16(0)) + Eof(), false},
      {"cells without DIMENSION past the library's cell limit", bof + Eof() + sheet +
           Rec(0x0203, U16(65535) + U16(255) + std::string(10, '\0')) +
           Rec(0x0203, U16(0) + U16(300) + std::string(10, '\0')) + Eof(), false},
      {"cells without DIMENSION within the limit", bof + Eof() + sheet +
           Rec(0x0203, U16(65535) + U16(3) + std::string(10, '\0')) + Eof(), true},
      {"a record past the record buffer ends the book", bof + Rec(0x0204, std::string(8300, 'x')), true},
      {"a mini stream record from 8192 bytes fails the book", bof + Rec(0x0204, std::string(8192, 'x')), true,
       BiffStreamKind::kMiniStream},
      {"BIFF2 label", Rec(0x0009, U16(2) + U16(0x10)) + Rec(0x0004, std::string(7, '\0') + "\x02" "ab") + Eof(), true,
       BiffStreamKind::kLegacy},
      {"BIFF4 label past its record", Rec(0x0409, U16(0) + U16(0x10)) + Rec(0x0204, Cell(0, 0) + U16(5000) + "ab"),
       false, BiffStreamKind::kLegacy},
      {"BIFF3 format past its record", Rec(0x0209, U16(0) + U16(0x10)) + Rec(0x001E, "\x40" "ab"), false,
       BiffStreamKind::kLegacy},
      {"BIFF3 file with two DIMENSION records", Rec(0x0209, U16(0) + U16(0x10)) + Rec(0x0200, std::string(10, '\0')) +
           Rec(0x0200, std::string(10, '\0')) + Eof(), false, BiffStreamKind::kLegacy},
      // The library gives the sheet a cell table by its furthest cell, and
      // a DIMENSION after the cells a new one, losing the first.
      {"BIFF2 cell before the DIMENSION", Rec(0x0009, U16(2) + U16(0x10)) + Rec(0x0002, Cell(1799, 1799) + Z() + U16(5)) +
           Rec(0x0000, U16(0) + U16(8) + U16(0) + U16(4)) + Eof(), false, BiffStreamKind::kLegacy},
      {"BIFF3 NUMBER before the DIMENSION", Rec(0x0209, U16(0) + U16(0x10)) + Rec(0x0203, Cell(3, 3) + std::string(8, '\0')) +
           Rec(0x0200, std::string(10, '\0')) + Eof(), false, BiffStreamKind::kLegacy},
      {"BIFF4 RK before the DIMENSION", Rec(0x0409, U16(0) + U16(0x10)) + Rec(0x027E, Cell(0, 0) + U32(2)) +
           Rec(0x0200, U16(0) + U16(8) + U16(0) + U16(4) + U16(0)) + Eof(), false, BiffStreamKind::kLegacy},
      {"BIFF4 DIMENSION before its cells", Rec(0x0409, U16(0) + U16(0x10)) +
           Rec(0x0200, U16(0) + U16(8) + U16(0) + U16(4) + U16(0)) + Rec(0x027E, Cell(3, 3) + U32(2)) +
           Rec(0x0203, Cell(7, 0) + std::string(8, '\0')) + Eof(), true, BiffStreamKind::kLegacy},
      {"BIFF2 cells without a DIMENSION", Rec(0x0009, U16(2) + U16(0x10)) + Rec(0x0002, Cell(3, 3) + Z() + U16(5)) +
           Rec(0x0002, Cell(1799, 1799) + Z() + U16(5)) + Eof(), true, BiffStreamKind::kLegacy},
      {"BIFF2 records after EOF are not read", Rec(0x0009, U16(2) + U16(0x10)) + Eof() + Rec(0x0004, "x"), true,
       BiffStreamKind::kLegacy},
      {"no BIFF2-4 file", "\x01\x02\x03\x04\x05\x06", true, BiffStreamKind::kLegacy},
  };
  for (const Case& c : cases) EXPECT_EQ(BiffRecordsAreReadable(c.stream, c.kind), c.readable) << c.name;
}

TEST(BiffRecordCheck, ALegacyFileIsCheckedBeforeTheLibraryReadsIt) {
  const std::string legacy = Rec(0x0409, U16(0) + U16(0x10)) + Rec(0x0204, Cell(0, 0) + U16(60000) + "ab");
  EXPECT_EQ(FindWorkbookFileDamage(legacy), WorkbookFileDamage::kRecords);
  const std::string path = (std::filesystem::temp_directory_path() / "cb_record_check_legacy.xls").string();
  std::ofstream(path, std::ios::binary) << legacy;
  WorkbookBook book;
  std::string reason;
  EXPECT_FALSE(ReadWorkbookFile(path, book, reason));
  EXPECT_NE(reason.find("its workbook records are damaged"), std::string::npos) << reason;
  std::filesystem::remove(path);
}

}  // namespace

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ReadsBack(const std::string& bytes, WorkbookBook& book, std::string& reason) {
  const std::string path = (std::filesystem::temp_directory_path() / "cb_record_check_dimension.xls").string();
  std::ofstream(path, std::ios::binary) << bytes;
  const bool read = ReadWorkbookFile(path, book, reason);
  std::filesystem::remove(path);
  return read;
}

}  // namespace

// A BIFF2-4 file whose DIMENSION comes after a cell made the library lose
// a cell table as large as the furthest cell on every read (52 MB for the
// fuzzer's 2.8 KB book, whose first cell sits at row and column 1799): it
// is refused as damaged before the library reads it. The same records with
// the DIMENSION first read as a sheet.
TEST(BiffRecordCheck, ALegacyDimensionAfterACellIsRefused) {
  const std::string kept = Bytes(std::string(CB_SOURCE_DIR) + "/tests/fuzz/seeds/workbook/leak-dimension-after-a-cell.xls");
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(FindWorkbookFileDamage(kept), WorkbookFileDamage::kRecords);

  const std::string bof = Rec(0x0009, U16(2) + U16(0x10));
  const std::string dimension = Rec(0x0000, U16(0) + U16(2) + U16(0) + U16(1));
  const std::string cells = Rec(0x0002, Cell(0, 0) + Z() + U16(7)) + Rec(0x0002, Cell(1, 0) + Z() + U16(9));
  for (const std::string& bytes : {kept, bof + cells + dimension + Eof()}) {
    WorkbookBook book;
    std::string reason;
    EXPECT_FALSE(ReadsBack(bytes, book, reason));
    EXPECT_NE(reason.find("its workbook records are damaged"), std::string::npos) << reason;
  }
  WorkbookBook book;
  std::string reason;
  ASSERT_TRUE(ReadsBack(bof + dimension + cells + Eof(), book, reason)) << reason;
  ASSERT_EQ(book.sheets.size(), 1u);
  EXPECT_EQ(book.sheets[0].Cell(0, 0).number, 7);
  EXPECT_EQ(book.sheets[0].Cell(1, 0).number, 9);
}
