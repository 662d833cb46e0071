// Variables that readers of data files load into a house: a new name is
// declared, a name the house holds is replaced, joined or kept, and the
// panes show the result.
#include <algorithm>
#include <memory>
#include <string>

#include "host/Host.h"
#include "matrix/SizeLimits.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

bool IsMatrixKind(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }
bool IsTableKind(int kind) {
  return kind == tok::C2DTABLE_NAME || kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME;
}

Matrix* MatrixOf(void* value) { return static_cast<Matrix*>(value); }

// The table a table-kind value is, as the variable value word stores it.
void StoreTableValue(CVariable* variable, int kind, void* value) {
  switch (kind) {
    case tok::C2DTABLE_NAME: SetTableVariableValue(variable, static_cast<C2DTable*>(value)); break;
    case tok::C3DTABLE_NAME: SetTableVariableValue(variable, static_cast<C3DTable*>(value)); break;
    case tok::C4DTABLE_NAME: SetTableVariableValue(variable, static_cast<C4DTable*>(value)); break;
    default: variable->StoreValue(VariableValue(value)); break;
  }
}

// Matrices and parameter matrices hold the same kind of value.
bool SameValueClass(int a, int b) { return a == b || (IsMatrixKind(a) && IsMatrixKind(b)); }

// Before a value of another kind replaces the variable's: the old value is
// freed and the panes forget the variable, which then takes the new kind.
void ChangeKindForReplace(CVariable* variable, int kind) {
  if (SameValueClass(variable->m_nKind, kind)) return;
  IHost& host = Host();
  if (variable->m_hTreeItem) host.TreeDeleteItemAndEmptyParents(variable->m_hTreeItem);
  variable->m_hTreeItem = 0;
  host.ListRemoveVariableItem(*variable);
  host.SecondListRemoveVariable(*variable);
  variable->FreeValue();
  variable->m_nKind = kind;
}

// Whether a period dates rows (an undated matrix has frequency 0).
bool IsDated(const TimePeriod& p) {
  return p.frequency >= 1 && p.startYear >= 1 && p.startSub >= 1 && p.endYear >= 1 && p.endSub >= 1;
}

// The period p made longer at its end until it counts rows points.
TimePeriod CoveringRows(TimePeriod p, std::int64_t rows) {
  const std::int64_t missing = rows - p.GetPointCount64();
  if (missing <= 0) return p;
  const std::int64_t f = std::max(1, p.frequency);
  const std::int64_t last = static_cast<std::int64_t>(p.endYear) * f + (p.endSub - 1) + missing;
  p.endYear = static_cast<std::int32_t>(last / f);
  p.endSub = static_cast<std::int32_t>(last % f + 1);
  return p;
}

}  // namespace

// Without dates on both sides rows have no common time to meet at: the new
// rows go over the old ones from the first, the old rows past them stay,
// and the matrix grows to the larger of the two in rows and in columns.
// A result with dates (those of the side that has them) covers every row.
void CSymbolHouse::JoinByPosition(CVariable* variable, Matrix& t, const Matrix& s, const TimePeriod& oldPeriod,
                                  const TimePeriod& sPeriod) {
  const std::int32_t rows = std::max(t.rows(), s.rows());
  const std::int32_t cols = std::max(t.cols(), s.cols());
  if (rows != t.rows() || cols != t.cols()) t.resize(rows, cols);
  if (t.rows() != rows || t.cols() != cols) return;  // the resize was refused and raised
  for (std::int32_t c = 0; c < s.cols(); ++c)
    std::copy(s.data() + static_cast<std::int64_t>(c) * s.rows(), s.data() + static_cast<std::int64_t>(c + 1) * s.rows(),
              t.data() + static_cast<std::int64_t>(c) * rows);
  TimePeriod result = IsDated(oldPeriod) ? oldPeriod : IsDated(sPeriod) ? sPeriod : oldPeriod;
  if (IsDated(result)) {
    result = CoveringRows(result, rows);
    MergeTimePeriod(m_tpCommon, result);
  }
  if (t.labels()) {
    t.labels()->m_TimePeriod = result;
    t.labels()->m_LastWrittenPeriod = sPeriod;
  }
  variable->m_Period = result;
}

void FreeLoadedValue(int kind, void* value) {
  if (!value) return;
  if (IsMatrixKind(kind)) {
    delete MatrixOf(value);
    return;
  }
  if (IsTableKind(kind))
    if (const VariableValueHooks* hooks = FindVariableValueHooks(kind); hooks && hooks->destroy)
      hooks->destroy(value);
}

