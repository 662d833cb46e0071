#include "util/FileText.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

bool ReadFileText(const std::string& path, std::string& text) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  text.clear();
  // One read of the length the file has; a special file without a length
  // (or one that grew) is read on in blocks.
  std::size_t filled = 0;
  std::size_t want = error ? 65536 : static_cast<std::size_t>(size) + 1;
  for (;;) {
    text.resize(filled + want);
    const std::size_t got = std::fread(text.data() + filled, 1, want, file.get());
    filled += got;
    if (got < want) break;
    want = filled;  // doubles the string for a file longer than its length said
  }
  text.resize(filled);
  return !std::ferror(file.get());
}
