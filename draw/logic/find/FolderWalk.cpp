/*
 * Walks a folder depth first and hands the path of each non-folder entry that fits the masks to
 * onFile. WalkFolder checks and records the starting folder, then Walker::Walk calls itself for
 * subfolders, sharing the visited set and the stop flag. A false result means the walk was
 * stopped, and it ends every level above.
 */
#include "draw/logic/find/FolderWalk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "draw/logic/find/FileMasks.h"

namespace {

using FolderId = std::pair<dev_t, ino_t>;

struct Walker {
  const std::string& masks;
  bool subFolders;
  const std::atomic<bool>& stop;
  const std::function<void(const std::string&)>& onFile;
  std::set<FolderId> visited;

  bool Walk(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened yields no names and the walk goes on. The names are read in
    // full first, so no directory stays open during the recursion.
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(dir);
    }
    // readdir promises no order; sorting makes the order of the records repeatable.
    std::sort(names.begin(), names.end());
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : names) {
      const std::string path = prefix + name;
      struct stat info {};
      // stat follows symbolic links, so a link to a folder counts as a folder. An entry whose stat
      // fails can still reach onFile.
      const bool known = ::stat(path.c_str(), &info) == 0;
      if (known && S_ISDIR(info.st_mode)) {
        // A folder is never searched as a file.
        if (subFolders && visited.insert({info.st_dev, info.st_ino}).second && !Walk(path)) return false;
      } else if (MatchFileMask(name, masks)) {
        // Every other entry is a file to the walk; one that is no regular
        // file (a FIFO, a device) is refused by the reader and reported.
        onFile(path);
      }
      if (stop.load(std::memory_order_relaxed)) return false;
    }
    return true;
  }
};

}  // namespace

bool IsSearchableFolder(const std::string& folder) {
  struct stat info {};
  return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WalkFolder(const std::string& folder, const std::string& masks, bool subFolders, const std::atomic<bool>& stop,
                const std::function<void(const std::string& path)>& onFile) {
  if (!IsSearchableFolder(folder)) return true;
  Walker walker{masks, subFolders, stop, onFile, {}};
  struct stat info {};
  // Recording the start keeps a link further down from leading the walk through it again.
  if (::stat(folder.c_str(), &info) == 0) walker.visited.insert({info.st_dev, info.st_ino});
  return walker.Walk(folder);
}
