// Child lookups by slice code, slices of books and groups, and the
// transposed twin of a sheet.
#include "matrix/TableSlices.h"

#include <algorithm>
#include <memory>
#include <string>

#include "util/StringArrayFields.h"
#include "matrix/LazyMatrix.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

// Used when a sheet or a book's slice is missing as well as when sizes differ, so the text passed
// with it has to say which child is meant.
constexpr int kSizeMismatchText = 63104;

// A sheet of another size met while a book slice is built: its 1-based number.
struct SliceSizeMismatch {
  int sheetNumber;
};

// True when the digits are 0 to size - 1, each used once. The range test comes before the shift,
// so the shift count stays below the number of digits. {1, 2, 0} passes; {0, 1, 1} fails at the
// second 1, whose bit is already set, and {0, 1, 3} fails because 3 is not below 3.
bool IsPermutation(std::initializer_list<int> digits) {
  int seen = 0;
  int count = 0;
  for (int d : digits) {
    if (d < 0 || d >= static_cast<int>(digits.size()) || (seen & (1 << d))) return false;
    seen |= 1 << d;
    ++count;
  }
  return count == static_cast<int>(digits.size());
}

std::unique_ptr<Matrix> TransposeOf(const Matrix& m) {
  return std::make_unique<Matrix>(MatrixTransposePromise(m));
}

// The book's variable name for messages (its own name when not registered).
std::string BookVariableName(const C3DTable& book) {
  return book.m_pOwnVariable ? book.m_pOwnVariable->GetName() : book.m_strName;
}

// Sets all of the slice but its matrix. d2 is the axis held at item n (0-based), d1 the axis that
// runs down the rows and d0 the one across the columns; 0 stands for columns, 1 for rows and 2 for
// sheets. The digits index the item and name arrays directly, so callers must have passed them
// through IsPermutation.
void TakeSliceLayoutFrom(C2DTable& slice, const C3DTable& t, CVariable* bookVariable, int n, int d2,
                         int d1, int d0) {
  slice.m_pParentVariable = bookVariable;
  slice.m_aSliceAxisOrder = {d0, d1, d2};
  slice.m_strSpareName = t.m_strSpareName;
  slice.m_strGroupName = t.m_strGroupName;
  // With the sheet axis held, the slice shows one sheet, so that sheet's spare name fills in when
  // the book has none.
  if (d2 == 2 && slice.m_strSpareName.empty()) {
    if (const C2DTable* sheet = t.FindSheet(TableChildKey(ItemName(t.m_aItems[2], n))))
      slice.m_strSpareName = sheet->m_strSpareName;
  }
  slice.m_strAxisNames[0] = t.m_strAxisNames[static_cast<std::size_t>(d0)];
  slice.m_strAxisNames[1] = t.m_strAxisNames[static_cast<std::size_t>(d1)];
  slice.m_strAxisNames[2] = t.m_strAxisNames[static_cast<std::size_t>(d2)];
  slice.m_strAxisNames[3] = t.m_strAxisNames[3];
  slice.m_strName = GetArrayStringOneLine(t.m_aItems[static_cast<std::size_t>(d2)], n);
  slice.m_strBookName = t.m_strName;
  slice.m_aItems[0] = t.m_aItems[static_cast<std::size_t>(d0)];
  slice.m_aItems[1] = t.m_aItems[static_cast<std::size_t>(d1)];
  // The sheets lie along one axis of the slice here, so each sheet's spare name becomes a further
  // field of its item. The field number comes from the first sheet item alone, which puts the
  // names of all sheets in the same field.
  if (d1 == 2 || d0 == 2) {
    const CStringArray& sheets = t.m_aItems[2];
    const int c = sheets.empty() ? 0 : CountNewlines(sheets[0]);
    CStringArray& across = d1 == 2 ? slice.m_aItems[1] : slice.m_aItems[0];
    for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
      const C2DTable* sheet = t.FindSheet(TableChildKey(ItemName(sheets, i)));
      if (sheet && !sheet->m_strSpareName.empty()) SetArrayField(across, i, c + 1, sheet->m_strSpareName);
    }
  }
  const CStringArray& cols = slice.m_aItems[0];
  const CStringArray& rows = slice.m_aItems[1];
  // The row items' fields decide where the data columns start, and the column items' fields where
  // the data rows start. This has to follow the spare-name step, so that a field added there is
  // counted. A first row item with two newlines gives 3; with 5 columns the last data column is
  // then 3 + 5 - 1 = 7.
  slice.m_iFirstDataCol = std::max(2, (rows.empty() ? 0 : CountNewlines(rows[0])) + 1);
  slice.m_iFirstDataRow = std::max(2, (cols.empty() ? 0 : CountNewlines(cols[0])) + 1);
  slice.m_iLastDataCol = slice.m_iFirstDataCol + static_cast<int>(t.m_aItems[static_cast<std::size_t>(d0)].size()) - 1;
  slice.m_iLastDataRow = slice.m_iFirstDataRow + static_cast<int>(t.m_aItems[static_cast<std::size_t>(d1)].size()) - 1;
}

