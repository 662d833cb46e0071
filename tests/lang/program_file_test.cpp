// Program files are read only when they are regular files: a FIFO or a
// device never ends (or never holds a program), so it is refused at once
// with the reason; a symbolic link to a regular file is read through.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RegularFile.h"
#include "lang/CompileRun.h"

namespace {

class ProgramFileTest : public testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    folder_ = std::filesystem::temp_directory_path() /
              ("cb_program_file_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const char* name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
  std::ostringstream out_, err_;
  HeadlessHost host_{out_, err_};
  ScopedHost installed_{host_};
};

TEST_F(ProgramFileTest, OnlyARegularFileIsAProgramFile) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(Path("fifo"), Path("link-to-fifo"));
  std::filesystem::create_symlink("/dev/zero", Path("link-to-zero"));
  for (const std::string& path :
       {Path("fifo"), Path("link-to-fifo"), std::string("/dev/zero"), Path("link-to-zero"),
        folder_.string(), Path("missing.txt")}) {
    std::string bytes, reason;
    EXPECT_FALSE(ReadRegularFile(path, bytes, &reason)) << path;
    EXPECT_FALSE(reason.empty()) << path;
    EXPECT_EQ(RunProgramFile(path, RunOptions{}), 2) << path;
  }
  EXPECT_NE(err_.str().find("it is not a regular file"), std::string::npos) << err_.str();
}

TEST_F(ProgramFileTest, ALinkToAProgramIsReadThrough) {
  std::ofstream(Path("real.txt")) << "PRINT 6 * 7;\n";
  std::filesystem::create_symlink(Path("real.txt"), Path("link.txt"));
  EXPECT_EQ(RunProgramFile(Path("link.txt"), RunOptions{}), 0) << err_.str();
  EXPECT_NE(out_.str().find("42"), std::string::npos) << out_.str();
}

}  // namespace
