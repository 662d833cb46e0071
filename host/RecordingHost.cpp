/*
 * Turns calls on the host interfaces into text entries and answers them from values a test has
 * set, with no windows involved. A method typically hands its name and arguments to Record, which
 * renders them through the Describe overloads and appends the result to calls. Some methods also
 * keep a little state, such as panes, file items, titles and the report sheet, so that later
 * queries agree with earlier calls. Made-up handles come from one shared counter, so they differ
 * from one another. Plain lookups such as ReadViewText leave no entry.
 */
#include "host/RecordingHost.h"

#include <cstdio>
#include <type_traits>

namespace {

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      // The backslash is doubled so that a real line break and a typed backslash followed by n
      // stay distinct in the record.
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string Describe(std::string_view text) { return Quote(text); }
// Being a non-template, this wins over the integral template below, so a flag reads true or false
// and not 1 or 0.
std::string Describe(bool value) { return value ? "true" : "false"; }
std::string Describe(double value) {
  char buffer[32];
  // 17 significant digits tell any two different doubles apart, so 0.1 appears as
  // 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}
template <class T>
  requires std::is_integral_v<T>
std::string Describe(T value) {
  return std::to_string(value);
}
// Takes the object by reference, as Record does, so the address is that of the caller's object and
// not of a copy. Texts still go to the string_view overload, since a non-template is preferred.
template <class T>
  requires std::is_class_v<T>
std::string Describe(const T& object) {
  return RecordingHost::Address(&object);
}
template <class T>
std::string Describe(T* object) {
  return object ? RecordingHost::Address(object) : "null";
}

}  // namespace

// The definition can stay in this file because the calls to this private template are all here.
template <class... Args>
void RecordingHost::Record(std::string_view name, const Args&... args) {
  std::string entry(name);
  entry += '(';
  // The comma operator adds an argument before it clears the flag, so the separator is missing
  // only before the first: SelectOutputTab with 2 gives SelectOutputTab(2), SetReportSheetCursor
  // with 7, 3, 1 gives SetReportSheetCursor(7, 3, 1). Without arguments the fold does nothing and
  // the parentheses stay empty.
  bool first = true;
  ((entry += (first ? "" : ", ") + Describe(args), first = false), ...);
  entry += ')';
  calls.push_back(std::move(entry));
}

// The parenthesis after the name must match too, so a longer method name with the same beginning
// is not counted. The size test comes first and keeps that index inside the entry.
std::vector<std::string> RecordingHost::CallsTo(std::string_view name) const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.size() > name.size() && call.compare(0, name.size(), name) == 0 &&
        call[name.size()] == '(')
      found.push_back(call);
  return found;
}

std::string RecordingHost::Address(const void* object) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "@%p", object);
  return buffer;
}

// --- messages

void RecordingHost::AppendOutputText(HostHandle view, std::string_view text) {
  Record("AppendOutputText", view, text);
}
void RecordingHost::AppendMessageText(HostHandle window, std::string_view text) {
  Record("AppendMessageText", window, text);
}
void RecordingHost::ResetOutputHitLine() { Record("ResetOutputHitLine"); }
void RecordingHost::SelectOutputTab(int tab) { Record("SelectOutputTab", tab); }
void RecordingHost::SetStatusText(std::string_view text) { Record("SetStatusText", text); }
int RecordingHost::MessageBox(std::string_view text, int style, int helpId) {
  Record("MessageBox", text, style, helpId);
  // Any negative value leaves the choice to DefaultAnswer, which works from the style of the box.
  return messageBoxAnswer >= 0 ? messageBoxAnswer : DefaultAnswer(style);
}
int RecordingHost::AskSameName(std::string_view text) {
  Record("AskSameName", text);
  // An empty queue is no error: with two answers set, a third question gets kSameNameKeep.
  if (sameNameAnswers.empty()) return kSameNameKeep;
  const int answer = sameNameAnswers.front();
  sameNameAnswers.pop_front();
  return answer;
}
void RecordingHost::RedrawMainWindow() { Record("RedrawMainWindow"); }

// --- progress

