// Numbrook data sets as the reader of every file kind that has
// no reader of its own (LOADDATA and opening a data file).
#include <filesystem>
#include <string>
#include <vector>

#include "util/PathNames.h"
#include "datafile/DataFileStatements.h"
#include "datafile/numbrook/NumbrookDataReader.h"
#include "datafile/numbrook/NumbrookFileNames.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"

namespace {

// LOADDATA looks for a relative name beside the program by its exact
// spelling; the files of a data set are also found there in another letter
// case.
std::string DataSetPath(const std::string& path) {
  std::error_code error;
  CEnvironment* env = CurrentEnvironment();
  if (std::filesystem::exists(path, error) || !env) return path;
  const std::string beside = MakeAbsolutePath(env->m_strCurrentFile, path);
  if (beside.empty() || beside == path) return path;
  const std::string found = FindFileIgnoringCase(GetPathFolder(beside), GetPathFileTitle(beside));
  return std::filesystem::exists(found, error) ? found : path;
}

int LoadNumbrook(CSymbolHouse& house, const std::string& path, SameNameFlags& flags, const LoadDataArguments&) {
  std::vector<std::string> renames;
  return LoadSpecialFormat(house, DataSetPath(path), flags, renames);
}

const bool kRegistered = [] {
  RegisterDataFileReader(kOtherDataFileKinds, &LoadNumbrook);
  return true;
}();

}  // namespace
