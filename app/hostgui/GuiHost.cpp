/*
 * Connects the calculation side to the Qt windows: it turns host calls into actions on the main
 * frame, the documents and the panes. Windows travel as HostHandle values, which hold the address
 * of the window's QObject part, with 0 for none. Most frame calls look the main frame up anew and
 * do nothing, or return an empty result, when there is none. Calls about views, results and panes
 * go to a delegate if one is set, else to the interface's own default. A background ticker limits
 * how often CheckCancel really polls.
 */
#include "app/hostgui/GuiHost.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextCursor>
#include <chrono>
#include <mutex>

#include "app/application/CCorbellineApp.h"
#include "app/docs/CSetDoc.h"
#include "app/commands/CommandRouter.h"
#include "app/shell/Document.h"
#include "lang/Environment.h"
#include "services/CrossReference.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/ProgressService.h"
#include "app/shell/RunResults.h"
#include "app/ui/CSameNameDlg.h"
#include "app/ui/MessageBox.h"
#include "matrix/TimePeriod.h"

namespace {

QString FromUtf8(std::string_view text) {
  // A string_view need not end in a zero byte, so its length is passed along.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Appends at the end of a plain-text or rich-text window without an undo
// step; "\r\n" line ends become one line break.
template <class Edit>
void AppendAtEnd(Edit* edit, std::string_view text) {
  if (!edit) return;
  QString s = FromUtf8(text);
  // The pair has to be replaced before the single "\r": in the other order "a\r\nb" would become
  // "a\n\nb", with an empty line between.
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  // The caller's setting is put back after the insertion. Qt clears the undo stack when undo is
  // switched off, so earlier steps go as well.
  bool undo = edit->isUndoRedoEnabled();
  edit->setUndoRedoEnabled(false);
  // A separate cursor does the insertion, so text the user has selected is not replaced; the
  // visible cursor is moved afterwards to scroll to the new end.
  QTextCursor cursor(edit->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(s);
  edit->setUndoRedoEnabled(undo);
  edit->moveCursor(QTextCursor::End);
}

}  // namespace

GuiHost::~GuiHost() {
  if (m_ticker.joinable()) {
    // The stop request wakes the ticker's wait through its stop token, so shutting down need not
    // sit out the current interval.
    m_ticker.request_stop();
    m_tickerWake.notify_all();
  }
}

void GuiHost::StartCancelTicker() {
  m_ticker = std::jthread([this](std::stop_token stop) {
    // The mutex guards no data; the condition variable merely needs a lock to wait on, so a local
    // one will do.
    std::mutex mutex;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
      // The predicate is always false, so a stray wake-up does not end the wait: it lasts the
      // whole interval unless a stop is requested.
      m_tickerWake.wait_for(lock, stop, std::chrono::milliseconds(kCancelPollMs), [] { return false; });
      // Relaxed order is enough because the flag stands alone and publishes no other data to the
      // reading thread.
      m_bPollDue.store(true, std::memory_order_relaxed);
    }
  });
}

CEnvironmentCore* GuiHost::ResultWindowEnvironment() {
  // The result window activated last is the current one: its kept run
  // environment gives the result and model data of tips and the browser.
  IRunResults* results = RunResults();
  IRunLog* log = results ? results->LastActivatedRunLog() : nullptr;
  // Null means no result window was activated or its log has no environment, so callers have to
  // test the result.
  return log ? log->Environment() : nullptr;
}

CSymbolHouse* GuiHost::ProjectDataHouse() {
  CSetDoc* doc = m_app.GetProjectDoc();
  // This hands out the document's own object, not a copy, and null without a project document.
  return doc ? &doc->GetDataHouse() : nullptr;
}

bool GuiHost::GetMainFramePeriod(TimePeriod& period) {
  CMainFrame* frame = m_app.GetMainFrame();
  // On false the caller's period is left untouched, so a value set beforehand stays in force.
  if (!frame || !frame->m_bTimeEnable) return false;
  const auto& t = frame->m_Time;
  period = TimePeriod(t[0], t[1], t[2], t[3], t[4]);
  return true;
}

void GuiHost::AppendOutputText(HostHandle view, std::string_view text) {
  // Program output goes to the view the run names; without one it goes to
  // the debug output, so nothing printed is lost.
  if (auto* edit = dynamic_cast<QPlainTextEdit*>(reinterpret_cast<QObject*>(view))) {
    AppendAtEnd(edit, text);
    return;
  }
  if (auto* rich = dynamic_cast<QTextEdit*>(reinterpret_cast<QObject*>(view))) {
    AppendAtEnd(rich, text);
    return;
  }
  if (CMainFrame* frame = m_app.GetMainFrame()) AppendAtEnd(frame->OutputEdit(0), text);
}

void GuiHost::AppendMessageText(HostHandle window, std::string_view text) {
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame) return;
  QPlainTextEdit* edit = nullptr;
  for (int i = 0; i < 3; ++i)
    if (reinterpret_cast<HostHandle>(static_cast<QObject*>(frame->OutputEdit(i))) == window)
      edit = frame->OutputEdit(i);
  AppendAtEnd(edit ? edit : frame->OutputEdit(0), text);
}

