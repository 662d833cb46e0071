#pragma once
// Writing variables into data workbooks: time series (a label column or row
// of periods and one series per column or row), plain matrices side by
// side, scalars, and tables headed by their table references. Sheets count
// from 0; each writer returns nonzero when the book was written and 0 when
// it refused, failed or was cancelled (after saying why).
#include <string>
#include <vector>

class CSymbolHouse;
class CVariable;

// Series with a time period. rowWise: each matrix column fills one row.
int SaveExcelRowWise(CSymbolHouse& house, const std::string& path, const std::vector<CVariable*>& variables,
                     int sheet, int rowWise);
// Matrices without a time period, side by side (rowWise: one row per column).
int SaveExcelColumnWise(const std::string& path, const std::vector<CVariable*>& variables, int sheet,
                        int rowWise);
// Scalars: "Scalar" in A1, names in column A, values in column B from row 2.
int SaveScalarsToExcel(const std::string& path, const std::vector<CVariable*>& variables, int sheet);
// Every one-column series of the house, 250 to a sheet, each sheet with its
// label column over the house's time period.
int SaveMatricesToWorkbook(CSymbolHouse& house, const std::string& path);
// Tables (2-D, 3-D and 4-D), each entry from a sheet of its own; the sheets
// of a 3-D table stacked with more_data (separateSheets 0) or one a sheet.
int SaveExcelDataFile(const std::string& path, const std::vector<CVariable*>& variables, int sheet,
                      int separateSheets);

// ---- shared by the writers ----
// Opens or creates the book so that it has sheet s and selects it; bookCount
// receives the number of its sheets. 0 (after a message) when refused.
int PrepareWorkbookSheet(const std::string& path, int sheet, int& bookCount);
// A refusal: raised as the run's error while a program runs, else shown in a
// message box; the open book is closed first.
void ReportWorkbookFailure(const std::string& text);
