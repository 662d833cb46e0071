#include "datafile/AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

std::int64_t g_failAfterBytes = -1;

// Temporary files are named ".NAME.partial-XXXXXX" beside the target NAME;
// the word keeps them apart from the user's own hidden files.
constexpr std::string_view kTemporaryTag = ".partial-";
constexpr std::size_t kUniqueChars = 6;  // the Xs mkstemp fills
// A leftover written to this recently may be a writer that has just made
// its file and not yet locked it.
constexpr std::time_t kStaleAfterSeconds = 5;

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path);
std::string BaseName(const std::string& path);

// The file a path names after following symbolic links, so that the
// rename replaces the file a link points at and never the link. A link
// whose target does not exist yet (a dangling one) names the file to create
// in the target's folder. Empty, with reason set, when the links loop or
// the target's folder does not exist.
std::string ResolvedTarget(const std::string& path, std::string* reason = nullptr) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) != nullptr) return buffer;
  std::string current = path;
  // As many links as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      if (current == path) return path;  // no link: a new file, or the folder's error later
      // The last link points at a missing name: that file is created,
      // provided its folder exists.
      if (::realpath(FolderOf(current).c_str(), buffer) == nullptr) {
        if (reason)
          *reason = "Cannot write " + path + ": it is a symbolic link to " + current +
                    ", whose folder does not exist";
        return {};
      }
      return std::string(buffer) + "/" + BaseName(current);
    }
    std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size() - 1);
    if (length < 0) break;
    std::string next(link.data(), static_cast<std::size_t>(length));
    if (next.empty()) break;
    current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
  }
  if (reason) *reason = "Cannot write " + path + ": its symbolic links form a loop or cannot be read";
  return {};
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Permission bits for the new file: the old file's, or what a newly
// created file gets under the process's umask.
mode_t TargetMode(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& realTarget) {
  return "." + BaseName(realTarget) + std::string(kTemporaryTag);
}

// Whether a file name is one of the temporaries of the prefix's target.
bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kUniqueChars || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

}  // namespace

void AtomicFileWriter::SimulateFailureAfterBytes(std::int64_t bytes) { g_failAfterBytes = bytes; }

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) Discard();
}

bool AtomicFileWriter::Fail(std::string reason) {
  if (!failed_) error_ = std::move(reason);
  failed_ = true;
  return false;
}

bool AtomicFileWriter::Open() {
  if (target_.empty()) return Fail("No file name given");
  std::string reason;
  realTarget_ = ResolvedTarget(target_, &reason);
  if (realTarget_.empty()) return Fail(reason);
  struct stat info {};
  if (::stat(realTarget_.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return Fail("Cannot write " + target_ + ": it is a folder");
  // A device, FIFO or socket (also one a link points at) is never replaced
  // by a file: the rename would take the device away from everyone.
  if (::stat(realTarget_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return Fail("Cannot write " + target_ + ": it is not a regular file");
  std::string pattern = FolderOf(realTarget_) + "/" + TemporaryPrefix(realTarget_) + std::string(kUniqueChars, 'X');
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return Fail(SystemError("Cannot create a file beside", target_));
  temporary_ = name.data();
  // Held until the file is closed: a later save sees that this one lives.
  ::flock(fd, LOCK_EX | LOCK_NB);
  ::fchmod(fd, TargetMode(realTarget_));
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return Fail(SystemError("Cannot write", target_));
  }
  return true;
}

bool AtomicFileWriter::CopyExistingTarget() {
  if (!file_ || failed_) return false;
  std::FILE* old = std::fopen(realTarget_.c_str(), "rb");
  if (!old) {
    if (errno == ENOENT) return true;
    return Fail(SystemError("Cannot read", target_));
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, old);
    if (got > 0 && !Write(buffer, got)) {
      ok = false;
      break;
    }
    if (got < sizeof buffer) {
      if (std::ferror(old)) ok = Fail(SystemError("Cannot read", target_));
      break;
    }
  }
  std::fclose(old);
  return ok;
}

bool AtomicFileWriter::Write(const void* data, std::size_t count) {
  if (!file_ || failed_) return false;
  if (count == 0) return true;
  if (g_failAfterBytes >= 0) {
    if (static_cast<std::uint64_t>(g_failAfterBytes) < count) {
      g_failAfterBytes = 0;
      errno = ENOSPC;
      return Fail(SystemError("Cannot write", target_));
    }
    g_failAfterBytes -= static_cast<std::int64_t>(count);
  }
  if (std::fwrite(data, 1, count, file_) != count) return Fail(SystemError("Cannot write", target_));
  return true;
}

bool AtomicFileWriter::Commit() {
  if (!file_ || failed_) {
    Discard();
    return false;
  }
  bool ok = std::fflush(file_) == 0;
  if (!ok) Fail(SystemError("Cannot write", target_));
  if (ok && ::fsync(::fileno(file_)) != 0) ok = Fail(SystemError("Cannot write", target_));
  if (std::fclose(file_) != 0 && ok) ok = Fail(SystemError("Cannot write", target_));
  file_ = nullptr;
  if (ok && std::rename(temporary_.c_str(), realTarget_.c_str()) != 0)
    ok = Fail(SystemError("Cannot replace", target_));
  if (!ok) {
    Discard();
    return false;
  }
  temporary_.clear();
  committed_ = true;
  RemoveStaleTemporaries();
  return true;
}

std::vector<std::string> AtomicFileWriter::StaleTemporaries(const std::string& target) {
  std::vector<std::string> stale;
  const std::string real = ResolvedTarget(target);
  if (real.empty()) return stale;
  const std::string folder = FolderOf(real);
  const std::string prefix = TemporaryPrefix(real);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return stale;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, prefix)) continue;
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    const bool candidate = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                           now - info.st_mtime >= kStaleAfterSeconds;
    // A living writer holds its lock; a killed one's lock went with it.
    if (candidate && ::flock(fd, LOCK_EX | LOCK_NB) == 0) stale.push_back(path);
    ::close(fd);
  }
  ::closedir(dir);
  return stale;
}

void AtomicFileWriter::RemoveStaleTemporaries() const {
  for (const std::string& path : StaleTemporaries(target_)) ::unlink(path.c_str());
}

void AtomicFileWriter::Discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}
