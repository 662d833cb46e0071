// Table blocks of a data workbook: a table reference (or the corner of a
// table without one) read into a sheet with its names, axes, note, items and
// values, entered free or as a sheet of a book, itself maybe of a group.
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
#include "datafile/InsertVariables.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookLoadState.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

// The result holds at least one field, so callers may take the last one without a test; an empty
// text gives one empty field.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

int CountOf(const std::string& text, char c) {
  int n = 0;
  for (char x : text) n += x == c;
  return n;
}

// Names read from the right: sheet, book, group (the field before the book,
// or with wholeRest everything before it).
void TakeNames(C2DTable& table, const std::string& part, bool wholeRest = false) {
  const std::vector<std::string> f = Split(part, '.');
  const int n = static_cast<int>(f.size()) - 1;
  table.m_strName = TrimWhiteSpace(f[n]);
  if (n >= 1) table.m_strBookName = TrimWhiteSpace(f[n - 1]);
  // "G.H.Book.Sheet" gives the sheet "Sheet", the book "Book" and the group "H", or "G.H" with
  // wholeRest. Parts the text lacks leave the table's members as they were.
  if (n >= 2) {
    std::string group;
    for (int i = 0; i <= n - 2; ++i) group += (i ? "." : "") + f[i];
    table.m_strGroupName = TrimWhiteSpace(wholeRest ? group : f[n - 2]);
  }
}

// Axis names read from the right: column, row, sheet, book.
void TakeAxes(C2DTable& table, const std::string& part) {
  // "Item.Region.Year" puts Year at index 0, Region at 1 and Item at 2; fields beyond the fourth
  // from the right are dropped.
  const std::vector<std::string> f = Split(part, '.');
  const int n = static_cast<int>(f.size()) - 1;
  for (int axis = 0; axis < 4 && n - axis >= 0; ++axis) table.m_strAxisNames[axis] = TrimWhiteSpace(f[n - axis]);
}

// The block's position is copied at construction, because the load's own position moves on to the
// next block while cells of this one are still to be read.
class TableBlock {
 public:
  TableBlock(WorkbookLoadState& load) : load_(load), sheet_(load.sheet), row_(load.row), column_(load.column) {}

  std::string Cell(int r, int c) const {
    std::string text;
    load_.Text(sheet_, r, c, text);
    return text;
  }
  // Table row i, column j (from 1) as a sheet cell.
  int SheetRow(int i) const { return row_ + offset_ + i - 1; }
  int SheetColumn(int j) const { return column_ + j - 1; }

  bool ReadCells(const std::string& reference, C2DTable& table, int flag, const std::string& type);

 private:
  bool ParseReference(const std::string& reference, C2DTable& table);
  bool ParseRange(const std::string& range, C2DTable& table);

  WorkbookLoadState& load_;
  const int sheet_, row_, column_;
  // Rows from the reference cell to table row 1: 1 when the reference has a row of its own, 0 when
  // it stands in the table's corner. With row_ 4 and offset_ 1, table row 1 is sheet row 5,
  // counted from 0.
  int offset_ = 0;
};

// Takes the numbers between the marks r, c, separator, r and c, found from left to right. It also
// moves the load on to what follows the table, so offset_ must be set before the call.
bool TableBlock::ParseRange(const std::string& rangeText, C2DTable& table) {
  std::string t = LowerAscii(rangeText);
  if (t.empty() || t.back() != ';') t.push_back(';');
  // In the keyword form names stand before the range and may hold an r or c of their own, so the
  // search starts inside the word "data", which has neither letter. A bare range is searched from
  // its start.
  const std::size_t data = t.find("data");
  std::size_t at = data == std::string::npos ? 0 : data + 1;
  const std::size_t r1At = t.find('r', at);
  if (r1At == std::string::npos) return false;
  const std::size_t c1At = t.find('c', r1At);
  if (c1At == std::string::npos) return false;
  std::size_t separator = t.find(':', c1At);
  const bool colon = separator != std::string::npos;
  if (!colon) separator = t.find('-', c1At);
  if (separator == std::string::npos) return false;
  const std::size_t r2At = t.find('r', separator);
  if (r2At == std::string::npos) return false;
  const std::size_t c2At = t.find('c', r2At);
  if (c2At == std::string::npos) return false;
  const std::size_t end = t.find(';', c2At);
  // "r2c3-r10c5;" gives 2, 3, 10 and 5. A mark with no digits after it gives 0.
  auto number = [&](std::size_t from, std::size_t to) { return std::atoi(t.substr(from + 1, to - from - 1).c_str()); };
  const int r1 = number(r1At, c1At), c1 = number(c1At, separator);
  const int r2 = number(r2At, c2At), c2 = number(c2At, end);
  if (!colon) {
    table.m_iFirstDataRow = r1;
    table.m_iFirstDataCol = c1;
    table.m_iLastDataRow = r2;
    table.m_iLastDataCol = c2;
  } else {
    // With a ':' the numbers are sheet cells from 1, while row_ counts from 0: with row_ 4 and
    // offset_ 1, R7 is table row 2, and SheetRow(2) is 6, the same row counted from 0.
    table.m_iFirstDataRow = r1 - row_ - offset_;
    table.m_iLastDataRow = r2 - row_ - offset_;
    table.m_iFirstDataCol = c1 - column_;
    table.m_iLastDataCol = c2 - column_;
  }
  // The row below the table must lie below the reference cell; otherwise the walk would go back to
  // this block or above it and read it again.
  const int lastSheetRow = SheetRow(table.m_iLastDataRow) + 1;
  if (lastSheetRow <= row_) {
    RaiseError("Faild when loading table %s: last row number (%d) should be greater than that of start row (%d)",
               table.m_strName.c_str(), lastSheetRow, row_);
    return false;
  }
  // What stands right below the table goes on the sheet: a directive is
  // followed, any other text is the corner of the next block.
  const int after = SheetRow(table.m_iLastDataRow) + 1;
  if (after < kWorkbookRows && !Cell(after, column_).empty()) {
    load_.sheet = sheet_;
    load_.column = column_;
    load_.FollowDirectiveAt(after);
  }
  return true;
}