// Fills the slice's matrix; false when an error was raised and returned.
// Throws SliceSizeMismatch for a sheet of another size.
bool BuildSliceMatrixFrom(C2DTable& slice, const C3DTable& t, int n, int d2, int d1) {
  // The first sheet sets the column or row count that the other sheets must match in the two
  // branches that cut across sheets.
  const Matrix* first = t.GetSheetMatrix(0);
  if (!first) {
    RaiseError("%s is empty", BookVariableName(t).c_str());
    return false;
  }
  // Children are counted over both maps, but the loops below find them by position in the sheet
  // items, so the items and the maps must agree in number.
  const int S = static_cast<int>(t.m_mapChildVariables.size() + t.m_mapChildTables.size());
  std::unique_ptr<Matrix> result;
  if (d2 == 2) {
    const Matrix* sheet = t.GetSheetMatrix(n);
    if (!sheet) return false;
    // The slice gets a matrix of its own, copied or transposed, and does not share the sheet's.
    result = d1 == 0 ? TransposeOf(*sheet) : std::make_unique<Matrix>(*sheet);
  } else if (d2 == 1) {
    const std::int32_t C0 = first->cols();
    if (!CheckMatrixSize(S, C0)) return false;
    auto built = std::make_unique<Matrix>(S, C0);
    for (int k = 1; k <= S; ++k) {
      Matrix* sheet = t.GetSheetMatrix(k - 1);
      if (!sheet) return false;
      // Checked before any element is copied, since the target has room for exactly C0 values per
      // sheet. The throw lets the caller name the sheet.
      if (sheet->cols() != C0) throw SliceSizeMismatch{k};
      // n is 0-based, while the view takes an index in the matrix's own numbering, hence the lower
      // bound.
      MatrixRowView row(*sheet, sheet->row_lower_bound() + n);
      if (row.first() == row.end()) return false;
      std::int32_t j = 0;
      // Elements of a row are stride() apart because storage runs column by column. Sheet k fills
      // row k - 1 of the result: with S = 3, sheet 2 and j = 1, the value goes to place 1 * 3 + 1
      // = 4.
      for (double* p = row.first(); p != row.end() && j < C0; p += row.stride(), ++j)
        built->data()[static_cast<std::ptrdiff_t>(j) * S + (k - 1)] = *p;
    }
    // Built with one row per sheet, which suits d1 == 2; when the columns are to run down the rows
    // (d1 == 0) it is turned.
    result = d1 == 0 ? TransposeOf(*built) : std::move(built);
  } else {
    const std::int32_t R0 = first->rows();
    if (!CheckMatrixSize(R0, S)) return false;
    auto built = std::make_unique<Matrix>(R0, S);
    for (int k = 1; k <= S; ++k) {
      Matrix* sheet = t.GetSheetMatrix(k - 1);
      if (!sheet) return false;
      if (sheet->rows() != R0) throw SliceSizeMismatch{k};
      MatrixColumnView column(*sheet, sheet->col_lower_bound() + n);
      // The copy below reads R0 values from the column, so a view of another length must stop
      // here.
      if (column.count() != R0) return false;
      std::copy(column.first(), column.first() + R0,
                built->data() + static_cast<std::ptrdiff_t>(k - 1) * R0);
    }
    // Built with one column per sheet, which suits d1 == 1; d1 == 2 wants the sheets down the
    // rows.
    result = d1 == 2 ? TransposeOf(*built) : std::move(built);
  }
  if (result->labels()) result->labels()->m_bTableFlag = 0;
  // The slice's matrix is replaced only as the last step, so a failure further up leaves the slice
  // with the matrix it had.
  slice.ReplaceMatrix(result.release(), false);
  return true;
}

}  // namespace

