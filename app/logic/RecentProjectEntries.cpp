/*
 * Builds numbered list lines from the recent paths and then the samples not yet present. Both go
 * through Append, which takes the number from the current length, so skipped paths leave no gaps.
 */
#include "app/logic/RecentProjectEntries.h"

#include <algorithm>

#include "util/PathNames.h"
#include "util/TextCase.h"

namespace {

void Append(std::vector<RecentProjectEntry>& entries, const std::string& path) {
  const int n = static_cast<int>(entries.size()) + 1;
  const std::string pad = n <= 9 ? " " : "";
  entries.push_back({" " + pad + std::to_string(n) + ") " + GetPathFileTitle(path), path});
}

}  // namespace

std::vector<RecentProjectEntry> ListRecentProjects(const std::vector<std::string>& recent,
                                                   const std::vector<std::string>& samples) {
  std::vector<RecentProjectEntry> entries;
  for (const std::string& path : recent)
    if (!path.empty()) Append(entries, path);
  for (std::string sample : samples) {
    // Quotes go first, so that the empty test and the comparison see the bare path.
    sample.erase(std::remove(sample.begin(), sample.end(), '"'), sample.end());
    if (sample.empty()) continue;
    // Samples added earlier are searched too, so a repeated sample appears once.
    const bool listed = std::any_of(entries.begin(), entries.end(), [&sample](const RecentProjectEntry& entry) {
      return EqualIgnoringCase(entry.path, sample);
    });
    if (!listed) Append(entries, sample);
  }
  return entries;
}
