#include "editor/program/CMathView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <optional>

#include "app/application/WordDocumentText.h"
#include "app/shell/Progress.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/RunResults.h"
#include "app/shell/Workbench.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "app/ui/WaitCursor.h"
#include "app/shell/DocumentManager.h"
#include "editor/logic/KeywordMatch.h"
#include "editor/logic/ProgramConversions.h"
#include "editor/logic/TextLookup.h"
#include "editor/program/CKeywordPopupDlg.h"
#include "editor/program/CMathDoc.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/program/LargeTextView.h"
#include "editor/richtext/CFindReplaceDlg.h"
#include "editor/program/ProgramHighlighter.h"
#include "editor/program/ProgramWindows.h"
#include "host/ProcessState.h"
#include "lang/CompileRun.h"
#include "lang/Environment.h"
#include "lang/EnvironmentReset.h"
#include "lang/LanguageScanner.h"
#include "lang/StopPoints.h"
#include "matrix/SymbolHouse.h"
#include "services/CrossReference.h"
#include "util/DefinitionLine.h"
#include "util/NamesAndFlags.h"

namespace {

constexpr int kSelectionLimit = 100000;
constexpr int kProgramViewKind = 9;

// Sets a flag for the life of the scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = true; }
  ~FlagScope() { m_flag = m_saved; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& m_flag;
  bool m_saved;
};

// A run's printed output goes into the run log as one edit: the run log's
// text is laid out once when the run ends, not after each piece a PRINT
// writes (which grew with the log's length). While the run waits at a stop
// point the edit is closed, so the output so far is laid out and shown.
class OutputBatch {
 public:
  explicit OutputBatch(QTextEdit* log) : m_pLog(log) {
    if (!log) return;
    Open();
    m_watch.setInterval(20);
    QObject::connect(&m_watch, &QTimer::timeout, [this] {
      const bool paused = Process().stoppedEnvironment != nullptr;
      if (paused && m_bOpen) Close();
      if (!paused && !m_bOpen) Open();
    });
    m_watch.start();
  }
  ~OutputBatch() {
    m_watch.stop();
    Close();
  }
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

 private:
  void Open() {
    if (!m_pLog) return;
    m_cursor = QTextCursor(m_pLog->document());
    m_cursor.beginEditBlock();
    m_bOpen = true;
  }
  void Close() {
    // A run log destroyed meanwhile took the cursor's document with it.
    if (m_bOpen) m_cursor.endEditBlock();
    m_bOpen = false;
  }

  QPointer<QTextEdit> m_pLog;
  QTextCursor m_cursor;
  QTimer m_watch;
  bool m_bOpen = false;
};

bool AnyRunUnderWay() { return Process().runFlag != 0 || Process().stoppedEnvironment != nullptr; }

HostHandle HandleOf(QObject* object) { return reinterpret_cast<HostHandle>(object); }

HostHandle DebugOutputHandle() { return HandleOf(Workbench().OutputEdit(0)); }

// The confirmation texts: with a result window activated before, without.
struct Confirmation {
  int command;
  int withWindow;
  int withoutWindow;
};
constexpr Confirmation kConfirmations[] = {
    {10075, 61525, 61526}, {10076, 61527, 61528}, {10073, 61529, 61530}, {32965, 61541, 61542}};

}  // namespace

CMathView::CMathView(CMathDoc* doc, QWidget* parent) : CRightMathView(doc, parent) {
  setObjectName("CMathView");
  setAccessibleName(QString::fromUtf8("程序"));
  m_nViewKind = kProgramViewKind;
  m_pViewOptions = &Workbench().Options().m_mathViewOptions;
  if (doc) doc->m_nProjectList = CMathDoc::kProgramFileList;
  ApplyViewOptions();
  RegisterProgramView(this);
}

CMathView::~CMathView() {
  UnregisterProgramView(this);
  if (CKeywordPopupDlg* popup = CKeywordPopupDlg::Existing(); popup && popup->TargetView() == this) popup->hide();
  // The environment a compile left with the view goes with it.
  m_pEnvironment.reset();
}

