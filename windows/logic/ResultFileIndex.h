#pragma once
// The index of a result file (".cbr"): a plain-text list of what its
// companion folder holds (the run log, the result variables, one data file
// per model, the tables and the report grid with its printed items), and
// the names of the files in that folder.
//
// The index is read strictly: every header must stand where it belongs and
// every count must be a number, so a damaged index is refused with the line
// that is wrong instead of being read half. Lines may be of any length.
#include <string>
#include <string_view>
#include <vector>

#include "matrix/TimePeriod.h"

struct ResultIndexVariable {
  std::string name;
  int role = 0;  // model role: 2 endogenous, 1 exogenous, other values unused
  bool operator==(const ResultIndexVariable&) const = default;
};

struct ResultIndexModel {
  std::string name;
  std::string caseName;
  int typeCode = 0;        // simulation type: 0 partial, 1 total, 2 final test, 3 forecast
  std::string periodText;  // "[1990 To 2000]" or "[1990.1 To 2000.4 #4]"
  std::vector<ResultIndexVariable> variables;
  bool operator==(const ResultIndexModel&) const = default;
};

struct ResultIndexItem {
  std::string name;
  int row = 0;
  int kind = 0;
  bool operator==(const ResultIndexItem&) const = default;
};

struct ResultFileIndex {
  int saveFormat = 0;  // 0 summary only, 1 binary data, 2 workbook data
  bool symbolFile = false;
  std::vector<ResultIndexModel> models;
  bool tableFile = false;
  bool sheetFile = false;
  std::vector<ResultIndexItem> reportItems;  // only with the sheet file
  bool operator==(const ResultFileIndex&) const = default;
};

// The index text, lines ended by "\r\n".
std::string FormatResultFileIndex(const ResultFileIndex& index);
// False with the reason (naming the line) when the text is not a whole
// index; index is then left as it was.
bool ParseResultFileIndex(std::string_view text, ResultFileIndex& index, std::string& reason);

// A report item's line "name=row=kind", and its reading (the name is what
// comes before the second "=" from the end, so a name may hold "=").
std::string FormatReportItemLine(const ResultIndexItem& item);
bool ParseReportItemLine(std::string_view line, ResultIndexItem& item);

// The model period of an index line: "[Y To Y]" is yearly, "[Y.S To Y.S #f]"
// has the frequency f of its "#" field. False when the text is neither.
bool ParseModelPeriodText(std::string_view text, TimePeriod& period);

// Whether a model or case name may become part of a file name: not empty,
// no path separator, no "..", no control character, none of the characters
// file systems refuse (: * ? " < > |).
bool IsSafeFileNamePart(std::string_view name);

// The companion folder of an index path: the path less its ".cbr"
// (compared without case); empty when the path does not end so.
std::string ResultFolderOf(const std::string& indexPath);
// ".xls" for the workbook format, ".cbd" otherwise.
std::string ResultDataExtension(int saveFormat);
// "<model>_<case>_<type>" + extension.
std::string ResultModelFileName(std::string_view model, std::string_view caseName, std::string_view typeName,
                                std::string_view extension);
