#pragma once
// The walk of a folder search: the files of a folder whose names match the
// masks, and with subfolders on those of every folder below it, depth
// first in name order. Folders reached again through symbolic links are
// not entered twice, so a link loop ends; the process's current folder is
// never changed. The stop flag is read after every entry.
#include <atomic>
#include <functional>
#include <string>

// Calls onFile with the path of every matching entry that is not a folder
// (FIFOs and devices too: their reader refuses them). False when the walk
// was stopped.
bool WalkFolder(const std::string& folder, const std::string& masks, bool subFolders, const std::atomic<bool>& stop,
                const std::function<void(const std::string& path)>& onFile);

// Whether the path names a folder that can be walked.
bool IsSearchableFolder(const std::string& folder);