HostHandle CMathView::Handle() const { return HandleOf(const_cast<CMathView*>(this)); }

IRunLog* CMathView::RunLog() const { return m_pRunLogWindow ? m_pRunLog : nullptr; }

bool CMathView::IsBusy() const {
  return m_bBusy || (m_pEnvironment && Process().stoppedEnvironment == m_pEnvironment.get());
}

// ---------------------------------------------------------------- ProgramTextView

QString CMathView::programText() const {
  if (!m_pLargeView) return GetWindowText();
  // Lines end with CR LF, as the rich-text document gives its text; built
  // in one pass (a replace of each line end moves the rest of the text
  // again and again: a second for ten megabytes).
  const TextLineStore& store = m_pLargeView->Store();
  QString text(static_cast<qsizetype>(store.Length()) + store.LineCount() - 1, Qt::Uninitialized);
  QChar* out = text.data();
  for (const char16_t c : store.Text()) {
    if (c == u'\n') *out++ = QLatin1Char('\r');
    *out++ = QChar(c);
  }
  return text;
}

void CMathView::setProgramText(const QString& text) {
  // The whole text is coloured once, after it is in and corrected.
  Highlighter()->Suspend();
  SetWindowText(text);
  m_nFirstChangedLine = 0;
  m_nLastChangedLine = GetLineCount() - 1;
  m_bForceFormat = true;
  AutoFormat(false, false);
  m_bForceFormat = false;
  Highlighter()->Resume();
}

bool CMathView::takeParseAgainMark() {
  const bool changed = m_bChanged;
  m_bChanged = false;
  return changed;
}

// ---------------------------------------------------------------- confirmation

QString CMathView::ConfirmationText(int command) const {
  IRunResults* results = RunResults();
  IRunLog* log = results ? results->LastActivatedRunLog() : nullptr;
  for (const Confirmation& c : kConfirmations) {
    if (c.command != command) continue;
    if (!log) return Str(c.withoutWindow);
    QString text = Str(c.withWindow);
    text.replace("%s", log->DocumentName());
    return text;
  }
  return QString();
}

// ---------------------------------------------------------------- compile

CEnvironment* CMathView::PrepareEnvironment(const QString& text) {
  IRunResults* results = RunResults();
  IRunLog* log = results ? results->LastActivatedRunLog() : nullptr;
  m_pRunLog = log;
  m_pRunLogWindow = log ? log->Window() : nullptr;
  // An environment a compile without a run left here goes first.
  m_pEnvironment.reset();
  m_bEnvironmentFromRunLog = false;
  if (log) {
    std::unique_ptr<CEnvironment> kept = log->ReleaseEnvironment();
    if (kept && !m_bNewRun) {
      // A continued run goes on with the data of the last one.
      ResetEnvironment(*kept);
      if (text.isEmpty()) kept->m_strProgramText.clear();
      m_pEnvironment = std::move(kept);
      m_bEnvironmentFromRunLog = true;
    }
    // A new run deletes the kept environment here.
  }
  if (QPlainTextEdit* debug = Workbench().OutputEdit(0)) debug->clear();
  const std::string name = DocumentName().toStdString();
  if (!m_pEnvironment) {
    const std::string whole = text.isEmpty() ? programText().toStdString() : std::string();
    m_pEnvironment = std::make_unique<CEnvironment>(Workbench().ProjectData(), Handle(), 0, DebugOutputHandle(),
                                                    text.toStdString(), 0);
    if (text.isEmpty()) m_pEnvironment->m_strProgramText = whole;
  } else if (m_pEnvironment->m_strProgramText.empty() && text.isEmpty()) {
    m_pEnvironment->m_strProgramText = programText().toStdString();
  }
  CEnvironment* env = m_pEnvironment.get();
  // The window's document names the program's file, whatever the host says.
  if (env->m_strCurrentFile != name) {
    if (!env->m_aSourceFiles.empty() && env->m_aSourceFiles.front() == env->m_strCurrentFile)
      env->m_aSourceFiles.front() = name;
    env->m_strCurrentFile = name;
    env->m_aFilesBeingLoaded = {name};
  }
  env->m_hSourceView = Handle();
  env->m_hOwnerView = Handle();
  env->m_hMessageWindow = DebugOutputHandle();
  env->m_iRunMode = 4;
  env->m_bTrackLocation = 0;
  return env;
}

