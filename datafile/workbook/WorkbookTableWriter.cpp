// Writing tables into data workbooks: each sheet is a block headed by its
// table reference, with its note, item names and values laid out as the
// reference's range says.
#include <algorithm>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookWriters.h"
#include "host/Host.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "util/FormatText.h"
#include "matrix/Variable.h"

namespace {

// Sheets count from 0 in current, so bookCount is also the number that the next appended sheet
// gets.
struct SheetCursor {
  int bookCount = 0;  // sheets of the book
  int current = 0;    // the sheet being written
};

// Takes the next worksheet, appending one when the book has no more.
void NextWorksheet(SheetCursor& cursor, const std::string& name, const char* tooMany) {
  if (cursor.bookCount >= kWorkbookMaxSheets) {
    RaiseError(tooMany, name.c_str());
    return;
  }
  ++cursor.current;
  // A sheet that the book already has is used again. With 3 sheets and current at 2 the cursor
  // goes to 3, and a fourth sheet is appended.
  if (cursor.current >= cursor.bookCount) {
    if (!XlsAddSheet(1)) {
      RaiseErrorText(XlsLastError());
      return;
    }
    ++cursor.bookCount;
  }
  XlsSheetNo(cursor.current);
  XlsClearBlock(0, 0);  // the sheet's old block goes with the new one
}

// The data area of the sheet; one that does not match the matrix is
// taken from the item lines instead.
void DataArea(const C2DTable& table, int& fr, int& fc, int& lr, int& lc) {
  const int rows = table.MatrixRows(), cols = table.MatrixCols();
  fr = table.m_iFirstDataRow;
  fc = table.m_iFirstDataCol;
  lr = table.m_iLastDataRow;
  lc = table.m_iLastDataCol;
  if (fr >= 1 && fc >= 1 && lr - fr + 1 == rows && lc - fc + 1 == cols) return;
  const CStringArray& columns = table.m_aItems[0];
  const CStringArray& rowItems = table.m_aItems[1];
  // A newline in an item stands for one header row: "1990\nQ1\n" has two, so the data start at row
  // 3, and a matrix of 10 rows ends at row 12.
  fr = std::max(2, (columns.empty() ? 0 : CountNewlines(columns[0])) + 1);
  fc = std::max(2, (rowItems.empty() ? 0 : CountNewlines(rowItems[0])) + 1);
  lr = fr + rows - 1;
  lc = fc + cols - 1;
}

// The reference goes to row r0 and column c0, counted from 0. lastRow gets the last table row, by
// which SaveBook places the next block; it is set just on success.
int SaveSheet(C2DTable& table, SheetCursor& cursor, int r0, int c0, int& lastRow) {
  if (Host().CheckCancel()) {
    Host().SetStatusText("");
    XlsCloseBook(1);
    return 0;
  }
  Host().SetStatusText(FormatText("Sheet No. %d,  Variable %s", cursor.current + 1, table.GetFullName().c_str()));
  int fr, fc, lr, lc;
  DataArea(table, fr, fc, lr, lc);
  // The reference has a row of its own, so table row i stands at sheet row r0 + i, while table
  // column 1 shares the column of the reference.
  if (r0 + lr >= kWorkbookRows || c0 + lc - 1 >= kWorkbookColumns) {
    RaiseError("Table %s of %d rows and %d columns does not fit a sheet (65536 rows, 256 columns)",
               table.GetFullName().c_str(), lr, lc);
    return 0;
  }
  // The parents decide how many names and axes are written. Both run from the outermost inwards,
  // with the column axis last, because the reader takes them from the right:
  // "Table#Trade.Exports#Item.Region.Year#R2C2-R5C4;".
  const C3DTable* book = table.GetParentBook();
  const C4DTable* group = book ? book->GetParentGroup() : nullptr;
  const auto& axes = table.m_strAxisNames;
  std::string reference;
  if (!book) {
    reference = FormatText("Table#%s#%s.%s#R%dC%d-R%dC%d;", table.m_strName.c_str(), axes[1].c_str(), axes[0].c_str(),
                            fr, fc, lr, lc);
  } else if (!group) {
    reference = FormatText("Table#%s.%s#%s.%s.%s#R%dC%d-R%dC%d;", book->m_strName.c_str(), table.m_strName.c_str(),
                            axes[2].c_str(), axes[1].c_str(), axes[0].c_str(), fr, fc, lr, lc);
  } else {
    reference = FormatText("Table#%s.%s.%s#%s.%s.%s.%s#R%dC%d-R%dC%d;", group->m_strName.c_str(),
                            book->m_strName.c_str(), table.m_strName.c_str(), axes[3].c_str(), axes[2].c_str(),
                            axes[1].c_str(), axes[0].c_str(), fr, fc, lr, lc);
  }
  // Table row i, column j (from 1) lies below the reference cell.
  auto put = [&](int i, int j, const std::string& text) {
    if (!text.empty()) XlsPutStr(text, POS(c0 + j - 1, r0 + i));
  };
  // The rest of this row stays empty, which tells the reader that the table begins one row below,
  // and the '-' in the range marks its numbers as table rows and columns.
  XlsPutStr(reference, POS(c0, r0));
  put(1, 1, table.m_strNote);
  for (int i = 1; i < fr; ++i) {
    for (int j = fc; j <= lc; ++j) put(i, j, GetArrayField(table.m_aItems[0], j - fc, i - 1));
  }
  for (int i = fr; i <= lr; ++i) {
    for (int j = 1; j < fc; ++j) put(i, j, GetArrayField(table.m_aItems[1], i - fr, j - 1));
  }
  const Matrix* matrix = table.m_pMatrix;
  const int rows = table.MatrixRows();
  for (int j = 1; j <= table.MatrixCols(); ++j) {
    for (int i = 1; i <= rows; ++i) {
      // With the reference at A1 and data from R2C2, the first value goes to column 1 and row 2
      // from 0, which is B3.
      XlsPutDouble(matrix->data()[static_cast<std::size_t>(j - 1) * rows + (i - 1)], POS(c0 + fc + j - 2, r0 + fr + i - 1));
    }
  }
  lastRow = lr;
  return 1;
}

std::string FirstLine(const CStringArray& items, int i) { return GetArrayField(items, i, 0); }

// Sheets go out in the order of the item list, whose first lines give the keys of the children. r0
// is a copy, so stacking moves the start within this book alone.
int SaveBook(C3DTable& book, SheetCursor& cursor, int separate, int r0, int c0) {
  const int count = static_cast<int>(book.m_aItems[2].size());
  for (int i = 0; i < count; ++i) {
    const std::string name = FirstLine(book.m_aItems[2], i);
    C2DTable* sheet = book.FindSheet(TableChildKey(name));
    if (!sheet || !sheet->m_pMatrix) {
      Host().CloseProgressDialog();
      RaiseError("2dtable %s not found", name.c_str());
      return 0;
    }
    int lastRow = 0;
    if (!SaveSheet(*sheet, cursor, r0, c0, lastRow)) return 0;
    if (i + 1 == count) break;
    if (separate) {
      NextWorksheet(cursor, sheet->GetFullName(), "Too many (>255) sheets to save %s");
    } else {
      // Stacked: a bare more_data row between one block and the next.
      if (r0 + lastRow + 2 >= kWorkbookRows) {
        RaiseError("The sheets of %s do not fit the 65536 rows of a worksheet", book.GetFullName().c_str());
        return 0;
      }
      // With r0 0 and lastRow 5, more_data goes to row 6 and the next reference to row 7, counted
      // from 0.
      XlsPutStr("more_data", POS(c0, r0 + lastRow + 1));
      r0 += lastRow + 2;
    }
  }
  return 1;
}

// Books get a worksheet of their own whatever separate says; it decides just about the sheets
// inside a book.
int SaveGroup(C4DTable& group, SheetCursor& cursor, int separate) {
  const int count = static_cast<int>(group.m_aItems[3].size());
  for (int i = 0; i < count; ++i) {
    const std::string name = FirstLine(group.m_aItems[3], i);
    C3DTable* book = group.FindBook(TableChildKey(name));
    if (!book) {
      Host().CloseProgressDialog();
      RaiseError("3dtable %s not found", name.c_str());
      return 0;
    }
    if (!SaveBook(*book, cursor, separate, 0, 0)) return 0;
    if (i + 1 < count) NextWorksheet(cursor, book->GetFullName(), "Too many (>255) sheets to save %s");
  }
  return 1;
}

bool IsTableKind(int kind) {
  return kind == tok::C2DTABLE_NAME || kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME;
}

}  // namespace

