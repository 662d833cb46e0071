#include "datafile/workbook/WorkbookReader.h"

#include <cctype>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "util/FormatText.h"
#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
#include "datafile/InsertVariables.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookLoadState.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/OutputLines.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

constexpr int kTextBuffer = 250;
constexpr int kWideTextBuffer = 2500;
constexpr int kProjectTreePane = 1;
constexpr int kDataFileCategory = 4;

// The text of a directive cell lower-cased, without blanks, returns and line feeds.
std::string CleanDirective(const std::string& text) {
  std::string clean;
  for (char c : text)
    if (c != ' ' && c != '\r' && c != '\n') clean.push_back(c);
  return LowerAscii(std::move(clean));
}

HostHandle MessageWindow() {
  CEnvironment* env = CurrentEnvironment();
  return env ? env->m_hMessageWindow : 0;
}

// The value of field key= in a directive's field list (from after '=' to the next ',').
bool DirectiveField(const std::string& fields, const char* key, std::string& value) {
  const std::size_t at = fields.find(key);
  if (at == std::string::npos) return false;
  const std::size_t from = at + std::string(key).size();
  const std::size_t end = fields.find(',', from);
  value = fields.substr(from, end == std::string::npos ? std::string::npos : end - from);
  return true;
}

}  // namespace

// ---- text tests -------------------------------------------------------------

bool BeginsNumeric(const std::string& text) {
  return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-');
}
bool BeginsDigit(const std::string& text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}
bool BeginsIgnoringCase(const std::string& text, const char* prefix) {
  const std::string_view p(prefix);
  return text.size() >= p.size() && EqualIgnoringCase(std::string_view(text).substr(0, p.size()), p);
}
bool IsMoreData(const std::string& text) { return BeginsIgnoringCase(text, "more_data"); }

// ---- cells --------------------------------------------------------------------

bool WorkbookLoadState::Text(int s, int r, int c, std::string& text, bool wide) const {
  text.clear();
  if (r < 0 || c < 0 || r >= kWorkbookRows || c >= kWorkbookColumns) return XlsSheetNo(s) && s < XlsSheetCount();
  if (!XlsSheetNo(s)) return false;
  const bool read = XlsGetStr(text, wide ? kWideTextBuffer : kTextBuffer, POS(c, r)) != 0;
  if (!text.empty()) MarkSeen(s, r, c);
  return read;
}

std::string WorkbookLoadState::Text(int r, int c) const {
  std::string text;
  Text(sheet, r, c, text);
  return text;
}

// A filled cell only: the empty cell of a position without a value is
// shared by every sheet.
void WorkbookLoadState::MarkSeen(int s, int r, int c) const {
  const WorkbookSheet* cells = s >= 0 ? XlsSheetCells(s) : nullptr;
  if (!cells || !WorkbookSheet::Inside(r, c)) return;
  const WorkbookCell& cell = cells->Cell(r, c);
  if (cell.kind != WorkbookCell::kEmpty) cell.looked = true;
}

void WorkbookLoadState::ForgetSeen() const {
  for (int s = 0; s < XlsSheetCount(); ++s)
    if (const WorkbookSheet* cells = XlsSheetCells(s))
      for (const auto& entry : cells->Cells()) entry.second.looked = false;
}

// In a run a note is a warning line of the LOADDATA statement (counted
// with the run's warnings); a load from the workbench (a data file opened)
// writes it in the output bar.
void WorkbookLoadState::Note(const std::string& text) const {
  CEnvironment* env = CurrentEnvironment();
  if (env && env->m_hMessageWindow) {
    std::string_view sentence = text;
    if (!sentence.empty() && sentence.back() == '.') sentence.remove_suffix(1);  // the line adds its own
    WriteWarningLine(*env, 0, 0, sentence);
  } else {
    WriteOutputBarLine("\r\n\t" + text + "\r\n");
  }
}