bool CMathView::Compile(const QString& text, int firstLine, int firstPosition) {
  WaitCursor wait;
  CrossReference().active = false;
  m_nCurrentLinePos = -1;
  DrawMarginMarks();
  Workbench().SetStatusText("Preparing compilation ...");
  CEnvironment* env = PrepareEnvironment(text);
  if (!text.isEmpty()) env->m_strProgramText = text.toStdString();
  // The debug output shows what the compile says.
  Workbench().AppendOutput(0, QString());
  const bool whole = firstLine < 0;
  CompileProgram(*env, whole ? 1 : firstLine, whole ? 0 : firstPosition);
  // The compile's own empty status text came while it counted as running.
  Workbench().SetStatusText(QString());
  m_formatTimer.stop();
  const bool clean = env->m_nCompileErrors <= 0;
  if (!clean) {
    if (m_bEnvironmentFromRunLog && RunLog()) {
      // A continue run's environment goes back to its result window with
      // the data and models of the run before.
      ResetEnvironmentKeepModels(*env);
      RunLog()->AdoptEnvironment(std::move(m_pEnvironment));
    }
    m_pEnvironment.reset();
    m_bEnvironmentFromRunLog = false;
    if (IProgress* progress = Workbench().Progress()) progress->CloseProgressDialog();
  } else {
    std::vector<std::uint16_t> lines(m_arrStopLines.begin(), m_arrStopLines.end());
    ValidateStopPoints(*env, lines, env->NodeChainHead());
    m_arrStopLines = QVector<quint16>(lines.begin(), lines.end());
    DrawMarginMarks();
  }
  setFocus();
  return clean;
}

// ---------------------------------------------------------------- run

void CMathView::PrepareResultView() {
  CEnvironment* env = m_pEnvironment.get();
  IRunResults* results = RunResults();
  IRunLog* log = RunLog();
  if (results && !log) {
    log = results->LastActivatedRunLog();
    if (!log) log = results->OpenNewRunLog();
  }
  m_pRunLog = log;
  m_pRunLogWindow = log ? log->Window() : nullptr;
  if (!log) {
    // Without a result window the printed output goes to the debug output.
    env->m_hOutputRichEdit = DebugOutputHandle();
    return;
  }
  env->m_hOutputRichEdit = log->OutputView();
  if (QWidget* window = log->Window()) {
    // Output stops at once when the window goes during the run.
    disconnect(m_runLogWatch);
    m_runLogWatch = connect(window, &QObject::destroyed, this, [this] {
      if (m_pEnvironment) m_pEnvironment->m_hOutputRichEdit = 0;
    });
    CRightMathView::SetRunLogView(qobject_cast<CRightMathView*>(reinterpret_cast<QObject*>(log->OutputView())));
  }
  log->BeginRun(this, *env);
}

