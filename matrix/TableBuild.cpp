/*
 * Wraps matrices in sheets, hangs sheets in books and books in groups, and fetches a parent
 * house's table into a house of its own. A new sheet gets its items from the matrix labels, and a
 * new or nameless book then takes its layout from that sheet. Parents and children keep names,
 * axis names and items in step, so adding a child can change both sides. A child that has a
 * variable is reached through the parent's variable map, any other through its table map.
 */
#include "matrix/TableBuild.h"

#include <memory>

#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
#include "host/Host.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

// Row items of a dated matrix: one time point per row item, at most the
// period's point count (a period ending before its start gives none).
CStringArray TimePointItems(const TimePeriod& period) {
  CStringArray items;
  const std::int32_t count = period.GetPointCount();
  std::int32_t year = period.startYear, sub = period.startSub;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string text = TimePeriod(year, sub, year, sub, period.frequency).FormatStartLabel();
    SetArrayField(items, static_cast<int>(i), 0, text);
    // Subperiods run from 1 to the frequency: with four a year, a start at 2000, point 3, gives
    // points 3 and 4 of 2000, then point 1 of 2001. With frequency 1 each step moves on a year.
    if (sub >= period.frequency) {
      sub = 1;
      ++year;
    } else {
      ++sub;
    }
  }
  return items;
}

// Items of an axis of count entries: an item missing or without a name
// gets its number (from 1) as its name.
void NumberUnnamedItems(CStringArray& items, std::int32_t count) {
  // The size test comes first so that no missing item is read. Items beyond count are left alone.
  for (int i = 0; i < count; ++i)
    if (i >= static_cast<int>(items.size()) || GetArrayField(items, i, 0).empty())
      SetArrayField(items, i, 0, std::to_string(i + 1));
}

}  // namespace

// The caller gets the new sheet as a raw pointer and must give it an owner. A null matrix yields a
// named sheet without data range or items.
C2DTable* MakeC2DTableFromMatrix(CSymbolHouse* house, Matrix* matrix, std::string_view name) {
  auto sheet = std::make_unique<C2DTable>(house);
  sheet->m_strName = std::string(name);
  sheet->m_strAxisNames[2] = "CHILD MATRIX";
  if (!matrix) return sheet.release();
  // Data positions start at 2 in both directions and the last ones are inclusive, so 3 rows occupy
  // 2 to 4.
  sheet->m_iFirstDataRow = 2;
  sheet->m_iFirstDataCol = 2;
  sheet->m_iLastDataRow = matrix->rows() + 1;
  sheet->m_iLastDataCol = matrix->cols() + 1;
  const MatrixLabels* labels = matrix->labels();
  if (labels) {
    if (labels->m_TimePeriod.frequency < 1) {
      sheet->m_aItems[0] = labels->m_ColumnTexts;
      sheet->m_aItems[1] = labels->m_RowNames;
    } else {
      sheet->m_aItems[1] = TimePointItems(labels->m_TimePeriod);
      sheet->m_aItems[0] = labels->m_ColumnTexts;
      // The second column stands for all: when its text has an empty field 0, every column takes
      // field 1 as its name instead.
      if (matrix->cols() > 1 && GetArrayField(labels->m_ColumnTexts, 1, 0).empty()) {
        for (int i = 0; i < static_cast<int>(sheet->m_aItems[0].size()); ++i)
          SetArrayField(sheet->m_aItems[0], i, 0, GetArrayField(labels->m_ColumnTexts, i, 1));
      }
    }
  }
  // Columns and rows without a name are numbered from 1, so that every
  // row and column of the data is an item the selector and the item
  // statements can reach.
  NumberUnnamedItems(sheet->m_aItems[0], matrix->cols());
  NumberUnnamedItems(sheet->m_aItems[1], matrix->rows());
  // The sheet only refers to the matrix, which therefore has to outlive it.
  sheet->ReplaceMatrix(matrix, true);
  return sheet.release();
}

int AddMatrixSheetToC3DTable(CSymbolHouse* house, CVariable* bookVariable, Matrix* matrix,
                             std::string_view sheetName) {
  if (!house || !bookVariable) return 0;
  C3DTable* book = bookVariable->GetValueAs<C3DTable>();
  const std::string bookName = book ? book->m_strName : bookVariable->GetName();
  const std::string full = bookName + "." + std::string(sheetName);

  // The old sheet has to go before CreateVariable is called, since both variables use the same
  // full name.
  if (CVariable* old = house->GetVariable(full); old && old->m_nKind == tok::C2DTABLE_NAME)
    delete old;  // the replaced sheet leaves its book and the house as it goes
  CVariable* sheetVariable = house->CreateVariable(full, tok::C2DTABLE_NAME);

  C2DTable* sheet = MakeC2DTableFromMatrix(house, matrix, sheetName);
  const std::string key = TableChildKey(sheetName);
  sheet->m_strBookName = bookName;

  // Only a new or nameless book takes its name, axis names and items from the sheet; a named book
  // keeps its own layout.
  if (!book || book->m_strName.empty()) {
    if (!book) {
      book = new C3DTable(house);
      SetTableVariableValue(bookVariable, book);
    }
    book->m_strName = sheet->m_strBookName;
    for (int i = 0; i < 3; ++i) book->m_strAxisNames[i] = sheet->m_strAxisNames[i];
    book->m_strSpareName = sheet->m_strSpareName;
    book->m_aItems[0] = sheet->m_aItems[0];
    book->m_aItems[1] = sheet->m_aItems[1];
    book->m_pOwnVariable = bookVariable;
  }
  // The map entry and the item belong together: copying a book walks the items of axis 2 and looks
  // up each child by its key, so one without the other loses the sheet or raises an error.
  book->m_mapChildVariables[key] = sheetVariable;
  book->m_aItems[2].push_back(key);
  SetTableVariableValue(sheetVariable, sheet);
  sheet->m_pParentVariable = bookVariable;
  sheet->m_pOwnVariable = sheetVariable;
  return 1;
}

