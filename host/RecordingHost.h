#pragma once
// A host for tests: keeps every call in order as text, "Name(arg, ...)",
// with texts quoted and escaped ("\r", "\n", "\t", "\\", "\""), numbers in
// decimal and objects as "@" and their address (RecordingHost::Address).
// Answers of questions, cancels and stop commands are set beforehand.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/IHost.h"

class RecordingHost : public IHost {
 public:
  // --- what the test reads
  std::vector<std::string> calls;
  // The recorded calls of one method, in order.
  std::vector<std::string> CallsTo(std::string_view name) const;
  // How an object appears in the record.
  static std::string Address(const void* object);

  // --- what the test sets
  int messageBoxAnswer = -1;          // -1: the box's first button
  std::deque<int> sameNameAnswers;    // taken in order; kSameNameKeep when empty
  int cancelAtPoll = 0;               // CheckCancel answers true at this poll (from 1); 0 never
  int pauseAtPoll = 0;                // TakePauseRequest answers true after this CheckCancel poll
  std::deque<int> stopCommands;       // taken in order; 0 (continue) when empty
  std::map<int, HostHandle> panes;    // open panes by kind; GetOrOpenPane adds missing ones
  std::map<std::string, std::string> programFiles;  // texts by path; others are read from disk
  ReportSheetState sheet;             // the one report sheet, kept as a grid would keep it
  CSymbolHouse* projectDataHouse = nullptr;
  CEnvironmentCore* resultWindowEnvironment = nullptr;
  struct View {
    std::string path;
    std::string title;
    std::string text;
    bool regression = false;
  };
  std::map<HostHandle, View> views;   // views and windows by handle

  // IAppHost
  CSymbolHouse* ProjectDataHouse() override { return projectDataHouse; }
  CEnvironmentCore* ResultWindowEnvironment() override { return resultWindowEnvironment; }

  // IMessageHost
  void AppendOutputText(HostHandle view, std::string_view text) override;
  void AppendMessageText(HostHandle window, std::string_view text) override;
  void ResetOutputHitLine() override;
  void SelectOutputTab(int tab) override;
  void SetStatusText(std::string_view text) override;
  int MessageBox(std::string_view text, int style, int helpId) override;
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
  void UnlockWindowUpdate(HostHandle window) override;
  void LockWindowUpdate(HostHandle window) override;
  HostHandle GetPane(int kind) override;
  HostHandle GetOrOpenPane(int kind) override;
  HostHandle TreeInsertVariableItem(HostHandle parentNode, CVariable& variable,
                                    HostHandle& tree) override;
  void TreeDeleteItemAndEmptyParents(HostHandle node) override;
  HostHandle TreeInsertFileItem(std::string_view path, int category) override;
  HostHandle TreeFindFileItem(std::string_view path) override;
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

  // IViewHost
  void AppendMatrixText(HostHandle view, const Matrix& matrix, int precision) override;
  void InsertBookmarkHeading(HostHandle view, int stringId, int number,
                             std::string_view text) override;
  HostHandle InsertMatrixChart(HostHandle view, const Matrix& matrix, const OutputOptions& options,
                               std::string_view title, bool lineBreak) override;
  void InsertPageBreak(HostHandle view) override;
  void DrawMarginMarks(HostHandle view) override;
  void ShowCharPosition(HostHandle view, int position) override;
  bool IsRegressionView(HostHandle view) override;
  std::string ViewDocumentPath(HostHandle view) override;
  std::string ViewDocumentTitle(HostHandle view) override;
  bool ReadViewText(HostHandle view, std::string& text) override;
  HostHandle OpenProgramFile(std::string_view path) override;
  bool ReadProgramText(std::string_view path, std::string& text) override;
  void ShowStopPointBar() override;
  int WaitForStopCommand() override;
  void HideStopPointBar() override;
  void ActivateMainFrame() override;

  // IResultHost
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

 private:
  template <class... Args>
  void Record(std::string_view name, const Args&... args);

  // The pane of a kind, opened (made up) when missing; not recorded.
  HostHandle OpenedPane(int kind);
  // The one part of an owner window (report frame, report list), made up
  // on first request.
  HostHandle MadeUpPart(HostHandle owner, std::map<HostHandle, HostHandle>& parts);

  bool progressOpen_ = false;
  int polls_ = 0;
  bool pausePending_ = false;
  HostHandle nextHandle_ = 1000;     // handles the host makes up: 1001, 1002, ...
  std::map<std::string, HostHandle, std::less<>> fileItems_;
  std::map<HostHandle, HostHandle> reportFrames_;
  std::map<HostHandle, HostHandle> reportLists_;
};
