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
    // At the size the file had, a small read looks for more first: a file
    // read whole is not moved to larger storage only to find its end.
    char probe[4096];
    const bool full = have == content.size();
    const ssize_t got = full ? ::read(fd, probe, sizeof probe) : ::read(fd, content.data() + have, content.size() - have);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      return Fail(reason, std::strerror(saved));
    }
    if (got == 0) break;
    if (full) content.append(probe, static_cast<std::size_t>(got));  // the file grew
    have += static_cast<std::size_t>(got);
  }
  ::close(fd);
  content.resize(have);
  bytes = std::move(content);
  return true;
}
