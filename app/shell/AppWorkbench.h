/*
 * Declares the IWorkbench implementation that stands between the windows and the application.
 * Windows call the interface, and each call is answered from the application object or from the
 * main frame it currently has. Since the frame can be absent, callers must expect null from the
 * methods that return panes, actions, edits or the progress object, and false from the commands.
 */
#pragma once
// The workbench that the windows see, over the application and its main
// frame: installed at start-up once the frame exists.
#include "app/shell/Workbench.h"

#include <QPointer>
#include <QWidget>

class CCorbellineApp;

class AppWorkbench : public IWorkbench {
 public:
  // Keeps a reference and takes no ownership: the application must outlive this object.
  explicit AppWorkbench(CCorbellineApp& app) : m_app(app) {}

  CAppOptions& Options() override;
  Profile& Settings() override;
  QWidget* MainWindow() override;
  bool IsCalculationRunning() override;
  void PublishCoreOptions() override;

  QWidget* GetPane(int kind) override;
  QWidget* GetOrOpenPane(int kind) override;
  void SetPaneFactory(int kind, PaneFactory factory) override;
  // The new child deletes itself on closing, and the widget with it.
  QMdiSubWindow* AddChildFrame(QWidget* frame) override;
  QWidget* ActiveChildFrame() override;
  void SetCurrentFrame(int kind, QMdiSubWindow* frame) override;
  QAction* Action(int id) override;
  bool SendCommand(int id) override;
  void AddCommandTarget(CommandTarget* target) override;
  void RemoveCommandTarget(CommandTarget* target) override;

  QPlainTextEdit* OutputEdit(int index) override;
  void ReplaceOutputEdit(int index, QPlainTextEdit* edit) override;
  void AppendOutput(int index, const QString& text) override;
  void SetStatusText(const QString& text) override;
  QString StatusText() override;

  IProgress* Progress() override;

  CDocManager* Documents() override;
  ProjectDocument* Project() override;
  bool LoadProjectDataFile(const QString& path) override;
  CSymbolHouse* ProjectData() override;
  Document* OpenFile(const QString& path) override;

  void InstallViewHost(IViewHost* host) override;
  void InstallResultHost(IResultHost* host) override;
  void InstallPaneHost(IPaneHost* host) override;

  // rich-text documents and views
  bool PromptForSaveName(const Document& doc, int& type, QString& name, bool& saveAs,
                         const QString& proposal, bool replace) override;
  bool OpenNormally() override;
  void AddToRecentFileList(int list, const QString& path) override;
  const LengthUnitTable& Units() override;
  void AddPrinterWindow(QObject* window) override;
  void RemovePrinterWindow(QObject* window) override;
  void NotifyPrinterChanged(bool takeDefaultPrinter) override;
  void SetLastFocusedView(QWidget* view) override;
  QWidget* LastFocusedView() override;
  // On success the old bar is scheduled for deletion, so callers must drop their own pointers to
  // it.
  void ReplaceToolBar(int id, QToolBar* bar) override;
  void ShowContextHelp(int helpContextId) override;
  QStringList TextHistory(int list) override;
  void AddTextHistory(int list, const QString& text) override;

  // True only when the frame exists and its common period is switched on; otherwise period is not
  // written.
  bool CommonTimePeriod(TimePeriod& period) override;
  int PriorityData() override;
  bool TipsOn() override;
  CUiEvaluation* Evaluation() override;
  QString DefinitionText(const QString& name) override;
  bool JumpToDefinition(const QString& name, int block) override;
  void SetStatusPane1Text(const QString& text) override;
  void ShowOptionsSheet(int page) override;
  void SetInfoTips(QWidget* textTip, QWidget* chartTip) override;
  void SetVariableShower(std::function<bool(CVariable* variable)> shower) override;

 private:
  CCorbellineApp& m_app;
  // A guarded pointer: when the view is destroyed it becomes null by itself, so LastFocusedView
  // gives null, not a dangling address, and views need not sign off.
  QPointer<QWidget> m_pLastFocusedView;
};
