#include "host/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Fail(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return false;
}
}  // namespace

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string* reason) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Fail(reason, std::strerror(errno));
  if (!S_ISREG(info.st_mode))
    return Fail(reason, S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
  // O_NONBLOCK: should the path have been swapped for a FIFO since the
  // check, the open does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(reason, std::strerror(errno));
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return Fail(reason, "it is not a regular file");
  }
  std::string content;
  content.resize(static_cast<std::size_t>(opened.st_size));
  std::size_t have = 0;
  for (;;) {
    if (have == content.size()) content.resize(content.size() + 65536);  // the file grew
    const ssize_t got = ::read(fd, content.data() + have, content.size() - have);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      return Fail(reason, std::strerror(saved));
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  content.resize(have);
  bytes = std::move(content);
  return true;
}
