#include "datafile/InsertVariables.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "util/PathNames.h"
#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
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

const Matrix* MatrixOfVariable(const CVariable* variable) {
  return variable && IsMatrixKind(variable->m_nKind) ? variable->GetMatrix() : nullptr;
}

// Matrices and parameter matrices hold the same kind of value.
bool SameValueClass(int a, int b) { return a == b || (IsMatrixKind(a) && IsMatrixKind(b)); }

}  // namespace

void WriteOutputBarLine(std::string_view text) {
  Host().SelectOutputTab(0);
  Host().AppendMessageText(Host().GetPane(kPaneOutputWindow), text);
}

bool IsPlaceholderMatrix(const Matrix* matrix) {
  return matrix && matrix->rows() == 1 && matrix->cols() == 1 && matrix->data() &&
         matrix->data()[0] == kPlaceholderValue;
}

void AppendOutputBarNote(int stringId, std::string_view name) {
  std::string line = "\r\n\t" + std::string(name) + ": " + LoadResourceString(stringId);
  WriteOutputBarLine(line);
}

int InsertVariables(CSymbolHouse& house, const DataSource& source, HostHandle treeParent,
                    SameNameFlags& flags, std::string_view rawName, void*& value, int kind,
                    CVariable** holder) {
  IHost& host = Host();
  if (holder) *holder = nullptr;
  const std::string name = WithoutNewLines(rawName);
  bool cancelledByProgress = false;
  bool reopenProgress = false;
  CVariable* existing = nullptr;

  // The way out that frees what nobody took.
  auto finish = [&](int outcome) {
    FreeLoadedValue(kind, value);
    value = nullptr;
    if (reopenProgress) host.ShowProgressDialog();
    if (cancelledByProgress) RaiseResourceError(kNoteCancelled);
    return outcome;
  };
  // The house enters the value under the rule; true when a variable took it.
  auto enter = [&](SameNameRule rule) {
    void* loaded = value;
    value = nullptr;
    CVariable* entered = house.InsertLoadedVariable(name, kind, loaded, source, treeParent, rule);
    if (holder) *holder = entered;
    return entered != nullptr;
  };
  auto noteReplaced = [&] { AppendOutputBarNote(kNoteReplaced, name); };
  auto joinedOrNot = [&] {
    if (enter(SameNameRule::kJoin) && kind != tok::SCALAR_NAME) AppendOutputBarNote(kNoteJoined, name);
    return finish(1);
  };

  // One answer of the same-name question: the result of the call, or -1
  // when a standing flag was set and decides below.
  auto actOn = [&](int answer) -> int {
    switch (answer) {
      case kSameNameReplace:
        // A sheet is noted as it goes, before its replacement is shown.
        if (kind == tok::C2DTABLE_NAME) noteReplaced();
        enter(SameNameRule::kReplace);
        if (kind != tok::C2DTABLE_NAME) noteReplaced();
        return finish(1);
      case kSameNameReplaceAll:
        flags.replaceAll = 1;
        return -1;
      case kSameNameJoin:
        // Asked for one scalar, joining refuses as for kinds that differ.
        if (!SameValueClass(existing->m_nKind, kind) || kind == tok::SCALAR_NAME) {
          host.MessageBox("Only matrix and c2dtable can be combined.", kBoxOk, 0);
          return finish(1);
        }
        return joinedOrNot();
      case kSameNameJoinAll:
        flags.joinAll = 1;
        return -1;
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

  existing = house.GetVariable(name);
  if (!existing) {
    // A program's own house takes a new name as the program's load of an
    // empty variable, which the rule below replaces.
    if (house.m_pParent != nullptr && CollectingEnvironmentIsClear()) {
      flags.replaceAll = flags.ignoreAll = 1;
      flags.joinAll = 0;
    }
    enter(SameNameRule::kReplace);
    return finish(1);
  }

  // A command-line run's answer settles every name that holds a value, in
  // any house, as the question's answer would; the note says what was done.
  if (const int standing = Process().sameNameAnswer; standing != 0 && existing->HasValue() &&
                                                      !IsPlaceholderMatrix(MatrixOfVariable(existing))) {
    // Joining settles a scalar as the standing join of a program's house
    // does: it takes the new number.
    if (standing == kSameNameJoin) return joinedOrNot();
    if (const int outcome = actOn(standing); outcome >= 0) return outcome;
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
      enter(SameNameRule::kReplace);
      return finish(1);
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
    if (const int outcome = actOn(answer); outcome >= 0) return outcome;
  }

  if (flags.replaceAll) {
    // Standing replacements are not noted, but for a sheet of a top house,
    // which goes whole.
    if (kind == tok::C2DTABLE_NAME && house.m_pParent == nullptr) noteReplaced();
    enter(SameNameRule::kReplace);
    return finish(1);
  }
  if (flags.joinAll) return joinedOrNot();
  if (flags.ignoreAll) AppendOutputBarNote(kNoteIgnored, name);
  return finish(1);
}

bool AddSheetToHouseBook(CSymbolHouse& house, CVariable* bookVariable, std::unique_ptr<C2DTable> sheet,
                         const DataSource& source) {
  C3DTable* book = bookVariable ? bookVariable->GetValueAs<C3DTable>() : nullptr;
  if (!book || !sheet) return false;
  const std::string full = book->GetFullName() + "." + TrimWhiteSpace(sheet->m_strName);
  if (CVariable* old = house.GetVariable(full)) AppendOutputBarNote(kNoteReplaced, old->GetName());
  return house.AddLoadedSheetToBook(bookVariable, std::move(sheet), source) != nullptr;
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
