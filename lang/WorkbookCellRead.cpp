/*
 * Reads one workbook cell through an installed reader function, turning the program's counts from
 * 1 into the reader's counts from 0 and each failure into a raised error.
 */
#include "lang/WorkbookCellRead.h"

#include <filesystem>
#include <system_error>

#include "lang/Environment.h"
#include "matrix/RaiseError.h"

namespace {

WorkbookCellReader g_cellReader = nullptr;

std::string CurrentFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

}  // namespace

void SetWorkbookCellReader(WorkbookCellReader reader) { g_cellReader = reader; }

bool ReadWorkbookCellFromProgram(CEnvironment& env, const std::string& path, int sheet, int row,
                                 int column, bool asNumber, double& number, std::string& text) {
  if (env.m_bSilent) {
    RaiseErrorText("don't load data while silent");
    return false;
  }
  // Emptied first, so that text found here after a failed read is this read's reason and not an
  // older message.
  env.m_szMessage[0] = '\0';
  // Without a reader or a house the call is skipped and the general load failure below is raised.
  const bool read = g_cellReader && env.m_pHouse &&
                    g_cellReader(*env.m_pHouse, path, sheet - 1, row - 1, column - 1, asNumber,
                                 number, text);
  if (read) return true;
  if (env.m_szMessage[0] == '\0') {
    const std::string folder = CurrentFolder();
    RaiseError("failed in loading data file [%s]. Current Path is [%s].", path.c_str(), folder.c_str());
  } else {
    // The reader's reason, raised as it stands (never as a format).
    const std::string reason(env.m_szMessage.data());
    RaiseErrorText(reason);
  }
  return false;
}