// ------------------------------------------------------------------ sheets

C2DTable* C2DTable::GetTransposed() {
  // The twin is built on the first call and kept by the sheet, so later calls return the same
  // object. It holds copies, not references: a change to the sheet does not reach it, which is why
  // InsertItem and MoveItem end with DropTransposedTwin.
  if (m_pTransposed) return m_pTransposed.get();
  auto twin = std::make_unique<C2DTable>(m_pOwningHouse);
  if (m_pMatrix) {
    auto matrix = TransposeOf(*m_pMatrix);
    if (matrix->labels()) matrix->labels()->m_bTableFlag = 0;
    twin->ReplaceMatrix(matrix.release(), false);
  }
  twin->m_aItems[0] = m_aItems[1];
  twin->m_aItems[1] = m_aItems[0];
  // Rows and columns change places in the bounds too: data starting at column 3 and row 2 in the
  // sheet starts at row 3 and column 2 in the twin.
  twin->m_iFirstDataRow = m_iFirstDataCol;
  twin->m_iFirstDataCol = m_iFirstDataRow;
  twin->m_iLastDataRow = m_iLastDataCol;
  twin->m_iLastDataCol = m_iLastDataRow;
  twin->m_strName = m_strName + "(Transposed)";
  twin->m_strBookName = m_strBookName;
  twin->m_strGroupName = m_strGroupName;
  twin->m_strSpareName = m_strSpareName;
  twin->m_strAxisNames[0] = m_strAxisNames[1];
  twin->m_strAxisNames[1] = m_strAxisNames[0];
  twin->m_strAxisNames[2] = m_strAxisNames[2];
  twin->m_strAxisNames[3] = m_strAxisNames[3];
  m_pTransposed = std::move(twin);
  return m_pTransposed.get();
}

// Does nothing, and raises nothing, when the variable holds no book or the digits are not a
// permutation of 0, 1 and 2.
void C2DTable::TakeSliceLayout(CVariable* bookVariable, int n, int d2, int d1, int d0) {
  const C3DTable* t = bookVariable ? bookVariable->GetValueAs<C3DTable>() : nullptr;
  if (!t || !IsPermutation({d0, d1, d2})) return;
  TakeSliceLayoutFrom(*this, *t, bookVariable, n, d2, d1, d0);
}

void C2DTable::BuildSliceMatrix(CVariable* bookVariable, int n, int d2, int d1, int d0) {
  const C3DTable* t = bookVariable ? bookVariable->GetValueAs<C3DTable>() : nullptr;
  if (!t || !IsPermutation({d0, d1, d2})) return;
  try {
    BuildSliceMatrixFrom(*this, *t, n, d2, d1);
  } catch (const SliceSizeMismatch& mismatch) {
    // The mismatch carries a 1-based sheet number, while items are looked up from 0.
    RaiseResourceErrorWithText(kSizeMismatchText,
                               t->m_strName + "." + ItemName(t->m_aItems[2], mismatch.sheetNumber - 1));
  }
}

