// The workbook kit: books written by the BIFF8 writer read back through the
// reading library, the kit's cell calls, and damaged files refused cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "datafile/workbook/BiffWorkbookWriter.h"
#include "datafile/workbook/WorkbookBook.h"
#include "datafile/workbook/WorkbookFileReader.h"
#include "datafile/workbook/WorkbookKit.h"

namespace {

class WorkbookKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("cb_workbook_kit_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    XlsCloseBook(0);
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::filesystem::path folder_;
};

WorkbookBook RoundTrip(const WorkbookBook& book, const std::string& path) {
  std::ofstream(path, std::ios::binary) << EncodeWorkbookFile(book);
  WorkbookBook back;
  std::string reason;
  EXPECT_TRUE(ReadWorkbookFile(path, back, reason)) << reason;
  return back;
}

TEST_F(WorkbookKitTest, WrittenCellsReadBackIdentical) {
  WorkbookBook book;
  book.EnsureSheets(3);
  WorkbookSheet& first = book.sheets[0];
  first.PutText(0, 0, "Scalar");
  first.PutText(1, 0, "国内生产总值");
  first.PutNumber(1, 1, -1234.5678901234);
  first.PutNumber(2, 1, 1e-300);
  first.PutNumber(3, 25, 3.0);       // Z4
  first.PutNumber(3, 26, 4.0);       // AA4
  first.PutText(9, 255, "IV10");
  book.sheets[2].PutText(65535, 0, "A65536");  // the last row, on a narrow sheet
  first.PutText(4, 0, "Scalar");     // shared text used twice
  book.sheets[2].PutText(0, 0, "third");
  book.sheets[1].SetName("数据");

  const WorkbookBook back = RoundTrip(book, Path("cells.xls"));
  ASSERT_EQ(back.sheets.size(), 3u);
  EXPECT_TRUE(back.writtenBySystem);
  EXPECT_EQ(back.sheets[1].Name(), "数据");
  EXPECT_EQ(back.sheets[0].Name(), "Sheet1");
  for (std::size_t s = 0; s < 3; ++s) {
    ASSERT_EQ(back.sheets[s].Cells().size(), book.sheets[s].Cells().size()) << s;
    for (const auto& [key, cell] : book.sheets[s].Cells()) {
      const WorkbookCell& got = back.sheets[s].Cell(WorkbookSheet::RowOf(key), WorkbookSheet::ColumnOf(key));
      EXPECT_EQ(got.kind, cell.kind);
      EXPECT_EQ(got.text, cell.text);
      EXPECT_EQ(got.number, cell.number);
    }
  }
}

TEST_F(WorkbookKitTest, LongTextsAndLargeBooksSpanRecordsAndSectors) {
  WorkbookBook book;
  book.EnsureSheets(1);
  std::string wide;
  for (int i = 0; i < 5000; ++i) wide += "表";  // 10000 bytes of UTF-16: split over CONTINUE
  std::string narrow(9000, 'x');
  book.sheets[0].PutText(0, 0, wide);
  book.sheets[0].PutText(0, 1, narrow);
  for (int r = 1; r < 3000; ++r) {
    book.sheets[0].PutNumber(r, 0, r * 0.5);
    book.sheets[0].PutText(r, 1, "name" + std::to_string(r));
  }
  const WorkbookBook back = RoundTrip(book, Path("large.xls"));
  ASSERT_EQ(back.sheets.size(), 1u);
  EXPECT_EQ(back.sheets[0].Cell(0, 0).text, wide);
  EXPECT_EQ(back.sheets[0].Cell(0, 1).text, narrow);
  EXPECT_EQ(back.sheets[0].Cell(2999, 0).number, 1499.5);
  EXPECT_EQ(back.sheets[0].Cell(2999, 1).text, "name2999");
}

TEST_F(WorkbookKitTest, KitCallsCreateUpdateAndRead) {
  const std::string path = Path("kit.xls");
  ASSERT_EQ(XlsReadBook(path), 0);
  EXPECT_NE(XlsLastError().find("does not exist"), std::string::npos);
  ASSERT_EQ(XlsCreateBook(path, 97, 2), 1);
  ASSERT_EQ(XlsSheetNo(1), 1);
  XlsPutStr("GDP", POS(1, 0));
  XlsPutDouble(1990, POS(0, 1));
  XlsPutDouble(2.5, POS(1, 1));
  ASSERT_EQ(XlsCloseBook(1), 1);

  ASSERT_EQ(XlsOpenBook(path), 1);
  ASSERT_EQ(XlsAddSheet(1), 1);
  EXPECT_EQ(XlsSheetCount(), 3);
  XlsSheetNo(2);
  XlsPutStr("more", "A1");
  ASSERT_EQ(XlsCloseBook(1), 1);
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));  // our own book: no copy kept

  ASSERT_EQ(XlsReadBook(path), 1);
  EXPECT_EQ(XlsSheetCount(), 3);
  std::string text;
  double number = -1;
  XlsSheetNo(1);
  EXPECT_EQ(XlsGetStr(text, 250, "B1"), 1);
  EXPECT_EQ(text, "GDP");
  EXPECT_EQ(XlsGetStr(text, 250, "A2"), 1);
  EXPECT_EQ(text, "1990");
  EXPECT_EQ(XlsGetStr(text, 250, "B2"), 1);
  EXPECT_EQ(text, "2.5");
  EXPECT_EQ(XlsGetStr(text, 250, "C9"), 1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(XlsGetDouble(number, "B1"), 1);  // a text: the number it begins with
  EXPECT_EQ(number, 0.0);
  XlsSheetNo(2);
  EXPECT_EQ(XlsGetStr(text, 250, "A1"), 1);
  EXPECT_EQ(text, "more");
  EXPECT_EQ(XlsSheetNo(7), 1);  // selecting succeeds; reading past the last sheet fails
  EXPECT_EQ(XlsGetStr(text, 250, "A1"), 0);
  XlsCloseBook(1);
}

