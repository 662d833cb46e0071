/*
 * Saves dated series, plain matrices and scalars to workbook sheets, and holds the sheet
 * preparation and failure report that table saving shares. The savers check their variables, have
 * the book opened or created with a sheet selected, write the cells and close the book, whose
 * closing result they return. The Xls calls work on one open book and its selected sheet, so a
 * sheet must be selected before cells are put. Matrix savers write through a line and position
 * pair, so one loop serves both orientations. When a sheet is full they append another and go on
 * there.
 */
#include "datafile/workbook/WorkbookWriters.h"

#include <algorithm>
#include <filesystem>

#include "util/StringArrayFields.h"
#include "datafile/workbook/WorkbookKit.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "util/FormatText.h"
#include "matrix/Variable.h"

namespace {

constexpr int kSaveErrorString = 61532;
// Series take columns 1 to 250 of a sheet; column 0 holds the time labels.
constexpr int kSeriesPerSheet = 250;

std::string FileTitle(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// True also means that GetMatrix() is not null, so the savers use the matrix without a further
// test.
bool IsSeriesMatrix(const CVariable* v) {
  return v && (v->m_nKind == tok::MATRIX_NAME || v->m_nKind == tok::PARAM_MATRIX_NAME) && v->GetMatrix();
}

// The label of a period: the year alone for one period a year, else year.sub.
std::string TimeLabel(int year, int sub, int frequency) {
  // Year 1990 and sub 3 give "1990.3" with 4 periods a year. The label is written as text, so
  // "1990.1" and "1990.10" of a monthly series stay apart.
  return frequency <= 1 ? std::to_string(year) : std::to_string(year) + "." + std::to_string(sub);
}

// Writes at (line, position): the series line is a column and the position
// a row, or the other way round when rowWise.
struct Lines {
  bool rowWise;
  void Text(int line, int position, const std::string& text) const {
    XlsPutStr(text, rowWise ? POS(position, line) : POS(line, position));
  }
  void Number(int line, int position, double value) const {
    XlsPutDouble(value, rowWise ? POS(position, line) : POS(line, position));
  }
};

// The attribute titles the header carries: the house's; for a house without
// any (a program's own), its parent's, else the default titles.
const std::vector<std::string>& HeaderTitles(const CSymbolHouse& house) {
  // The reference returned points into a house or the static list, so it holds as long as that
  // house keeps its titles unchanged.
  if (!house.m_aAttributeTitles.empty()) return house.m_aAttributeTitles;
  if (house.m_pParent && !house.m_pParent->m_aAttributeTitles.empty()) return house.m_pParent->m_aAttributeTitles;
  static const std::vector<std::string> defaults = [] {
    CSymbolHouse scratch;
    scratch.AddNoteAndUnitColumns();
    return scratch.m_aAttributeTitles;
  }();
  return defaults;
}

// The number of header positions: the name line and one per attribute.
int HeaderCount(const CSymbolHouse& house) {
  // One position is kept even without titles, for the variable's name. With 3 titles the time
  // labels begin at position 3.
  return std::max<int>(1, static_cast<int>(HeaderTitles(house).size()));
}

// Header along line 0: titles 2..n at positions 1..n-1, then the time labels.
void WriteHeader(const Lines& lines, const CSymbolHouse& house, const TimePeriod& period) {
  const int n = HeaderCount(house);
  const std::vector<std::string>& titles = HeaderTitles(house);
  for (int k = 1; k < n && k < static_cast<int>(titles.size()); ++k) lines.Text(0, k, titles[k]);
  const int frequency = std::max(1, period.frequency);
  int year = period.startYear, sub = period.startSub < 1 ? 1 : period.startSub;
  for (int p = 0; p < period.GetPointCount(); ++p) {
    lines.Text(0, n + p, TimeLabel(year, sub, frequency));
    // In a quarterly period 1990.4 is followed by 1991.1.
    if (++sub > frequency) {
      sub = 1;
      ++year;
    }
  }
}

// Periods from the sheet period's start to the series' start.
int PeriodOffset(const TimePeriod& sheet, const TimePeriod& series) {
  const int frequency = std::max(1, sheet.frequency);
  const int sheetSub = sheet.startSub < 1 ? 1 : sheet.startSub;
  const int seriesSub = series.startSub < 1 ? 1 : series.startSub;
  // With 4 periods a year, a sheet from 1990.1 and a series from 1991.3 give 4 + 3 - 1 = 6. The
  // result is negative when the series starts before the sheet.
  return (series.startYear - sheet.startYear) * frequency + seriesSub - sheetSub;
}

void WriteSeriesColumns(const Lines& lines, int firstLine, const CVariable& variable, const TimePeriod& sheetPeriod,
                        int n) {
  const Matrix& matrix = *variable.GetMatrix();
  const MatrixLabels* labels = matrix.labels();
  const TimePeriod period = labels ? labels->m_TimePeriod : TimePeriod();
  const int offset = PeriodOffset(sheetPeriod, period);
  // The smaller count is used, so values past the period are not written and the matrix is not
  // read past its rows.
  const int points = std::min(period.GetPointCount(), matrix.rows());
  for (int j = 0; j < matrix.cols(); ++j) {
    const int line = firstLine + j;
    lines.Text(line, 0, variable.GetName());
    for (int k = 1; k < n; ++k) lines.Text(line, k, labels ? GetArrayField(labels->m_ColumnTexts, j, k) : "");
    for (int i = 0; i < points; ++i) {
      // n steps over the header and offset puts the value beside the label of its own period.
      // SaveExcelRowWise first widens the sheet's period to the earliest start, which keeps offset
      // from being negative.
      lines.Number(line, n + offset + i, matrix.data()[static_cast<std::size_t>(j) * matrix.rows() + i]);
    }
  }
}

// Appends a sheet after the last and selects it.
bool NextSheet(int& bookCount, int& current) {
  if (bookCount >= kWorkbookMaxSheets) return false;
  if (!XlsAddSheet(1)) return false;
  // The new sheet comes last, so its number is the old count: a book of 3 sheets goes on at 3,
  // whatever sheet was current. Older sheets in between are left alone.
  current = bookCount++;
  return XlsSheetNo(current) != 0 && XlsClearBlock(0, 0) != 0;
}

}  // namespace

// The book is closed before the error goes out, since raising may leave the caller by an
// exception. Outside a run the text is shown in a box and control comes back, so callers still
// return 0 themselves.
void ReportWorkbookFailure(const std::string& text) {
  XlsCloseBook(1);
  Host().SetStatusText("");
  if (Process().runFlag && Process().currentEnvironment) {
    RaiseErrorText(text);
    return;
  }
  Host().MessageBox(text, kBoxOk, 0);
}

// On success the book is open with sheet s, counted from 0, selected and cleared, and bookCount
// includes sheets added here. On 0 the failure has already been reported.
int PrepareWorkbookSheet(const std::string& path, int s, int& bookCount) {
  if (s < 0 || s >= kWorkbookMaxSheets) {
    ReportWorkbookFailure(FormatText("Sheet number can not less than < 1 or more than 255. [%d] ", s + 1));
    return 0;
  }
  WorkbookStore& store = CurrentWorkbookStore();
  if (store.Exists(path)) {
    if (store.HeldByOtherProgram(path)) {
      ReportWorkbookFailure(LoadResourceString(kSaveErrorString) + " \"" + path + "\" (Being Open).");
      return 0;
    }
    // An existing file that cannot be read as a workbook is not replaced.
    if (!XlsOpenBook(path)) {
      ReportWorkbookFailure(XlsLastError() + "; it is left as it is");
      return 0;
    }
    const int m = XlsSheetCount();
    // A book of 3 sheets asked for s 4 needs 4 - 3 + 1 = 2 more.
    if (s >= m && !XlsAddSheet(s - m + 1)) {
      ReportWorkbookFailure(XlsLastError());
      return 0;
    }
  } else if (!XlsCreateBook(path, 97, s + 1)) {
    ReportWorkbookFailure(XlsLastError());
    return 0;
  }
  bookCount = XlsSheetCount();
  XlsSheetNo(s);
  // The block written at A1 replaces the one there: nothing of the old one
  // past the new one's cells may stay to be read with it.
  XlsClearBlock(0, 0);
  Host().SetStatusText(FormatText("Saving...%s, Sheet No. %d", path.c_str(), s + 1));
  return 1;
}

// Puts dated series on one time axis. The checks on variables, periods and size come before
// PrepareWorkbookSheet, so their refusals leave an existing file as it was.
int SaveExcelRowWise(CSymbolHouse& house, const std::string& path, const std::vector<CVariable*>& variables,
                     int sheet, int rowWise) {
  if (sheet < 0) return 0;
  if (variables.empty() || !IsSeriesMatrix(variables[0])) {
    const std::string name = !variables.empty() && variables[0] ? variables[0]->GetName() : "";
    ReportWorkbookFailure(name + " Found illegal variable to be saved to Excel file.");
    return 0;
  }
  // A copy, widened below to cover the series together: 1990.1 to 1995.4 and 1988.2 to 1993.1
  // become 1988.2 to 1995.4.
  TimePeriod period = variables[0]->GetMatrix()->labels()->m_TimePeriod;
  const int frequency = std::max(1, period.frequency);
  for (std::size_t i = 1; i < variables.size(); ++i) {
    if (!IsSeriesMatrix(variables[i])) {
      ReportWorkbookFailure((variables[i] ? variables[i]->GetName() : "") + " \r\n Found illegal variables.");
      return 0;
    }
    const TimePeriod& p = variables[i]->GetMatrix()->labels()->m_TimePeriod;
    // One label column dates every series of the sheet.
    if (std::max(1, p.frequency) != frequency) {
      ReportWorkbookFailure(FormatText(
          "%s has %d periods a year and %s %d: the series of one sheet share one frequency",
          variables[i]->GetName().c_str(), std::max(1, p.frequency), variables[0]->GetName().c_str(), frequency));
      return 0;
    }
    if (p.startYear < period.startYear || (p.startYear == period.startYear && p.startSub < period.startSub)) {
      period.startYear = p.startYear;
      period.startSub = p.startSub;
    }
    if (p.endYear > period.endYear || (p.endYear == period.endYear && p.endSub > period.endSub)) {
      period.endYear = p.endYear;
      period.endSub = p.endSub;
    }
  }
  period.frequency = frequency;
  const int n = HeaderCount(house);
  const int points = period.GetPointCount();
  // Periods run across the columns here: with 3 header positions 252 periods pass and 253 are
  // refused.
  if (rowWise && n + points > 255) {
    ReportWorkbookFailure(
        FormatText("When saving data in row-wise, total columns must be less than 256.\r\n\r\n"
                    "Current: \n\tHead Info= %d\n\ttime period=%d %s",
                    n, points, period.Format().c_str()));
    return 0;
  }
  if (!rowWise && n + points > kWorkbookRows) {
    ReportWorkbookFailure(FormatText("The time period %s of %d periods does not fit the 65536 rows of a sheet",
                                      period.Format().c_str(), points));
    return 0;
  }
  for (CVariable* v : variables) {
    // Column 0 holds the labels and a variable is not split over sheets, which leaves it 255
    // columns.
    if (!rowWise && v->GetMatrix()->cols() > 255) {
      ReportWorkbookFailure(FormatText("%s has %d columns; a sheet holds 255 series beside its label column",
                                        v->GetName().c_str(), v->GetMatrix()->cols()));
      return 0;
    }
  }
  int bookCount = 0;
  if (!PrepareWorkbookSheet(path, sheet, bookCount)) return 0;
  const Lines lines{rowWise != 0};
  WriteHeader(lines, house, period);
  Host().ShowProgressDialog();
  int current = sheet, nextLine = 1;
  const int lineLimit = rowWise ? kWorkbookRows : kWorkbookColumns;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    if (Host().CheckCancel()) {
      Host().SetStatusText("");
      XlsCloseBook(1);
      Host().CloseProgressDialog();
      return 0;
    }
    const int columns = variables[i]->GetMatrix()->cols();
    if (columns + nextLine >= lineLimit) {
      if (!NextSheet(bookCount, current)) {
        // The dialog is closed first, because the report may raise an error and not come back.
        Host().CloseProgressDialog();
        ReportWorkbookFailure("Too many sheet to save " + variables[i]->GetName());
        return 0;
      }
      WriteHeader(lines, house, period);
      nextLine = 1;
    }
    Host().SetStatusText(FormatText("Saving...%s, Sheet No. %d,  %d/%d, Variable %s", path.c_str(), current + 1,
                                     static_cast<int>(i) + 1, static_cast<int>(variables.size()),
                                     variables[i]->GetName().c_str()));
    WriteSeriesColumns(lines, nextLine, *variables[i], period, n);
    nextLine += columns;
  }
  Host().SetStatusText("");
  // Saving can still fail at the close, so its result becomes the function's.
  const int closed = XlsCloseBook(1);
  Host().CloseProgressDialog();
  if (!closed) ReportWorkbookFailure(XlsLastError());
  return closed;
}

