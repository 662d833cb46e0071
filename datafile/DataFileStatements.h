#pragma once
// LOADDATA of a file and SAVEDATA: the file's kind picks the reader or the
// writer. Readers and writers of each kind register here; the binary and
// text data files register themselves, workbooks and Numbrook's
// files add theirs from their own files.
#include <optional>
#include <string>
#include <vector>

class CEnvironment;
class CSymbolHouse;
class CVariable;
struct SameNameFlags;

// The optional arguments of LOADDATA file, a, b [, text], as a workbook
// reader wants them: 0-based sheet, row and column (-1: every sheet, no
// cell) and the text.
struct LoadDataArguments {
  int sheet = -1;
  int row = -1;
  int column = -1;
  std::string text;
};

// The optional arguments of SAVEDATA data, file [, a [, b]] as written.
struct SaveDataArguments {
  std::optional<double> third;
  std::optional<double> fourth;
};

// A reader enters the file's variables into house; nonzero on success.
// path is the full path of the file.
using DataFileReader = int (*)(CSymbolHouse& house, const std::string& path, SameNameFlags& flags,
                               const LoadDataArguments& arguments);
// A writer saves the variables; nonzero on success. fileName is the name
// as the program wrote it (for messages), path the full path.
using DataFileWriter = int (*)(CEnvironment& env, const std::string& path, const std::string& fileName,
                               const std::vector<CVariable*>& variables, const SaveDataArguments& arguments);

// Any kind without a reader of its own (Numbrook data sets).
inline constexpr int kOtherDataFileKinds = -1;

void RegisterDataFileReader(int kind, DataFileReader reader);
void RegisterDataFileWriter(int kind, DataFileWriter writer);
DataFileReader FindDataFileReader(int kind);
DataFileWriter FindDataFileWriter(int kind);

// Loads a data file by its kind into house (the services of opening a data
// file into the project use this too). Returns the reader's result; 0 when
// no reader takes the kind.
int LoadDataFileByKind(CSymbolHouse& house, const std::string& path, SameNameFlags& flags,
                       const LoadDataArguments& arguments = {});

// The append flag of the text and binary writers: 0 when the third
// argument is given and is 0 (CBC_FILE_NEW), else 1. A fourth argument
// draws a warning.
int AppendFlagOf(CEnvironment& env, const std::string& fileName, const SaveDataArguments& arguments);