TEST_F(WorkbookKitTest, PositionTexts) {
  struct Case { int column, row; const char* text; };
  for (const Case& c : {Case{0, 0, "A1"}, Case{25, 9, "Z10"}, Case{26, 0, "AA1"}, Case{27, 1, "AB2"},
                        Case{51, 0, "AZ1"}, Case{52, 0, "BA1"}, Case{255, 65535, "IV65536"}}) {
    EXPECT_STREQ(POS(c.column, c.row, -1, -1), c.text);
    int column = -1, row = -1;
    ASSERT_TRUE(ParseCellPosition(c.text, column, row));
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }
  int column, row;
  for (const char* bad : {"", "A", "1", "A0", "A1x", "1A"}) EXPECT_FALSE(ParseCellPosition(bad, column, row)) << bad;
}

TEST_F(WorkbookKitTest, NumberTextsDropTrailingZeros) {
  const std::string path = Path("numbers.xls");
  ASSERT_EQ(XlsCreateBook(path, 97, 1), 1);
  const double values[] = {1990, 1990.3, -0.25, 1e-9, 123456789012.0};
  const char* texts[] = {"1990", "1990.3", "-0.25", "0", "123456789012"};
  for (int i = 0; i < 5; ++i) XlsPutDouble(values[i], POS(0, i));
  for (int i = 0; i < 5; ++i) {
    std::string text;
    XlsGetStr(text, 250, POS(0, i));
    EXPECT_EQ(text, texts[i]);
  }
  XlsCloseBook(0);
  EXPECT_FALSE(std::filesystem::exists(path));  // closed without saving
}

TEST_F(WorkbookKitTest, UpdatingAForeignBookKeepsItBeside) {
  WorkbookBook book;
  book.EnsureSheets(1);
  book.sheets[0].PutNumber(0, 0, 7);
  std::string bytes = EncodeWorkbookFile(book);
  // Another program's book: the same content without our mark.
  const std::size_t mark = bytes.find("CBLNWBK1");
  ASSERT_NE(mark, std::string::npos);
  bytes.replace(mark, 8, 8, '\0');
  const std::string path = Path("foreign.xls");
  WriteBytes(path, bytes);
  ASSERT_EQ(XlsOpenBook(path), 1);
  EXPECT_FALSE(XlsBookWrittenBySystem());
  XlsPutDouble(8, "B1");
  ASSERT_EQ(XlsCloseBook(1), 1);
  EXPECT_EQ(Bytes(path + ".bak"), bytes);
  ASSERT_EQ(XlsReadBook(path), 1);
  EXPECT_TRUE(XlsBookWrittenBySystem());
  double value = 0;
  XlsGetDouble(value, "A1");
  EXPECT_EQ(value, 7);
  XlsGetDouble(value, "B1");
  EXPECT_EQ(value, 8);
  XlsCloseBook(1);
}