int SaveExcelColumnWise(const std::string& path, const std::vector<CVariable*>& variables, int sheet, int rowWise) {
  int largestRows = 0;
  for (CVariable* v : variables) {
    if (!IsSeriesMatrix(v)) {
      ReportWorkbookFailure((v ? v->GetName() : std::string()) + " Found illegal variable to be saved to Excel file.");
      return 0;
    }
    largestRows = std::max(largestRows, v->GetMatrix()->rows());
    if (!rowWise && v->GetMatrix()->cols() > 256) {
      ReportWorkbookFailure(
          FormatText("%s has %d columns; a sheet holds 256", v->GetName().c_str(), v->GetMatrix()->cols()));
      return 0;
    }
  }
  // The rows run across the columns after the name, so a matrix of 254 rows passes and one of 255
  // does not.
  if (rowWise && largestRows + 1 > 255) {
    ReportWorkbookFailure(
        FormatText("When saving matrices row-wise, rows must be less than 255. Current: %d", largestRows));
    return 0;
  }
  if (!rowWise && largestRows + 1 > kWorkbookRows) {
    ReportWorkbookFailure(FormatText("A matrix of %d rows does not fit the 65536 rows of a sheet", largestRows));
    return 0;
  }
  int bookCount = 0;
  if (!PrepareWorkbookSheet(path, sheet, bookCount)) return 0;
  const Lines lines{rowWise != 0};
  const int lineLimit = rowWise ? kWorkbookRows : kWorkbookColumns;
  int current = sheet, nextLine = 0;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Matrix& matrix = *variables[i]->GetMatrix();
    if (matrix.cols() + nextLine > lineLimit) {
      if (!NextSheet(bookCount, current)) {
        ReportWorkbookFailure("Too many sheet to save " + variables[i]->GetName());
        return 0;
      }
      nextLine = 0;
    }
    Host().SetStatusText(FormatText("Saving...%s, Sheet No. %d,  %d/%d, Variable %s", path.c_str(), current + 1,
                                     static_cast<int>(i) + 1, static_cast<int>(variables.size()),
                                     variables[i]->GetName().c_str()));
    // Column-wise, after 2 columns already used, a matrix of 3 has its name in C1 and its values
    // in C to E from row 2; the next one starts at F.
    lines.Text(nextLine, 0, variables[i]->GetName());
    for (int j = 0; j < matrix.cols(); ++j) {
      for (int r = 0; r < matrix.rows(); ++r) {
        lines.Number(nextLine + j, r + 1, matrix.data()[static_cast<std::size_t>(j) * matrix.rows() + r]);
      }
    }
    nextLine += matrix.cols();
  }
  Host().SetStatusText("");
  const int closed = XlsCloseBook(1);
  if (!closed) ReportWorkbookFailure(XlsLastError());
  return closed;
}

