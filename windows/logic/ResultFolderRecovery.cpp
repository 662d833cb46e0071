/*
 * Brings a result folder back to a consistent state after an interrupted save. Beside the folder
 * there may be a hidden ".saving" folder with unfinished contents and a hidden ".old" folder with
 * the previous ones. The set-aside folder is settled first, by comparing file times, then the
 * staging folder and stale temporaries are removed. A failed folder step is noted and the work
 * goes on.
 */
#include "windows/logic/ResultFolderRecovery.h"

#include <filesystem>
#include <system_error>

#include "datafile/AtomicFileWriter.h"
#include "windows/logic/ResultFileIndex.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryTag = ".partial-";

bool IsFolder(const fs::path& path) {
  std::error_code error;
  // symlink_status does not follow links, so a link to a folder does not count as one.
  return fs::is_directory(fs::symlink_status(path, error));
}

// Removes the writers' temporaries of the files in folder (".NAME.partial-
// XXXXXX") that no living writer holds.
void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::size_t tag = name.rfind(kTemporaryTag);
    // At least one character must stand between the leading dot and the tag: ".a.partial-x"
    // belongs to the file "a".
    if (name.size() < 2 || name[0] != '.' || tag == std::string::npos || tag < 2) continue;
    const std::string target = (folder / name.substr(1, tag - 1)).string();
    for (const std::string& stale : AtomicFileWriter::StaleTemporaries(target)) {
      std::error_code ignored;
      fs::remove(stale, ignored);
    }
  }
}

}  // namespace

ResultFolderRecovery RecoverResultFolder(const std::string& indexPath) {
  ResultFolderRecovery result;
  result.folder = ResultFolderOf(indexPath);
  if (result.folder.empty()) return result;
  const fs::path folder(result.folder);
  const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  const std::string base = folder.filename().string();
  const fs::path staging = parent / ("." + base + ".saving");
  const fs::path previous = parent / ("." + base + ".old");
  std::error_code error;
  auto fail = [&](const fs::path& path) {
    // Keeps the first failing path only.
    if (result.error.empty()) result.error = path.string();
  };
  auto removeTree = [&](const fs::path& path) {
    std::error_code removing;
    fs::remove_all(path, removing);
    if (removing) fail(path);
  };

  const bool hasFolder = IsFolder(folder);
  if (IsFolder(previous)) {
    // The index is replaced after the new folder is in place: an index
    // newer than the folder describes it, an older one the folder set aside.
    bool swapFinished = false;
    // Without a current folder the flag stays false and the folder set aside is put back.
    if (hasFolder) {
      const auto indexTime = fs::last_write_time(indexPath, error);
      // After an error indexTime is only a filler; the !error test below then treats the swap as
      // unfinished.
      const auto folderTime = error ? indexTime : fs::last_write_time(folder, error);
      swapFinished = !error && indexTime >= folderTime;
    }
    if (swapFinished) {
      removeTree(previous);
      result.outcome = ResultFolderRecovery::kCompleted;
    } else {
      // The target must go first, because a rename onto a folder with contents fails.
      if (hasFolder) removeTree(folder);
      fs::rename(previous, folder, error);
      if (error) fail(previous);
      result.outcome = ResultFolderRecovery::kUndone;
    }
  }
  if (IsFolder(staging)) {
    // A save that never reached its swap, or whose swap was undone.
    removeTree(staging);
    // An outcome set by the swap above outranks the cleaning.
    if (result.outcome == ResultFolderRecovery::kNothing) result.outcome = ResultFolderRecovery::kCleaned;
  }
  for (const std::string& stale : AtomicFileWriter::StaleTemporaries(indexPath)) {
    fs::remove(stale, error);
    if (result.outcome == ResultFolderRecovery::kNothing) result.outcome = ResultFolderRecovery::kCleaned;
  }
  // Tested afresh, since the rename above may have just put the folder in place.
  if (IsFolder(folder)) RemoveStaleTemporaries(folder);
  return result;
}