void RecordingHost::ShowProgressDialog() {
  Record("ShowProgressDialog");
  progressOpen_ = true;
}
bool RecordingHost::IsProgressDialogOpen() { return progressOpen_; }
// Polls are counted over the host's whole life, not per dialog. The match is exact: with
// cancelAtPoll 3, polls 1 and 2 answer false, 3 true and 4 false again. The entry shows the answer
// given.
bool RecordingHost::CheckCancel() {
  ++polls_;
  const bool cancel = cancelAtPoll != 0 && polls_ == cancelAtPoll;
  if (pauseAtPoll != 0 && polls_ == pauseAtPoll) pausePending_ = true;
  Record("CheckCancel", cancel);
  return cancel;
}
// Hands out a pause once. The request raised by CheckCancel stays pending over later polls until
// it is taken here.
bool RecordingHost::TakePauseRequest() {
  const bool pause = pausePending_;
  pausePending_ = false;
  Record("TakePauseRequest", pause);
  return pause;
}
void RecordingHost::CloseProgressDialog() {
  Record("CloseProgressDialog");
  progressOpen_ = false;
}
void RecordingHost::ShowRunSummary(int compileErrors, int runErrors, int warnings) {
  Record("ShowRunSummary", compileErrors, runErrors, warnings);
}
void RecordingHost::PumpPendingMessages() { Record("PumpPendingMessages"); }

// --- panes

void RecordingHost::UnlockWindowUpdate(HostHandle window) { Record("UnlockWindowUpdate", window); }
void RecordingHost::LockWindowUpdate(HostHandle window) { Record("LockWindowUpdate", window); }
// Looks without opening: a missing pane gives 0 and is not added to panes, unlike in
// GetOrOpenPane.
HostHandle RecordingHost::GetPane(int kind) {
  const auto found = panes.find(kind);
  const HostHandle pane = found == panes.end() ? 0 : found->second;
  Record("GetPane", kind);
  return pane;
}
// The counter moves only when the kind is new, so repeated requests return the same handle and
// panes set by the test keep theirs.
HostHandle RecordingHost::OpenedPane(int kind) {
  auto [entry, added] = panes.try_emplace(kind, 0);
  if (added) entry->second = ++nextHandle_;
  return entry->second;
}
HostHandle RecordingHost::GetOrOpenPane(int kind) {
  Record("GetOrOpenPane", kind);
  return OpenedPane(kind);
}
HostHandle RecordingHost::TreeInsertVariableItem(HostHandle parentNode, CVariable& variable,
                                                 HostHandle& tree) {
  Record("TreeInsertVariableItem", parentNode, variable);
  // The pane is settled before the item gets its handle: on a fresh host the tree becomes 1001 and
  // the item 1002. A repeated insert of one variable gives a new item.
  tree = OpenedPane(kPaneProjectTree);
  return ++nextHandle_;
}
void RecordingHost::TreeDeleteItemAndEmptyParents(HostHandle node) {
  Record("TreeDeleteItemAndEmptyParents", node);
}
HostHandle RecordingHost::TreeInsertFileItem(std::string_view path, int category) {
  Record("TreeInsertFileItem", path, category);
  // The path alone is the key, so inserting it again under another category returns the first
  // handle.
  auto [entry, added] = fileItems_.try_emplace(std::string(path), 0);
  if (added) entry->second = ++nextHandle_;
  return entry->second;
}
HostHandle RecordingHost::TreeFindFileItem(std::string_view path) {
  Record("TreeFindFileItem", path);
  const auto found = fileItems_.find(path);
  return found == fileItems_.end() ? 0 : found->second;
}
int RecordingHost::ListInsertVariableItem(CVariable& variable, int flag, HostHandle& list) {
  Record("ListInsertVariableItem", variable, flag);
  list = OpenedPane(kPaneVariableList);
  // The row is derived from the record, which must therefore already hold this call: the first
  // insert gives 0, the second 1. Removals do not lower it, and a test that empties calls starts
  // again at 0.
  return static_cast<int>(CallsTo("ListInsertVariableItem").size()) - 1;
}
bool RecordingHost::ListRemoveVariableItem(CVariable& variable) {
  Record("ListRemoveVariableItem", variable);
  return true;
}
void RecordingHost::ListAddAttributeColumn(std::string_view title, int index) {
  Record("ListAddAttributeColumn", title, index);
}
void RecordingHost::ListInsertNamedItem(HostHandle list, std::string_view name, int number,
                                        int kind) {
  Record("ListInsertNamedItem", list, name, number, kind);
}
void RecordingHost::ListDeleteAllItems(HostHandle list) { Record("ListDeleteAllItems", list); }
void RecordingHost::SecondListInsertVariable(CVariable& variable) {
  Record("SecondListInsertVariable", variable);
}
void RecordingHost::SecondListRemoveVariable(CVariable& variable) {
  Record("SecondListRemoveVariable", variable);
}
void RecordingHost::ClearCurrentVariable() { Record("ClearCurrentVariable"); }
void RecordingHost::TableSelectorAddTable(CVariable& table) {
  Record("TableSelectorAddTable", table);
}
void RecordingHost::TableSelectorRemoveTable(std::string_view name) {
  Record("TableSelectorRemoveTable", name);
}
void RecordingHost::TableSelectorDeleteComboEntry(std::string_view text) {
  Record("TableSelectorDeleteComboEntry", text);
}