// Detaches the old value of a variable before a new one is stored, and
// frees it after.
void CSymbolHouse::TakeLoadedValue(CVariable* variable, void* newValue) {
  const int kind = variable->m_nKind;
  void* old = variable->IsValueLent() ? nullptr : variable->GetValuePointer();
  variable->StoreValue(VariableValue());
  if (IsMatrixKind(kind)) {
    Matrix* matrix = MatrixOf(newValue);
    variable->StoreValue(VariableValue(matrix));
    if (matrix && matrix->labels()) {
      variable->m_Period = matrix->labels()->m_TimePeriod;
      MergeTimePeriod(m_tpCommon, matrix->labels()->m_TimePeriod);
    }
  } else if (IsTableKind(kind)) {
    StoreTableValue(variable, kind, newValue);
  } else {
    variable->StoreValue(VariableValue(newValue));
  }
  if (old && old != newValue) FreeLoadedValue(kind, old);
}

void CSymbolHouse::ShowLoadedVariable(CVariable* variable, const DataSource& source, HostHandle treeParent) {
  if (!variable) return;
  IHost& host = Host();
  host.GetOrOpenPane(kPaneProjectTree);
  host.GetOrOpenPane(kPaneVariableList);
  HostHandle tree = 0;
  HostHandle list = 0;
  switch (variable->m_nKind) {
    case tok::MATRIX_NAME:
    case tok::SCALAR_NAME:
    case tok::PARAM_MATRIX_NAME:
      variable->m_hTreeItem = host.TreeInsertVariableItem(treeParent, *variable, tree);
      variable->m_hTreeWindow = tree;
      variable->m_iListItem = host.ListInsertVariableItem(*variable, 0, list);
      variable->m_hListWindow = list;
      host.SecondListInsertVariable(*variable);
      host.ClearCurrentVariable();
      break;
    case tok::C4DTABLE_NAME:
      variable->m_hTreeItem = host.TreeInsertVariableItem(treeParent, *variable, tree);
      variable->m_hTreeWindow = tree;
      host.TableSelectorAddTable(*variable);
      variable->m_iListItem = host.ListInsertVariableItem(*variable, 0, list);
      variable->m_hListWindow = list;
      break;
    case tok::C3DTABLE_NAME: {
      variable->m_hTreeItem = host.TreeInsertVariableItem(treeParent, *variable, tree);
      variable->m_hTreeWindow = tree;
      variable->m_iListItem = host.ListInsertVariableItem(*variable, 0, list);
      variable->m_hListWindow = list;
      auto* book = variable->GetValueAs<C3DTable>();
      if (book && !book->m_pParentVariable) host.TableSelectorAddTable(*variable);
      break;
    }
    case tok::C2DTABLE_NAME: {
      variable->m_hTreeItem = host.TreeInsertVariableItem(treeParent, *variable, tree);
      variable->m_hTreeWindow = tree;
      host.ClearCurrentVariable();
      variable->m_iListItem = host.ListInsertVariableItem(*variable, 0, list);
      variable->m_hListWindow = list;
      auto* sheet = variable->GetValueAs<C2DTable>();
      if (sheet && !sheet->m_pParentVariable) host.TableSelectorAddTable(*variable);
      break;
    }
    default:
      break;
  }
  variable->m_Source = source;
}

CVariable* CSymbolHouse::InsertLoadedVariable(std::string_view name, int kind, void* value,
                                              const DataSource& source, HostHandle treeParent,
                                              SameNameRule rule) {
  CVariable* existing = GetVariable(name);
  if (!existing) {
    // Created here first, so that the declaration finds this house's
    // variable rather than one of the name further up.
    CreateVariable(name, kind);
    CVariable* declared =
        DeclareVariable(name, kind, kind == tok::SCALAR_NAME ? VariableValue() : VariableValue(value));
    if (IsTableKind(kind)) StoreTableValue(declared, kind, value);
    if (treeParent) ShowLoadedVariable(declared, source, treeParent);
    declared->m_Source = source;
    if (IsMatrixKind(kind) && value && MatrixOf(value)->labels()) {
      declared->m_Period = MatrixOf(value)->labels()->m_TimePeriod;
      MergeTimePeriod(m_tpCommon, MatrixOf(value)->labels()->m_TimePeriod);
    }
    return declared;
  }
  switch (rule) {
    case SameNameRule::kReplace:
      return ReplaceLoadedValue(existing, kind, value, source, treeParent);
    case SameNameRule::kJoin:
      return JoinLoadedValue(existing, kind, value) ? existing : nullptr;
    case SameNameRule::kKeep:
    default:
      FreeLoadedValue(kind, value);
      return nullptr;
  }
}