void CMathView::RunProgram() {
  CEnvironment* env = m_pEnvironment.get();
  if (!env) return;
  const int wrap = GetWordWrap();
  SetWordWrap(0);
  WrapChanged();
  // The banners and the program's output are the run's, not edits: while
  // the run flag stands the run log neither tracks them nor formats them
  // afterwards (a formatting would rewrite the printed text's letter case).
  std::optional<RunFlagScope> running(std::in_place);
  PrepareResultView();
  // The run log is drawn once the run has ended (or while it waits at a
  // stop point), not after each line the program prints.
  QPointer<QWidget> output =
      m_pRunLogWindow ? qobject_cast<QWidget*>(reinterpret_cast<QObject*>(env->m_hOutputRichEdit)) : nullptr;
  // A result window opened for this run is drawn once first, so that it
  // does not show what lay on the screen before it.
  if (m_pRunLogWindow && m_pRunLogWindow->isVisible()) m_pRunLogWindow->repaint();
  if (output) output->setUpdatesEnabled(false);
  {
    WaitCursor wait;
    OutputBatch batch(qobject_cast<QTextEdit*>(output.data()));
    RunStatements(*env);
  }
  const int runErrors = env->m_nRunErrors;
  const int warnings = env->m_nWarnings;
  if (output) output->setUpdatesEnabled(true);
  if (IRunLog* log = RunLog()) {
    log->EndRun(runErrors, warnings);
    if (runErrors != 0) {
      if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    } else {
      Workbench().SetStatusText("Concluding...");
      if (auto* frame = qobject_cast<QMdiSubWindow*>(log->Window()); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    }
  }
  WriteRunSummary(*env);
  running.reset();
  if (runErrors > 0) ResetEnvironmentKeepModels(*env);
  if (IRunLog* log = RunLog()) {
    log->AdoptEnvironment(std::move(m_pEnvironment));
    if (runErrors == 0) log->FillVariableLists();
  } else if (RunResults()) {
    // Its result window went during the run: nothing shows the data.
    m_pEnvironment.reset();
  }
  if (m_pEnvironment) m_pEnvironment->m_hOutputRichEdit = 0;
  if (IProgress* progress = Workbench().Progress()) progress->CloseProgressDialog();
  Workbench().SetStatusText(QString());
  DrawMarginMarks();
  SetWordWrap(wrap);
  WrapChanged();
}

void CMathView::FinishRun(int, int) {
  m_bNewRun = true;
  emit runFinished();
  if (m_bCloseAfterRun) {
    m_bCloseAfterRun = false;
    // Closed once the run's frames have unwound.
    QPointer<QWidget> frame = m_pCloseAfterRun;
    m_pCloseAfterRun = nullptr;
    if (frame) QTimer::singleShot(0, frame, [frame] {
      if (frame) frame->close();
    });
  }
}

void CMathView::OnCompile() {
  if (IsBusy() || AnyRunUnderWay()) return;
  FlagScope busy(m_bBusy);
  m_bNewRun = true;
  Compile(QString(), -1, 0);
  if (IProgress* progress = Workbench().Progress()) progress->CloseProgressDialog();
  FinishRun(0, 0);
}

void CMathView::OnRun(bool newRun) {
  // A run is never started from inside another.
  if (IsBusy() || AnyRunUnderWay()) return;
  if (!ConfirmRun(ConfirmationText(newRun ? 10075 : 10076), this)) return;
  {
    FlagScope busy(m_bBusy);
    m_bNewRun = newRun;
    CRightMathView::SetLastRunProgramView(this);
    if (Compile(QString(), -1, 0) && m_pEnvironment && m_pEnvironment->m_nCompileErrors == 0) {
      if (newRun)
        if (IRunLog* log = RunLog()) log->ClearResults();
      RunProgram();
    }
  }
  FinishRun(0, 0);
}

void CMathView::OnRunSelection(bool newRun) {
  if (IsBusy() || AnyRunUnderWay()) return;
  const int a = selectionStart(), b = selectionEnd();
  if (a == b || b - a >= kSelectionLimit) return;
  if (!ConfirmRun(ConfirmationText(newRun ? 10073 : 32965), this)) return;
  {
    FlagScope busy(m_bBusy);
    CRightMathView::SetLastRunProgramView(this);
    m_bNewRun = newRun;
    const int line = m_pLargeView ? m_pLargeView->Store().LineOf(a) : LineFromChar(a);
    QString text = m_pLargeView ? m_pLargeView->SelectedText() : GetTextRange(a, b);
    if (!text.contains('\n')) text.replace('\r', '\n');
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    if (!text.endsWith(';')) text += ';';
    if (Compile(text, line + 1, a) && m_pEnvironment && m_pEnvironment->m_nCompileErrors == 0) {
      if (newRun)
        if (IRunLog* log = RunLog()) log->ClearResults();
      RunProgram();
    }
  }
  FinishRun(0, 0);
}

void CMathView::CancelRunAndClose(QWidget* window) {
  m_bCloseAfterRun = true;
  m_pCloseAfterRun = window ? window : parentWidget();
  if (Process().stoppedEnvironment) {
    Process().stopCommand = 2;  // the stop-point bar's Stop
  } else if (IProgress* progress = Workbench().Progress()) {
    progress->RequestCancel();
  }
}

// ---------------------------------------------------------------- stop lines

bool CMathView::SetStopPointInPausedRun(int line, bool set) {
  auto* paused = dynamic_cast<CEnvironment*>(Process().stoppedEnvironment);
  if (!paused) return true;
  auto found = paused->m_CompiledFiles.find(NormalizeName(DocumentName().toStdString()));
  if (found == paused->m_CompiledFiles.end() || paused->m_nCompileErrors > 0) return true;
  return SetStopPointAtLine(found->second, line, set ? 1 : 0);
}

void CMathView::OnInsertStopLine() {
  const int line = LineFromChar(-1);
  const auto mark = static_cast<quint16>(line);
  if (m_arrStopLines.contains(mark)) {
    m_arrStopLines.removeAll(mark);
    SetStopPointInPausedRun(line, false);
  } else if (SetStopPointInPausedRun(line, true)) {
    auto at = std::upper_bound(m_arrStopLines.begin(), m_arrStopLines.end(), mark);
    m_arrStopLines.insert(at, mark);
  } else {
    QApplication::beep();
  }
  if (CWordPadDoc* doc = GetDocument(); doc && !doc->GetPathName().isEmpty()) doc->StoreViewMarks(doc->GetPathName());
  setFocus();
  DrawMarginMarks();
}

// ---------------------------------------------------------------- keyword popup

QString CMathView::GetWordBeforeCaret() const {
  const int start = selectionStart();
  const QString before = GetTextRange(std::max(0, start - kWordBeforeCaretLimit), start);
  return QString::fromStdU16String(WordBeforeCaret(before.toStdU16String()));
}

void CMathView::ReplaceWordBeforeCaret(const QString& text) {
  const QString word = GetWordBeforeCaret();
  const int start = selectionStart();
  SetSel(start - static_cast<int>(word.size()), start);
  ReplaceSel(text, true);
}

void CMathView::ShowKeywordPopup() { CKeywordPopupDlg::Instance().ShowFor(this); }

void CMathView::keyPressEvent(QKeyEvent* event) {
  CKeywordPopupDlg* shown = CKeywordPopupDlg::Existing();
  if (!shown || !shown->isVisible() || shown->TargetView() != this) {
    CRightMathView::keyPressEvent(event);
    return;
  }
  CKeywordPopupDlg& popup = *shown;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      popup.OnOK();
      return;
    case Qt::Key_Space:
    case Qt::Key_Equal:
      popup.hide();
      CRightMathView::keyPressEvent(event);
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      popup.PassKey(event);
      return;
    case Qt::Key_Escape:
      popup.hide();
      return;
    default:
      CRightMathView::keyPressEvent(event);
      popup.SelectMatching(GetWordBeforeCaret());
      return;
  }
}