double WorkbookLoadState::Number(int r, int c) const {
  XlsSheetNo(sheet);
  const WorkbookCell* cell = XlsCurrentCell(r, c);
  if (!cell || cell->kind == WorkbookCell::kEmpty) return 0.0;
  cell->looked = true;
  if (cell->kind == WorkbookCell::kNumber || cell->kind == WorkbookCell::kBoolean) return cell->number;
  if (cell->kind == WorkbookCell::kError) {
    const std::string position = POS(c, r);
    const std::string error = cell->text;
    RaiseError("Cell %s of sheet %d (row %d, column %d) of %s holds the error %s (a formula's result), which is "
               "not a number",
               position.c_str(), sheet + 1, r + 1, c + 1, path.c_str(), error.c_str());
    return 0.0;
  }
  const std::string trimmed = TrimWhiteSpace(cell->text);
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  if (!trimmed.empty() && end && *end == '\0') return value;
  // Raising an error closes the open book first, so the message takes
  // copies of the cell's text and position, not pointers into the book.
  const std::string position = POS(c, r);
  const std::string cellText = cell->text;
  RaiseError("Cell %s of sheet %d (row %d, column %d) of %s holds \"%s\", which is not a number",
             position.c_str(), sheet + 1, r + 1, c + 1, path.c_str(), cellText.c_str());
  return 0.0;
}

int WorkbookLoadState::Enter(const DataSource& source, const std::string& name, void*& value, int kind,
                             CVariable** holder) {
  return EnterLoadedValue(*target, source, tree, flags, name, value, kind, holder);
}

// ---- more_data ----------------------------------------------------------------

bool WorkbookLoadState::ResolveMoreData(int& s, int& r, int& c, std::string& type, bool queueIt) {
  return ResolveDirective(s, r, c, type, queueIt, 0);
}

bool WorkbookLoadState::ResolveDirective(int& s, int& r, int& c, std::string& type, bool queueIt, int depth) {
  const int entrySheet = s, entryRow = r, entryColumn = c;
  type.clear();
  std::string text;
  if (!Text(s, r, c, text)) return false;
  const std::string clean = CleanDirective(text);
  if (clean.rfind("more_data", 0) != 0) {
    if (queueIt) queue.push_back({s, r, c, std::string()});
    return true;
  }
  // Directives that lead on to directives end after a bounded chain, so a
  // ring of them cannot loop.
  if (depth >= kMaxDirectiveChain) return true;
  int ts = s, tr = r, tc = c;
  std::string targetType;
  bool located = false;
  if (!EqualIgnoringCase(text, "more_data")) {
    if (clean.size() < 11 || clean[9] != '(' || clean.back() != ')') {
      const std::string where = FormatText("Sheet=%d, Row=%d, Col=%d", s + 1, r + 1, c + 1);
      Host().AppendMessageText(MessageWindow(), "\r\nMore_Data syntax error:\r\n\t[File=" + path + ", " + where +
                                                    "],\r\n\t[Value=" + clean + "]");
      Host().SelectOutputTab(0);
      return false;
    }
    const std::string fields = clean.substr(10, clean.size() - 11);
    std::string value;
    const bool hasRow = DirectiveField(fields, "row=", value);
    const int row = hasRow ? std::atoi(value.c_str()) - 1 : 0;
    const bool hasColumn = DirectiveField(fields, "col=", value);
    const int column = hasColumn ? std::atoi(value.c_str()) - 1 : 0;
    if (DirectiveField(fields, "sheet=", value)) {
      ts = std::atoi(value.c_str()) - 1;
      if (!hasRow && !hasColumn) tr = tc = 0;
      located = true;
    }
    if (hasRow) tr = row;
    if (hasColumn) tc = column;
    located = located || hasRow || hasColumn;
    if (DirectiveField(fields, "type=", targetType)) {
      if (!targetType.empty() && targetType.front() == '"') targetType.erase(0, 1);
      if (!targetType.empty() && targetType.back() == '"') targetType.pop_back();
    }
  }
  if (!located) {
    tr = r + 1;
    targetType.clear();
  }
  // A target outside the sheets or the grid is no place to read: the
  // directive is passed over.
  if (ts < 0 || tr < 0 || tc < 0 || tr >= kWorkbookRows || tc >= kWorkbookColumns || ts >= kWorkbookMaxSheets) {
    XlsSheetNo(entrySheet);
    return true;
  }
  const bool moved = !(ts == entrySheet && tc == entryColumn && tr == entryRow + 1);
  if (located && !targetType.empty()) {
    if (queueIt) {
      queue.push_back({ts, tr, tc, targetType});
    } else {
      s = ts;
      r = tr;
      c = tc;
      type = targetType;
    }
  } else if (queueIt) {
    int qs = ts, qr = tr, qc = tc;
    std::string ignored;
    ResolveDirective(qs, qr, qc, ignored, true, depth + 1);
  } else {
    s = ts;
    r = tr;
    c = tc;
    ResolveDirective(s, r, c, type, false, depth + 1);
  }
  if (located && moved) {
    int qs = entrySheet, qr = entryRow + 1, qc = entryColumn;
    std::string ignored;
    ResolveDirective(qs, qr, qc, ignored, true, depth + 1);
  }
  XlsSheetNo(entrySheet);
  return true;
}

