#pragma once
// What a window of panes/, editor/, windows/ or draw/ asks of the workbench,
// as one narrow interface. The main frame and the application implement it
// (AppWorkbench); a window's test installs a fake (ScopedWorkbench) and builds
// the window without the main window. Windows never include the main frame's
// or the application's header.
//
// Every call has a harmless default, so a fake overrides only what its test
// looks at. The sections below belong to the window families; a family adds
// what it needs in its own section.
#include <QString>
#include <QStringList>
#include <functional>

#include "app/logic/LengthUnits.h"

struct CAppOptions;
class CDocManager;
class ProjectDocument;
class CommandTarget;
class Document;
class CSymbolHouse;
class CUiEvaluation;
class CVariable;
class Profile;
struct TimePeriod;
class IProgress;
class QAction;
class QMdiSubWindow;
class QObject;
class QPlainTextEdit;
class QToolBar;
class QWidget;
class IPaneHost;
class IResultHost;
class IViewHost;

class IWorkbench {
 public:
  virtual ~IWorkbench() = default;

  // --- application state
  // The options the option pages edit (loaded at start, saved at exit).
  virtual CAppOptions& Options();
  // Where windows keep their own settings (placements, histories).
  virtual Profile& Settings();
  // The main window, as the parent of dialogs; null in window tests.
  virtual QWidget* MainWindow() { return nullptr; }
  // True while a program is compiled or run, or waits at a stop point.
  virtual bool IsCalculationRunning() { return false; }
  // Publishes the options that the core reads after a window changed them.
  virtual void PublishCoreOptions() {}

  // --- windows and panes
  // The pane or window of a pane kind (host/HostTypes.h and the window
  // families' kinds), or null; GetOrOpenPane creates it through the factory
  // registered for its kind.
  virtual QWidget* GetPane(int kind) { return nullptr; }
  virtual QWidget* GetOrOpenPane(int kind) { return nullptr; }
  using PaneFactory = std::function<QWidget*()>;
  virtual void SetPaneFactory(int kind, PaneFactory factory) {}
  // Puts a child frame into the main window's MDI area and shows it; null
  // when there is no MDI area (window tests show the frame on its own).
  virtual QMdiSubWindow* AddChildFrame(QWidget* frame) { return nullptr; }
  // The active child frame's widget, or null.
  virtual QWidget* ActiveChildFrame() { return nullptr; }
  // The current frame of a window kind, as its frame sets it on activation
  // and clears it (null) when it closes: pane kind 5 data-file, 8 program,
  // 10 result, 17 regression window. GetPane answers those kinds from it.
  virtual void SetCurrentFrame(int kind, QMdiSubWindow* frame) {}
  // The one action of a command id (its text, shortcut and status tip).
  virtual QAction* Action(int id) { return nullptr; }
  // Runs a command along the routing chain, as a menu pick does.
  virtual bool SendCommand(int id) { return false; }
  // A window family's target for commands of the main window's menus (its
  // show or hide command, say), asked after the application; the target
  // removes itself before it goes.
  virtual void AddCommandTarget(CommandTarget* target) {}
  virtual void RemoveCommandTarget(CommandTarget* target) {}

  // --- output bar and status bar
  // Output edit n of the bottom bar: 0 the debug output, 1 and 2 the find
  // panes; null when there is none.
  virtual QPlainTextEdit* OutputEdit(int index) { return nullptr; }
  // Puts an edit of the window family's own class in place of output edit
  // n (the edit is reparented into the bar; the old one is deleted).
  virtual void ReplaceOutputEdit(int index, QPlainTextEdit* edit) {}
  // Appends text to output edit n and shows its tab.
  virtual void AppendOutput(int index, const QString& text);
  // Pane 0 of the status bar (the message area); an empty text clears it.
  // StatusText is the text last set (a step that shows its own text for a
  // while puts it back when it ends).
  virtual void SetStatusText(const QString& text) {}
  virtual QString StatusText() { return {}; }

  // --- progress service of long work on the user-interface thread
  virtual IProgress* Progress() { return nullptr; }

  // --- documents and the project
  virtual CDocManager* Documents() { return nullptr; }
  virtual ProjectDocument* Project() { return nullptr; }
  // The symbol house of the project's data.
  virtual CSymbolHouse* ProjectData() { return nullptr; }
  // Opens a file where its kind sends it, as File Open does: the document
  // of the window it opened, null when none opened (a data file loads into
  // the project without a window).
  virtual Document* OpenFile(const QString& path) { return nullptr; }
  // Loads a data file's variables into the project's data and lists the
  // file in the project, as opening a data file does (with the same-name
  // questions and the messages of a failed load); false when it failed.
  virtual bool LoadProjectDataFile(const QString& path) { return false; }

