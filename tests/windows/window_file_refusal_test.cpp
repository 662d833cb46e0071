// The chart and grid files a window reads follow the open rule of every
// document: a FIFO, a link to an endless device and a file too large for
// the kind are refused with a reason, at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <functional>
#include <string>

#include "windows/logic/ChartFileCodec.h"
#include "windows/logic/SheetCells.h"
#include "windows/logic/SheetFile.h"

TEST(WindowFileRefusal, ChartAndGridFilesThatAreNoFilesAreRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString() + "/";
  ASSERT_EQ(::mkfifo((folder + "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (folder + "zero").c_str()), 0);
  const int fd = ::open((folder + "huge").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);
  ::close(fd);
  const std::function<bool(const std::string&, std::string&)> readers[] = {
      [](const std::string& path, std::string& reason) {
        ChartModel model;
        return LoadChartFile(path, model, reason);
      },
      [](const std::string& path, std::string& reason) {
        SheetCells cells;
        return LoadSheetFile(path, cells, reason);
      }};
  for (const auto& read : readers)
    for (const char* name : {"fifo", "zero", "huge"}) {
      std::string reason;
      EXPECT_FALSE(read(folder + name, reason)) << name;
      EXPECT_FALSE(reason.empty()) << name;
    }
}
