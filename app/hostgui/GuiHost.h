/*
 * Declares the host that stands between the core and the application's windows. It holds a
 * reference to the application object and three replaceable delegates, one each for views, results
 * and panes, which start out null and are set after construction. Beside them it keeps a timing
 * flag, a wake-up condition and a thread that together pace the cancel poll. The order of these
 * last members matters, because the thread must end before the things it uses are destroyed.
 */
#pragma once
// The host of the workbench: what the core asks of the application goes to
// the main frame's output windows, status bar, progress service and
// message boxes, so the core runs unchanged under the workbench.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <thread>

#include "host/IHost.h"

class CCorbellineApp;

class GuiHost : public IHost {
 public:
  // Binds the application by reference, so the application object must outlive this host. Nothing
  // else happens here: the ticker thread is not started and the delegates stay null until their
  // setters run.
  explicit GuiHost(CCorbellineApp& app) : m_app(app) {}
  // After the destructor body the members go in reverse order of declaration, so the thread is
  // stopped and joined while the flag and the condition still exist.
  ~GuiHost() override;

  // IAppHost
  CSymbolHouse* ProjectDataHouse() override;
  CEnvironmentCore* ResultWindowEnvironment() override;
  bool GetMainFramePeriod(TimePeriod& period) override;

  // IMessageHost
  void AppendOutputText(HostHandle view, std::string_view text) override;
  void AppendMessageText(HostHandle window, std::string_view text) override;
  void SelectOutputTab(int tab) override;
  void SetStatusText(std::string_view text) override;
  std::string StatusText() override;
  int MessageBox(std::string_view text, int style, int helpId) override;
  // The same-name dialog answers (CSameNameDlg).
  int AskSameName(std::string_view text) override;
  void RedrawMainWindow() override;

  // IProgressHost
  void ShowProgressDialog() override;
  bool IsProgressDialogOpen() override;
  bool CheckCancel() override;
  bool TakePauseRequest() override;
  void CloseProgressDialog() override;
  void ShowRunSummary(int compileErrors, int runErrors, int warnings) override;
  void PumpPendingMessages() override;

  // IPaneHost
  HostHandle GetPane(int kind) override;
  HostHandle GetOrOpenPane(int kind) override;
  void LockWindowUpdate(HostHandle window) override;
  void UnlockWindowUpdate(HostHandle window) override;

  // IViewHost
  void ShowStopPointBar() override;
  int WaitForStopCommand() override;
  void HideStopPointBar() override;
  void ActivateMainFrame() override;
  std::vector<HostHandle> ProgramViews() override;
  bool TakeParseAgainMark(HostHandle view) override;
  std::string ViewDocumentPath(HostHandle view) override;
  std::string ViewDocumentTitle(HostHandle view) override;
  bool ReadViewText(HostHandle view, std::string& text) override;
  bool ReadProgramText(std::string_view path, std::string& text) override;
  bool OpenFileAtPosition(std::string_view path, int position) override;
  void PushCurrentLocation() override;
  void ChooseDefinitionLine(const std::vector<std::string>& lines) override;

  // The calls about windows that the window families answer: each goes to
  // the family installed for it (IWorkbench::Install...Host), else it gets
  // the interface's default answer.
  void SetViewDelegate(IViewHost* host) { m_pViewDelegate = host; }
  // Overwrites the stored pointer and does not delete the former one, as do the setters beside it.
  // Whoever installs a delegate must keep it alive while it is set, or set null before destroying
  // it.
  void SetResultDelegate(IResultHost* host) { m_pResultDelegate = host; }
  void SetPaneDelegate(IPaneHost* host) { m_pPaneDelegate = host; }

  // IViewHost, rich-text views (editor)
  void AppendMatrixText(HostHandle view, const Matrix& matrix, int precision) override;
  void InsertBookmarkHeading(HostHandle view, int stringId, int number,
                             std::string_view text) override;
  HostHandle InsertMatrixChart(HostHandle view, const Matrix& matrix, const OutputOptions& options,
                               std::string_view title, bool lineBreak) override;
  void InsertPageBreak(HostHandle view) override;
  void DrawMarginMarks(HostHandle view) override;
  void ShowCharPosition(HostHandle view, int position) override;
  bool IsRegressionView(HostHandle view) override;
  HostHandle OpenProgramFile(std::string_view path) override;

