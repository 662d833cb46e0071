/*
 * Passes the requests of the windows on to the application object or its main frame. The frame is
 * fetched from the application on each call and not stored, so these methods also work while there
 * is none: lookups then give null or false, and registrations are dropped, not queued. Panes,
 * child windows, command targets and tool bars go to the frame; documents, settings, printers and
 * text histories go to the application. The last focused view is the one piece of state kept here.
 */
#include "app/shell/AppWorkbench.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>

#include "app/application/CCorbellineApp.h"
#include "app/docs/CSetDoc.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/ProgressService.h"
#include "app/hostgui/GuiHost.h"
#include "app/ui/HelpBinding.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Str.h"
#include "datafile/InsertVariables.h"

#include "matrix/TimePeriod.h"

CAppOptions& AppWorkbench::Options() { return m_app; }

Profile& AppWorkbench::Settings() { return m_app.profile(); }

QWidget* AppWorkbench::MainWindow() { return m_app.GetMainFrame(); }

bool AppWorkbench::IsCalculationRunning() { return m_app.IsCalculationRunning(); }

void AppWorkbench::PublishCoreOptions() { m_app.PublishCoreOptions(); }

QWidget* AppWorkbench::GetPane(int kind) {
  CMainFrame* frame = m_app.GetMainFrame();
  return frame ? frame->GetPane(kind) : nullptr;
}

QWidget* AppWorkbench::GetOrOpenPane(int kind) {
  CMainFrame* frame = m_app.GetMainFrame();
  return frame ? frame->GetOrOpenPane(kind) : nullptr;
}

void AppWorkbench::SetPaneFactory(int kind, PaneFactory factory) {
  // Without a frame the factory is lost, so it has to be registered once the frame exists.
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->SetPaneFactory(kind, std::move(factory));
}

// Wraps the widget in an MDI child and shows it; gives null, and leaves the widget with the
// caller, when there is no frame or no widget.
QMdiSubWindow* AppWorkbench::AddChildFrame(QWidget* widget) {
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame || !widget) return nullptr;
  QMdiSubWindow* child = frame->mdiArea()->addSubWindow(widget);
  // Closing the child deletes it together with the widget inside, so pointers kept to either must
  // allow for that.
  child->setAttribute(Qt::WA_DeleteOnClose);
  // Ctrl+F4 is the frame's File Close (which closes any active child); the
  // child's own menu keeps its item without a second claim on the key.
  if (QMenu* menu = child->systemMenu())
    for (QAction* act : menu->actions())
      if (act->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))) act->setShortcuts({});
  // A new child follows the maximized state that the frame has recorded.
  if (frame->m_bChildMaximized)
    child->showMaximized();
  else
    child->show();
  return child;
}

// Gives the widget inside the active child, not the QMdiSubWindow that AddChildFrame returned.
QWidget* AppWorkbench::ActiveChildFrame() {
  CMainFrame* frame = m_app.GetMainFrame();
  QMdiSubWindow* child = frame ? frame->mdiArea()->activeSubWindow() : nullptr;
  return child ? child->widget() : nullptr;
}

// Records the current window of its kind in the application; kinds other than 5, 8, 10 and 17 are
// ignored.
void AppWorkbench::SetCurrentFrame(int kind, QMdiSubWindow* frame) {
  switch (kind) {
    case 5: m_app.m_pDataFrame = frame; break;
    case 8: m_app.m_pProgramFrame = frame; break;
    case 10: m_app.m_pResultFrame = frame; break;
    case 17: m_app.m_pRegressFrame = frame; break;
    default: break;
  }
}

QAction* AppWorkbench::Action(int id) {
  CMainFrame* frame = m_app.GetMainFrame();
  return frame ? frame->action(id) : nullptr;
}

bool AppWorkbench::SendCommand(int id) {
  CMainFrame* frame = m_app.GetMainFrame();
  return frame && frame->SendCommand(id);
}

void AppWorkbench::AddCommandTarget(CommandTarget* target) {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->router().AddFamilyTarget(target);
}

