// The workbook branch of LOADDATA and SAVEDATA, and the workbook cells that
// scalar and string expressions read.
#include <filesystem>
#include <string>
#include <vector>

#include "util/DocumentKind.h"
#include "datafile/DataFileStatements.h"
#include "datafile/InsertVariables.h"
#include "datafile/workbook/WorkbookReader.h"
#include "datafile/workbook/WorkbookWriters.h"
#include "util/PathNames.h"
#include "lang/WorkbookCellRead.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

int LoadWorkbook(CSymbolHouse& house, const std::string& path, SameNameFlags& flags,
                 const LoadDataArguments& arguments) {
  return LoadExcelDataFile(house, path, flags, arguments.sheet, arguments.row, arguments.column, arguments.text);
}

bool IsTable(const CVariable* v) {
  return v && (v->m_nKind == tok::C2DTABLE_NAME || v->m_nKind == tok::C3DTABLE_NAME ||
               v->m_nKind == tok::C4DTABLE_NAME);
}

// The writer by the first variable: tables, undated matrices, or series.
int SaveWorkbook(CEnvironment& env, const std::string& path, const std::string& fileName,
                 const std::vector<CVariable*>& variables, const SaveDataArguments& arguments) {
  const int sheet = arguments.third ? static_cast<int>(*arguments.third) : 1;
  if (sheet < 1 || sheet > 255) {
    RaiseError("Sheet number can not less than < 1 or more than 255. [%d] ", sheet);
    return 0;
  }
  const int orientation = arguments.fourth && *arguments.fourth == 0.0 ? 0 : 1;
  const CVariable* first = variables.empty() ? nullptr : variables.front();
  env.m_szMessage[0] = '\0';
  int written = 0;
  if (IsTable(first)) {
    written = SaveExcelDataFile(path, variables, sheet - 1, orientation);
  } else if (first && first->m_nKind == tok::MATRIX_NAME &&
             (!first->GetMatrix() || first->GetMatrix()->labels()->m_TimePeriod.frequency < 1)) {
    written = SaveExcelColumnWise(path, variables, sheet - 1, orientation);
  } else {
    written = SaveExcelRowWise(*env.m_pHouse, path, variables, sheet - 1, orientation);
  }
  // A writer that stopped on a raised error keeps that error as the run's.
  if (!written && env.m_szMessage[0] != '\0') RaiseErrorText(std::string(env.m_szMessage.data()));
  return written;
}

// A relative name is read beside the program when a file is there, as
// LOADDATA reads it.
bool ReadCell(CSymbolHouse& house, const std::string& fileName, int sheet, int row, int column, bool asNumber,
              double& number, std::string& text) {
  std::string path = fileName;
  if (CEnvironment* env = CurrentEnvironment()) {
    const std::string beside = MakeAbsolutePath(env->m_strCurrentFile, fileName);
    std::error_code error;
    if (!beside.empty() && std::filesystem::exists(beside, error)) path = beside;
  }
  return ReadWorkbookCell(house, asNumber, number, text, path, sheet, row, column) != 0;
}

const bool kRegistered = [] {
  RegisterDataFileReader(kDocWorkbook, &LoadWorkbook);
  RegisterDataFileWriter(kDocWorkbook, &SaveWorkbook);
  SetWorkbookCellReader(&ReadCell);
  return true;
}();

}  // namespace
