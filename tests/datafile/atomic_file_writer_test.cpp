// The atomic writer replaces a file whole or not at all.
#include "datafile/AtomicFileWriter.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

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

  // A FIFO (as a device would) stays what it is, also behind a link: a
  // workspace named as a link to a device once replaced the device.
  ASSERT_EQ(::mkfifo(Path("fifo.opt").c_str(), 0600), 0);
  std::filesystem::create_symlink(Path("fifo.opt"), Path("link.opt"));
  for (const char* name : {"fifo.opt", "link.opt"}) {
    AtomicFileWriter special(Path(name));
    EXPECT_FALSE(special.Open()) << name;
    EXPECT_NE(special.Error().find("not a regular file"), std::string::npos) << name;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(Path("fifo.opt")));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.opt")));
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

// A link whose target is missing is written through, creating the target
// in its folder (relative links count from the link's folder); a link into
// a missing folder and links that loop are refused. In every case the link
// stays a link, where the save used to rename a regular file over it.
TEST_F(AtomicFileWriterTest, ADanglingLinkCreatesItsTargetAndALoopIsRefused) {
  std::filesystem::create_directories(folder_ / "sub");
  struct Case {
    const char* link;
    const char* pointsTo;
    const char* created;  // the file that holds the save, null: refused
    const char* reason;
  };
  const Case cases[] = {
      {"dangling.cbd", "sub/new.cbd", "sub/new.cbd", nullptr},
      {"chain.cbd", "dangling.cbd", "sub/new.cbd", nullptr},
      {"nofolder.cbd", "missing/new.cbd", nullptr, "whose folder does not exist"},
      {"self.cbd", "self.cbd", nullptr, "loop"},
      {"ping.cbd", "pong.cbd", nullptr, "loop"},
      {"pong.cbd", "ping.cbd", nullptr, "loop"},
  };
  for (const Case& c : cases) std::filesystem::create_symlink(c.pointsTo, folder_ / c.link);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    std::error_code error;
    std::filesystem::remove(folder_ / "sub/new.cbd", error);
    AtomicFileWriter writer(Path(c.link));
    const bool opened = writer.Open() && writer.WriteText(c.link) && writer.Commit();
    EXPECT_EQ(opened, c.created != nullptr) << writer.Error();
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / c.link));
    if (c.created) EXPECT_EQ(ReadBytes(Path(c.created)), c.link);
    if (c.reason) EXPECT_NE(writer.Error().find(c.reason), std::string::npos) << writer.Error();
  }
  // Nothing but the links, the folder and the one file written.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 7);
}

// A save killed half-way leaves its temporary; the next successful save of
// the same target removes it. Temporaries of other targets, a living
// writer's, and the user's own hidden files stay.
TEST_F(AtomicFileWriterTest, ASuccessfulSaveRemovesWhatKilledSavesLeft) {
  const std::string path = Path("data.cbd");
  WriteBytes(path, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFileWriter writer(path);
    if (writer.Open()) writer.WriteText(std::string(100000, 'x'));
    std::fflush(nullptr);
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(StrayFiles(path), 1);
  const std::string other = Path(".other.cbd.partial-Ab12Cd");
  const std::string hidden = Path(".data.cbd.partial-notes1x");
  WriteBytes(other, "of another file");
  WriteBytes(hidden, "the user's");
  AtomicFileWriter living(path);
  ASSERT_TRUE(living.Open());
  // Written long enough ago to count as left over.
  const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    std::filesystem::last_write_time(entry.path(), past);
  EXPECT_EQ(AtomicFileWriter::StaleTemporaries(path).size(), 1u);

  AtomicFileWriter failing(path);
  ASSERT_TRUE(failing.Open());
  failing.Discard();
  EXPECT_EQ(StrayFiles(path), 4);  // a save that does not succeed removes nothing

  AtomicFileWriter writer(path);
  ASSERT_TRUE(writer.Open());
  writer.WriteText("new");
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_TRUE(AtomicFileWriter::StaleTemporaries(path).empty());
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_TRUE(std::filesystem::exists(hidden));
  EXPECT_EQ(StrayFiles(path), 3);  // other, hidden and the living writer's
  living.Discard();
  EXPECT_EQ(StrayFiles(path), 2);
}

}  // namespace
