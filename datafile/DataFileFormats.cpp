// The readers and writers of this system's own data files, by file kind.
#include <filesystem>

#include "datafile/BinaryDataFile.h"
#include "util/DocumentKind.h"
#include "datafile/DataFileStatements.h"
#include "datafile/TextDataFile.h"
#include "matrix/RaiseError.h"

namespace {

int ReadBinary(CSymbolHouse& house, const std::string& path, SameNameFlags& flags, const LoadDataArguments&) {
  // A data file the system wrote holds at least one record: an empty one
  // was cut off or never written.
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 && !error) {
    RaiseError("The data file \"%s\" is empty.", path.c_str());
    return 0;
  }
  return LoadBinaryDataFile(house, path, flags);
}

int ReadText(CSymbolHouse& house, const std::string& path, SameNameFlags& flags, const LoadDataArguments&) {
  return LoadTextDataFile(house, path, flags);
}

int WriteBinary(CEnvironment& env, const std::string& path, const std::string& fileName,
                const std::vector<CVariable*>& variables, const SaveDataArguments& arguments) {
  return SaveBinaryDataFile(path, variables, AppendFlagOf(env, fileName, arguments));
}

int WriteText(CEnvironment& env, const std::string& path, const std::string& fileName,
              const std::vector<CVariable*>& variables, const SaveDataArguments& arguments) {
  return SaveTextDataFile(path, variables, AppendFlagOf(env, fileName, arguments));
}

const bool kRegistered = [] {
  RegisterDataFileReader(kDocBinaryData, &ReadBinary);
  RegisterDataFileReader(kDocPlainText, &ReadText);
  RegisterDataFileReader(kDocRichText, &ReadText);
  RegisterDataFileWriter(kDocBinaryData, &WriteBinary);
  RegisterDataFileWriter(kDocPlainText, &WriteText);
  RegisterDataFileWriter(kDocRichText, &WriteText);
  return true;
}();

}  // namespace
