#include "windows/logic/data/GridBinaryData.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "datafile/BinaryDataFile.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookReader.h"
#include "host/Host.h"
#include "host/IHost.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "windows/logic/SheetWorkbook.h"

namespace {

// Keeps what the reader says for the reason; every other call of the host
// (panes, trees, progress) is the harmless default.
class QuietHost : public IHost {
 public:
  std::string said;
  int MessageBox(std::string_view text, int, int) override {
    if (said.empty()) said = std::string(text);
    return 1;
  }
};

// The in-memory book is installed for the read and taken away on every
// way out.
class ScratchStore {
 public:
  ScratchStore() : previous_(SetWorkbookStore(&store_)) {}
  ~ScratchStore() { SetWorkbookStore(previous_); }

 private:
  MemoryWorkbookStore store_;
  WorkbookStore* previous_;
};

}  // namespace

bool SaveCellsAsBinaryData(const SheetCells& cells, const std::string& path, std::string& reason) {
  const std::string book = "grid.xls";
  CSymbolHouse house;
  std::vector<CVariable*> variables;
  {
    ScratchStore scratch;
    QuietHost quiet;
    ScopedHost scoped(quiet);
    int read = 0;
    try {
      WorkbookSameNameFlags flags;
      read = SaveSheetToWorkbook(cells, book, false, 0) && LoadExcelDataFile(house, book, flags);
    } catch (const CalcError&) {
      read = 0;
    }
    if (!read) {
      reason = quiet.said.empty() ? "表格里没有能读成数据的块" : quiet.said;
      return false;
    }
  }
  for (const auto& [key, variable] : house.m_mapVariables)
    if (variable && variable->HasValue()) variables.push_back(variable);
  if (variables.empty()) {
    reason = "表格里没有变量";
    return false;
  }
  // In the order the grid shows them.
  std::sort(variables.begin(), variables.end(), [](const CVariable* a, const CVariable* b) {
    const DataSource& x = a->m_Source;
    const DataSource& y = b->m_Source;
    return std::tie(x.m_iSheet, x.m_iRow, x.m_iColumn) < std::tie(y.m_iSheet, y.m_iRow, y.m_iColumn);
  });
  if (!SaveBinaryDataFile(path, variables, 0)) {
    reason = "文件写不进去";
    return false;
  }
  return true;
}
