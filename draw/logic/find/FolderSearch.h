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

// A file of a list search (the project's files, the current window): a
// path to read, or the copy of a window's text that has no file.
struct ListedFile {
  std::string path;          // searched (for a result file its summary text)
  std::string displayName;   // named in the records
  bool isText = false;       // text holds the window's copy; path is unused
  std::string text;
};

// Searches the files in order as a folder search searches its files,
// with a separator after each file that raised the number found (when
// separators is set) and the total at the end.
FolderSearchOutcome RunListSearch(const std::vector<ListedFile>& files, const FindQuery& query, FindSink& sink,
                                  const TextSources& sources, bool separators);
