#include "datafile/workbook/WorkbookFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& reason) {
  const std::string temporary = path + ".tmp~";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    reason = "Cannot write workbook " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  reason = "Cannot write workbook " + path + ": " + std::strerror(errno);
  std::remove(temporary.c_str());
  return false;
}
