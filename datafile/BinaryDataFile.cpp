#include "datafile/BinaryDataFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "util/PathNames.h"
#include "util/StringArrayFields.h"
#include "util/WhiteSpaceTrim.h"
#include "datafile/AtomicFileWriter.h"
#include "datafile/InsertVariables.h"
#include "datafile/SavedValues.h"
#include "datafile/RemoveVariables.h"
#include "datafile/TextEncoding.h"
#include "datafile/WriteFailure.h"
#include "host/Host.h"
#include "host/RegularFile.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixRecord.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table4D.h"
#include "matrix/TableRecords.h"
#include "matrix/TableSupport.h"
#include "matrix/Variable.h"

namespace {

// The bytes of a file read whole, read from the start without a copy of
// them.
class FileBytes : public CBinaryFile {
 public:
  explicit FileBytes(std::string_view bytes) : bytes_(bytes) {}
  bool Write(const void*, std::size_t) override { return false; }
  std::size_t Read(void* data, std::size_t count) override {
    const std::size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0) std::memcpy(data, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  std::uint64_t GetBytesLeft() const override { return bytes_.size() - position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

constexpr int kNoteTitle = 61600;
constexpr std::int32_t kMaxTextBytes = 260;
// Bounds of a stored period: sub-periods per year, and points beyond the
// matrix's rows.
constexpr std::int32_t kMostSubPeriods = 366;
constexpr std::int64_t kMostSparePoints = 100000;

enum RecordKind : std::int32_t {
  kRecordScalar = 0,
  kRecordMatrix = 1,
  kRecordSheet = 2,
  kRecordBook = 3,
  kRecordGroup = 4,
};

int RecordKindOf(int variableKind) {
  switch (variableKind) {
    case tok::SCALAR_NAME: return kRecordScalar;
    case tok::MATRIX_NAME: return kRecordMatrix;
    case tok::C2DTABLE_NAME: return kRecordSheet;
    case tok::C3DTABLE_NAME: return kRecordBook;
    case tok::C4DTABLE_NAME: return kRecordGroup;
    default: return -1;
  }
}

bool WriteName(CBinaryFile& file, const std::string& name) {
  return file.WriteInt32(static_cast<std::int32_t>(name.size())) && file.WriteBytes(name);
}

bool RefuseDamaged(const char* what) {
  RaiseError("The %s record of the data file is damaged.", what);
  return false;
}

// Whether a dated period read from a file is one the system could have
// written: unset (start year -1), or years from 1 on, whose time-point numbers (year x frequency)
// stay inside 32 bits, the start not after the end, and sub-periods of
// more-than-yearly data inside their frequency. A damaged header otherwise
// loads as dates such as [1990.64] or [1990.0].
bool IsStoredDatePlausible(const TimePeriod& p) {
  if (p.startYear == -1) return true;  // no dates: the other fields are not used
  const std::int64_t f = p.frequency;
  const std::int64_t mostYear = std::numeric_limits<std::int32_t>::max() / (f + 1);
  if (p.startYear < 1 || p.endYear < p.startYear || p.endYear > mostYear) return false;
  if (f >= 2 && (p.startSub < 1 || p.startSub > f || p.endSub < 1 || p.endSub > f)) return false;
  return p.GetPointCount64() >= 1;
}

// Record names and texts: this system's files are UTF-8, older ones in the
// Chinese code page.
std::string FileText(std::string bytes) { return FileTextToUtf8(bytes); }

// The matrix payload in full form: columns, rows, texts, period, elements.
std::unique_ptr<Matrix> ReadMatrixRecord(CSymbolHouse& house, CBinaryFile& file, const std::string& name,
                                         int& titleCount) {
  std::int32_t cols = 0, rows = 0;
  if (!file.ReadInt32(cols) || !file.ReadInt32(rows)) {
    RefuseDamaged("matrix");
    return nullptr;
  }
  if (rows < 1 || cols < 1) {
    RaiseError("Rows and cols should be greater than 0, current rows = %d, cols =%d", rows, cols);
    return nullptr;
  }
  // At least the end of the texts, the period and the elements follow.
  const std::uint64_t needed = 4 + 20 + static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) * 8;
  if (needed > file.GetBytesLeft()) {
    RefuseDamaged("matrix");
    return nullptr;
  }
  auto matrix = std::make_unique<Matrix>(rows, cols);
  if (!matrix->labels()) matrix->SetLabels(new MatrixLabels(), true);
  matrix->labels()->m_TimePeriod = TimePeriod{-1, 1, -1, 1, 0};
  CStringArray& texts = matrix->labels()->m_ColumnTexts;
  const std::string noteTitle = LoadResourceString(kNoteTitle);
  std::int32_t length = 0;
  if (!file.ReadInt32(length)) {
    RefuseDamaged("matrix");
    return nullptr;
  }
  for (int line = 0; length != -1; ++line) {
    for (std::int32_t c = 0; c < cols && length != -1; ++c) {
      if (length < -1 || static_cast<std::uint64_t>(std::max(length, 0)) + 4 + 20 > file.GetBytesLeft()) {
        RefuseDamaged("matrix");
        return nullptr;
      }
      if (length >= 1) {
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (file.Read(bytes.data(), bytes.size()) != bytes.size()) {
          RefuseDamaged("matrix");
          return nullptr;
        }
        // A longer text than the writer makes is read whole and kept cut.
        if (length > kMaxTextBytes) bytes.resize(kMaxTextBytes);
        SetArrayField(texts, c, line, FileText(std::move(bytes)));
        if (c != 0 && titleCount < line + 1) {
          house.AddAttributeColumn(noteTitle + std::to_string(titleCount - line + 1));
          ++titleCount;
        }
      }
      if (!file.ReadInt32(length)) {
        RefuseDamaged("matrix");
        return nullptr;
      }
    }
  }
  if (cols >= 2) matrix->set_name(name);
  if (!matrix->read_binary(file)) return nullptr;
  // A period far longer than the matrix would make later joins and data
  // blocks allocate for points the file never held.
  const TimePeriod& p = matrix->labels()->m_TimePeriod;
  if (p.frequency < -1 || p.frequency > kMostSubPeriods ||
      (p.frequency >= 1 && (!IsStoredDatePlausible(p) ||
                            p.GetPointCount64() > static_cast<std::int64_t>(rows) + kMostSparePoints))) {
    RefuseDamaged("matrix");
    return nullptr;
  }
  // A series longer than a program may make (an earlier system's file) is
  // refused with the same limit.
  if (p.frequency >= 1 && p.startYear != -1 && !CheckPeriodLength(p)) return nullptr;
  return matrix;
}

// Registers a table that a variable took, with every child it holds. A
// table that cannot be registered (a child without the names its place in
// the house needs) raises its error; its variable goes with it, so nothing
// of the record stays in part.
template <class Table>
void RegisterTable(CSymbolHouse& house, CVariable* holder, Table* table) {
  if (!holder || !table || holder->GetValuePointer() != table) return;
  try {
    table->RegisterInSymbolHouse(&house, holder);
  } catch (const CalcError&) {
    house.RemoveVariable(holder, holder->m_hTreeItem);
    throw;
  }
  table->m_bTemporary = 0;
}

// Enters table under name as a variable of kind and registers it with its
// children when the variable took it. The name is a copy: InsertVariables
// may free the table.
template <class Table>
int InsertTable(CSymbolHouse& house, const DataSource& source, HostHandle tree, SameNameFlags& flags,
                std::string name, std::unique_ptr<Table> table, int kind) {
  Table* raw = table.get();
  void* value = table.release();
  CVariable* holder = nullptr;
  const int go = InsertVariables(house, source, tree, flags, name, value, kind, &holder);
  RegisterTable(house, holder, raw);
  return go;
}

// Enters a new group, named as the book's group, that holds the book.
int InsertGroupOfBook(CSymbolHouse& house, const DataSource& source, HostHandle tree, SameNameFlags& flags,
                      std::unique_ptr<C3DTable> book) {
  auto group = std::make_unique<C4DTable>(nullptr);
  group->m_strName = book->m_strGroupName;
  group->AddChild(book.release());
  const std::string groupName = group->m_strName;
  return InsertTable(house, source, tree, flags, groupName, std::move(group), tok::C4DTABLE_NAME);
}

// Whether a variable holds a group. A name of the file may already stand
// for a variable of another kind, whose value word is no group.
bool IsGroupVariable(const CVariable* variable) {
  return variable && variable->m_nKind == tok::C4DTABLE_NAME && variable->GetValueAs<C4DTable>();
}

// Kind 2: a sheet, free-standing or of a book (and group) named in it.
int InsertSheetRecord(CSymbolHouse& house, const DataSource& source, HostHandle tree, SameNameFlags& flags,
                      std::unique_ptr<C2DTable> sheet, const std::string& recordName) {
  // A sheet of a book is stored under its full name. A record under another
  // name comes from a free-standing sheet variable (a sheet cut from a
  // book and given a name of its own), which loads back under that name.
  const bool freeStanding = VariableKey(TrimWhiteSpace(recordName)) != VariableKey(sheet->GetFullName());
  if (sheet->m_strBookName.empty() || freeStanding) {
    const std::string name = freeStanding ? TrimWhiteSpace(recordName) : sheet->m_strName;
    return InsertTable(house, source, tree, flags, name, std::move(sheet), tok::C2DTABLE_NAME);
  }
  const std::string bookFull = sheet->m_strGroupName.empty()
                                   ? sheet->m_strBookName
                                   : sheet->m_strGroupName + "." + sheet->m_strBookName;
  if (CVariable* bookVariable = house.GetVariable(bookFull); bookVariable && bookVariable->GetValueAs<C3DTable>() &&
                                                            bookVariable->m_nKind == tok::C3DTABLE_NAME) {
    AddSheetToHouseBook(house, bookVariable, std::move(sheet), source);
    return 1;
  }
  // A new book around the sheet, inside a new group when one is named.
  auto book = std::make_unique<C3DTable>();
  book->m_strName = sheet->m_strBookName;
  book->m_strGroupName = sheet->m_strGroupName;
  book->TakeLayoutFrom2DTable(sheet.get());
  book->m_aItems[2].push_back(sheet->m_strName + "\n");
  const std::string key = TableChildKey(sheet->m_strName);
  book->m_mapChildTables[key] = std::move(sheet);
  if (book->m_strGroupName.empty() || house.GetVariable(book->m_strGroupName)) {
    if (CVariable* groupVariable = house.GetVariable(book->m_strGroupName); IsGroupVariable(groupVariable)) {
      C4DTable* group = groupVariable->GetValueAs<C4DTable>();
      AddBookToGroup(*group, std::move(book));
      group->RegisterInSymbolHouse(&house, groupVariable);
      return 1;
    }
    book->m_strGroupName.clear();
    return InsertTable(house, source, tree, flags, bookFull, std::move(book), tok::C3DTABLE_NAME);
  }
  return InsertGroupOfBook(house, source, tree, flags, std::move(book));
}

// Kind 3: a book; one of a group already in the house joins that group.
int InsertBookRecord(CSymbolHouse& house, const DataSource& source, HostHandle tree, SameNameFlags& flags,
                     std::unique_ptr<C3DTable> book, const std::string& recordName) {
  std::string full = TrimWhiteSpace(recordName);
  if (!book->m_strGroupName.empty()) {
    if (IsGroupVariable(house.GetVariable(book->m_strGroupName))) {
      // The variable the book replaces may be the group itself (a record
      // named as its own group): the group is looked up after it goes.
      if (CVariable* old = house.GetVariable(full)) DiscardReplacedVariable(house, old);
      if (CVariable* groupVariable = house.GetVariable(book->m_strGroupName); IsGroupVariable(groupVariable)) {
        C4DTable* group = groupVariable->GetValueAs<C4DTable>();
        AddBookToGroup(*group, std::move(book));
        group->RegisterInSymbolHouse(&house, groupVariable);
        return 1;
      }
    }
    return InsertGroupOfBook(house, source, tree, flags, std::move(book));
  }
  if (full.empty()) full = book->m_strName;
  return InsertTable(house, source, tree, flags, full, std::move(book), tok::C3DTABLE_NAME);
}

// The tree item of the file when the house is the project's, or when a
// program collects loaded variables for the project.
HostHandle FileTreeItem(CSymbolHouse& house, const std::string& path) {
  CEnvironment* env = CurrentEnvironment();
  const bool collecting = Process().runFlag && env && env->m_bCollectLoaded;
  if (house.m_pParent != nullptr && !collecting) return 0;
  Host().GetOrOpenPane(kPaneProjectTree);
  return Host().TreeInsertFileItem(path, kTreeDataFile);
}

}  // namespace

bool WriteBinaryDataRecords(CBinaryFile& file, const std::vector<CVariable*>& variables) {
  for (CVariable* variable : variables) {
    if (!HasValueToSave(variable)) continue;
    const int kind = RecordKindOf(variable->m_nKind);
    if (kind < 0) {
      RaiseError("saving unkown data %s not supported.", variable->GetName().c_str());
      continue;
    }
    Host().SetStatusText("saving to binary file " + variable->GetName() + " ...");
    bool ok = WriteName(file, variable->GetName()) && file.WriteInt32(kind);
    switch (kind) {
      case kRecordScalar: ok = ok && file.WriteDouble(variable->GetScalar()); break;
      case kRecordMatrix: ok = ok && variable->GetMatrix()->write_binary(file, true); break;
      case kRecordSheet: ok = ok && variable->GetValueAs<C2DTable>()->WriteBinary(file, 0); break;
      case kRecordBook: ok = ok && variable->GetValueAs<C3DTable>()->WriteBinary(file, 0); break;
      case kRecordGroup: ok = ok && variable->GetValueAs<C4DTable>()->WriteBinary(file); break;
      default: break;
    }
    if (!ok) return false;
  }
  return true;
}

int SaveBinaryDataFile(const std::string& path, const std::vector<CVariable*>& variables, int append) {
  IHost& host = Host();
  const std::string title = GetPathFileTitle(path);
  host.SetStatusText("Saving to binary file " + title +
                     (append ? ". Option: append to old file if it exists ..."
                             : ". Option: delete old file if it exists ..."));
  AtomicFileWriter writer(path);
  bool ok = writer.Open() && (!append || writer.CopyExistingTarget());
  if (ok) {
    try {
      ok = WriteBinaryDataRecords(writer, variables);
    } catch (...) {
      host.SetStatusText("");
      throw;  // the writer's temporary goes; the old file stays
    }
    ok = ok && writer.Commit();
  }
  host.SetStatusText("");
  if (!ok) {
    if (writer.Failed()) ReportDataFileWriteFailure(writer.Error());
    return 0;
  }
  return 1;
}

int ReadBinaryDataRecords(CSymbolHouse& house, const std::string& path, CBinaryFile& file,
                          SameNameFlags& flags, HostHandle treeItem) {
  DataSource source;
  source.m_strFileName = path;
  int titleCount = static_cast<int>(house.m_aAttributeTitles.size());
  while (file.GetBytesLeft() > 0) {
    std::int32_t nameLength = 0;
    // Every record the writer makes is named; a nameless one (a run of zero
    // bytes reads as such) is damage, not a scalar without a name.
    if (!file.ReadInt32(nameLength) || nameLength < 1 ||
        static_cast<std::uint64_t>(nameLength) + 4 > file.GetBytesLeft())
      { RefuseDamaged("variable"); return 0; }
    std::string nameBytes(static_cast<std::size_t>(nameLength), '\0');
    if (nameLength > 0 && file.Read(nameBytes.data(), nameBytes.size()) != nameBytes.size())
      { RefuseDamaged("variable"); return 0; }
    const std::string name = FileText(std::move(nameBytes));
    std::int32_t kind = -1;
    if (!file.ReadInt32(kind)) { RefuseDamaged("variable"); return 0; }
    int go = 1;
    switch (kind) {
      case kRecordScalar: {
        double number = 0.0;
        if (!file.ReadDouble(number)) { RefuseDamaged("scalar"); return 0; }
        void* none = nullptr;
        CVariable* holder = nullptr;
        go = InsertVariables(house, source, treeItem, flags, name, none, tok::SCALAR_NAME, &holder);
        if (holder) holder->SetScalar(number);
        break;
      }
      case kRecordMatrix: {
        std::unique_ptr<Matrix> matrix = ReadMatrixRecord(house, file, name, titleCount);
        if (!matrix) return 0;
        void* value = matrix.release();
        go = InsertVariables(house, source, treeItem, flags, name, value, tok::MATRIX_NAME);
        break;
      }
      case kRecordSheet: {
        std::unique_ptr<C2DTable> sheet = ReadC2DTableRecord(file);
        if (!sheet) return 0;
        go = InsertSheetRecord(house, source, treeItem, flags, std::move(sheet), name);
        break;
      }
      case kRecordBook: {
        std::string recordName;
        std::unique_ptr<C3DTable> book = ReadC3DTableRecord(file, &recordName);
        if (!book) return 0;
        // A book variable that names a book of a group under a name of its
        // own loads back free-standing under that name.
        std::string full = FileText(recordName);
        if (VariableKey(TrimWhiteSpace(full)) != VariableKey(TrimWhiteSpace(name))) {
          book->m_strGroupName.clear();
          full = name;
        }
        go = InsertBookRecord(house, source, treeItem, flags, std::move(book), full);
        break;
      }
      case kRecordGroup: {
        std::unique_ptr<C4DTable> group = ReadC4DTableRecord(file);
        if (!group) return 0;
        if (group->m_strName.empty()) group->m_strName = TrimWhiteSpace(name);
        const std::string groupName = group->m_strName;
        go = InsertTable(house, source, treeItem, flags, groupName, std::move(group), tok::C4DTABLE_NAME);
        break;
      }
      default:
        // Nothing tells how long the payload of an unknown kind is.
        RaiseError("Loading stopped at the record %s of the data file: its kind %d is unknown, so the file is "
                   "damaged from there on.",
                   name.c_str(), static_cast<int>(kind));
        return 0;
    }
    if (!go) return 0;
  }
  return 1;
}

int LoadBinaryDataFile(CSymbolHouse& house, const std::string& path, SameNameFlags& flags) {
  IHost& host = Host();
  house.m_strFilePath = path;
  std::string bytes;
  if (!ReadRegularFile(path, bytes)) return 0;
  const bool openedProgress = !host.IsProgressDialogOpen();
  if (openedProgress) host.ShowProgressDialog();
  house.AddNoteAndUnitColumns();
  int result = 0;
  try {
    const HostHandle tree = FileTreeItem(house, path);
    FileBytes file(bytes);
    result = ReadBinaryDataRecords(house, path, file, flags, tree);
  } catch (const CalcError&) {
    result = 0;
  }
  if (openedProgress) host.CloseProgressDialog();
  host.SetStatusText("");
  return result;
}
