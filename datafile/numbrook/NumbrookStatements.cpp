// The earlier product's data sets as the reader of every file kind that has
// no reader of its own (LOADDATA and opening a data file).
#include <string>
#include <vector>

#include "datafile/DataFileStatements.h"
#include "datafile/numbrook/NumbrookDataReader.h"

namespace {

int LoadNumbrook(CSymbolHouse& house, const std::string& path, SameNameFlags& flags, const LoadDataArguments&) {
  std::vector<std::string> renames;
  return LoadSpecialFormat(house, path, flags, renames);
}

const bool kRegistered = [] {
  RegisterDataFileReader(kOtherDataFileKinds, &LoadNumbrook);
  return true;
}();

}  // namespace