void WorkbookLoadState::FollowDirectiveAt(int r) {
  row = r;
  std::string type;
  ResolveMoreData(sheet, row, column, type, false);
  blockType = type;
}

// ---- the sheet walk -------------------------------------------------------------

namespace {

enum class BlockKind { kSeries, kScalars, kTable, kMatrixColumns, kMatrixRows, kNamedTable };

BlockKind KindOf(WorkbookLoadState& load, const std::string& type) {
  const std::string lower = LowerAscii(type);
  if (lower.empty() || lower == "time") return BlockKind::kSeries;
  if (lower == "scalar") return BlockKind::kScalars;
  if (lower.rfind("table", 0) == 0) return BlockKind::kTable;
  if (BeginsNumeric(load.Text(load.row + 2, load.column))) return BlockKind::kMatrixColumns;
  if (BeginsNumeric(load.Text(load.row, load.column + 1))) return BlockKind::kMatrixRows;
  return BlockKind::kNamedTable;
}

void RefuseBlock(WorkbookLoadState& load, int sheet, int row, int column) {
  const std::string problem = load.problem.empty() ? "its cells do not make a block the reader knows" : load.problem;
  const std::string position = POS(column, row);
  RaiseError("Sheet %d (\"%s\") of %s: the block at %s cannot be read: %s", sheet + 1, XlsSheetName(sheet).c_str(),
             load.path.c_str(), position.c_str(), problem.c_str());
}

// A sheet of texts alone, none of them a number's, whose first cell names no
// kind of block (notes, not data).
bool NotesSheet(WorkbookLoadState& load, int sheet) {
  if (!XlsSheetHoldsOnlyNotes(sheet)) return false;
  std::string first;
  load.Text(sheet, 0, 0, first, true);
  const std::string lower = LowerAscii(TrimWhiteSpace(first));
  return lower != "time" && lower != "scalar" && lower.rfind("table", 0) != 0 && !IsMoreData(lower);
}

// 0: stop the load; nonzero: go on.
int ReadWorkbookSheet(WorkbookLoadState& load, int startSheet, int row, int column, const std::string& type) {
  if (!XlsSheetNo(startSheet) || startSheet >= XlsSheetCount()) return 0;
  load.sheet = startSheet;
  load.row = row < 0 ? 0 : row;
  load.column = column < 0 ? 0 : column;
  {
    std::string directiveType;
    if (load.ResolveMoreData(load.sheet, load.row, load.column, directiveType, false)) {
      load.blockType = directiveType;
    }
  }
  // A text data file being run loads into the project's house.
  if (CEnvironment* env = CurrentEnvironment();
      env && Process().runFlag && env->m_bCollectLoaded && env->m_hDataFileTreeItem) {
    if (CSymbolHouse* project = Host().ProjectDataHouse()) {
      load.target = project;
      load.tree = env->m_hDataFileTreeItem;
      load.flags.joinAll = 1;
    }
  }
  for (;;) {
    if (!XlsSheetNo(load.sheet)) return 0;
    const std::tuple<int, int, int> at{load.sheet, load.row, load.column};
    if (load.visited.count(at)) {
      while (!load.queue.empty() && load.queue.front().sheet == load.sheet && load.queue.front().row == load.row &&
             load.queue.front().column == load.column) {
        load.queue.erase(load.queue.begin());
      }
      return 1;
    }
    load.visited.insert(at);
    std::string t = !type.empty() ? type : load.blockType;
    if (t.empty() && !load.Text(load.sheet, load.row, load.column, t, true)) return 0;
    const int beforeSheet = load.sheet, beforeRow = load.row, beforeColumn = load.column;
    load.problem.clear();
    int result = 0;
    const BlockKind kind = KindOf(load, t);
    // A number in a corner (a value moved there, a damaged book) makes its
    // block a table or matrices named by that number.
    if (type.empty() && load.blockType.empty() && BeginsNumeric(TrimWhiteSpace(t)) &&
        (kind == BlockKind::kNamedTable || kind == BlockKind::kMatrixRows)) {
      const std::string position = POS(load.column, load.row);
      load.Note(FormatText("Sheet %d (\"%s\") of %s: the corner cell %s holds the number %s, which the block rules "
                           "took as the name of %s; the corner of a block of series is empty or \"time\".",
                           load.sheet + 1, XlsSheetName(load.sheet).c_str(), load.path.c_str(), position.c_str(),
                           TrimWhiteSpace(t).c_str(), kind == BlockKind::kNamedTable ? "a table" : "matrices"));
    }
    switch (kind) {
      case BlockKind::kSeries: result = ReadSeriesBlock(load); break;
      case BlockKind::kScalars: result = ReadScalarBlock(load); break;
      case BlockKind::kMatrixColumns: result = ReadMatrixColumnsBlock(load); break;
      case BlockKind::kMatrixRows: result = ReadMatrixRowsBlock(load); break;
      case BlockKind::kTable:
        result = ReadTableBlock(load, 0, type);
        if (!type.empty()) return result;
        break;
      case BlockKind::kNamedTable: result = ReadTableBlock(load, 1, load.blockType); break;
    }
    if (load.flags.cancelled) return 0;
    // A block that cannot be made out ends the load with a reason, never
    // as if the book had ended there; a directive that could not be
    // followed has been reported, and the load ends at it as before.
    if (!result && !load.problem.empty() && !IsMoreData(t)) RefuseBlock(load, beforeSheet, beforeRow, beforeColumn);
    if (load.sheet != beforeSheet || load.row != beforeRow || load.column != beforeColumn) {
      if (!result) return 0;
      continue;
    }
    if (load.queue.empty()) return result;
    const PendingBlock next = load.queue.front();
    load.queue.erase(load.queue.begin());
    load.sheet = next.sheet;
    load.row = next.row;
    load.column = next.column;
    load.blockType = next.type;
  }
}

// The filled cells of each sheet the load read from that no block took:
// a block the rules ended early (at an empty row, at a cell they read as
// its end) leaves the rest of the sheet unread, and the user is told where.
void NoteUnreadCells(const WorkbookLoadState& load) {
  constexpr int kNamed = 6;
  for (int s = 0; s < XlsSheetCount(); ++s) {
    const WorkbookSheet* cells = XlsSheetCells(s);
    if (!cells) continue;
    bool read = false;
    std::vector<std::uint32_t> unread;
    for (const auto& [key, cell] : cells->Cells()) {
      if (cell.looked)
        read = true;
      else if (cell.kind != WorkbookCell::kEmpty && !(cell.kind == WorkbookCell::kText && TrimWhiteSpace(cell.text).empty()))
        unread.push_back(key);
    }
    if (!read || unread.empty()) continue;
    std::string named;
    for (std::size_t i = 0; i < unread.size() && i < kNamed; ++i)
      named += std::string(i ? ", " : "") + POS(WorkbookSheet::ColumnOf(unread[i]), WorkbookSheet::RowOf(unread[i]));
    if (unread.size() > kNamed) named += ", ...";
    load.Note(FormatText("Sheet %d (\"%s\") of %s: %d filled cells (%s) lie outside the blocks that were read and "
                         "were not loaded (the block rules end a block at an empty row or column).",
                         s + 1, XlsSheetName(s).c_str(), load.path.c_str(), static_cast<int>(unread.size()),
                         named.c_str()));
  }
}

}  // namespace