void GuiHost::SelectOutputTab(int tab) {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->outputTabs()->setCurrentIndex(tab);
}

void GuiHost::SetStatusText(std::string_view text) { m_app.SetStatusText(FromUtf8(text)); }
std::string GuiHost::StatusText() { return m_app.GetStatusText().toStdString(); }

int GuiHost::MessageBox(std::string_view text, int style, int helpId) {
  return ShowMessageBox(FromUtf8(text), style);
}

int GuiHost::AskSameName(std::string_view text) {
  // The message is set in the font of the mini data tip.
  QFont font;
  // The default font stays when there is no frame or its tip has not been made.
  if (CMainFrame* frame = m_app.GetMainFrame())
    if (frame->m_pTip1) font = frame->m_pTip1->font();
  return AskSameNameQuestion(m_app.profile(), FromUtf8(text), font);
}

void GuiHost::RedrawMainWindow() {
  // repaint() draws at once; update() would wait for an event loop that a long calculation may not
  // reach for some time.
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->repaint();
}

void GuiHost::ShowProgressDialog() {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->ShowProgressDialog();
}

bool GuiHost::IsProgressDialogOpen() {
  CMainFrame* frame = m_app.GetMainFrame();
  return frame && frame->progress().IsProgressDialogOpen();
}

bool GuiHost::CheckCancel() {
  // Without a main frame there is no dialog to press, so the work is never cancelled from here.
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame) return false;
  // A run asks before every statement; the user's input is looked at when
  // the ticker says 20 ms have passed, since handling the events (or only
  // reading a clock) each time would cost a run of short statements more
  // than its statements cost.
  if (!m_ticker.joinable()) StartCancelTicker();
  // A plain read while nothing is due: no locked instruction per statement.
  if (!m_bPollDue.load(std::memory_order_relaxed)) return false;
  // The flag is cleared before the poll, so a tick that arrives while events are being handled
  // stays due for the next call. A thousand calls within one interval cost a thousand plain reads
  // and at most a poll or so.
  m_bPollDue.store(false, std::memory_order_relaxed);
  return frame->CheckCancel();
}

bool GuiHost::TakePauseRequest() {
  CMainFrame* frame = m_app.GetMainFrame();
  return frame && frame->TakePauseRequest();
}

void GuiHost::CloseProgressDialog() {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->CloseProgressDialog();
}

void GuiHost::ShowRunSummary(int compileErrors, int runErrors, int warnings) {
  if (CMainFrame* frame = m_app.GetMainFrame())
    frame->ShowRunSummary(compileErrors, runErrors, warnings);
}

// No input filter is set here, so keys and clicks are handled too. Callers must expect commands to
// run, and windows to close, before this returns.
void GuiHost::PumpPendingMessages() { QCoreApplication::processEvents(); }

HostHandle GuiHost::GetPane(int kind) {
  CMainFrame* frame = m_app.GetMainFrame();
  // GetPane may give null, which the casts carry through as handle 0.
  return frame ? reinterpret_cast<HostHandle>(static_cast<QObject*>(frame->GetPane(kind))) : 0;
}

HostHandle GuiHost::GetOrOpenPane(int kind) {
  CMainFrame* frame = m_app.GetMainFrame();
  // This may create a window, so a call that only wants to know whether the pane exists should use
  // GetPane.
  QWidget* pane = frame ? frame->GetOrOpenPane(kind) : nullptr;
  return pane ? reinterpret_cast<HostHandle>(static_cast<QObject*>(pane)) : 0;
}

void GuiHost::LockWindowUpdate(HostHandle window) {
  // The cast reads the object, so the handle must be 0 or a live window here. The window stays
  // frozen until UnlockWindowUpdate gets the same handle.
  if (auto* w = qobject_cast<QWidget*>(reinterpret_cast<QObject*>(window)))
    w->setUpdatesEnabled(false);
}