// --- views

void RecordingHost::AppendMatrixText(HostHandle view, const Matrix& matrix, int precision) {
  Record("AppendMatrixText", view, matrix, precision);
}
void RecordingHost::InsertBookmarkHeading(HostHandle view, int stringId, int number,
                                          std::string_view text) {
  Record("InsertBookmarkHeading", view, stringId, number, text);
}
HostHandle RecordingHost::InsertMatrixChart(HostHandle view, const Matrix& matrix,
                                            const OutputOptions& options, std::string_view title,
                                            bool lineBreak) {
  // The options are left out of the entry, and the matrix appears by address, so a test compares
  // it with Address and not by its contents.
  Record("InsertMatrixChart", view, matrix, title, lineBreak);
  return ++nextHandle_;
}
void RecordingHost::InsertPageBreak(HostHandle view) { Record("InsertPageBreak", view); }
void RecordingHost::DrawMarginMarks(HostHandle view) { Record("DrawMarginMarks", view); }
void RecordingHost::ShowCharPosition(HostHandle view, int position) {
  Record("ShowCharPosition", view, position);
}
bool RecordingHost::IsRegressionView(HostHandle view) {
  // This lookup and those below use find, because indexing the map would create a view for an
  // unknown handle.
  const auto found = views.find(view);
  return found != views.end() && found->second.regression;
}
std::string RecordingHost::ViewDocumentPath(HostHandle view) {
  const auto found = views.find(view);
  return found == views.end() ? std::string() : found->second.path;
}
std::string RecordingHost::ViewDocumentTitle(HostHandle view) {
  const auto found = views.find(view);
  return found == views.end() ? std::string() : found->second.title;
}
bool RecordingHost::ReadViewText(HostHandle view, std::string& text) {
  const auto found = views.find(view);
  // The caller's text is left untouched when the view is unknown.
  if (found == views.end()) return false;
  text = found->second.text;
  return true;
}
HostHandle RecordingHost::OpenProgramFile(std::string_view path) {
  Record("OpenProgramFile", path);
  // Opening the same path twice gives two handles, and neither is entered in views.
  return ++nextHandle_;
}
bool RecordingHost::ReadProgramText(std::string_view path, std::string& text) {
  Record("ReadProgramText", path);
  const auto found = programFiles.find(std::string(path));
  // The qualified name calls the base version directly, which reads the disk; a plain call would
  // come back to this override without end.
  if (found == programFiles.end()) return IViewHost::ReadProgramText(path, text);
  text = found->second;
  return true;
}
void RecordingHost::ShowStopPointBar() { Record("ShowStopPointBar"); }
int RecordingHost::WaitForStopCommand() {
  int command = 0;
  if (!stopCommands.empty()) {
    command = stopCommands.front();
    stopCommands.pop_front();
  }
  // Recorded after the command is chosen, so that the entry shows it. The call returns at once,
  // with 0 when the queue is empty.
  Record("WaitForStopCommand", command);
  return command;
}
void RecordingHost::HideStopPointBar() { Record("HideStopPointBar"); }
void RecordingHost::ActivateMainFrame() { Record("ActivateMainFrame"); }