void AppWorkbench::RemoveCommandTarget(CommandTarget* target) {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->router().RemoveFamilyTarget(target);
}

QPlainTextEdit* AppWorkbench::OutputEdit(int index) {
  CMainFrame* frame = m_app.GetMainFrame();
  return frame ? frame->OutputEdit(index) : nullptr;
}

void AppWorkbench::ReplaceOutputEdit(int index, QPlainTextEdit* edit) {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->ReplaceOutputEdit(index, edit);
}

// The base class gets the text first, whether or not there is a frame. The rest brings the output
// into view: it shows the bar if there is one and selects the tab whose page is this very edit.
void AppWorkbench::AppendOutput(int index, const QString& text) {
  IWorkbench::AppendOutput(index, text);
  CMainFrame* frame = m_app.GetMainFrame();
  QPlainTextEdit* edit = frame ? frame->OutputEdit(index) : nullptr;
  if (!edit) return;
  if (frame->m_wndOutputBar) frame->m_wndOutputBar->show();
  frame->outputTabs()->setCurrentWidget(edit);
}

void AppWorkbench::SetStatusText(const QString& text) { m_app.SetStatusText(text); }
QString AppWorkbench::StatusText() { return m_app.GetStatusText(); }

IProgress* AppWorkbench::Progress() {
  CMainFrame* frame = m_app.GetMainFrame();
  return frame ? &frame->progress() : nullptr;
}

CDocManager* AppWorkbench::Documents() { return &m_app.docManager(); }

ProjectDocument* AppWorkbench::Project() { return m_app.GetProjectDoc(); }

CSymbolHouse* AppWorkbench::ProjectData() {
  CSetDoc* project = m_app.GetProjectDoc();
  return project ? &project->GetDataHouse() : nullptr;
}

Document* AppWorkbench::OpenFile(const QString& path) { return m_app.OpenDocumentFile(path); }

bool AppWorkbench::LoadProjectDataFile(const QString& path) {
  // Fresh flags for each call, so a choice about equal names made for one file does not carry over
  // to the next, unlike CDocManager::OpenDocumentFile, which shares one set among all files of a
  // request.
  SameNameFlags flags;
  return m_app.OpenDataFile(path, flags);
}

void AppWorkbench::InstallViewHost(IViewHost* host) { m_app.host().SetViewDelegate(host); }

void AppWorkbench::InstallResultHost(IResultHost* host) { m_app.host().SetResultDelegate(host); }

void AppWorkbench::InstallPaneHost(IPaneHost* host) { m_app.host().SetPaneDelegate(host); }

// ---------------------------------------------------------------- rich-text documents and views

bool AppWorkbench::PromptForSaveName(const Document& doc, int& type, QString& name, bool& saveAs,
                                     const QString& proposal, bool replace) {
  return m_app.PromptForSaveName(doc, type, name, saveAs, proposal, replace);
}

bool AppWorkbench::OpenNormally() { return m_app.m_bOpenNormally; }

void AppWorkbench::AddToRecentFileList(int list, const QString& path) { m_app.AddToRecentFileList(list, path); }

const LengthUnitTable& AppWorkbench::Units() { return m_app.m_units; }

// Duplicates are not checked: a window added twice has two entries, and RemovePrinterWindow takes
// out both.
void AppWorkbench::AddPrinterWindow(QObject* window) { m_app.m_printerWindows.emplace_back(window); }

void AppWorkbench::RemovePrinterWindow(QObject* window) {
  auto& windows = m_app.m_printerWindows;
  // The entries are guarded pointers that turn null when their window is deleted. Those are swept
  // out too: removing B from {A, null, B} leaves {A}.
  std::erase_if(windows, [window](const QPointer<QObject>& w) { return !w || w.data() == window; });
}

void AppWorkbench::NotifyPrinterChanged(bool takeDefaultPrinter) { m_app.NotifyPrinterChanged(takeDefaultPrinter); }

void AppWorkbench::SetLastFocusedView(QWidget* view) { m_pLastFocusedView = view; }

