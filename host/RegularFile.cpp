#include "host/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// Reads the regular file at path whole, refusing it when it is larger than
// largest bytes.
bool ReadWhole(const std::string& path, std::uint64_t largest, std::string& bytes, FileRefusal& refusal) {
  refusal = FileRefusal();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    refusal.error = errno;
    refusal.reason = errno == ENOENT || errno == ENOTDIR ? FileRefusal::kMissing : FileRefusal::kUnreadable;
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    refusal.reason = S_ISDIR(info.st_mode) ? FileRefusal::kFolder : FileRefusal::kNotRegular;
    return false;
  }
  // O_NONBLOCK: should the path have been swapped for a FIFO since the
  // check, the open does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    refusal.error = errno;
    refusal.reason = FileRefusal::kUnreadable;
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    refusal.reason = FileRefusal::kNotRegular;
    return false;
  }
  auto tooLarge = [&](std::uint64_t size) {
    refusal.reason = FileRefusal::kTooLarge;
    refusal.size = size;
    refusal.largest = largest;
    return false;
  };
  if (static_cast<std::uint64_t>(opened.st_size) > largest) return tooLarge(static_cast<std::uint64_t>(opened.st_size));
  try {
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
        refusal.error = errno;
        refusal.reason = FileRefusal::kUnreadable;
        return false;
      }
      if (got == 0) break;
      if (full) content.append(probe, static_cast<std::size_t>(got));  // the file grew
      have += static_cast<std::size_t>(got);
      if (have > largest) return tooLarge(have);
    }
    content.resize(have);
    bytes = std::move(content);
  } catch (const std::bad_alloc&) {
    refusal.reason = FileRefusal::kNoMemory;
    refusal.size = static_cast<std::uint64_t>(opened.st_size);
    return false;
  }
  return true;
}

}  // namespace

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string* reason) {
  FileRefusal refusal;
  if (ReadWhole(path, UINT64_MAX, bytes, refusal)) return true;
  if (reason) {
    switch (refusal.reason) {
      case FileRefusal::kFolder: *reason = "it is a folder"; break;
      case FileRefusal::kNotRegular: *reason = "it is not a regular file"; break;
      case FileRefusal::kNoMemory: *reason = "there is not enough memory to read it"; break;
      default: *reason = std::strerror(refusal.error); break;
    }
  }
  return false;
}

std::uint64_t LargestDocumentFile(DocumentFile kind) {
  switch (kind) {
    case DocumentFile::kProjectListing:
    case DocumentFile::kResultIndex: return 16 * kMiB;  // lists of paths and names
    case DocumentFile::kWorkspace: return 64 * kMiB;    // marks and histories of the project's files
    case DocumentFile::kProgramText: return 64 * kMiB;  // text an editor window can hold
    case DocumentFile::kChart: return 64 * kMiB;        // a chart's series and settings
    case DocumentFile::kGrid: return 256 * kMiB;        // a grid's cells and their formats
    case DocumentFile::kDrawing:
    case DocumentFile::kRichText: return 256 * kMiB;    // with their embedded pictures
  }
  return 0;
}

bool ReadDocumentFile(const std::string& path, DocumentFile kind, std::string& bytes, FileRefusal& refusal) {
  return ReadWhole(path, LargestDocumentFile(kind), bytes, refusal);
}

std::string FileRefusalReason(const FileRefusal& refusal) {
  switch (refusal.reason) {
    case FileRefusal::kNone: return std::string();
    case FileRefusal::kMissing: return "文件不存在";
    case FileRefusal::kFolder: return "这是文件夹，不是文件";
    case FileRefusal::kNotRegular: return "这不是普通文件（是管道、设备或套接字）";
    case FileRefusal::kTooLarge:
      return "文件有 " + std::to_string(refusal.size) + " 字节，太大：这类文件最多 " + std::to_string(refusal.largest) +
             " 字节";
    case FileRefusal::kNoMemory: return "内存不足，无法读取";
    case FileRefusal::kUnreadable: return std::string("无法读取（") + std::strerror(refusal.error) + "）";
  }
  return std::string();
}
