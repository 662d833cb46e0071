/*
 * Pairs a data set's data and index titles from either one of them, then finds the actual spelling
 * on disk. Choosing works on titles alone; only the lookup touches the folder.
 */
#include "datafile/numbrook/NumbrookFileNames.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "util/TextCase.h"

namespace {

bool StartsWithR(std::string_view title) { return !title.empty() && (title[0] == 'R' || title[0] == 'r'); }

bool EndsWithInd(std::string_view title) {
  // The length test leaves at least one character once "ind" is cut off.
  return title.size() > 3 && EqualIgnoringCase(title.substr(title.size() - 3), "ind");
}

}  // namespace

bool ChooseNumbrookDataSetNames(std::string_view title, NumbrookDataSetNames& names) {
  if (EqualIgnoringCase(title, "WRKDAT")) {
    names = {std::string(title), "DATAIND"};
    return true;
  }
  if (EqualIgnoringCase(title, "dataind")) {
    names = {"WRKDAT", std::string(title)};
    return true;
  }
  if (StartsWithR(title) && EndsWithInd(title)) {
    names = {std::string(title.substr(0, title.size() - 3)), std::string(title)};
    return true;
  }
  // "R05" reads as 5 and pairs with "R05ind"; "R00" is refused.
  if (title.size() == 3 && StartsWithR(title) && std::atoi(std::string(title.substr(1)).c_str()) > 0) {
    names = {std::string(title), std::string(title) + "ind"};
    return true;
  }
  return false;
}

std::string FindFileIgnoringCase(const std::string& folder, std::string_view name) {
  const std::string given = folder + std::string(name);
  std::error_code error;
  if (std::filesystem::exists(given, error)) return given;
  // An empty path cannot be listed, so "." is searched, but the result keeps the empty folder.
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  // Sorting makes the choice independent of directory order.
  std::set<std::string> matches;
  for (std::filesystem::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (EqualIgnoringCase(entry, name)) matches.insert(entry);
  }
  return matches.empty() ? given : folder + *matches.begin();
}