QWidget* AppWorkbench::LastFocusedView() { return m_pLastFocusedView; }

// Puts bar in the place of an existing one, taking over its name, title, position and visibility.
// The format bar, id 5069, is the one bar that can be replaced; for another id, or when the frame
// has no such bar yet, nothing happens and bar stays with the caller.
void AppWorkbench::ReplaceToolBar(int id, QToolBar* bar) {
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame || !bar) return;
  QToolBar** slot = id == 5069 ? &frame->m_wndFormatBar : nullptr;
  if (!slot || !*slot) return;
  QToolBar* old = *slot;
  // isHidden tells whether the bar itself was hidden; isVisible would also be false while the main
  // window is not shown yet.
  const bool visible = !old->isHidden();
  bar->setObjectName(old->objectName());
  bar->setWindowTitle(old->windowTitle());
  // The old bar marks the position, so the new one must go in before the old one is removed.
  frame->insertToolBar(old, bar);
  frame->removeToolBar(old);
  // Deletion waits for the event loop, as the call may come from a handler of the old bar.
  old->deleteLater();
  *slot = bar;
  bar->setVisible(visible);
}

void AppWorkbench::ShowContextHelp(int helpContextId) {
  CMainFrame* frame = m_app.GetMainFrame();
  const QString folder = frame ? frame->HelpFolder() : QString();
  // With folder "D:\help" and id 12 this gives "D:\help\cb.chm::/htm/context.htm#12>Window".
  const QString topic = QString("%1\\cb.chm::/htm/context.htm#%2>Window").arg(folder).arg(helpContextId);
  if (!CallHtmlHelp(folder, topic)) ShowMessageBox(Str(64002), kIconInformation, frame);
}

QStringList AppWorkbench::TextHistory(int list) {
  QStringList texts;
  // Lists are numbered 0 to 3; another number gives an empty history.
  if (list < 0 || list > 3) return texts;
  for (const std::string& text : m_app.m_mruTextLists.List(list)) texts << QString::fromStdString(text);
  return texts;
}

void AppWorkbench::AddTextHistory(int list, const QString& text) { m_app.AddMRUText(list, text); }

// --- charts, graph forms and information tips

bool AppWorkbench::CommonTimePeriod(TimePeriod& period) {
  // On false, period keeps what the caller had in it; the frame's five time values are read only
  // while its time switch is on.
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame || !frame->m_bTimeEnable) return false;
  const auto& t = frame->m_Time;
  period = TimePeriod(t[0], t[1], t[2], t[3], t[4]);
  return true;
}

int AppWorkbench::PriorityData() { return m_app.m_nPriorityData; }

bool AppWorkbench::TipsOn() { return m_app.m_bTipsOn; }

CUiEvaluation* AppWorkbench::Evaluation() { return &m_app.uiEvaluation(); }

QString AppWorkbench::DefinitionText(const QString& name) {
  CSetDoc* project = m_app.GetProjectDoc();
  return project ? project->GetDefinitionText(name) : QString();
}

bool AppWorkbench::JumpToDefinition(const QString& name, int block) {
  CSetDoc* project = m_app.GetProjectDoc();
  return project && project->JumpToDefinition(name, block);
}

void AppWorkbench::SetStatusPane1Text(const QString& text) {
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame) return;
  frame->SetStatusPane1Text(text);
}

void AppWorkbench::ShowOptionsSheet(int page) {
  if (CMainFrame* frame = m_app.GetMainFrame()) frame->ShowOptionsSheet(page);
}

void AppWorkbench::SetVariableShower(std::function<bool(CVariable* variable)> shower) {
  // Kept by the application, so unlike the tips below it can be set without a frame; a later call
  // replaces it.
  m_app.showVariableInWindow = std::move(shower);
}

void AppWorkbench::SetInfoTips(QWidget* textTip, QWidget* chartTip) {
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame) return;
  frame->m_pTip1 = textTip;
  frame->m_pTip2 = chartTip;
}