void CMathView::focusOutEvent(QFocusEvent* event) {
  CRightMathView::focusOutEvent(event);
  CKeywordPopupDlg* popup = CKeywordPopupDlg::Existing();
  QWidget* focus = QApplication::focusWidget();
  if (popup && popup->isVisible() && focus != this && !popup->isAncestorOf(focus) && focus != popup) popup->hide();
}

// ---------------------------------------------------------------- conversions

void CMathView::OnConvertText(int id) {
  QString text = m_pLargeView ? m_pLargeView->SelectedText() : GetSelText();
  text.replace("\r\n", "\r").replace('\n', '\r');
  const ConversionResult result =
      ConvertProgramText(text.toStdU16String(), static_cast<ProgramConversion>(id - 33026));
  if (result.nothingSelected) return;
  if (result.text.empty()) {
    ShowMessageBox("Select text has no contents after change", kIconInformation, this);
    return;
  }
  CDocManager* documents = Workbench().Documents();
  auto* doc = documents ? qobject_cast<CWordPadDoc*>(documents->OpenNewDocument(kSlotProgram)) : nullptr;
  if (auto* target = doc ? dynamic_cast<ProgramTextView*>(doc->GetFirstView()) : nullptr)
    target->setProgramText(QString::fromStdU16String(result.text));
}