CVariable* CSymbolHouse::ReplaceLoadedValue(CVariable* variable, int kind, void* newValue,
                                            const DataSource& source, HostHandle treeParent) {
  ChangeKindForReplace(variable, kind);
  if (kind == tok::SCALAR_NAME) {
    FreeLoadedValue(kind, newValue);
    newValue = nullptr;
  }
  IHost& host = Host();
  if (m_pParent != nullptr) {
    if (variable->m_nKind != tok::SCALAR_NAME) TakeLoadedValue(variable, newValue);
    return variable;
  }
  switch (variable->m_nKind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME:
      if (variable->m_hTreeItem) host.TreeDeleteItemAndEmptyParents(variable->m_hTreeItem);
      variable->m_hTreeItem = 0;
      host.ListRemoveVariableItem(*variable);
      TakeLoadedValue(variable, newValue);
      ShowLoadedVariable(variable, source, treeParent);
      return variable;
    case tok::SCALAR_NAME:
      return variable;
    case tok::C4DTABLE_NAME:
      host.TableSelectorRemoveTable(VariableKey(variable->GetName()));
      TakeLoadedValue(variable, newValue);
      ShowLoadedVariable(variable, source, treeParent);
      return variable;
    case tok::C3DTABLE_NAME: {
      auto* old = variable->GetValueAs<C3DTable>();
      CVariable* group = old ? old->m_pParentVariable : nullptr;
      if (!group) host.TableSelectorRemoveTable(VariableKey(variable->GetName()));
      if (variable->m_hTreeItem) host.TreeDeleteItemAndEmptyParents(variable->m_hTreeItem);
      variable->m_hTreeItem = 0;
      host.ListRemoveVariableItem(*variable);
      TakeLoadedValue(variable, newValue);
      if (auto* book = variable->GetValueAs<C3DTable>()) book->m_pParentVariable = group;
      ShowLoadedVariable(variable, source, treeParent);
      return variable;
    }
    case tok::C2DTABLE_NAME: {
      // A sheet is replaced whole: the old variable goes, a new one of the
      // name takes the new sheet into the old sheet's book.
      auto* old = variable->GetValueAs<C2DTable>();
      CVariable* book = old ? old->m_pParentVariable : nullptr;
      const std::string name = variable->GetName();
      DeleteVariableWithPanes(variable);
      CVariable* fresh = GetVariable(name);
      if (!fresh) fresh = CreateVariable(name, tok::C2DTABLE_NAME);
      DeclareVariable(name, tok::C2DTABLE_NAME, VariableValue(newValue));
      if (auto* sheet = fresh->GetValueAs<C2DTable>()) sheet->m_pParentVariable = book;
      if (treeParent) ShowLoadedVariable(fresh, source, treeParent);
      return fresh;
    }
    default:
      ShowLoadedVariable(variable, source, treeParent);
      return variable;
  }
}

bool CSymbolHouse::JoinLoadedValue(CVariable* variable, int kind, void* newValue) {
  if (!SameValueClass(variable->m_nKind, kind)) {
    FreeLoadedValue(kind, newValue);
    Host().MessageBox("Only matrix and c2dtable can be combined.", kBoxOk, 0);
    return false;
  }
  switch (variable->m_nKind) {
    case tok::SCALAR_NAME:
      // A scalar joins by taking the new number, which the caller stores.
      return true;
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: {
      std::unique_ptr<Matrix> incoming(MatrixOf(newValue));
      if (incoming) CombineMatrixInto(variable, *incoming);
      return true;
    }
    case tok::C2DTABLE_NAME: {
      auto* sheet = variable->GetValueAs<C2DTable>();
      auto* incoming = static_cast<C2DTable*>(newValue);
      const int result = sheet && incoming ? sheet->AppendColumns(incoming) : 0;
      FreeLoadedValue(tok::C2DTABLE_NAME, incoming);
      return result != 0;
    }
    default:
      FreeLoadedValue(kind, newValue);
      Host().MessageBox("Only matrix and c2dtable can be combined.", kBoxOk, 0);
      return false;
  }
}