// --- result windows

std::string RecordingHost::ResultWindowTitle(HostHandle resultWindow) {
  return ViewDocumentTitle(resultWindow);
}
void RecordingHost::SetResultWindowTitle(HostHandle resultWindow, std::string_view title) {
  Record("SetResultWindowTitle", resultWindow, title);
  // Indexing creates the view when the handle is new, so ReadViewText then succeeds for it with an
  // empty text.
  views[resultWindow].title = std::string(title);
}
void RecordingHost::FillVariableLists(HostHandle resultWindow) {
  Record("FillVariableLists", resultWindow);
}
HostHandle RecordingHost::ReportFrame(HostHandle resultWindow) {
  return MadeUpPart(resultWindow, reportFrames_);
}
HostHandle RecordingHost::ReportList(HostHandle reportFrame) {
  return MadeUpPart(reportFrame, reportLists_);
}
// Owner 0 has no part and uses up no handle. Otherwise an owner keeps the part from its first
// request, and the separate maps let one handle own both a frame and a list.
HostHandle RecordingHost::MadeUpPart(HostHandle owner, std::map<HostHandle, HostHandle>& parts) {
  if (owner == 0) return 0;
  auto [entry, added] = parts.try_emplace(owner, 0);
  if (added) entry->second = ++nextHandle_;
  return entry->second;
}
// One sheet serves all report frames, so the handle is ignored here and only recorded by the
// methods that change the sheet.
ReportSheetState RecordingHost::GetReportSheetState(HostHandle) { return sheet; }
void RecordingHost::SetReportSheetCursor(HostHandle reportFrame, int outputRow, int outputColumn) {
  Record("SetReportSheetCursor", reportFrame, outputRow, outputColumn);
  sheet.outputRow = outputRow;
  sheet.outputColumn = outputColumn;
}
void RecordingHost::PutOutputNumber(HostHandle reportFrame, double value) {
  Record("PutOutputNumber", reportFrame, value);
  // The count follows the cursor's row, numbered from 0: output at row 4 makes it 5. The cursor
  // itself does not move.
  sheet.rowCount = sheet.outputRow + 1;
  sheet.justReset = false;
}
void RecordingHost::PutOutputText(HostHandle reportFrame, std::string_view text) {
  Record("PutOutputText", reportFrame, text);
  sheet.rowCount = sheet.outputRow + 1;
  sheet.justReset = false;
}
void RecordingHost::ResetSheet(HostHandle reportFrame) {
  Record("ResetSheet", reportFrame);
  // The values are given by position and so depend on the field order of ReportSheetState.
  sheet = ReportSheetState{0, 0, true, 50};
}
void RecordingHost::ShowMatrix(HostHandle reportFrame, const Matrix& matrix,
                               const CSymbolHouse* house, std::string_view format, int share) {
  // The house is not part of the entry.
  Record("ShowMatrix", reportFrame, matrix, format, share);
}
void RecordingHost::ShowTable(HostHandle reportFrame, const C2DTable& table) {
  Record("ShowTable", reportFrame, table);
}
void RecordingHost::SetReportLastWriter(HostHandle reportFrame, CEnvironmentCore* environment,
                                        CSymbolHouse* house) {
  Record("SetReportLastWriter", reportFrame, environment, house);
}
int RecordingHost::SaveReportToExcel(HostHandle reportFrame, std::string_view path,
                                     bool transposed, int sheetIndex) {
  Record("SaveReportToExcel", reportFrame, path, transposed, sheetIndex);
  // No workbook is written; the call reports 1 whatever the path.
  return 1;
}
void RecordingHost::ShowRegressionResult(HostHandle regressFrame,
                                         const CRegressEquation& equation) {
  Record("ShowRegressionResult", regressFrame, equation);
}