void GuiHost::UnlockWindowUpdate(HostHandle window) {
  // The handle may name a window that is gone: only the live main frame's
  // panes are unlocked through it.
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame || !window) return;
  // Addresses are compared instead of following the handle. The main frame is not among its own
  // children, which is why it has a test of its own below.
  for (QWidget* w : frame->findChildren<QWidget*>())
    if (reinterpret_cast<HostHandle>(static_cast<QObject*>(w)) == window) w->setUpdatesEnabled(true);
  if (reinterpret_cast<HostHandle>(static_cast<QObject*>(frame)) == window)
    frame->setUpdatesEnabled(true);
}

void GuiHost::ShowStopPointBar() {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->ShowPauseBar();
}

int GuiHost::WaitForStopCommand() {
  CMainFrame* frame = m_app.GetMainFrame();
  // Without a frame the answer is 0 at once, with no waiting.
  return frame ? frame->WaitForStopCommand() : 0;
}

void GuiHost::HideStopPointBar() {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->HidePauseBar();
}

void GuiHost::ActivateMainFrame() {
  if (CMainFrame* frame = m_app.GetMainFrame()) {
    // The frame is drawn before it is activated, so it does not come forward with stale contents.
    frame->repaint();
    frame->activateWindow();
  }
}

// ---------------------------------------------------------------- program views

namespace {

// Going through QObject matters because QWidget has more than one base class, and another base's
// address could differ. Handle 0 gives null, which the callers below accept.
QWidget* ViewOf(HostHandle view) { return qobject_cast<QWidget*>(reinterpret_cast<QObject*>(view)); }

Document* DocumentOf(HostHandle view) {
  // Null covers both a handle that is no document view and a view that has no document at the
  // moment.
  auto* shown = dynamic_cast<DocumentView*>(ViewOf(view));
  return shown ? shown->viewDocument() : nullptr;
}

}  // namespace

std::vector<HostHandle> GuiHost::ProgramViews() {
  std::vector<HostHandle> views;
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame) return views;
  // Sub-windows come in creation order, Qt's default, whichever is active. A sub-window without an
  // inner widget fails the cast and is left out.
  for (QMdiSubWindow* child : frame->mdiArea()->subWindowList())
    if (dynamic_cast<ProgramTextView*>(child->widget()))
      views.push_back(reinterpret_cast<HostHandle>(static_cast<QObject*>(child->widget())));
  return views;
}

bool GuiHost::TakeParseAgainMark(HostHandle view) {
  auto* program = dynamic_cast<ProgramTextView*>(ViewOf(view));
  // The mark is asked for only when the handle is a program view; for other windows the answer is
  // false.
  return program && program->takeParseAgainMark();
}

std::string GuiHost::ViewDocumentPath(HostHandle view) {
  Document* doc = DocumentOf(view);
  return doc ? doc->GetPathName().toStdString() : std::string();
}

std::string GuiHost::ViewDocumentTitle(HostHandle view) {
  Document* doc = DocumentOf(view);
  return doc ? doc->GetTitle().toStdString() : std::string();
}

bool GuiHost::ReadViewText(HostHandle view, std::string& text) {
  auto* program = dynamic_cast<ProgramTextView*>(ViewOf(view));
  // On false the caller's text is left as it was, so the result tells an empty program from a
  // window that is not one.
  if (!program) return false;
  text = program->programText().toStdString();
  return true;
}

bool GuiHost::ReadProgramText(std::string_view path, std::string& text) {
  // An open window's text is newer than its file.
  const QString wanted = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
  // Unsaved edits are therefore what gets read. Paths are compared exactly, including case, so a
  // different spelling of the same file misses the open window; of several matches the first
  // created wins.
  for (HostHandle view : ProgramViews()) {
    Document* doc = DocumentOf(view);
    if (doc && doc->GetPathName() == wanted) return ReadViewText(view, text);
  }
  // The program windows' family reads a rich-text file as its plain text.
  if (m_pViewDelegate) return m_pViewDelegate->ReadProgramText(path, text);
  return IViewHost::ReadProgramText(path, text);
}

bool GuiHost::OpenFileAtPosition(std::string_view path, int position) {
  return m_app.OpenFileAtPosition(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())), position);
}

void GuiHost::PushCurrentLocation() { m_app.PushNavigationEntry(m_app.m_strCurrentLocation); }