int SaveExcelDataFile(const std::string& path, const std::vector<CVariable*>& variables, int sheet,
                      int separateSheets) {
  // Refusals that need no writing come before the book is touched.
  for (CVariable* v : variables) {
    // Null variables and those without a value pass this check and are skipped when writing.
    if (v && v->HasValue() && !IsTableKind(v->m_nKind)) {
      ReportWorkbookFailure("saving unkown data " + v->GetName() + " not supported.");
      return 0;
    }
  }
  SheetCursor cursor;
  if (!PrepareWorkbookSheet(path, sheet, cursor.bookCount)) return 0;
  cursor.current = sheet;
  try {
    // The first table's reference also goes to A1 and replaces this text, which stays when the
    // first variable has no value.
    XlsPutStr("Scalar", "A1");
    Host().ShowProgressDialog();
    for (std::size_t i = 0; i < variables.size(); ++i) {
      CVariable* v = variables[i];
      if (v && v->HasValue()) {
        Host().SetStatusText(FormatText("Saving...%s, Sheet No. %d,  %d/%d, Variable %s", path.c_str(),
                                         cursor.current + 1, static_cast<int>(i) + 1,
                                         static_cast<int>(variables.size()), v->GetName().c_str()));
        int go = 1;
        int lastRow = 0;
        switch (v->m_nKind) {
          case tok::C4DTABLE_NAME: go = SaveGroup(*v->GetValueAs<C4DTable>(), cursor, separateSheets); break;
          case tok::C3DTABLE_NAME: go = SaveBook(*v->GetValueAs<C3DTable>(), cursor, separateSheets, 0, 0); break;
          // The check at the top lets no other kind through, so this is a C2DTABLE.
          default: go = SaveSheet(*v->GetValueAs<C2DTable>(), cursor, 0, 0, lastRow); break;
        }
        if (!go) {
          XlsCloseBook(1);
          Host().CloseProgressDialog();
          return 0;
        }
      }
      // The next variable starts on another sheet, even after one that was skipped; after the last
      // one the cursor stays.
      if (i + 1 < variables.size()) NextWorksheet(cursor, v ? v->GetName() : "", "Too many sheet to save %s");
    }
  } catch (const CalcError&) {
    // Errors raised further down while writing end here, so the book and the dialog are closed on
    // this way out too.
    XlsCloseBook(1);
    Host().CloseProgressDialog();
    return 0;
  }
  Host().SetStatusText("");
  const int closed = XlsCloseBook(1);
  Host().CloseProgressDialog();
  if (!closed) ReportWorkbookFailure(XlsLastError());
  return closed;
}
