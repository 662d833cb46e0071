/*
 * Manages a sheet's names, its matrix and its place in the book above it. The parent variable is
 * the link upwards: both the parent's name and the detaching on destruction reach the book through
 * it. Name fields are trimmed in place when a full name is asked for, while child keys are
 * compared trimmed and upper-cased. The data area is computed from the items and the matrix, so it
 * has to be set again after either changes.
 */
#include "matrix/Table2D.h"

#include <algorithm>

#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table3D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

std::string TableChildKey(std::string_view name) { return TrimmedVariableKey(name); }

int CountNewlines(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string ItemName(const CStringArray& items, int i) { return GetArrayField(items, i, 0); }

C2DTable::C2DTable() : C2DTable(nullptr) {}

C2DTable::C2DTable(CSymbolHouse* owningHouse) : TableCommon<3>(0, owningHouse) {
  RegisterTableHooks<C2DTable>(tok::C2DTABLE_NAME);
}

// The detach comes last but still inside the body, because it needs the sheet's name and own
// variable to find its item and entry in the book.
C2DTable::~C2DTable() {
  if (!m_bMatrixShared) delete m_pMatrix;
  m_pMatrix = nullptr;
  m_pTransposed.reset();
  DetachFromParentBook();
}

void C2DTable::DetachFromParentBook() {
  C3DTable* book = GetParentBook();
  if (!book) return;
  // Slices and twins carry the parent variable without being listed.
  auto& children = book->m_mapChildVariables;
  auto it = book->FindEntryOfChild(m_pOwnVariable, this);
  if (it == children.end()) return;
  // An item whose first line is " Jan " has the key JAN, so case and outer blanks don't matter.
  // Only the first matching item goes.
  const std::string key = TableChildKey(m_strName);
  CStringArray& sheets = book->m_aItems[2];
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (TableChildKey(ItemName(sheets, static_cast<int>(i))) == key) {
      sheets.erase(sheets.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  children.erase(it);
}

C3DTable* C2DTable::GetParentBook() const {
  if (!m_pParentVariable || m_pParentVariable->m_nKind != tok::C3DTABLE_NAME) return nullptr;
  return m_pParentVariable->GetValueAs<C3DTable>();
}

int C2DTable::GetAxisIndex(std::string_view name) const {
  return TableNamesEqual(name, m_strAxisNames[0]) ? 0 : 1;
}

void C2DTable::SetAxisName(int axis, std::string_view text) {
  if (axis >= 0 && axis < 4)
    m_strAxisNames[static_cast<std::size_t>(axis)] = std::string(text);
  else
    m_strSpareName = std::string(text);
}

std::string C2DTable::GetFullName() {
  m_strGroupName = TrimWhiteSpace(m_strGroupName);
  m_strBookName = TrimWhiteSpace(m_strBookName);
  m_strName = TrimWhiteSpace(m_strName);
  if (!m_strGroupName.empty()) {
    if (m_strBookName.empty()) {
      RaiseError("Found 4D-Table for 2D-Table, but cannot find 3D-Table.");
      return std::string();
    }
    return m_strGroupName + "." + m_strBookName + "." + m_strName;
  }
  if (!m_strBookName.empty()) return m_strBookName + "." + m_strName;
  return m_strName;
}

std::string C2DTable::GetParentName() {
  m_strBookName = TrimWhiteSpace(m_strBookName);
  // A reachable book answers with its full name, so group G and book B yield G.B; the fallback is
  // the stored book name alone.
  if (m_pParentVariable) {
    if (C3DTable* book = GetParentBook()) return book->GetFullName();
  }
  return m_strBookName;
}

void C2DTable::ReplaceMatrix(Matrix* matrix, bool shared) {
  // Handing in the matrix already held changes only who owns it; deleting it first would leave
  // m_pMatrix dangling.
  if (matrix == m_pMatrix) {
    m_bMatrixShared = shared ? 1 : 0;
    return;
  }
  if (!m_bMatrixShared) delete m_pMatrix;
  m_pMatrix = matrix;
  m_bMatrixShared = shared ? 1 : 0;
}

void C2DTable::SetDataAreaFromItems() {
  const CStringArray& columns = m_aItems[0];
  const CStringArray& rows = m_aItems[1];
  // Only the first item of each axis is measured. Three lines in the first column item give max(2,
  // 3 + 1) = 4 as first data row; one line or no item gives 2.
  m_iFirstDataRow = std::max(2, (columns.empty() ? 0 : CountNewlines(columns[0])) + 1);
  m_iFirstDataCol = std::max(2, (rows.empty() ? 0 : CountNewlines(rows[0])) + 1);
  // The ends are inclusive: 5 matrix rows from row 4 end at row 8. Without a matrix the end lies
  // one before the start, an empty range.
  m_iLastDataRow = m_iFirstDataRow + MatrixRows() - 1;
  m_iLastDataCol = m_iFirstDataCol + MatrixCols() - 1;
}

std::int32_t C2DTable::MatrixRows() const { return m_pMatrix ? m_pMatrix->rows() : 0; }
std::int32_t C2DTable::MatrixCols() const { return m_pMatrix ? m_pMatrix->cols() : 0; }
