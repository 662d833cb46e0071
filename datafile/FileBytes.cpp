#include "datafile/FileBytes.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads into bytes, sized first by the file's size, in one read; a file
// whose size is not known beforehand (or that grows meanwhile) is read on in
// blocks to its end.
template <typename Bytes>
bool ReadInto(const std::string& path, Bytes& bytes) {
  bytes.clear();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (got < bytes.size()) {
      bytes.resize(got);
      return !std::ferror(file.get());
    }
  }
  // The rest, when the size was not known or the file has grown since.
  char block[1 << 14];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, file.get());
    bytes.insert(bytes.end(), block, block + got);
    if (got < sizeof block) break;
  }
  return !std::ferror(file.get());
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes) { return ReadInto(path, bytes); }

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) { return ReadInto(path, bytes); }