// ---------------------------------------------------------------- commands

bool CMathView::HandleProgramCommand(int id) {
  switch (id) {
    case 10049: OnCompile(); return true;
    case 10075: OnRun(true); return true;
    case 10076: OnRun(false); return true;
    case 10073: OnRunSelection(true); return true;
    case 32965: OnRunSelection(false); return true;
    case 10215: OnInsertStopLine(); return true;
    case 10107: ShowKeywordPopup(); return true;
    case 33026:
    case 33027:
    case 33028: OnConvertText(id); return true;
    case 10056:
      if (CWordPadDoc* doc = GetDocument(); doc && !doc->GetPathName().isEmpty())
        OpenWithDefaultProgram(doc->GetPathName(), doc->GetTitle());
      return true;
    default: return CRightMathView::handleCommand(id);
  }
}

bool CMathView::UpdateProgramCommand(int id, CommandState& state) {
  const bool idle = !IsBusy() && !AnyRunUnderWay();
  switch (id) {
    case 10049:
    case 10075:
    case 10076:
      state.enabled = idle;
      return true;
    case 10073:
    case 32965: {
      const int a = selectionStart(), b = selectionEnd();
      state.enabled = idle && a != b && b - a < kSelectionLimit;
      return true;
    }
    case 33026:
    case 33027:
    case 33028:
      state.enabled = selectionStart() != selectionEnd();
      return true;
    case 10056:
      state.enabled = GetDocument() && !GetDocument()->GetPathName().isEmpty();
      return true;
    case 10215:
    case 10107:
      return true;
    default: return CRightMathView::updateCommand(id, state);
  }
}

// ---------------------------------------------------------------- a large program text

namespace {

enum : int { kFind = 1166, kReplace = 57636, kRepeat = 57638 };

// The commands of the view that work on a large text as on any: compile,
// run and continue (the whole text or the selection), the conversions of
// the selection, open with the default program, find and replace.
bool KeptForLargeText(int id) {
  switch (id) {
    case 10049:
    case 10075:
    case 10076:
    case 10073:
    case 32965:
    case 33026:
    case 33027:
    case 33028:
    case 10056:
    case kFind:
    case kReplace:
    case kRepeat: return true;
    default: return false;
  }
}

}  // namespace

bool CMathView::handleCommand(int id) {
  if (m_pLargeView) {
    if (m_pLargeView->handleCommand(id)) return true;
    if (id == kFind || id == kReplace) {
      CFindReplaceDlg::Show(this, id == kReplace, m_pLargeView->HasSelection() ? m_pLargeView->SelectedText() : m_strFind);
      return true;
    }
    if (!KeptForLargeText(id)) {
      // Disabled (see updateCommand): taken, and nothing done.
      CommandState state;
      return UpdateProgramCommand(id, state);
    }
  }
  return HandleProgramCommand(id);
}

