/*
 * Collects what a search writes and gives it real files to read. RecordingSink joins all records
 * into one string but keeps status messages as separate entries. ScratchFolder owns a temporary
 * directory until its destructor removes it, and Put and Read use binary streams so that line ends
 * and encodings pass unchanged.
 */
#pragma once
// Helpers of the find-in-files tests: a sink that keeps the records, and a
// scratch folder with files written byte for byte.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draw/logic/find/FileSearch.h"

struct RecordingSink : FindSink {
  void Write(std::string_view record) override { text += record; }
  void Status(std::string_view status) override { statuses.emplace_back(status); }
  std::string text;
  std::vector<std::string> statuses;
};

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cb-find-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs the writable buffer of a named string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string Put(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};