void GuiHost::ChooseDefinitionLine(const std::vector<std::string>& lines) {
  // There are three choices in order: the delegate, the application's callback, and the direct
  // jump. Exactly one of them acts.
  if (m_pViewDelegate) {
    m_pViewDelegate->ChooseDefinitionLine(lines);
    return;
  }
  if (m_app.chooseDefinitionLine) {
    QStringList texts;
    for (const std::string& line : lines) texts << QString::fromStdString(line);
    m_app.chooseDefinitionLine(texts);
    return;
  }
  // Without a window family to offer the choice, the definition collected
  // last opens.
  JumpToDefinitionLine(lines, 0);
}

// ---------------------------------------------------------------- calls the window families answer

void GuiHost::AppendMatrixText(HostHandle view, const Matrix& matrix, int precision) {
  // This pattern repeats in the calls below. The default is named with its interface because an
  // unqualified call would reach this override again and never end.
  if (m_pViewDelegate) {
    m_pViewDelegate->AppendMatrixText(view, matrix, precision);
    return;
  }
  IViewHost::AppendMatrixText(view, matrix, precision);
}

void GuiHost::InsertBookmarkHeading(HostHandle view, int stringId, int number, std::string_view text) {
  if (m_pViewDelegate) {
    m_pViewDelegate->InsertBookmarkHeading(view, stringId, number, text);
    return;
  }
  IViewHost::InsertBookmarkHeading(view, stringId, number, text);
}

HostHandle GuiHost::InsertMatrixChart(HostHandle view, const Matrix& matrix, const OutputOptions& options,
                                    std::string_view title, bool lineBreak) {
  // The handle comes back unchanged from whichever side answers, so any handle the delegate
  // returns has to follow the QObject convention used here.
  if (m_pViewDelegate) {
    return m_pViewDelegate->InsertMatrixChart(view, matrix, options, title, lineBreak);
  }
  return IViewHost::InsertMatrixChart(view, matrix, options, title, lineBreak);
}

void GuiHost::InsertPageBreak(HostHandle view) {
  if (m_pViewDelegate) {
    m_pViewDelegate->InsertPageBreak(view);
    return;
  }
  IViewHost::InsertPageBreak(view);
}

void GuiHost::DrawMarginMarks(HostHandle view) {
  if (m_pViewDelegate) {
    m_pViewDelegate->DrawMarginMarks(view);
    return;
  }
  IViewHost::DrawMarginMarks(view);
}

void GuiHost::ShowCharPosition(HostHandle view, int position) {
  if (m_pViewDelegate) {
    m_pViewDelegate->ShowCharPosition(view, position);
    return;
  }
  IViewHost::ShowCharPosition(view, position);
}

bool GuiHost::IsRegressionView(HostHandle view) {
  // A delegate's answer is final: false from it is returned and the default is not asked as well.
  if (m_pViewDelegate) {
    return m_pViewDelegate->IsRegressionView(view);
  }
  return IViewHost::IsRegressionView(view);
}

HostHandle GuiHost::OpenProgramFile(std::string_view path) {
  if (m_pViewDelegate) {
    // A failed opening is not retried by the default, so the caller sees exactly what the delegate
    // returned.
    return m_pViewDelegate->OpenProgramFile(path);
  }
  return IViewHost::OpenProgramFile(path);
}

std::string GuiHost::ResultWindowTitle(HostHandle resultWindow) {
  // Result calls have a delegate of their own, so the result windows can be attached while the
  // view calls still use their defaults, or the other way round.
  if (m_pResultDelegate) {
    return m_pResultDelegate->ResultWindowTitle(resultWindow);
  }
  return IResultHost::ResultWindowTitle(resultWindow);
}

void GuiHost::SetResultWindowTitle(HostHandle resultWindow, std::string_view title) {
  if (m_pResultDelegate) {
    m_pResultDelegate->SetResultWindowTitle(resultWindow, title);
    return;
  }
  IResultHost::SetResultWindowTitle(resultWindow, title);
}

void GuiHost::FillVariableLists(HostHandle resultWindow) {
  if (m_pResultDelegate) {
    m_pResultDelegate->FillVariableLists(resultWindow);
    return;
  }
  IResultHost::FillVariableLists(resultWindow);
}

HostHandle GuiHost::ReportFrame(HostHandle resultWindow) {
  // The frame handle obtained here is the kind of argument the report calls below take, so
  // delegate and default should not be exchanged between the two steps.
  if (m_pResultDelegate) {
    return m_pResultDelegate->ReportFrame(resultWindow);
  }
  return IResultHost::ReportFrame(resultWindow);
}