bool CMathView::updateCommand(int id, CommandState& state) {
  if (m_pLargeView) {
    if (m_pLargeView->updateCommand(id, state)) return true;
    if (!KeptForLargeText(id)) {
      // The view's commands of rich text (formats, objects, printing) and
      // of line marks have nothing to work on in a large text.
      if (!UpdateProgramCommand(id, state)) return false;
      state.enabled = false;
      state.checked = false;
      return true;
    }
  }
  return UpdateProgramCommand(id, state);
}

void CMathView::OnDocumentLoaded(int kind) {
  CRightMathView::OnDocumentLoaded(kind);
  ShowLargeText();
}

void CMathView::ShowLargeText() {
  TextLineStore* store = GetDocument() ? GetDocument()->LargeText() : nullptr;
  if (!store) return;
  if (m_pLargeView) {
    m_pLargeView->TextReplaced();
    return;
  }
  const qreal tabStop = m_pViewOptions && m_pViewOptions->w4 > 0 ? m_pViewOptions->w4 * logicalDpiX() / 25.4 : 0;
  m_pLargeView = new LargeTextView(*store, document()->defaultFont(), tabStop, this);
  m_pLargeView->SetCategoryColors(Highlighter()->CategoryColors());
  m_pLargeView->SetDataNameTest([](std::string_view upper) {
    CSymbolHouse* data = Workbench().ProjectData();
    return data && data->GetVariable(upper) != nullptr;
  });
  m_pLargeView->SetBackground([this] { return BackgroundColor(); });
  m_pLargeView->SetContextMenu([this] { return CreateContextMenu(); });
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pLargeView->setGeometry(rect());
  setFocusProxy(m_pLargeView);
  // Nothing is dropped into the empty rich-text document: files go on to
  // the main window.
  setAcceptDrops(false);
  viewport()->setAcceptDrops(false);
  m_pLargeView->show();
  m_pLargeView->raise();
  connect(m_pLargeView, &LargeTextView::textChanged, this, [this] {
    if (CWordPadDoc* doc = GetDocument(); doc && doc->LargeText()) doc->SetModifiedFlag(doc->LargeText()->IsModified());
    // The cross-reference leaves a text this long out; reading it for
    // nothing after each edit would cost a copy of the whole text.
    if (m_pLargeView->Store().LineCount() < static_cast<int>(CCrossReference::kParseLineLimit)) setParseAgainMark();
  });
  connect(m_pLargeView, &LargeTextView::selectionChanged, this, &CMathView::ShowLargeTextStatus);
  // The format bar's find and target follow the view that had the focus last.
  connect(m_pLargeView, &LargeTextView::focusEntered, this, [this] { Workbench().SetLastFocusedView(this); });
}

void CMathView::ShowLargeTextStatus() {
  if (!m_pLargeView || !m_pLargeView->hasFocus()) return;
  const TextLineStore& store = m_pLargeView->Store();
  const int a = m_pLargeView->SelectionStart(), b = m_pLargeView->SelectionEnd();
  SelectionLineInfo info;
  info.start = a;
  info.end = b;
  info.lineCount = store.LineCount();
  info.firstLine = store.LineOf(a);
  info.startColumn = a - store.LineStart(info.firstLine);
  // A selection that ends at a line's start does not reach into that line.
  const int lastLine = b > a && b == store.LineStart(store.LineOf(b)) ? store.LineOf(b) - 1 : store.LineOf(b);
  info.lines = std::max(1, lastLine - info.firstLine + 1);
  info.breaks = store.LineOf(b) - info.firstLine;
  info.endColumn = info.lines == 1 && info.breaks == 0 ? b - store.LineStart(info.firstLine)
                                                        : std::min(b, store.LineEnd(lastLine)) - store.LineStart(lastLine);
  info.linesBelow = info.lineCount - info.lines - info.firstLine;
  Workbench().SetStatusPane1Text(LineColumnText(info));
}

