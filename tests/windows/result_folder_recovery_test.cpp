// A result save killed at each step of its folder swap is put right on the
// next open: the folder the index on disk describes wins, and what the
// save left beside it goes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "windows/logic/ResultFolderRecovery.h"

namespace fs = std::filesystem;

namespace {

class ResultFolderRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("cb_recovery_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // A folder holding Summary.rtf with text, written at the given age.
  void Folder(const fs::path& folder, const std::string& text, int secondsAgo) {
    fs::create_directories(folder);
    std::ofstream(folder / "Summary.rtf") << text;
    SetAge(folder / "Summary.rtf", secondsAgo);
    SetAge(folder, secondsAgo);
  }
  void File(const fs::path& path, const std::string& text, int secondsAgo) {
    std::ofstream(path) << text;
    SetAge(path, secondsAgo);
  }
  static void SetAge(const fs::path& path, int secondsAgo) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
  }
  static std::string Summary(const fs::path& folder) {
    std::ifstream in(folder / "Summary.rtf");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Index() const { return root / "res.cbr"; }
  fs::path Res() const { return root / "res"; }
  fs::path Saving() const { return root / ".res.saving"; }
  fs::path Old() const { return root / ".res.old"; }

  fs::path root;
};

TEST_F(ResultFolderRecoveryTest, EachPointOfTheSwapComesBackToTheFolderTheIndexDescribes) {
  struct Case {
    const char* name;
    bool res, saving, old;  // the folders the killed save left
    bool indexNewerThanRes;
    ResultFolderRecovery::Outcome outcome;
    const char* summary;    // what res holds afterwards
  };
  const Case cases[] = {
      // Killed while writing the new folder, before the swap.
      {"before the swap", true, true, false, false, ResultFolderRecovery::kCleaned, "old"},
      // Killed between the two renames: no res folder at all.
      {"between the renames", false, true, true, false, ResultFolderRecovery::kUndone, "old"},
      // Killed after the new folder went in, before the index was replaced.
      {"before the index", true, false, true, false, ResultFolderRecovery::kUndone, "old"},
      // Killed after the index was replaced, before the old folder went.
      {"after the index", true, false, true, true, ResultFolderRecovery::kCompleted, "new"},
      {"no save interrupted", true, false, false, true, ResultFolderRecovery::kNothing, "new"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root);
    fs::create_directories(root);
    // The old folder is from an hour ago; the new one from a minute ago.
    if (c.old) Folder(Old(), "old", 3600);
    if (c.saving) Folder(Saving(), "new", 60);
    if (c.res) Folder(Res(), c.old || c.indexNewerThanRes ? "new" : "old", c.old || c.indexNewerThanRes ? 60 : 3600);
    File(Index(), "index", c.indexNewerThanRes ? 30 : 3000);

    const ResultFolderRecovery recovery = RecoverResultFolder(Index().string());
    EXPECT_EQ(recovery.outcome, c.outcome) << c.name;
    EXPECT_TRUE(recovery.error.empty()) << c.name << ": " << recovery.error;
    EXPECT_EQ(recovery.folder, Res().string()) << c.name;
    EXPECT_EQ(Summary(Res()), c.summary) << c.name;
    EXPECT_FALSE(fs::exists(Saving())) << c.name;
    EXPECT_FALSE(fs::exists(Old())) << c.name;
  }
}

TEST_F(ResultFolderRecoveryTest, TemporariesOfKilledWritersGoAndThoseOfLivingOnesStay) {
  Folder(Res(), "kept", 60);
  File(Index(), "index", 30);
  File(root / ".res.cbr.partial-a1b2c3", "half an index", 600);
  File(Res() / ".Summary.rtf.partial-d4e5f6", "half a summary", 600);
  File(Res() / ".Summary.rtf.partial-g7h8i9", "being written", 0);  // too young to be stale
  File(Res() / "notes.partial-x", "a file of the user's", 600);

  const ResultFolderRecovery recovery = RecoverResultFolder(Index().string());
  EXPECT_EQ(recovery.outcome, ResultFolderRecovery::kCleaned);
  EXPECT_FALSE(fs::exists(root / ".res.cbr.partial-a1b2c3"));
  EXPECT_FALSE(fs::exists(Res() / ".Summary.rtf.partial-d4e5f6"));
  EXPECT_TRUE(fs::exists(Res() / ".Summary.rtf.partial-g7h8i9"));
  EXPECT_TRUE(fs::exists(Res() / "notes.partial-x"));
  EXPECT_EQ(Summary(Res()), "kept");
  // A name that is no result file's finds nothing to do.
  EXPECT_EQ(RecoverResultFolder((root / "res.txt").string()).outcome, ResultFolderRecovery::kNothing);
}

}  // namespace
