#include "datafile/InsertVariables.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "util/PathNames.h"
#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
#include "datafile/RemoveVariables.h"
#include "host/Host.h"
#include "host/StringTable.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/KeyWords.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

constexpr int kNoteReplaced = 5400;
constexpr int kNoteIgnored = 5401;
constexpr int kNoteJoined = 5402;
constexpr int kNoteCancelled = 5403;
constexpr int kQuestionDated = 7041;
constexpr int kQuestionPlain = 7043;
constexpr double kPlaceholderValue = -999.0;

bool IsMatrixKind(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }
bool IsTableKind(int kind) {
  return kind == tok::C2DTABLE_NAME || kind == tok::C3DTABLE_NAME || kind == tok::C4DTABLE_NAME;
}

std::string WithoutNewLines(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c != '\n') out += c;
  return TrimWhiteSpace(out);
}

// Fills the two %s of a string-table text in order (the texts hold no
// other conversions).
std::string FillTexts(std::string format, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (next < args.size()) out += args[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool CollectingEnvironmentIsClear() {
  CEnvironment* env = CurrentEnvironment();
  return env != nullptr && env->m_bCollectLoaded == 0;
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

// Detaches the old value of a variable before a new one is stored, and
// frees it after.
void TakeNewValue(CSymbolHouse& house, CVariable* variable, void* newValue) {
  const int kind = variable->m_nKind;
  void* old = variable->IsValueLent() ? nullptr : variable->GetValuePointer();
  variable->StoreValue(VariableValue());
  if (IsMatrixKind(kind)) {
    Matrix* matrix = MatrixOf(newValue);
    variable->StoreValue(VariableValue(matrix));
    if (matrix && matrix->labels()) {
      variable->m_Period = matrix->labels()->m_TimePeriod;
      MergeTimePeriod(house.m_tpCommon, matrix->labels()->m_TimePeriod);
    }
  } else if (IsTableKind(kind)) {
    StoreTableValue(variable, kind, newValue);
  } else {
    variable->StoreValue(VariableValue(newValue));
  }
  if (old && old != newValue) FreeLoadedValue(kind, old);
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

}  // namespace

void WriteOutputBarLine(std::string_view text) {
  Host().SelectOutputTab(0);
  Host().AppendMessageText(Host().GetPane(kPaneOutputWindow), text);
}

bool IsPlaceholderMatrix(const Matrix* matrix) {
  return matrix && matrix->rows() == 1 && matrix->cols() == 1 && matrix->data() &&
         matrix->data()[0] == kPlaceholderValue;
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

void AppendOutputBarNote(int stringId, std::string_view name) {
  std::string line = "\r\n\t" + std::string(name) + ": " + LoadResourceString(stringId);
  WriteOutputBarLine(line);
}

int RegisterLoadedVariable(CSymbolHouse& house, const DataSource& source, HostHandle treeParent,
                           CVariable* variable) {
  if (!variable) return 1;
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
  return 1;
}

int ReplaceVariableValue(CSymbolHouse& house, const DataSource& source, HostHandle treeParent,
                         CVariable** variableSlot, void* newValue) {
  CVariable* variable = *variableSlot;
  IHost& host = Host();
  if (house.m_pParent == nullptr) {
    switch (variable->m_nKind) {
      case tok::MATRIX_NAME:
      case tok::PARAM_MATRIX_NAME:
        if (variable->m_hTreeItem) host.TreeDeleteItemAndEmptyParents(variable->m_hTreeItem);
        variable->m_hTreeItem = 0;
        host.ListRemoveVariableItem(*variable);
        TakeNewValue(house, variable, newValue);
        RegisterLoadedVariable(house, source, treeParent, variable);
        return 1;
      case tok::SCALAR_NAME:
        return 1;
      case tok::C4DTABLE_NAME:
        host.TableSelectorRemoveTable(VariableKey(variable->GetName()));
        TakeNewValue(house, variable, newValue);
        RegisterLoadedVariable(house, source, treeParent, variable);
        return 1;
      case tok::C3DTABLE_NAME: {
        auto* old = variable->GetValueAs<C3DTable>();
        CVariable* group = old ? old->m_pParentVariable : nullptr;
        if (!group) host.TableSelectorRemoveTable(VariableKey(variable->GetName()));
        if (variable->m_hTreeItem) host.TreeDeleteItemAndEmptyParents(variable->m_hTreeItem);
        variable->m_hTreeItem = 0;
        host.ListRemoveVariableItem(*variable);
        TakeNewValue(house, variable, newValue);
        if (auto* book = variable->GetValueAs<C3DTable>()) book->m_pParentVariable = group;
        RegisterLoadedVariable(house, source, treeParent, variable);
        return 1;
      }
      case tok::C2DTABLE_NAME: {
        auto* old = variable->GetValueAs<C2DTable>();
        CVariable* book = old ? old->m_pParentVariable : nullptr;
        const std::string name = variable->GetName();
        DiscardReplacedVariable(house, variable);
        CVariable* fresh = house.GetVariable(name);
        if (!fresh) fresh = house.CreateVariable(name, tok::C2DTABLE_NAME);
        house.DeclareVariable(name, tok::C2DTABLE_NAME, VariableValue(newValue));
        if (auto* sheet = fresh->GetValueAs<C2DTable>()) sheet->m_pParentVariable = book;
        if (treeParent) RegisterLoadedVariable(house, source, treeParent, fresh);
        *variableSlot = fresh;
        return 1;
      }
      default:
        RegisterLoadedVariable(house, source, treeParent, variable);
        return 1;
    }
  }
  if (variable->m_nKind == tok::SCALAR_NAME) return 1;
  TakeNewValue(house, variable, newValue);
  return 1;
}

int CombineMatrixInto(CSymbolHouse& house, CVariable* variable, const Matrix& s) {
  Matrix* t = variable->GetMatrix();
  if (!t) {
    variable->StoreValue(VariableValue(new Matrix(s)));
    if (variable->GetMatrix()->labels()) variable->m_Period = variable->GetMatrix()->labels()->m_TimePeriod;
    return 1;
  }
  const TimePeriod oldPeriod = t->labels() ? t->labels()->m_TimePeriod : TimePeriod();
  const TimePeriod sPeriod = s.labels() ? s.labels()->m_TimePeriod : TimePeriod();
  TimePeriod merged = oldPeriod;
  MergeTimePeriod(merged, sPeriod);
  MergeTimePeriod(house.m_tpCommon, sPeriod);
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
  if (rows > static_cast<std::int64_t>(oldRows) + s.rows() + 1000000) return 1;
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
  return 1;
}

int ConcatenateVariableValue(CSymbolHouse& house, const DataSource&, HostHandle, CVariable* variable,
                             void* newValue) {
  switch (variable->m_nKind) {
    case tok::MATRIX_NAME:
    case tok::PARAM_MATRIX_NAME: {
      std::unique_ptr<Matrix> incoming(MatrixOf(newValue));
      if (incoming) CombineMatrixInto(house, variable, *incoming);
      return 1;
    }
    case tok::C2DTABLE_NAME: {
      auto* sheet = variable->GetValueAs<C2DTable>();
      auto* incoming = static_cast<C2DTable*>(newValue);
      const int result = sheet && incoming ? sheet->AppendColumns(incoming) : 0;
      FreeLoadedValue(tok::C2DTABLE_NAME, incoming);
      return result;
    }
    default:
      Host().MessageBox("Only matrix and c2dtable can be combined.", kBoxOk, 0);
      return 0;
  }
}

int InsertVariables(CSymbolHouse& house, const DataSource& source, HostHandle treeParent,
                    SameNameFlags& flags, std::string_view rawName, void*& value, int kind,
                    CVariable** holder) {
  IHost& host = Host();
  if (holder) *holder = nullptr;
  const std::string name = WithoutNewLines(rawName);
  bool cancelledByProgress = false;
  bool reopenProgress = false;

  // The way out that frees what nobody took.
  auto finish = [&](int outcome) {
    FreeLoadedValue(kind, value);
    value = nullptr;
    if (reopenProgress) host.ShowProgressDialog();
    if (cancelledByProgress) RaiseResourceError(kNoteCancelled);
    return outcome;
  };
  auto taken = [&](CVariable* variable) {
    if (holder) *holder = variable;
    value = nullptr;
    return 1;
  };

  if (!Process().options.fastCalculation && host.CheckCancel()) {
    host.SetStatusText("");
    if (Process().hooks.closeOpenWorkbook) Process().hooks.closeOpenWorkbook();
    cancelledByProgress = true;
    return finish(0);
  }
  if (name.empty()) return finish(1);
  if (CVariable* keyWord = KeyWordHouse().GetVariable(name)) {
    WriteOutputBarLine("Variable " + keyWord->GetName() + " is skipped. It is a Key Word in Corbelline (File=" +
                       source.m_strFileName + ").\r\n");
    return finish(1);
  }
  host.SetStatusText("Inserting... " + source.m_strFileName + ": " + name);

  CVariable* existing = house.GetVariable(name);
  if (!existing) {
    CVariable* created = house.CreateVariable(name, kind);
    if (house.m_pParent != nullptr && CollectingEnvironmentIsClear()) {
      existing = created;
    } else {
      CVariable* declared = house.DeclareVariable(name, kind, kind == tok::SCALAR_NAME ? VariableValue() : VariableValue(value));
      if (IsTableKind(kind)) StoreTableValue(declared, kind, value);
      if (treeParent) RegisterLoadedVariable(house, source, treeParent, declared);
      declared->m_Source = source;
      if (IsMatrixKind(kind) && value && MatrixOf(value)->labels()) {
        declared->m_Period = MatrixOf(value)->labels()->m_TimePeriod;
        MergeTimePeriod(house.m_tpCommon, MatrixOf(value)->labels()->m_TimePeriod);
      }
      return taken(declared);
    }
  }

  bool decide = false;
  if (house.m_pParent != nullptr || house.m_pModel != nullptr) {
    if (existing->HasValue()) {
      flags.joinAll = 1;
      flags.replaceAll = flags.ignoreAll = 0;
    } else {
      flags.replaceAll = flags.ignoreAll = 1;
      flags.joinAll = 0;
    }
    decide = true;
  } else if (kind == tok::MATRIX_NAME && existing->m_nKind == tok::MATRIX_NAME && existing->GetMatrix()) {
    Matrix* old = existing->GetMatrix();
    Matrix* incoming = MatrixOf(value);
    if (IsPlaceholderMatrix(old)) {
      if (incoming && incoming->labels() && old->labels())
        incoming->labels()->m_ColumnTexts = old->labels()->m_ColumnTexts;
      ReplaceVariableValue(house, source, treeParent, &existing, value);
      return taken(existing);
    }
    if (IsPlaceholderMatrix(incoming)) {
      if (incoming->labels() && old->labels()) old->labels()->m_ColumnTexts = incoming->labels()->m_ColumnTexts;
      return finish(1);
    }
  }

  if (!decide && !flags.replaceAll && !flags.joinAll && !flags.ignoreAll) {
    const std::string loading = GetPathFileTitle(house.m_strFilePath);
    std::string question;
    const Matrix* oldMatrix = IsMatrixKind(existing->m_nKind) ? existing->GetMatrix() : nullptr;
    const Matrix* newMatrix = kind == tok::MATRIX_NAME ? MatrixOf(value) : nullptr;
    if (oldMatrix && newMatrix && oldMatrix->labels() && oldMatrix->labels()->m_TimePeriod.frequency >= 1) {
      const TimePeriod newPeriod = newMatrix->labels() ? newMatrix->labels()->m_TimePeriod : TimePeriod();
      question = FillTexts(LoadResourceString(kQuestionDated),
                           {name, existing->m_Source.m_strFileName, oldMatrix->labels()->m_TimePeriod.Format(),
                            loading, newPeriod.Format()});
    } else {
      question = FillTexts(LoadResourceString(kQuestionPlain), {name, existing->m_Source.m_strFileName, loading});
    }
    if (host.IsProgressDialogOpen()) {
      host.CloseProgressDialog();
      reopenProgress = true;
    }
    const int answer = host.AskSameName(question);
    host.RedrawMainWindow();
    switch (answer) {
      case kSameNameReplace:
        ChangeKindForReplace(existing, kind);
        ReplaceVariableValue(house, source, treeParent, &existing, kind == tok::SCALAR_NAME ? nullptr : value);
        if (existing->m_nKind != tok::C2DTABLE_NAME) AppendOutputBarNote(kNoteReplaced, name);
        if (reopenProgress) host.ShowProgressDialog();
        return taken(existing);
      case kSameNameReplaceAll:
        flags.replaceAll = 1;
        break;
      case kSameNameJoin: {
        if (!SameValueClass(existing->m_nKind, kind)) {
          host.MessageBox("Only matrix and c2dtable can be combined.", kBoxOk, 0);
          return finish(1);
        }
        const int joined = ConcatenateVariableValue(house, source, treeParent, existing, value);
        if (!joined) return finish(1);
        AppendOutputBarNote(kNoteJoined, name);
        if (reopenProgress) host.ShowProgressDialog();
        return taken(existing);
      }
      case kSameNameJoinAll:
        flags.joinAll = 1;
        break;
      case kSameNameKeep:
        AppendOutputBarNote(kNoteIgnored, name);
        return finish(1);
      case kSameNameKeepAll:
        flags.ignoreAll = 1;
        AppendOutputBarNote(kNoteIgnored, name);
        return finish(1);
      case kSameNameCancel:
        flags.cancelled = 1;
        AppendOutputBarNote(kNoteCancelled, name);
        reopenProgress = false;
        return finish(0);
      default:
        return finish(1);
    }
  }

  if (flags.replaceAll) {
    ChangeKindForReplace(existing, kind);
    ReplaceVariableValue(house, source, treeParent, &existing, kind == tok::SCALAR_NAME ? nullptr : value);
    if (reopenProgress) host.ShowProgressDialog();
    return taken(existing);
  }
  if (flags.joinAll) {
    if (!SameValueClass(existing->m_nKind, kind)) {
      host.MessageBox("Only matrix and c2dtable can be combined.", kBoxOk, 0);
      return finish(1);
    }
    if (kind == tok::SCALAR_NAME) {
      // A scalar joins by taking the new number.
      if (reopenProgress) host.ShowProgressDialog();
      return taken(existing);
    }
    const int joined = ConcatenateVariableValue(house, source, treeParent, existing, value);
    if (!joined) return finish(1);
    AppendOutputBarNote(kNoteJoined, name);
    if (reopenProgress) host.ShowProgressDialog();
    return taken(existing);
  }
  if (flags.ignoreAll) {
    AppendOutputBarNote(kNoteIgnored, name);
    return finish(1);
  }
  return finish(1);
}

void AddBookToGroup(C4DTable& group, std::unique_ptr<C3DTable> book) {
  if (group.FindBook(TableChildKey(book->m_strName))) return;
  book->m_bTemporary = 0;  // loaded, not the result of an expression
  // A group of the house gives the book a variable of its own, which then
  // holds it (the group keeps the variable); otherwise the group holds it.
  if (CSymbolHouse* house = group.m_pOwningHouse) {
    try {
      book->RegisterInSymbolHouse(house, nullptr);
    } catch (...) {
      if (book->m_pOwnVariable && book->m_pOwnVariable->GetValuePointer() == book.get()) book.release();
      throw;
    }
  }
  group.AddChild(book.release());
}
