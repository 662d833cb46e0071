// The sheet probe of the data save dialog, over books kept in memory.
#include <gtest/gtest.h>

#include "services/WorkbookSheetProbe.h"
#include "datafile/workbook/WorkbookKit.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

class SheetProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetWorkbookStore(&store_); }
  void TearDown() override {
    XlsCloseBook(0);
    SetWorkbookStore(previous_);
  }
  MemoryWorkbookStore store_;
  WorkbookStore* previous_ = nullptr;
};

TEST_F(SheetProbeTest, CountsTheSheetsOfABook) {
  const struct {
    int sheets;
    int want;
  } cases[] = {{1, 1}, {3, 3}, {256, 256}, {257, -1}, {300, -1}};
  for (const auto& c : cases) {
    const std::string path = "book" + std::to_string(c.sheets) + ".xls";
    store_.books[path].EnsureSheets(c.sheets);
    store_.books[path].sheets[0].PutText(1, 0, "GDP");
    EXPECT_EQ(FindFirstEmptySheet(path), c.want) << c.sheets;
    // The book is closed again: a new book can be read at once.
    EXPECT_EQ(XlsSheetCount(), 0);
  }
}

TEST_F(SheetProbeTest, ABookThatCannotBeReadGivesZero) {
  EXPECT_EQ(FindFirstEmptySheet("missing.xls"), 0);
  EXPECT_EQ(FindFirstEmptySheet(""), 0);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

TEST(WorkbookSaveProbe, PlainWritableBooksOnly) {
  const fs::path dir = fs::temp_directory_path() / ("cb_probe_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string book = (dir / "three.xls").string();
  ASSERT_TRUE(XlsCreateBook(book, 8, 3));
  for (int sheet = 0; sheet < 3; ++sheet) {
    XlsSheetNo(sheet);
    XlsPutStr("GDP", "A1");
  }
  ASSERT_TRUE(XlsCloseBook(1));
  EXPECT_EQ(ProbeWorkbookForSaving(book), 3);
  EXPECT_EQ(ProbeWorkbookForSaving(""), 0);
  EXPECT_EQ(ProbeWorkbookForSaving((dir / "new.xls").string()), 0);
  EXPECT_EQ(ProbeWorkbookForSaving(dir.string()), -1);  // a folder

  const std::string readOnly = (dir / "read-only.xls").string();
  fs::copy_file(book, readOnly);
  fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(ProbeWorkbookForSaving(readOnly), -1);

  // Held open by an office program (its lock file stands beside the book).
  std::ofstream(dir / ".~lock.three.xls#") << "user";
  EXPECT_EQ(ProbeWorkbookForSaving(book), -1);
  fs::remove_all(dir);
}

}  // namespace
