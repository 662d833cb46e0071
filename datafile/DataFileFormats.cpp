// The readers and writers of this system's own data files, by file kind.
#include "datafile/BinaryDataFile.h"
#include "util/DocumentKind.h"
#include "datafile/DataFileStatements.h"
#include "datafile/TextDataFile.h"

namespace {

int ReadBinary(CSymbolHouse& house, const std::string& path, SameNameFlags& flags, const LoadDataArguments&) {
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
