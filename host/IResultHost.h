#pragma once
// Result windows with their report sheet and report list, and regression
// windows.
#include <string>
#include <string_view>

#include "host/HostTypes.h"

class C2DTable;
class CEnvironmentCore;
class CRegressEquation;
class CSymbolHouse;
class Matrix;

// Where the next report cell goes; rows and columns from 0.
struct ReportSheetState {
  int outputRow = 0;
  int outputColumn = 0;
  bool justReset = true;
  int rowCount = 0;
};

class IResultHost {
 public:
  virtual ~IResultHost() = default;

  // The title of a result window's document, empty when untitled, and a
  // new title.
  virtual std::string ResultWindowTitle(HostHandle resultWindow) { return std::string(); }
  virtual void SetResultWindowTitle(HostHandle resultWindow, std::string_view title) {}
  // Fills the main frame's variable lists from the run environment of the
  // result window.
  virtual void FillVariableLists(HostHandle resultWindow) {}
  // The report frame of a result window (its sheet and list), 0 when none.
  virtual HostHandle ReportFrame(HostHandle resultWindow) { return 0; }
  // The report list of a report frame, 0 when none.
  virtual HostHandle ReportList(HostHandle reportFrame) { return 0; }

  // The report sheet of a report frame.
  virtual ReportSheetState GetReportSheetState(HostHandle reportFrame) { return {}; }
  virtual void SetReportSheetCursor(HostHandle reportFrame, int outputRow, int outputColumn) {}
  // A number or text cell at (output row + 1, output column + 1); the row
  // count becomes output row + 1 and the just-reset flag clears.
  virtual void PutOutputNumber(HostHandle reportFrame, double value) {}
  virtual void PutOutputText(HostHandle reportFrame, std::string_view text) {}
  // Clears the sheet to 26 columns by 50 rows, output row 0, just reset.
  virtual void ResetSheet(HostHandle reportFrame) {}
  // Shows the matrix from the output row on, with the attribute titles of
  // house; with a format (empty: none) and a dated matrix, by the format's
  // columns, a share of 1 or more adding a share block.
  virtual void ShowMatrix(HostHandle reportFrame, const Matrix& matrix, const CSymbolHouse* house,
                          std::string_view format, int share) {}
  // Shows a two-dimensional table with its axis and item names.
  virtual void ShowTable(HostHandle reportFrame, const C2DTable& table) {}
  // The environment that wrote last, and its symbol house.
  virtual void SetReportLastWriter(HostHandle reportFrame, CEnvironmentCore* environment,
                                   CSymbolHouse* house) {}
  // Writes the sheet to a sheet (from 0) of a workbook, rows and columns
  // exchanged when transposed; nonzero on success.
  virtual int SaveReportToExcel(HostHandle reportFrame, std::string_view path, bool transposed,
                                int sheetIndex) {
    return 0;
  }

  // A printed item of a report list (a list ReportList gave): its name, the
  // report row it starts at and its kind; false when the list is not a
  // report list of this host. The clearing of such a list likewise.
  virtual bool ReportListInsertItem(HostHandle list, std::string_view name, int row, int kind) { return false; }
  virtual bool ReportListClear(HostHandle list) { return false; }

  // Shows an estimated equation in a regression window.
  virtual void ShowRegressionResult(HostHandle regressFrame, const CRegressEquation& equation) {}
};