QString CMathView::nameAtCursor(QString* locationLine) const {
  if (!m_pLargeView) return CRightMathView::nameAtCursor(locationLine);
  // The word around the caret, looked for as far as the rich-text view looks.
  constexpr int kReach = 20;
  const TextLineStore& store = m_pLargeView->Store();
  const int caret = m_pLargeView->SelectionStart();
  int left = 0, right = 0;
  const QString word = QString::fromStdU16String(
      WordAround(store.Range(std::max(0, caret - kReach), caret), store.Range(caret, caret + kReach), left, right));
  if (!word.isEmpty() && locationLine && GetDocument()) {
    const QString path = GetDocument()->GetPathName().isEmpty() ? GetDocument()->GetTitle() : GetDocument()->GetPathName();
    *locationLine = QString::fromStdString(FormatDefinitionLine("strEqua", "name", path.toStdString(), -1, caret));
  }
  return word;
}

void CMathView::DrawMarginMarks() {
  CRightMathView::DrawMarginMarks();
  // The background follows the run state.
  if (m_pLargeView) m_pLargeView->viewport()->update();
}

void CMathView::resizeEvent(QResizeEvent* event) {
  CRightMathView::resizeEvent(event);
  if (m_pLargeView) m_pLargeView->setGeometry(rect());
}

QVector<quint16>* CMathView::LineMarks(LineMarkKind kind) {
  return m_pLargeView ? nullptr : CRightMathView::LineMarks(kind);
}

void CMathView::showCharPosition(int position) {
  if (m_pLargeView)
    m_pLargeView->SetSelection(position, position, true);
  else
    ShowCharPosition(position);
}

int CMathView::selectionStart() const {
  return m_pLargeView ? m_pLargeView->SelectionStart() : CRightMathView::selectionStart();
}

int CMathView::selectionEnd() const {
  return m_pLargeView ? m_pLargeView->SelectionEnd() : CRightMathView::selectionEnd();
}

void CMathView::setSelectionRange(int start, int end) {
  if (m_pLargeView)
    m_pLargeView->SetSelection(start, end);
  else
    CRightMathView::setSelectionRange(start, end);
}

bool CMathView::FindText(const QString& text, bool matchCase, bool wholeWord) {
  if (!m_pLargeView) return CRightMathView::FindText(text, matchCase, wholeWord);
  if (text.isEmpty()) return false;
  RememberFind(text, matchCase, wholeWord);
  return m_pLargeView->FindNext(text, matchCase, wholeWord);
}

bool CMathView::OnReplaceSel(const QString& find, bool next, bool matchCase, bool wholeWord,
                             const QString& replace) {
  if (!m_pLargeView) return CRightMathView::OnReplaceSel(find, next, matchCase, wholeWord, replace);
  m_nReplaceCount = -1;
  RememberReplace(find, replace, matchCase, wholeWord);
  const QString selected = m_pLargeView->SelectedText();
  if (m_pLargeView->HasSelection() && selected.size() == find.size() &&
      selected.compare(find, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
    m_pLargeView->ReplaceSelection(replace);
  if (!next) return true;
  if (FindText(find, matchCase, wholeWord)) return true;
  OnTextNotFound(find);
  return false;
}

int CMathView::OnReplaceAll(const QString& find, const QString& replace, bool matchCase, bool wholeWord) {
  if (!m_pLargeView) return CRightMathView::OnReplaceAll(find, replace, matchCase, wholeWord);
  if (find.isEmpty()) return 0;
  RememberReplace(find, replace, matchCase, wholeWord);
  WaitCursor wait;
  const TextLineStore& store = m_pLargeView->Store();
  // A selection across lines is the scope; anything else the whole text.
  const bool wholeText = store.LineOf(m_pLargeView->SelectionStart()) == store.LineOf(m_pLargeView->SelectionEnd());
  m_nReplaceCount = m_pLargeView->ReplaceAll(find, replace, matchCase, wholeWord, wholeText);
  const int count = m_nReplaceCount;
  if (!m_bQuietReplace) {
    if (wholeText || count == 0)
      OnTextNotFound(find);
    else
      OnTextNotFoundInSelection(find, count);
  }
  m_nReplaceCount = -1;
  return count;
}