int SaveScalarsToExcel(const std::string& path, const std::vector<CVariable*>& variables, int sheet) {
  int bookCount = 0;
  if (!PrepareWorkbookSheet(path, sheet, bookCount)) return 0;
  XlsPutStr("Scalar", "A1");
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const CVariable* v = variables[i];
    if (!v || v->m_nKind != tok::SCALAR_NAME) continue;
    // The row follows the variable's place in the list: the first goes to A2 and B2, and an entry
    // that is not a scalar leaves its row blank.
    XlsPutStr(v->GetName(), POS(0, static_cast<int>(i) + 1));
    XlsPutDouble(v->GetScalar(), POS(1, static_cast<int>(i) + 1));
  }
  Host().SetStatusText("");
  const int closed = XlsCloseBook(1);
  if (!closed) ReportWorkbookFailure(XlsLastError());
  return closed;
}

// Creates a book of three sheets instead of going through PrepareWorkbookSheet, and writes the
// house's single-column matrices in the order of its map, dated by the house's common period.
int SaveMatricesToWorkbook(CSymbolHouse& house, const std::string& path) {
  if (!XlsCreateBook(path, 97, 3)) {
    ReportWorkbookFailure(XlsLastError());
    return 0;
  }
  const Lines lines{false};
  const TimePeriod period = house.m_tpCommon;
  const int n = HeaderCount(house);
  if (n + period.GetPointCount() > kWorkbookRows) {
    ReportWorkbookFailure(FormatText("The time period %s does not fit the rows of a sheet", period.Format().c_str()));
    return 0;
  }
  WriteHeader(lines, house, period);
  int current = 0, column = 1, bookCount = 3;
  for (const auto& [key, variable] : house.m_mapVariables) {
    if (!variable || !IsSeriesMatrix(variable) || variable->GetMatrix()->cols() != 1) continue;
    Host().SetStatusText(FormatText("saving to sheet No. %d of file %s, No. %d, %s", current + 1,
                                     FileTitle(path).c_str(), column, variable->GetName().c_str()));
    const Matrix& matrix = *variable->GetMatrix();
    const MatrixLabels* labels = matrix.labels();
    lines.Text(column, 0, variable->GetName());
    for (int k = 1; k < n; ++k) lines.Text(column, k, labels ? GetArrayField(labels->m_ColumnTexts, 0, k) : "");
    const TimePeriod own = labels ? labels->m_TimePeriod : TimePeriod();
    const int offset = PeriodOffset(period, own);
    for (int i = 0; i < std::min(own.GetPointCount(), matrix.rows()); ++i) {
      if (n + offset + i >= 0) lines.Number(column, n + offset + i, matrix.data()[i]);
    }
    // A full sheet is followed at once by the next one with its label column.
    // The book grows by one sheet at each change and goes on with the
    // next sheet, so two empty sheets stay after the last one used.
    if (++column > kSeriesPerSheet) {
      // The order of the tests counts: current moves on after a sheet was added, and ++bookCount,
      // which is not zero here, just keeps the count.
      if (bookCount >= kWorkbookMaxSheets || !XlsAddSheet(1) || !XlsSheetNo(++current) || !++bookCount) {
        ReportWorkbookFailure("Too many sheet to save " + variable->GetName());
        return 0;
      }
      WriteHeader(lines, house, period);
      column = 1;
    }
  }
  const int closed = XlsCloseBook(1);
  if (!closed) ReportWorkbookFailure(XlsLastError());
  return closed;
}
