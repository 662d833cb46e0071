#pragma once
// The host of the workbench: what the core asks of the application goes to
// the main frame's output windows, status bar, progress service and
// message boxes, so the core runs unchanged under the workbench.
#include "host/IHost.h"

class CCorbellineApp;

class GuiHost : public IHost {
 public:
  explicit GuiHost(CCorbellineApp& app) : m_app(app) {}

  // IAppHost
  CSymbolHouse* ProjectDataHouse() override;
  bool GetMainFramePeriod(TimePeriod& period) override;

  // IMessageHost
  void AppendOutputText(HostHandle view, std::string_view text) override;
  void AppendMessageText(HostHandle window, std::string_view text) override;
  void SelectOutputTab(int tab) override;
  void SetStatusText(std::string_view text) override;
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

 private:
  CCorbellineApp& m_app;
};
