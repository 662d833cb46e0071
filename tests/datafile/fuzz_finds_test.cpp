// Inputs on which the fuzz targets once crashed or hung (kept in
// tests/fuzz/seeds/) read in a plain test run too: each ends with the
// reader's answer or a refusal, never a crash, and quickly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafile/BinaryDataFile.h"
#include "datafile/InsertVariables.h"
#include "datafile/TextDataFile.h"
#include "datafile/workbook/CompoundFileCheck.h"
#include "datafile/workbook/WorkbookFileReader.h"
#include "datafile/workbook/WorkbookKit.h"
#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "matrix/MatrixRecord.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

namespace fs = std::filesystem;

// The error code overload does not throw on a folder that cannot be opened: the list stays empty,
// and the callers' EXPECT_FALSE(files.empty()) turns that into a failure instead of a loop that
// checks nothing.
std::vector<std::string> SeedFiles(const std::string& target) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fs::path(CB_SOURCE_DIR) / "tests/fuzz/seeds" / target, error))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  return files;
}

std::string Bytes(const std::string& path) {
  // Binary mode keeps line ends and control bytes as stored. A file that cannot be opened gives an
  // empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzFinds : public testing::Test {
 protected:
  void SetUp() override { Process().Reset(); }
  // The streams stand before the host built on them, and the host before the scope that installs
  // it, so destruction in reverse order ends the scope while host and streams still exist.
  std::ostringstream out_, err_;
  HeadlessHost host_{out_, err_};
  ScopedHost installed_{host_};
};

TEST_F(FuzzFinds, BinaryDataSeedsReadWithoutACrash) {
  const auto files = SeedFiles("binary_data");
  EXPECT_FALSE(files.empty());
  for (const std::string& file : files) {
    const std::string bytes = Bytes(file);
    CSymbolHouse house;
    CMemoryFile memory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    SameNameFlags flags;
    try {
      // A CalcError is a refusal and passes; an exception of another type leaves the test body and
      // fails it.
      ReadBinaryDataRecords(house, "seed.cbd", memory, flags, 0);
    } catch (const CalcError&) {
    }
    // SUCCEED checks nothing itself: getting here is the result.
    SUCCEED() << file;
  }
}

TEST_F(FuzzFinds, TextDataSeedsReadWithoutACrash) {
  const auto files = SeedFiles("text_data");
  EXPECT_FALSE(files.empty());
  for (const std::string& file : files) {
    CSymbolHouse house;
    SameNameFlags flags;
    try {
      ReadTextDataText(house, "seed.txt", Bytes(file), flags, 0);
    } catch (const CalcError&) {
    }
    SUCCEED() << file;
  }
}

// Books that SAVEDATA wrote read whole; every kept crash input is refused
// with its reason before the reading library reaches the damage.
TEST_F(FuzzFinds, WorkbookSeedsReadOrAreRefused) {
  const auto files = SeedFiles("workbook");
  EXPECT_FALSE(files.empty());
  for (const std::string& file : files) {
    // A hyphen in the file name marks a kept crash input that must be refused; a name without one
    // marks a book that must read.
    const bool kept = fs::path(file).filename().string().find('-') != std::string::npos;
    WorkbookBook book;
    std::string reason;
    const bool read = ReadWorkbookFile(file, book, reason);
    XlsCloseBook(0);
    if (kept) {
      EXPECT_FALSE(read) << file;
      EXPECT_NE(reason.find("Cannot read workbook"), std::string::npos) << file;
    } else {
      EXPECT_TRUE(read) << file << ": " << reason;
      // Asks the damage check directly too, so a false alarm on a good book shows apart from a
      // failed read.
      EXPECT_EQ(FindWorkbookFileDamage(Bytes(file)), WorkbookFileDamage::kNone) << file;
      EXPECT_FALSE(book.sheets.empty()) << file;
    }
  }
}

}  // namespace