// ------------------------------------------------------------------- books

Matrix* C3DTable::GetSheetMatrix(int n) const {
  // The sheet is found through its item's key, not by its place in a map. An item without a key is
  // reported by its 1-based number; a key with no sheet, or with a sheet that has no matrix, is
  // reported by the key. The matrix returned still belongs to the sheet.
  const std::string key = TableChildKey(ItemName(m_aItems[2], n));
  if (const C2DTable* sheet = key.empty() ? nullptr : FindSheet(key); sheet && sheet->m_pMatrix)
    return sheet->m_pMatrix;
  if (key.empty())
    RaiseResourceErrorWithText(kSizeMismatchText, FormatText("Child Table Number %d not found", n + 1));
  else
    RaiseResourceErrorWithText(kSizeMismatchText, key + " not found.");
  return nullptr;
}

C2DTable* C3DTable::GetChildByCode(int code) {
  if (code < 0) {
    RaiseError("Table code %d names no view of the table", code);
    return nullptr;
  }
  // The code reads as n * 1000 + d2 * 100 + d1 * 10 + d0. 4120 gives n = 4, d2 = 1, d1 = 2, d0 =
  // 0: the row at index 4 of each sheet, with sheets down the rows and columns across.
  const int n = code / 1000, d2 = code % 1000 / 100, d1 = code % 100 / 10, d0 = code % 10;
  // Digits 210 are the stored layout, so the book's own sheet is returned rather than a copy, and
  // changes made through it change the book.
  if (d2 == 2 && d1 == 1 && d0 == 0) {
    const std::string key = TableChildKey(ItemName(m_aItems[2], n));
    C2DTable* sheet = key.empty() ? nullptr : FindSheet(key);
    if (!sheet) RaiseError("%s not found in %s", key.c_str(), m_strName.c_str());
    return sheet;
  }
  // Looking in the cache before checking the digits is sound because this method stores a slice
  // only after the check has passed.
  const std::string cacheKey = std::to_string(code);
  if (auto it = m_mapSlices.find(cacheKey); it != m_mapSlices.end()) return it->second.get();
  if (!IsPermutation({d0, d1, d2})) {
    RaiseError("Table code %d names no view of the table", code);
    return nullptr;
  }
  auto slice = std::make_unique<C2DTable>(m_pOwningHouse);
  TakeSliceLayoutFrom(*slice, *this, m_pOwnVariable, n, d2, d1, d0);
  try {
    // The slice enters the cache only once its matrix is built, so a failed code leaves nothing
    // behind and is tried afresh next time.
    if (!BuildSliceMatrixFrom(*slice, *this, n, d2, d1)) return nullptr;
  } catch (const SliceSizeMismatch& mismatch) {
    slice.reset();
    RaiseResourceErrorWithText(kSizeMismatchText,
                               m_strName + "." + ItemName(m_aItems[2], mismatch.sheetNumber - 1));
    return nullptr;
  }
  C2DTable* raw = slice.get();
  m_mapSlices[cacheKey] = std::move(slice);
  return raw;
}

// ------------------------------------------------------------------ groups