HostHandle GuiHost::ReportList(HostHandle reportFrame) {
  if (m_pResultDelegate) {
    return m_pResultDelegate->ReportList(reportFrame);
  }
  return IResultHost::ReportList(reportFrame);
}

ReportSheetState GuiHost::GetReportSheetState(HostHandle reportFrame) {
  if (m_pResultDelegate) {
    return m_pResultDelegate->GetReportSheetState(reportFrame);
  }
  return IResultHost::GetReportSheetState(reportFrame);
}

void GuiHost::SetReportSheetCursor(HostHandle reportFrame, int outputRow, int outputColumn) {
  // Row and column are passed on unchecked; any range test belongs to the receiver.
  if (m_pResultDelegate) {
    m_pResultDelegate->SetReportSheetCursor(reportFrame, outputRow, outputColumn);
    return;
  }
  IResultHost::SetReportSheetCursor(reportFrame, outputRow, outputColumn);
}

void GuiHost::PutOutputNumber(HostHandle reportFrame, double value) {
  if (m_pResultDelegate) {
    m_pResultDelegate->PutOutputNumber(reportFrame, value);
    return;
  }
  IResultHost::PutOutputNumber(reportFrame, value);
}

void GuiHost::PutOutputText(HostHandle reportFrame, std::string_view text) {
  if (m_pResultDelegate) {
    m_pResultDelegate->PutOutputText(reportFrame, text);
    return;
  }
  IResultHost::PutOutputText(reportFrame, text);
}

void GuiHost::ResetSheet(HostHandle reportFrame) {
  if (m_pResultDelegate) {
    m_pResultDelegate->ResetSheet(reportFrame);
    return;
  }
  IResultHost::ResetSheet(reportFrame);
}

void GuiHost::ShowMatrix(HostHandle reportFrame, const Matrix& matrix, const CSymbolHouse* house,
                       std::string_view format, int share) {
  // The matrix goes by reference and is not copied here, so it has to live until the call returns.
  // The house is a pointer and may be null as far as this code is concerned.
  if (m_pResultDelegate) {
    m_pResultDelegate->ShowMatrix(reportFrame, matrix, house, format, share);
    return;
  }
  IResultHost::ShowMatrix(reportFrame, matrix, house, format, share);
}

void GuiHost::ShowTable(HostHandle reportFrame, const C2DTable& table) {
  if (m_pResultDelegate) {
    m_pResultDelegate->ShowTable(reportFrame, table);
    return;
  }
  IResultHost::ShowTable(reportFrame, table);
}

void GuiHost::SetReportLastWriter(HostHandle reportFrame, CEnvironmentCore* environment,
                                  CSymbolHouse* house) {
  if (m_pResultDelegate) {
    m_pResultDelegate->SetReportLastWriter(reportFrame, environment, house);
    return;
  }
  IResultHost::SetReportLastWriter(reportFrame, environment, house);
}

int GuiHost::SaveReportToExcel(HostHandle reportFrame, std::string_view path, bool transposed,
                               int sheetIndex) {
  // The result code passes through untouched, so its meaning is set by the side that saves.
  if (m_pResultDelegate) {
    return m_pResultDelegate->SaveReportToExcel(reportFrame, path, transposed, sheetIndex);
  }
  return IResultHost::SaveReportToExcel(reportFrame, path, transposed, sheetIndex);
}

void GuiHost::ShowRegressionResult(HostHandle regressFrame, const CRegressEquation& equation) {
  if (m_pResultDelegate) {
    m_pResultDelegate->ShowRegressionResult(regressFrame, equation);
    return;
  }
  IResultHost::ShowRegressionResult(regressFrame, equation);
}

HostHandle GuiHost::TreeInsertVariableItem(HostHandle parentNode, CVariable& variable, HostHandle& tree) {
  // tree is a reference that the receiver may set: the caller can get the tree's handle through it
  // as well as the new node's through the return value.
  if (m_pPaneDelegate) {
    return m_pPaneDelegate->TreeInsertVariableItem(parentNode, variable, tree);
  }
  return IPaneHost::TreeInsertVariableItem(parentNode, variable, tree);
}

void GuiHost::TreeDeleteItemAndEmptyParents(HostHandle node) {
  if (m_pPaneDelegate) {
    m_pPaneDelegate->TreeDeleteItemAndEmptyParents(node);
    return;
  }
  IPaneHost::TreeDeleteItemAndEmptyParents(node);
}