// Two spellings are read. With a '#' past the first character the fields go by place, as in
// "Table#Book.Sheet#Row.Column#R2C2-R5C4;", and the first word is not looked at. Otherwise
// keyword=value pairs, closed by ';', give the names.
bool TableBlock::ParseReference(const std::string& reference, C2DTable& table) {
  if (reference.find('#', 1) != std::string::npos) {
    std::vector<std::string> f = Split(reference, '#');
    f.resize(std::max<std::size_t>(f.size(), 4));
    std::string names = f[1], axes = f[2], range = f[3];
    if (TrimWhiteSpace(range).empty() && axes.find('r') != std::string::npos && axes.find('c') != std::string::npos) {
      range = axes;
      axes.clear();
    }
    TakeNames(table, TrimWhiteSpace(names));
    if (!TrimWhiteSpace(axes).empty()) TakeAxes(table, TrimWhiteSpace(axes));
    return ParseRange(TrimWhiteSpace(range), table);
  }
  // Keywords are found in the lower-case copy and values cut from the original at the same
  // positions, so names keep their case.
  const std::string lower = LowerAscii(reference);
  // "ThisSheet=Trade;" has its '=' at 9 and its ';' at 15, so the five characters from 10 on are
  // taken. Without either sign out is left untouched.
  auto value = [&](const char* keyword, std::string& out) {
    const std::size_t at = lower.find(keyword);
    if (at == std::string::npos) return false;
    const std::size_t equals = lower.find('=', at);
    if (equals == std::string::npos) return false;
    const std::size_t end = lower.find(';', equals);
    if (end == std::string::npos) return false;
    out = reference.substr(equals + 1, end - equals - 1);
    return true;
  };
  std::string v;
  if (value("thisgroup", v)) table.m_strGroupName = TrimWhiteSpace(v);
  if (value("thisbook", v)) table.m_strBookName = TrimWhiteSpace(v);
  if (value("thissheet", v)) table.m_strName = TrimWhiteSpace(v);
  if (value("bookname", v)) table.m_strAxisNames[3] = v;
  if (value("sheetname", v)) table.m_strAxisNames[2] = v;
  if (value("colname", v) || value("xaxis", v)) table.m_strAxisNames[0] = v;
  if (value("rowname", v) || value("yaxis", v)) table.m_strAxisNames[1] = v;
  return ParseRange(lower, table);
}