TEST_F(WorkbookKitTest, DamagedFilesAreRefusedWithAReason) {
  WorkbookBook book;
  book.EnsureSheets(2);
  for (int r = 0; r < 800; ++r) book.sheets[0].PutNumber(r, 0, r);
  const std::string good = EncodeWorkbookFile(book);
  ASSERT_GT(good.size(), 8192u);

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason = "Cannot read workbook";
  };
  std::string badChain = good;
  // Point the first FAT entries at sectors far beyond the file.
  const std::size_t fatSector = static_cast<unsigned char>(good[76]) | (static_cast<unsigned char>(good[77]) << 8);
  for (int k = 0; k < 8; ++k) badChain.replace(512 + fatSector * 512 + 4 * k, 4, "\x10\x27\x00\x00", 4);
  std::string badBof = good;
  badBof[512] = 0x11;  // the first record is no longer a BOF
  // A directory entry claiming a name longer than the 64 bytes it has room
  // for (the reading library would read past the entry), and a header
  // naming a sector size no workbook has.
  const std::size_t directory = 512 + 512 * (static_cast<unsigned char>(good[48]) |
                                             (static_cast<unsigned char>(good[49]) << 8));
  std::string longEntryName = good;
  longEntryName.replace(directory + 128 + 64, 2, "\xff\xff", 2);
  std::string farDirectory = good;
  farDirectory.replace(48, 4, "\x00\x00\x00\x12", 4);
  std::string oddSectors = good;
  oddSectors[30] = 7;
  // The first record claims 65535 bytes, more than the stream has.
  std::string longRecord = good;
  longRecord.replace(512 + 2, 2, "\xff\xff", 2);
  // A small book in the mini stream with a broken mini allocation table
  // and a record past the stream's end (the library copied 128 KB from it).
  const std::string miniStreamRecord =
      Bytes(std::string(CB_SOURCE_DIR) + "/tests/fuzz/seeds/workbook/asan-record-longer-than-its-stream.xls");
  ASSERT_FALSE(miniStreamRecord.empty());
  // A shared string table whose last string header runs past its record
  // (the library copied 128 KB from past its record buffer).
  const std::string sharedStringHeader =
      Bytes(std::string(CB_SOURCE_DIR) + "/tests/fuzz/seeds/workbook/asan-shared-string-header-past-its-record.xls");
  ASSERT_FALSE(sharedStringHeader.empty());
  // A small book (read from the mini stream) whose root entry is no longer
  // named so, and a slot of the header's allocation table list past its
  // count that names a sector beyond the file: the reading library would
  // take the mini stream's place from an entry it never read, or read every
  // slot not marked free. It never sees the file as it came, so both read.
  WorkbookBook small;
  small.EnsureSheets(1);
  small.sheets[0].PutText(0, 0, "x");
  const std::string smallFile = EncodeWorkbookFile(small);
  const std::size_t smallDirectory = 512 + 512 * (static_cast<unsigned char>(smallFile[48]) |
                                                  (static_cast<unsigned char>(smallFile[49]) << 8));
  std::string noRoot = smallFile;
  noRoot[smallDirectory] = 'X';
  // A workbook stream longer than the mini stream it is read from.
  std::string pastMiniStream = smallFile;
  pastMiniStream.replace(smallDirectory + 128 + 120, 4, "\x00\x0F\x00\x00", 4);
  std::string fatSlotPastCount = good;
  fatSlotPastCount.replace(76 + 4 * 100, 4, "\x00\x00\x01\x00", 4);
  // A text over three records: the library reads the rest of a split text
  // from one further record only (wide characters it copied from past it).
  WorkbookBook longText;
  longText.EnsureSheets(1);
  std::string wide;
  for (int i = 0; i < 9000; ++i) wide += "表";
  longText.sheets[0].PutText(0, 0, wide);
  const Case cases[] = {
      {"text over three records", EncodeWorkbookFile(longText), "its workbook records are damaged"},
      {"empty", ""},
      {"not a compound file", std::string(2048, 'z')},
      {"header only", good.substr(0, 512)},
      {"truncated", good.substr(0, good.size() / 2)},
      {"bad sector chain", badChain},
      {"bad first record", badBof},
      {"directory entry name too long", longEntryName, "its compound file is damaged (directory entry name too long)"},
      {"directory beyond the file", farDirectory, "its compound file is damaged (chain leaves the file)"},
      {"odd sector size", oddSectors},
      {"record longer than its stream", longRecord, "its workbook stream is damaged"},
      {"mini stream record longer than its stream", miniStreamRecord, "its compound file is damaged"},
      {"shared string header past its record", sharedStringHeader, "its workbook records are damaged"},
      {"workbook stream past the mini stream", pastMiniStream, "its compound file is damaged (stream larger than the mini stream)"},
  };
  for (const Case& c : cases) {
    const std::string path = Path("damaged.xls");
    WriteBytes(path, c.bytes);
    WorkbookBook back;
    std::string reason;
    EXPECT_FALSE(ReadWorkbookFile(path, back, reason)) << c.name;
    EXPECT_NE(reason.find("Cannot read workbook"), std::string::npos) << c.name;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    EXPECT_TRUE(back.sheets.empty()) << c.name;
    EXPECT_EQ(XlsReadBook(path), 0) << c.name;
  }
  const struct {
    const char* name;
    std::string bytes;
    std::string cell;  // the first sheet's first cell
  } readable[] = {{"mini stream without a root entry", noRoot, "x"}, {"allocation table slot past the file", fatSlotPastCount, ""}};
  for (const auto& c : readable) {
    const std::string path = Path("odd.xls");
    WriteBytes(path, c.bytes);
    WorkbookBook back;
    std::string reason;
    ASSERT_TRUE(ReadWorkbookFile(path, back, reason)) << c.name << ": " << reason;
    ASSERT_FALSE(back.sheets.empty()) << c.name;
    EXPECT_EQ(back.sheets[0].Cell(0, 0).text, c.cell) << c.name;
  }
}

}  // namespace