C2DTable* C4DTable::GetChildByCode(int code) {
  if (code < 0) {
    RaiseError("Table code %d names no view of the table", code);
    return nullptr;
  }
  // The code reads as A * 10000000 + B * 10000 + d3 d2 d1 d0, which leaves B the range 0 to 999. A
  // is the item held on axis d3 and B the item held on axis d2; d1 runs down the rows and d0
  // across the columns, with 3 standing for books.
  const int A = code / 10000000, B = code % 10000000 / 10000, d3 = code % 10000 / 1000;
  const int d2 = code % 1000 / 100, d1 = code % 100 / 10, d0 = code % 10;
  if (!IsPermutation({d0, d1, d2, d3})) {
    RaiseError("Table code %d names no view of the table", code);
    return nullptr;
  }
  // When the book axis is held, one book can answer alone: k is its item, and e and j are the
  // other held axis and its item. 40021320 gives A = 4, B = 2, d3 = 1, d2 = 3, so the book at
  // index 2 is asked for code 4120.
  if (d3 == 3 || d2 == 3) {
    const int k = d3 == 3 ? A : B;
    int e = d3 == 3 ? d2 : d3;
    const int j = d3 == 3 ? B : A;
    if (k >= static_cast<int>(m_aItems[3].size())) return nullptr;
    const std::string key = TableChildKey(ItemName(m_aItems[3], k));
    C3DTable* book = FindBook(key);
    if (!book) {
      RaiseError("Child %s in %s not found", key.c_str(), m_strName.c_str());
      return nullptr;
    }
    e = std::min(e, 2);
    C2DTable* result = book->GetChildByCode(j * 1000 + e * 100 + std::min(d1, 2) * 10 + std::min(d0, 2));
    if (result) {
      const std::string& item = m_aItems[3][static_cast<std::size_t>(k)];
      // The result belongs to the book and may be a stored sheet, so the name set here stays on
      // it. A group without a variable of its own only fills in an empty name.
      if (m_pOwnVariable || result->m_strBookName.empty()) result->m_strBookName = item;
    }
    return result;
  }
  // Books run along the rows or columns here, so every book must contribute one line. Each is
  // asked for a slice that holds axis d3 at A and has axis d2 across, and column B of it is taken.
  // 20051230 gives A = 2, B = 5 and book code 2102, whose column 5 is the sheet at index 5.
  if (d1 == 3) return GetCrossBookSlice(1, B, A * 1000 + d3 * 100 + d0 * 10 + d2);
  return GetCrossBookSlice(0, B, A * 1000 + d3 * 100 + d1 * 10 + d2);
}