// The sheet's book name wins over this book's name if it has one. C3DTable::CopyFrom therefore
// sets that name on the copied sheet first, or the copy would be renamed. Items are overwritten,
// so the sheet added last decides them.
void C3DTable::TakeLayoutFrom2DTable(C2DTable* sheet) {
  if (!sheet) return;
  if (!sheet->m_strBookName.empty())
    m_strName = sheet->m_strBookName;
  else
    sheet->m_strBookName = m_strName;
  if (!sheet->m_strGroupName.empty()) m_strGroupName = sheet->m_strGroupName;
  m_strAxisNames = sheet->m_strAxisNames;
  m_aItems[0] = sheet->m_aItems[0];
  m_aItems[1] = sheet->m_aItems[1];
  sheet->m_pParentVariable = m_pOwnVariable;
}

void C4DTable::AddChild(C3DTable* book) {
  if (!book) return;
  static const char* const kDefaults[4] = {"Column", "Row", "Sheet", "Book"};
  const std::string key = TableChildKey(book->m_strName);
  const bool registered = m_pOwningHouse && book->m_pOwnVariable;
  // A book whose key is already present is not taken over and stays with its caller, though its
  // layout is still used below. C4DTable::CopyFrom compares FindBook with its own pointer to learn
  // who owns the book.
  if (!FindBook(key)) {
    if (registered)
      m_mapChildVariables[key] = book->m_pOwnVariable;
    else
      m_mapChildTables[key].reset(book);
    book->m_pParentVariable = m_pOwnVariable;
    m_aItems[3].push_back(book->m_strName);
  }
  for (int i = 0; i < 3; ++i) m_aItems[i] = book->m_aItems[i];
  if (!book->m_strGroupName.empty())
    m_strName = book->m_strGroupName;
  else
    book->m_strGroupName = m_strName;
  for (int i = 0; i < 4; ++i) {
    // A default axis name counts as not set: a book's "Region" goes up to the group, while a
    // book's "Column" is replaced by the group's name for that axis.
    if (book->m_strAxisNames[i] != kDefaults[i])
      m_strAxisNames[i] = book->m_strAxisNames[i];
    else
      book->m_strAxisNames[i] = m_strAxisNames[i];
  }
  book->m_pParentVariable = m_pOwnVariable;
  book->SetName(key);
}

int C2DTable::AppendColumns(const C2DTable* other) {
  if (!other || !m_pMatrix || !other->m_pMatrix) return 0;
  if (m_pMatrix->rows() != other->m_pMatrix->rows()) {
    Host().MessageBox(
        "Combination of two C2DTables has been cancelled because of number of rows are "
        "different.\n\nTo combine two C2DTable, data rows must be the same.",
        0, 0);
    return 0;
  }
  m_strName = other->m_strName;
  for (const std::string& item : other->m_aItems[0]) m_aItems[0].push_back(item);
  // The old column count is needed after the resize to place the new values: with 4 rows and 3 old
  // columns they start at element 12.
  const std::int32_t c = m_pMatrix->cols();
  const std::int32_t m = other->m_pMatrix->cols();
  const std::int32_t rows = m_pMatrix->rows();
  m_iLastDataCol += m;
  m_pMatrix->resize(rows, c + m);
  if (m_pMatrix->cols() != c + m) return 1;  // the resize was refused and raised
  const double* from = other->m_pMatrix->data();
  double* to = m_pMatrix->data() + static_cast<std::ptrdiff_t>(c) * rows;
  std::copy(from, from + static_cast<std::ptrdiff_t>(m) * rows, to);
  DropTransposedTwin();
  return 1;
}

CVariable* CopyTableVariable(CSymbolHouse* house, std::string_view name, int kind,
                             int mustHaveValue) {
  if (!house) return nullptr;
  CVariable* v = house->GetVariable(name);
  if (!v) v = house->CreateVariable(name, kind);
  // A value already here is returned untouched, so changes made to the private copy survive later
  // calls.
  if (v->HasValue()) return v;
  CVariable* src = house->m_pParent ? house->m_pParent->GetVariable(name) : nullptr;
  if (mustHaveValue && (!src || !src->HasValue()))
    RaiseError("%s has no value", v->GetName().c_str());
  if (!src) return v;
  if (src->m_nKind != v->m_nKind) {
    RaiseError("%s is not same type variable", v->GetName().c_str());
    return v;  // copying a table of another class would misread it
  }
  if (!src->HasValue()) return v;
  // The source is read as the class of the kind asked for, so the two must agree.
  if (src->m_nKind != kind) return v;
  switch (kind) {
    case tok::C4DTABLE_NAME: {
      // The copy starts without an owning house because RegisterInSymbolHouse returns at once for
      // a table that has one. Registering then makes v its variable and registers its children
      // too.
      auto copy = std::make_unique<C4DTable>(nullptr);
      copy->CopyFrom(src->GetValueAs<C4DTable>());
      copy.release()->RegisterInSymbolHouse(house, v);
      break;
    }
    case tok::C3DTABLE_NAME: {
      auto copy = std::make_unique<C3DTable>();
      copy->CopyFrom(src->GetValueAs<C3DTable>());
      copy.release()->RegisterInSymbolHouse(house, v);
      break;
    }
    case tok::C2DTABLE_NAME: {
      auto copy = std::make_unique<C2DTable>();
      copy->CopyFrom(src->GetValueAs<C2DTable>());
      copy.release()->RegisterInSymbolHouse(house, v);
      break;
    }
    default:
      break;
  }
  return v;
}