void CSymbolHouse::CombineMatrixInto(CVariable* variable, const Matrix& s) {
  Matrix* t = variable->GetMatrix();
  if (!t) {
    variable->StoreValue(VariableValue(new Matrix(s)));
    if (variable->GetMatrix()->labels()) variable->m_Period = variable->GetMatrix()->labels()->m_TimePeriod;
    return;
  }
  const TimePeriod oldPeriod = t->labels() ? t->labels()->m_TimePeriod : TimePeriod();
  const TimePeriod sPeriod = s.labels() ? s.labels()->m_TimePeriod : TimePeriod();
  if (!IsDated(oldPeriod) || !IsDated(sPeriod)) {
    JoinByPosition(variable, *t, s, oldPeriod, sPeriod);
    return;
  }
  TimePeriod merged = oldPeriod;
  MergeTimePeriod(merged, sPeriod);
  // Loading grows a series to the union of its periods only as far as a
  // program may write one ("Time period too long: ..."); the old series
  // stays as it is.
  if (!CheckPeriodLength(merged)) return;
  MergeTimePeriod(m_tpCommon, sPeriod);
  const std::int64_t f = std::max(1, merged.frequency);
  // Sub-periods by which the merge moved the start earlier.
  const std::int64_t shift = (static_cast<std::int64_t>(oldPeriod.startYear) - merged.startYear) * f +
                             oldPeriod.startSub - merged.startSub;
  const std::int64_t first = (static_cast<std::int64_t>(sPeriod.startYear) - merged.startYear) * f -
                             merged.startSub + sPeriod.startSub + 1;
  const std::int64_t last = first + sPeriod.GetPointCount64() - 1;
  const std::int64_t newRows = merged.GetPointCount64();
  const std::int32_t newCols = std::max(t->cols(), s.cols());
  const std::int32_t oldRows = t->rows();
  const std::int64_t rows = std::max<std::int64_t>({newRows, oldRows + std::max<std::int64_t>(shift, 0), 1});
  // A merge that would need far more rows than both matrices hold is a
  // damaged period, not data: the old matrix stays as it is.
  if (rows > static_cast<std::int64_t>(oldRows) + s.rows() + 1000000) return;
  if (rows != oldRows || newCols != t->cols()) t->resize(static_cast<std::int32_t>(rows), newCols);
  const std::int32_t nrows = t->rows();
  double* data = t->data();
  if (shift > 0) {
    for (std::int32_t c = 0; c < t->cols(); ++c) {
      double* column = data + static_cast<std::int64_t>(c) * nrows;
      for (std::int64_t r = oldRows - 1; r >= 0; --r)
        if (r + shift < nrows) column[r + shift] = column[r];
      for (std::int64_t r = 0; r < shift && r < nrows; ++r) column[r] = 0.0;
    }
  }
  if (first >= 1 && last <= nrows && first <= last) {
    const std::int32_t srows = s.rows();
    for (std::int32_t c = 0; c < s.cols(); ++c)
      for (std::int64_t r = first; r <= last && r - first < srows; ++r)
        data[static_cast<std::int64_t>(c) * nrows + (r - 1)] =
            s.data()[static_cast<std::int64_t>(c) * srows + (r - first)];
  }
  if (t->labels()) {
    t->labels()->m_TimePeriod = merged;
    t->labels()->m_LastWrittenPeriod = sPeriod;
  }
  variable->m_Period = merged;
}

CVariable* CSymbolHouse::AddLoadedSheetToBook(CVariable* bookVariable, std::unique_ptr<C2DTable> sheet,
                                              const DataSource& source) {
  C3DTable* book = bookVariable ? bookVariable->GetValueAs<C3DTable>() : nullptr;
  if (!book || !sheet) return nullptr;
  sheet->m_strBookName = book->m_strName;
  sheet->m_strGroupName = book->m_strGroupName;
  const std::string full = sheet->GetFullName();
  if (CVariable* old = GetVariable(full)) DeleteVariableWithPanes(old);
  const std::string key = TableChildKey(sheet->m_strName);
  bool listed = false;
  for (int i = 0; i < static_cast<int>(book->m_aItems[2].size()); ++i)
    listed = listed || TableChildKey(ItemName(book->m_aItems[2], i)) == key;
  CVariable* variable = CreateVariable(full, tok::C2DTABLE_NAME);
  C2DTable* raw = sheet.release();
  book->TakeLayoutFrom2DTable(raw);
  if (!listed) book->m_aItems[2].push_back(raw->m_strName + "\n");
  book->m_mapChildVariables[key] = variable;
  SetTableVariableValue(variable, raw);
  raw->m_pParentVariable = bookVariable;
  raw->m_pOwnVariable = variable;
  raw->m_pOwningHouse = this;
  raw->m_bTemporary = 0;
  variable->m_Source = source;
  return variable;
}
