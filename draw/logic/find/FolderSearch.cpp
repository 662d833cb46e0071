/*
 * Runs a search over a folder or a given list of files and gathers the count, the replacement
 * plans and the link lines in one outcome. The search text decides once per run whether the files
 * go to the LinkListCollector or to the FileSearcher. Records reach the sink while the files are
 * searched, the total follows the last file, and plans and links are taken out at the end.
 */
#include "draw/logic/find/FolderSearch.h"

#include "draw/logic/find/FindRecords.h"
#include "draw/logic/find/FolderWalk.h"
#include "draw/logic/find/LinkList.h"

FolderSearchOutcome RunFolderSearch(const FolderSearchRequest& request, FindSink& sink, const TextSources& sources,
                                    const std::atomic<bool>& stop) {
  FolderSearchOutcome outcome;
  const bool linkMode = IsLinkListText(request.query.text);
  FileSearcher searcher(request.query, sink, sources);
  LinkListCollector links(request.query.text, request.query.replace ? request.query.replacement : std::string(), sink,
                          sources);
  const bool completed = WalkFolder(request.folder, request.masks, request.subFolders, stop, [&](const std::string& path) {
    const long long before = outcome.found;
    outcome.found += linkMode ? links.Search(path) : searcher.Search(path, path);
    // The separator depends on the count and not on what was written, so a file that adds nothing
    // to the total gets none.
    if (outcome.found > before) sink.Write(find_records::Separator());
  });
  // WalkFolder also returns true for a folder it cannot search, so that case ends with a total of
  // 0 and no interruption record.
  outcome.stopped = !completed;
  // After a stop the total is still written and covers the files searched up to then.
  sink.Write(find_records::Total(outcome.found));
  if (outcome.stopped) sink.Write(find_records::Interrupted());
  outcome.plans = searcher.TakePlans();
  outcome.links = links.TakeLines();
  return outcome;
}

FolderSearchOutcome RunListSearch(const std::vector<ListedFile>& files, const FindQuery& query, FindSink& sink,
                                  const TextSources& sources, bool separators) {
  FolderSearchOutcome outcome;
  const bool linkMode = IsLinkListText(query.text);
  FileSearcher searcher(query, sink, sources);
  LinkListCollector links(query.text, query.replace ? query.replacement : std::string(), sink, sources);
  for (const ListedFile& file : files) {
    const long long before = outcome.found;
    if (linkMode) {
      // A window without a file has no path to link to.
      if (!file.isText) outcome.found += links.Search(file.path);
    } else {
      outcome.found += file.isText ? searcher.SearchText(file.text, file.displayName)
                                   : searcher.Search(file.path, file.displayName);
    }
    if (separators && outcome.found > before) sink.Write(find_records::Separator());
  }
  sink.Write(find_records::Total(outcome.found));
  outcome.plans = searcher.TakePlans();
  outcome.links = links.TakeLines();
  return outcome;
}