int LoadExcelDataFile(CSymbolHouse& house, const std::string& path, WorkbookSameNameFlags& flags, int sheet,
                      int row, int column, const std::string& type) {
  WorkbookLoadState load(house, path, flags);
  house.m_strFilePath = path;
  const bool singleStart = row >= 0 || column >= 0;
  bool openedProgress = false;
  try {
    HostHandle treePane = 0;
    if (!house.m_pParent && house.m_nAttributeSpare == 0) treePane = Host().GetOrOpenPane(kProjectTreePane);
    if (!XlsReadBook(path)) {
      // A damaged book says what is wrong with it; a missing one is left to
      // the caller's "failed in loading" message.
      const std::string reason = XlsLastError();
      XlsCloseBook(1);
      if (CurrentWorkbookStore().Exists(path)) RaiseErrorText(reason);
      return 0;
    }
    load.ForgetSeen();
    if (treePane) load.tree = Host().TreeInsertFileItem(path, kDataFileCategory);
    int current = sheet >= 0 ? sheet : 0;
    if (!Host().IsProgressDialogOpen()) {
      Host().ShowProgressDialog();
      openedProgress = true;
    }
    int result = 1;
    for (;;) {
      load.queue.clear();
      load.blockType.clear();
      const bool empty = current < XlsSheetCount() && XlsSheetIsEmpty(current);
      // An empty sheet ends nothing: the table writer leaves one for an
      // entry without value, and the sheets after it still hold data. A
      // sheet of notes holds no data either: it is passed over with a note.
      const bool onlyText = !singleStart && current < XlsSheetCount() && NotesSheet(load, current);
      if (onlyText) {
        Host().AppendMessageText(MessageWindow(), FormatText("\r\n\tSheet %d (\"%s\") of %s holds only text and was "
                                                             "passed over.",
                                                             current + 1, XlsSheetName(current).c_str(),
                                                             path.c_str()));
      }
      result = (empty || onlyText) && !singleStart ? 1 : ReadWorkbookSheet(load, current, row, column, type);
      if (sheet >= 0 || singleStart) break;
      if (!result || current + 1 >= XlsSheetCount()) break;
      ++current;
    }
    if (!singleStart) NoteUnreadCells(load);
    if (openedProgress) Host().CloseProgressDialog();
    XlsCloseBook(1);
    return singleStart && sheet < 0 ? result : 1;
  } catch (const CalcError&) {
    XlsCloseBook(1);
    if (Host().IsProgressDialogOpen()) Host().CloseProgressDialog();
    return 0;
  }
}