C2DTable* C4DTable::GetCrossBookSlice(int asRows, int B, int code3) {
  // asRows is left out of the key because both directions share one cached table, built with books
  // as columns; the other direction is that table's transposed twin.
  const std::string cacheKey = FormatText("%d.%d", B, code3);
  if (auto it = m_mapSlices.find(cacheKey); it != m_mapSlices.end())
    return asRows ? it->second->GetTransposed() : it->second.get();

  const CStringArray& bookItems = m_aItems[3];
  const int NB = static_cast<int>(bookItems.size());
  std::vector<C2DTable*> slices;
  C3DTable* lastBook = nullptr;
  // All the book slices are gathered before anything is allocated, and one missing book or matrix
  // refuses the whole table. The pointers stay owned by the books.
  for (int j = 0; j < NB; ++j) {
    C3DTable* book = FindBook(TableChildKey(ItemName(bookItems, j)));
    C2DTable* slice = book ? book->GetChildByCode(code3) : nullptr;
    if (!slice || !slice->m_pMatrix) {
      RaiseResourceErrorWithText(kSizeMismatchText, bookItems[static_cast<std::size_t>(j)]);
      return nullptr;
    }
    lastBook = book;
    slices.push_back(slice);
  }
  // The last book's slice sets the size that the others are held to below.
  const std::int32_t R = slices.empty() ? 0 : slices.back()->m_pMatrix->rows();
  const std::int32_t C = slices.empty() ? 0 : slices.back()->m_pMatrix->cols();
  if (!CheckMatrixSize(R, NB)) return nullptr;
  auto table = std::make_unique<C2DTable>(m_pOwningHouse);
  table->ReplaceMatrix(new Matrix(R, NB), false);
  for (int j = 0; j < NB; ++j) {
    Matrix* m = slices[static_cast<std::size_t>(j)]->m_pMatrix;
    // The column count must match too, though only column B is used, so that B means the same
    // place in each book.
    if (m->rows() != R || m->cols() != C) {
      table.reset();
      RaiseResourceErrorWithText(kSizeMismatchText, bookItems[static_cast<std::size_t>(j)]);
      return nullptr;
    }
    MatrixColumnView column(*m, m->col_lower_bound() + B);
    if (column.count() != R) return nullptr;
    // Storage runs column by column, so book j fills the R values starting at j * R.
    std::copy(column.first(), column.first() + R,
              table->m_pMatrix->data() + static_cast<std::ptrdiff_t>(j) * R);
    table->m_aItems[0].push_back(bookItems[static_cast<std::size_t>(j)]);
  }
  // Row items, names and the first data column come from the last book's slice. Its axis 0 was
  // reduced to column B, so that column's item becomes the table's name and the axis name moves to
  // place 3. With a first data column of 2 and 4 books, the last is 2 + 4 - 1 = 5.
  const C2DTable& L = *slices.back();
  table->m_iFirstDataCol = L.m_iFirstDataCol;
  table->m_iFirstDataRow = 2;
  table->m_iLastDataRow = R + 1;
  table->m_iLastDataCol = L.m_iFirstDataCol + NB - 1;
  table->m_aItems[1] = L.m_aItems[1];
  table->m_strBookName = L.m_strName;
  table->m_strName = ItemName(L.m_aItems[0], B);
  table->m_strAxisNames[0] = m_strAxisNames[3];
  table->m_strAxisNames[1] = L.m_strAxisNames[1];
  table->m_strAxisNames[2] = L.m_strAxisNames[2];
  table->m_strAxisNames[3] = L.m_strAxisNames[0];
  table->m_strGroupName = L.m_strGroupName;
  C2DTable* raw = table.get();
  m_mapSlices[cacheKey] = std::move(table);

  // A single sheet lies behind the table when the book slice holds the sheet axis (item A) or has
  // sheets across, of which B picks one. With sheets down the rows there is no such sheet, and the
  // spare name is left alone.
  const int A = code3 / 1000;
  int fixedSheet = -1;
  if (code3 % 1000 / 100 == 2) fixedSheet = A;
  else if (code3 % 10 == 2) fixedSheet = B;
  if (fixedSheet >= 0 && lastBook) {
    if (const C2DTable* sheet = lastBook->FindSheet(TableChildKey(ItemName(lastBook->m_aItems[2], fixedSheet))))
      raw->m_strSpareName = sheet->m_strSpareName;
  }
  // The twin copies the spare name when it is made, so it may be asked for only after that name
  // has been set.
  return asRows ? raw->GetTransposed() : raw;
}

// ----------------------------------------------------------------- handles

TableViewHandle TableViewHandle::ChildOf(C3DTable& book, int code) {
  // The handle keeps the book's address, its life token and the code, not the slice itself. The
  // code is not checked here; a bad one raises its error when Get is called.
  TableViewHandle h;
  h.life_ = book.LifeToken();
  h.book_ = &book;
  h.code_ = code;
  return h;
}

TableViewHandle TableViewHandle::ChildOf(C4DTable& group, int code) {
  TableViewHandle h;
  h.life_ = group.LifeToken();
  h.group_ = &group;
  h.code_ = code;
  return h;
}

TableViewHandle TableViewHandle::TransposedOf(C2DTable& sheet) {
  TableViewHandle h;
  h.life_ = sheet.LifeToken();
  h.sheet_ = &sheet;
  return h;
}

// The token is tested first because the plain pointers say nothing about whether their table still
// exists. The view is looked up again on each call, so Get may build a slice or raise an error,
// and the handle does not keep the returned table alive.
C2DTable* TableViewHandle::Get() const {
  if (life_.expired()) return nullptr;
  if (book_) return book_->GetChildByCode(code_);
  if (group_) return group_->GetChildByCode(code_);
  if (sheet_) return sheet_->GetTransposed();
  return nullptr;
}