// Bounds come first, since the note, items and values are all cut out by them. With flag 0 they
// are taken from the reference's range, otherwise they are measured from the cells. On false the
// table may be half filled, and ReadTableBlock drops it.
bool TableBlock::ReadCells(const std::string& reference, C2DTable& table, int flag, const std::string& type) {
  const int r = row_, c = column_;
  if (flag == 0) {
    // Two empty cells to the right mean that the reference stands alone in its row and the table
    // begins in the next one. When type is given the block's cell is the table's own corner, so no
    // row is skipped.
    offset_ = type.empty() && Cell(r, c + 1).empty() && Cell(r, c + 2).empty() ? 1 : 0;
    if (!ParseReference(reference, table)) {
      if (table.m_iLastDataRow == 0 && table.m_iLastDataCol == 0) {
        RaiseError("Failed to load table of %s: the reference \"%s\" names no range R1C1-R2C2, at row %d",
                   table.m_strName.c_str(), reference.c_str(), r + 1);
      }
      return false;
    }
  } else {
    std::string namePart = reference, axesPart;
    const std::size_t hash = reference.find('#', 2);
    if (hash != std::string::npos) {
      namePart = reference.substr(0, hash);
      axesPart = reference.substr(hash + 1);
      const std::size_t more = axesPart.find('#', 2);
      if (more != std::string::npos) axesPart.resize(more);
    }
    table.m_strName = TrimWhiteSpace(namePart);
    int n = 0;
    if (!CountHeaderCells(load_, n, offset_, r, c)) return false;
    table.m_iLastDataCol = n + 1;
    // The last column tells the number of header rows: when its cell in table row 2 begins a
    // number the data start there, else that row is taken as a second line of item names.
    table.m_iFirstDataRow = BeginsNumeric(Cell(r + offset_ + 1, c + n)) ? 2 : 3;
    int last = 0, header = r, directives = 0;
    if (!FindBlockEnd(load_, last, header, directives)) return false;
    // The inverse of SheetRow: with r 0, offset_ 0 and last 6 the table has 7 rows.
    table.m_iLastDataRow = last - r - offset_ + 1;
    table.m_iFirstDataCol = BeginsNumeric(Cell(last, c + 1)) ? 2 : 3;
    if (CountOf(namePart, '.') >= 1) TakeNames(table, TrimWhiteSpace(namePart), true);
    if (CountOf(axesPart, '.') >= 1) {
      const std::vector<std::string> f = Split(TrimWhiteSpace(axesPart), '.');
      const int k = static_cast<int>(f.size()) - 1;
      // row.column, sheet.row.column, book.sheet.row.column from the right
      for (int axis = 0; axis < 4 && k - axis >= 0; ++axis) table.m_strAxisNames[axis] = TrimWhiteSpace(f[k - axis]);
    }
  }
  const int rows = table.m_iLastDataRow - table.m_iFirstDataRow + 1;
  const int columns = table.m_iLastDataCol - table.m_iFirstDataCol + 1;
  // A reversed range gives a size of 0 or less, and a block may run past the sheet's edge; both
  // are refused before the matrix is made.
  if (rows <= 0 || columns <= 0 || table.m_iFirstDataRow < 1 || table.m_iFirstDataCol < 1 ||
      SheetRow(table.m_iLastDataRow) >= kWorkbookRows || SheetColumn(table.m_iLastDataCol) >= kWorkbookColumns) {
    RaiseError("Failed to load table of %s, table size =(%d * %d) (Rows * Cols), at row %d", table.m_strName.c_str(),
               rows, columns, r + 1);
    return false;
  }
  table.m_strNote.clear();
  for (int i = 1; i < table.m_iFirstDataRow; ++i) {
    for (int j = 1; j < table.m_iFirstDataCol; ++j) {
      const std::string text = Cell(SheetRow(i), SheetColumn(j));
      if (text.empty()) continue;
      if (flag == 0 && offset_ == 0 && i == 1 && j == 1 && type.empty()) continue;  // the reference itself
      if (flag == 1 && text == table.m_strName) continue;
      table.m_strNote += text;
    }
  }
  // An empty cell still adds its newline, so a line's place in the item tells its header row:
  // cells "1990" and "Q1" give "1990\nQ1\n".
  table.m_aItems[0].clear();
  for (int j = table.m_iFirstDataCol; j <= table.m_iLastDataCol; ++j) {
    std::string item;
    for (int i = 1; i < table.m_iFirstDataRow; ++i) item += Cell(SheetRow(i), SheetColumn(j)) + "\n";
    table.m_aItems[0].push_back(item);
  }
  table.m_aItems[1].clear();
  for (int i = table.m_iFirstDataRow; i <= table.m_iLastDataRow; ++i) {
    std::string item;
    for (int j = 1; j < table.m_iFirstDataCol; ++j) item += Cell(SheetRow(i), SheetColumn(j)) + "\n";
    table.m_aItems[1].push_back(item);
  }
  auto matrix = std::make_unique<Matrix>(rows, columns);
  matrix->labels()->m_bTableFlag = 0;
  // Number is given no sheet and reads the load's current one, which may by now be that of the
  // next block. The load is put on this block's sheet for the values and then set back.
  const int readSheet = load_.sheet;
  load_.sheet = sheet_;
  for (int j = 1; j <= columns; ++j) {
    for (int i = 1; i <= rows; ++i) {
      // Values are stored column by column: with 4 rows, row 2 of column 3 goes to 2 * 4 + 1 = 9.
      matrix->data()[static_cast<std::size_t>(j - 1) * rows + (i - 1)] =
          load_.Number(SheetRow(table.m_iFirstDataRow + i - 1), SheetColumn(table.m_iFirstDataCol + j - 1));
    }
  }
  load_.sheet = readSheet;
  table.ReplaceMatrix(matrix.release());
  return true;
}