  // IResultHost (windows)
  std::string ResultWindowTitle(HostHandle resultWindow) override;
  void SetResultWindowTitle(HostHandle resultWindow, std::string_view title) override;
  void FillVariableLists(HostHandle resultWindow) override;
  HostHandle ReportFrame(HostHandle resultWindow) override;
  HostHandle ReportList(HostHandle reportFrame) override;
  ReportSheetState GetReportSheetState(HostHandle reportFrame) override;
  void SetReportSheetCursor(HostHandle reportFrame, int outputRow, int outputColumn) override;
  void PutOutputNumber(HostHandle reportFrame, double value) override;
  void PutOutputText(HostHandle reportFrame, std::string_view text) override;
  void ResetSheet(HostHandle reportFrame) override;
  void ShowMatrix(HostHandle reportFrame, const Matrix& matrix, const CSymbolHouse* house,
                  std::string_view format, int share) override;
  void ShowTable(HostHandle reportFrame, const C2DTable& table) override;
  void SetReportLastWriter(HostHandle reportFrame, CEnvironmentCore* environment,
                           CSymbolHouse* house) override;
  int SaveReportToExcel(HostHandle reportFrame, std::string_view path, bool transposed,
                        int sheetIndex) override;
  void ShowRegressionResult(HostHandle regressFrame, const CRegressEquation& equation) override;

  // IPaneHost, the panes (panes)
  HostHandle TreeInsertVariableItem(HostHandle parentNode, CVariable& variable,
                                    HostHandle& tree) override;
  void TreeDeleteItemAndEmptyParents(HostHandle node) override;
  HostHandle TreeInsertFileItem(std::string_view path, int category) override;
  HostHandle TreeFindFileItem(std::string_view path) override;
  // The list handle is passed by non-const reference, so the call can change the caller's variable
  // as well as return a number.
  int ListInsertVariableItem(CVariable& variable, int flag, HostHandle& list) override;
  bool ListRemoveVariableItem(CVariable& variable) override;
  void ListAddAttributeColumn(std::string_view title, int index) override;
  void ListInsertNamedItem(HostHandle list, std::string_view name, int number, int kind) override;
  void ListDeleteAllItems(HostHandle list) override;
  void SecondListInsertVariable(CVariable& variable) override;
  void SecondListRemoveVariable(CVariable& variable) override;
  void ClearCurrentVariable() override;
  void TableSelectorAddTable(CVariable& table) override;
  void TableSelectorRemoveTable(std::string_view name) override;
  void TableSelectorDeleteComboEntry(std::string_view text) override;

 private:
  CCorbellineApp& m_app;
  // Separate from the constructor, so that creating a host does not by itself create a thread.
  void StartCancelTicker();
  // The cancel poll's ticker: a thread that only sets the flag every 20 ms.
  static constexpr int kCancelPollMs = 20;
  // Atomic because the ticker thread writes it while another thread reads it. It starts as true,
  // so the first look finds a poll due without waiting for a tick. At 20 ms a tick, the thread
  // sets it about 50 times a second.
  std::atomic<bool> m_bPollDue{true};
  // The _any variant has waits that accept a stop token, which lets a stop request end a wait
  // early instead of after the full period. Keep it declared before the thread that waits on it.
  std::condition_variable_any m_tickerWake;
  // A jthread requests stop and joins in its own destructor. Declared after the flag and the
  // condition, it is destroyed before them; moving it above them would let the thread touch
  // members that are already gone.
  std::jthread m_ticker;
  IViewHost* m_pViewDelegate = nullptr;
  IResultHost* m_pResultDelegate = nullptr;
  IPaneHost* m_pPaneDelegate = nullptr;
};