HostHandle GuiHost::TreeInsertFileItem(std::string_view path, int category) {
  if (m_pPaneDelegate) {
    return m_pPaneDelegate->TreeInsertFileItem(path, category);
  }
  return IPaneHost::TreeInsertFileItem(path, category);
}

HostHandle GuiHost::TreeFindFileItem(std::string_view path) {
  // A missing delegate and a missing file are not told apart here; the caller gets whatever the
  // answering side returns.
  if (m_pPaneDelegate) {
    return m_pPaneDelegate->TreeFindFileItem(path);
  }
  return IPaneHost::TreeFindFileItem(path);
}

int GuiHost::ListInsertVariableItem(CVariable& variable, int flag, HostHandle& list) {
  if (m_pPaneDelegate) {
    // As with the tree, the list handle is an output passed by reference beside the returned
    // number.
    return m_pPaneDelegate->ListInsertVariableItem(variable, flag, list);
  }
  return IPaneHost::ListInsertVariableItem(variable, flag, list);
}

bool GuiHost::ListRemoveVariableItem(CVariable& variable) {
  if (m_pPaneDelegate) {
    return m_pPaneDelegate->ListRemoveVariableItem(variable);
  }
  return IPaneHost::ListRemoveVariableItem(variable);
}

void GuiHost::ListAddAttributeColumn(std::string_view title, int index) {
  if (m_pPaneDelegate) {
    m_pPaneDelegate->ListAddAttributeColumn(title, index);
    return;
  }
  IPaneHost::ListAddAttributeColumn(title, index);
}

void GuiHost::ListInsertNamedItem(HostHandle list, std::string_view name, int number, int kind) {
  // A report list of a result window belongs to the result windows.
  if (m_pResultDelegate && m_pResultDelegate->ReportListInsertItem(list, name, number, kind)) return;
  if (m_pPaneDelegate) {
    m_pPaneDelegate->ListInsertNamedItem(list, name, number, kind);
    return;
  }
  IPaneHost::ListInsertNamedItem(list, name, number, kind);
}

void GuiHost::ListDeleteAllItems(HostHandle list) {
  // Clearing must ask in the same order as ListInsertNamedItem, so that a list is emptied by the
  // side that filled it.
  if (m_pResultDelegate && m_pResultDelegate->ReportListClear(list)) return;
  if (m_pPaneDelegate) {
    m_pPaneDelegate->ListDeleteAllItems(list);
    return;
  }
  IPaneHost::ListDeleteAllItems(list);
}

void GuiHost::SecondListInsertVariable(CVariable& variable) {
  // The second list is updated by its own calls; nothing here links it to ListInsertVariableItem,
  // so a caller that wants both lists changed has to make both calls.
  if (m_pPaneDelegate) {
    m_pPaneDelegate->SecondListInsertVariable(variable);
    return;
  }
  IPaneHost::SecondListInsertVariable(variable);
}

void GuiHost::SecondListRemoveVariable(CVariable& variable) {
  if (m_pPaneDelegate) {
    m_pPaneDelegate->SecondListRemoveVariable(variable);
    return;
  }
  IPaneHost::SecondListRemoveVariable(variable);
}

void GuiHost::ClearCurrentVariable() {
  if (m_pPaneDelegate) {
    m_pPaneDelegate->ClearCurrentVariable();
    return;
  }
  IPaneHost::ClearCurrentVariable();
}

void GuiHost::TableSelectorAddTable(CVariable& table) {
  // A table is added as a variable but removed by name, so the removal does not need the variable
  // to exist any more.
  if (m_pPaneDelegate) {
    m_pPaneDelegate->TableSelectorAddTable(table);
    return;
  }
  IPaneHost::TableSelectorAddTable(table);
}

void GuiHost::TableSelectorRemoveTable(std::string_view name) {
  if (m_pPaneDelegate) {
    m_pPaneDelegate->TableSelectorRemoveTable(name);
    return;
  }
  IPaneHost::TableSelectorRemoveTable(name);
}

void GuiHost::TableSelectorDeleteComboEntry(std::string_view text) {
  // The text is only a view of the caller's characters, so a receiver that keeps it has to make
  // its own copy.
  if (m_pPaneDelegate) {
    m_pPaneDelegate->TableSelectorDeleteComboEntry(text);
    return;
  }
  IPaneHost::TableSelectorDeleteComboEntry(text);
}