// Registers a table that a variable took, with the children it holds.
template <class Table>
void Register(CSymbolHouse& house, CVariable* holder, Table* table) {
  // The variable may hold something else after Enter, so the table's address is just compared
  // until the holder proves to have it.
  if (!holder || !table || holder->GetValuePointer() != table) return;
  table->RegisterInSymbolHouse(&house, holder);
  table->m_bTemporary = 0;
}

void SetSource(CSymbolHouse& house, const std::string& name, const DataSource& source) {
  if (CVariable* v = house.GetVariable(name)) v->m_Source = source;
}

// Without a book name the sheet becomes a variable itself. With one it joins the book of that name
// in the house, or is wrapped in a new book that is entered alone or inside its group.
int EnterTable(WorkbookLoadState& load, std::unique_ptr<C2DTable> sheet, const DataSource& source) {
  CSymbolHouse& house = *load.target;
  if (sheet->m_strBookName.empty()) {
    C2DTable* raw = sheet.get();
    const std::string name = raw->m_strName;
    void* value = sheet.release();
    CVariable* holder = nullptr;
    const int go = load.Enter(source, name, value, tok::C2DTABLE_NAME, &holder);
    Register(house, holder, raw);
    return go;
  }
  const std::string group = sheet->m_strGroupName;
  const std::string bookFull = group.empty() ? sheet->m_strBookName : group + "." + sheet->m_strBookName;
  CVariable* bookVariable = house.GetVariable(bookFull);
  if (bookVariable && bookVariable->HasValue() && bookVariable->m_nKind != tok::C3DTABLE_NAME) {
    RaiseError("%s is not a C3DTABLE variable", bookVariable->GetName().c_str());
    return 0;
  }
  if (bookVariable && bookVariable->GetValueAs<C3DTable>()) {
    AddSheetToHouseBook(house, bookVariable, std::move(sheet), source);
    return 1;
  }
  // Copied because the sheet is moved into the book below, while its name is needed again for the
  // source at the end.
  const std::string sheetName = sheet->m_strName;
  auto book = std::make_unique<C3DTable>();
  book->m_strName = sheet->m_strBookName;
  book->m_strGroupName = group;
  book->TakeLayoutFrom2DTable(sheet.get());
  book->m_aItems[2].push_back(sheet->m_strName + "\n");
  book->m_mapChildTables[TableChildKey(sheet->m_strName)] = std::move(sheet);
  int go = 1;
  if (!group.empty()) {
    CVariable* groupVariable = house.GetVariable(group);
    C4DTable* existing = groupVariable ? groupVariable->GetValueAs<C4DTable>() : nullptr;
    if (existing && groupVariable->m_nKind == tok::C4DTABLE_NAME) {
      AddBookToGroup(*existing, std::move(book));
      existing->RegisterInSymbolHouse(&house, groupVariable);
    } else {
      auto table = std::make_unique<C4DTable>(nullptr);
      table->m_strName = group;
      table->AddChild(book.release());
      C4DTable* raw = table.get();
      void* value = table.release();
      CVariable* holder = nullptr;
      go = load.Enter(source, group, value, tok::C4DTABLE_NAME, &holder);
      Register(house, holder, raw);
    }
  } else {
    C3DTable* raw = book.get();
    void* value = book.release();
    CVariable* holder = nullptr;
    go = load.Enter(source, bookFull, value, tok::C3DTABLE_NAME, &holder);
    Register(house, holder, raw);
  }
  // Enter got the source for the outermost variable; the sheet's own variable, such as "G.B.S",
  // gets it here.
  SetSource(house, bookFull + "." + sheetName, source);
  return go;
}

}  // namespace

int ReadTableBlock(WorkbookLoadState& load, int flag, const std::string& type) {
  std::string reference = type;
  if (reference.empty()) load.Text(load.sheet, load.row, load.column, reference, true);
  // Two '#' mean that name, axes and range are all given, so "Trade#Region.Year#R2C2-R5C4" gets
  // the leading word and is read by its range instead of being measured.
  if (flag == 1 && CountOf(reference, '#') == 2) {
    reference = "Table#" + reference;
    flag = 0;
  }
  // Taken before ReadCells, which may move the load on to the next block.
  const DataSource source = load.Source(load.row, load.column);
  auto table = std::make_unique<C2DTable>();
  TableBlock block(load);
  if (!block.ReadCells(reference, *table, flag, type)) return 0;
  return EnterTable(load, std::move(table), source);
}