// A sheet looked into many times goes through its index: lookups down
// columns, along rows, backwards and outside the cells, with changes in
// between and on copies, give what the cells hold.
TEST(WorkbookSheetTest, LookupsAgreeWithTheCellsThroughChanges) {
  WorkbookSheet sheet;
  std::map<std::pair<int, int>, double> expected;
  for (int r = 0; r < 300; ++r)
    for (int c = 0; c < 7; c += (r % 3 == 0 ? 2 : 1)) {
      sheet.PutNumber(r, c, r * 10.0 + c);
      expected[{r, c}] = r * 10.0 + c;
    }
  auto check = [&](const WorkbookSheet& s, const std::map<std::pair<int, int>, double>& cells) {
    for (int pass = 0; pass < 3; ++pass)
      for (int c = 0; c < 9; ++c)
        for (int i = 0; i < 302; ++i) {
          const int r = pass == 2 ? 301 - i : i;
          const WorkbookCell& cell = s.Cell(r, c);
          const auto it = cells.find({r, c});
          ASSERT_EQ(cell.kind, it == cells.end() ? WorkbookCell::kEmpty : WorkbookCell::kNumber) << r << "," << c;
          if (it != cells.end()) ASSERT_EQ(cell.number, it->second);
        }
  };
  check(sheet, expected);
  sheet.Clear(150, 1);
  expected.erase({150, 1});
  sheet.PutText(5, 8, "x");
  EXPECT_EQ(sheet.Cell(5, 8).kind, WorkbookCell::kText);
  sheet.Clear(5, 8);
  check(sheet, expected);
  WorkbookSheet copy = sheet;
  copy.PutNumber(0, 0, -1.0);
  check(sheet, expected);
  EXPECT_EQ(copy.Cell(0, 0).number, -1.0);
  EXPECT_EQ(sheet.Cell(0, 0).number, 0.0);
  WorkbookSheet moved = std::move(copy);
  EXPECT_EQ(moved.Cell(0, 0).number, -1.0);
  EXPECT_EQ(moved.Cell(299, 6).number, 2996.0);
  EXPECT_EQ(sheet.Cell(-1, 0).kind, WorkbookCell::kEmpty);
  EXPECT_EQ(sheet.Cell(0, kWorkbookColumns).kind, WorkbookCell::kEmpty);
}
