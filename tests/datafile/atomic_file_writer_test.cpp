// The atomic writer replaces a file whole or not at all.
#include "datafile/AtomicFileWriter.h"

#include "data_file_fixture.h"

namespace {

class AtomicFileWriterTest : public DataFileTest {
 protected:
  void TearDown() override {
    AtomicFileWriter::SimulateFailureAfterBytes(-1);
    DataFileTest::TearDown();
  }
  // Files of the folder other than the target: temporaries left behind.
  int StrayFiles(const std::string& target) const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().string() != target) ++n;
    return n;
  }
};

TEST_F(AtomicFileWriterTest, CommitReplacesAndAppendKeepsTheOldBytesFirst) {
  const std::string path = Path("data.cbd");
  WriteBytes(path, "old");
  {
    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.WriteText("new"));
    EXPECT_EQ(ReadBytes(path), "old");  // nothing changes before the commit
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_EQ(ReadBytes(path), "new");
  {
    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.CopyExistingTarget());
    ASSERT_TRUE(writer.WriteText("+more"));
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_EQ(ReadBytes(path), "new+more");
  EXPECT_EQ(StrayFiles(path), 0);
}

TEST_F(AtomicFileWriterTest, FailuresAndAbandonedWritersLeaveTheOldFile) {
  const std::string path = Path("data.txt");
  WriteBytes(path, "precious");
  {
    AtomicFileWriter writer(path);  // never committed
    ASSERT_TRUE(writer.Open());
    writer.WriteText("half");
  }
  EXPECT_EQ(ReadBytes(path), "precious");

  AtomicFileWriter::SimulateFailureAfterBytes(3);  // a disk that fills up
  {
    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    EXPECT_TRUE(writer.WriteText("ab"));
    EXPECT_FALSE(writer.WriteText("cd"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_NE(writer.Error().find(path), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(path), "precious");
  EXPECT_EQ(StrayFiles(path), 0);

  AtomicFileWriter missingFolder(Path("no/such/folder/data.txt"));
  EXPECT_FALSE(missingFolder.Open());
  EXPECT_FALSE(missingFolder.Error().empty());
  AtomicFileWriter folder(folder_.string());
  EXPECT_FALSE(folder.Open());
}

TEST_F(AtomicFileWriterTest, ALinkIsFollowedAndTheModeKept) {
  const std::string real = Path("real.cbd");
  const std::string link = Path("link.cbd");
  WriteBytes(real, "x");
  std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  std::filesystem::create_symlink(real, link);
  AtomicFileWriter writer(link);
  ASSERT_TRUE(writer.Open());
  writer.WriteText("y");
  ASSERT_TRUE(writer.Commit());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "y");
  EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

}  // namespace