  // --- the core's calls into the windows
  // The core's host (GuiHost) passes the calls of these interfaces to the
  // window family that installed itself for them; null uninstalls.
  virtual void InstallViewHost(IViewHost* host) {}
  virtual void InstallResultHost(IResultHost* host) {}
  virtual void InstallPaneHost(IPaneHost* host) {}

  // --- rich-text documents and views (editor/richtext)
  // The name to save a document under (the application's save prompt):
  // type is the file type in and out, saveAs asks for a name; false when
  // the user cancelled. Without an application a proposal is taken as it
  // is and no name is asked for.
  virtual bool PromptForSaveName(const Document& doc, int& type, QString& name, bool& saveAs,
                                 const QString& proposal, bool replace);
  // False while files open for the project's own reopening (they are then
  // not added to its lists).
  virtual bool OpenNormally() { return true; }
  // Recent-file list n: 2 programs, 3 results.
  virtual void AddToRecentFileList(int list, const QString& path) {}
  // The length units of measurement fields; the user's unit is
  // Options().m_nUnits.
  virtual const LengthUnitTable& Units();
  // Windows that keep a page layout are told when the printer changes (by
  // their slot printerChanged()).
  virtual void AddPrinterWindow(QObject* window) {}
  virtual void RemovePrinterWindow(QObject* window) {}
  virtual void NotifyPrinterChanged(bool takeDefaultPrinter) {}
  // The view or pane whose window had the focus last.
  virtual void SetLastFocusedView(QWidget* view) {}
  virtual QWidget* LastFocusedView() { return nullptr; }
  // Puts bar in place of the frame's tool bar of that id, where it stood
  // (the format bar replaces the frame's plain bar 5069).
  virtual void ReplaceToolBar(int id, QToolBar* bar) {}
  // Help for a dialog control: its help context id; answered as the other
  // help commands are (a message when help is not installed).
  virtual void ShowContextHelp(int helpContextId) {}
  // Text history list n (0 search texts), most recent first, and adding
  // to its head.
  virtual QStringList TextHistory(int list) { return {}; }
  virtual void AddTextHistory(int list, const QString& text) {}
  // The application's find options (match case, whole word).
  virtual void FindOptions(bool& matchCase, bool& wholeWord);
  virtual void SetFindOptions(bool matchCase, bool wholeWord);

  // --- charts, graph forms and information tips (windows/chart,
  // windows/forms, editor/tips)
  // The main frame's common time period; false while its switch is off.
  virtual bool CommonTimePeriod(TimePeriod& period) { return false; }
  // The data kind that tips and look-ups try first: 0 project, 1 result, 2 model.
  virtual int PriorityData() { return 0; }
  // The application's tips-on switch (off for a moment while keys are typed).
  virtual bool TipsOn() { return true; }
  // Look-ups of names (and, on an explicit command, evaluation of typed
  // text) in the data houses; null without an application.
  virtual CUiEvaluation* Evaluation() { return nullptr; }
  // The project's definition lines of a name, and the jump to block n.
  virtual QString DefinitionText(const QString& name) { return {}; }
  virtual bool JumpToDefinition(const QString& name, int block) { return false; }
  // Pane 1 of the main window's status bar.
  virtual void SetStatusPane1Text(const QString& text) {}
  // The options sheet opened at a page (10: the report settings).
  virtual void ShowOptionsSheet(int page) {}
  // The two information tip windows of the main window (text and chart),
  // made by the tips' installer; the frame tints and places them.
  virtual void SetInfoTips(QWidget* textTip, QWidget* chartTip) {}
  // How the workbench shows a variable in its window (the data windows'
  // family gives it; the application's ShowVariable calls it).
  virtual void SetVariableShower(std::function<bool(CVariable* variable)> shower) {}
};

// The workbench of this process: the application's once it started, else a
// default one whose calls do nothing.
IWorkbench& Workbench();

// Installs a workbench for the life of the scope (the application at start,
// a fake in a window test); the one before comes back at the end.
class ScopedWorkbench {
 public:
  explicit ScopedWorkbench(IWorkbench& workbench);
  ~ScopedWorkbench();
  ScopedWorkbench(const ScopedWorkbench&) = delete;
  ScopedWorkbench& operator=(const ScopedWorkbench&) = delete;

 private:
  IWorkbench* m_pPrevious;
};
