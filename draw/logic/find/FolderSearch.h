#pragma once
// One folder search from start to end, as the worker runs it: the walk,
// the search of every matching file (or the link-list mode), the file
// separators, the total and, when stopped, the interruption record. The
// replacements and link lines it plans are handed back; nothing is
// written to any file here.
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "draw/logic/find/FileSearch.h"

struct FolderSearchRequest {
  FindQuery query;
  std::string folder;
  std::string masks;
  bool subFolders = false;
};

struct FolderSearchOutcome {
  long long found = 0;
  bool stopped = false;
  std::vector<ReplacePlan> plans;                          // replace on
  std::map<std::string, std::vector<std::string>> links;   // link-list mode
};

FolderSearchOutcome RunFolderSearch(const FolderSearchRequest& request, FindSink& sink, const TextSources& sources,
                                    const std::atomic<bool>& stop);
