// The open rule of documents: what is not a regular file is refused before
// it is opened, a file beyond its kind's largest size is refused with its
// size, and a file that fits is read whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/RegularFile.h"

namespace {

class DocumentFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cb_docfile_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string Path(const std::string& name) const { return folder + "/" + name; }

  std::string folder;
};

TEST_F(DocumentFileTest, WhatIsNoRegularFileIsRefusedByItsKind) {
  ASSERT_EQ(::mkfifo(Path("fifo.cbp").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", Path("zero.cbv").c_str()), 0);
  ASSERT_EQ(::symlink(Path("loop.txt").c_str(), Path("loop.txt").c_str()), 0);
  ASSERT_EQ(::mkdir(Path("folder.cbr").c_str(), 0700), 0);
  struct Case {
    const char* name;
    FileRefusal::Reason reason;
  };
  const Case cases[] = {{"fifo.cbp", FileRefusal::kNotRegular},
                        {"zero.cbv", FileRefusal::kNotRegular},
                        {"folder.cbr", FileRefusal::kFolder},
                        {"missing.cbp", FileRefusal::kMissing},
                        {"loop.txt", FileRefusal::kUnreadable}};
  for (const Case& c : cases) {
    std::string bytes = "kept";
    FileRefusal refusal;
    // A FIFO that were opened would wait here for a writer.
    EXPECT_FALSE(ReadDocumentFile(Path(c.name), DocumentFile::kProjectListing, bytes, refusal)) << c.name;
    EXPECT_EQ(refusal.reason, c.reason) << c.name;
    EXPECT_EQ(bytes, "kept") << c.name;
    EXPECT_FALSE(FileRefusalReason(refusal).empty()) << c.name;
  }
}

TEST_F(DocumentFileTest, AFileBeyondItsKindsLargestSizeIsRefusedWithItsSize) {
  // A sparse file: its size is there without its bytes.
  const std::uint64_t largest = LargestDocumentFile(DocumentFile::kDrawing);
  const int fd = ::open(Path("big.cbv").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(largest + 1)), 0);
  ::close(fd);
  std::string bytes;
  FileRefusal refusal;
  EXPECT_FALSE(ReadDocumentFile(Path("big.cbv"), DocumentFile::kDrawing, bytes, refusal));
  EXPECT_EQ(refusal.reason, FileRefusal::kTooLarge);
  EXPECT_EQ(refusal.size, largest + 1);
  EXPECT_EQ(refusal.largest, largest);
  EXPECT_NE(FileRefusalReason(refusal).find(std::to_string(largest + 1)), std::string::npos);
}

TEST_F(DocumentFileTest, EveryKindHasALimitAndAFileThatFitsIsReadWhole) {
  for (DocumentFile kind : {DocumentFile::kProjectListing, DocumentFile::kWorkspace, DocumentFile::kResultIndex,
                            DocumentFile::kDrawing, DocumentFile::kRichText, DocumentFile::kProgramText,
                            DocumentFile::kChart, DocumentFile::kGrid})
    EXPECT_GE(LargestDocumentFile(kind), 16u * 1024 * 1024);
  std::ofstream(Path("p.cbp"), std::ios::binary) << std::string("[Data File]\r\n\0x", 15);
  ASSERT_EQ(::symlink(Path("p.cbp").c_str(), Path("link.cbp").c_str()), 0);
  for (const char* name : {"p.cbp", "link.cbp"}) {
    std::string bytes;
    FileRefusal refusal;
    ASSERT_TRUE(ReadDocumentFile(Path(name), DocumentFile::kProjectListing, bytes, refusal)) << name;
    EXPECT_EQ(bytes, std::string("[Data File]\r\n\0x", 15));
    EXPECT_EQ(refusal.reason, FileRefusal::kNone);
  }
}

}  // namespace