int ReadWorkbookCell(CSymbolHouse& house, bool asNumber, double& number, std::string& text, const std::string& path,
                     int sheet, int row, int column) {
  house.m_strFilePath = path;
  if (!XlsReadBook(path)) {
    const std::string reason = XlsLastError();
    XlsCloseBook(1);
    if (CEnvironment* env = CurrentEnvironment(); env && CurrentWorkbookStore().Exists(path)) {
      const std::size_t n = std::min(reason.size(), CEnvironmentCore::kMessageChars);
      std::copy_n(reason.data(), n, env->m_szMessage.data());
      env->m_szMessage[n] = '\0';
    }
    return 0;
  }
  const bool openedProgress = !Host().IsProgressDialogOpen();
  if (openedProgress) Host().ShowProgressDialog();
  const int s = sheet < 0 ? 0 : sheet, r = row < 0 ? 0 : row, c = column < 0 ? 0 : column;
  int read = 0;
  if (XlsSheetNo(s) && s < XlsSheetCount() && WorkbookSheet::Inside(r, c)) {
    read = asNumber ? XlsGetDouble(number, POS(c, r)) : XlsGetStr(text, kWideTextBuffer, POS(c, r));
    // A cell that has no number (an error's) says so in the run's message.
    if (!read) {
      if (CEnvironment* env = CurrentEnvironment()) {
        const std::string reason = XlsLastError();
        const std::size_t n = std::min(reason.size(), CEnvironmentCore::kMessageChars);
        std::copy_n(reason.data(), n, env->m_szMessage.data());
        env->m_szMessage[n] = '\0';
      }
    }
  }
  if (openedProgress) Host().CloseProgressDialog();
  XlsCloseBook(1);
  return read;
}
