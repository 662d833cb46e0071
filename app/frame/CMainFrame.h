#pragma once
// The main window: the child windows in an MDI area, the six tool bars, the
// status bar, the left (project) and bottom (output) dock bars with their
// tab controls, the progress service and the lookups by pane kind.
//
// Bar slots for later windows: m_wndFormatBar, m_wndDrawBar (zoom bar),
// m_wndWebBar (address bar) and m_wndPauseBar are plain QToolBars with
// stable object names created in CreateBars(); a bar class of its own
// replaces the member there and keeps the object name, so "CBDockState"
// stays valid. Panes of the left tabs register a factory with
// SetPaneFactory(kind, ...), and GetOrOpenPane creates them on demand.
#include <QMainWindow>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTarget.h"
#include "app/logic/FrameLayoutRules.h"

class CAddressBar;
class CCorbellineApp;
class CMiniInfo;
class CSizingDockBar;
class CZoomBar;
class ProgressService;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class Profile;

// A list control whose style the View menu sets: 0 small icons, 1 large
// icons, 2 list, 3 report (the variable lists implement it).
class ListViewStyleTarget {
 public:
  virtual ~ListViewStyleTarget() = default;
  virtual int listStyle() const = 0;
  virtual void setListStyle(int style) = 0;
  virtual void arrangeIcons() = 0;
};

// Moves a window so that it stands centred on its owner's window, within
// the screen.
void CentreOnOwner(QWidget* window);

class CMainFrame : public QMainWindow, public CommandTarget {
  Q_OBJECT
 public:
  explicit CMainFrame(CCorbellineApp& app);
  ~CMainFrame() override;

  // Creates bars, docks, menus and the MDI area (the frame's client set-up);
  // false when a bar could not be made.
  bool LoadFrame();

  // --- commands
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;
  // Runs a command along the routing chain, as a menu pick does.
  bool SendCommand(int id);
  CommandRouter& router() { return *m_pRouter; }
  // The one action of a command id (made on first use).
  QAction* action(int id);
  // Brings the actions of a menu or bar up to date (update-UI).
  void UpdateActions(const QList<QAction*>& actions);
  void UpdateToolBars();
  // Brings the actions that have a shortcut up to date (those of keys
  // alone when keys is given): a disabled action ignores its shortcut, so
  // the rules run before a key can fire one, and whenever the focus or the
  // active child window changes, not only while a menu shows.
  void UpdateShortcutActions(const QKeySequence& keys = QKeySequence());

  // --- progress service
  void ShowProgressDialog();
  // The options dialog, opened at page (negative: the page shown last).
  void ShowOptionsSheet(int page);
  bool CheckCancel();
  void CloseProgressDialog();
  bool TakePauseRequest();
  void ShowRunSummary(int compileErrors, int runErrors, int warnings);
  ProgressService& progress() { return *m_pProgress; }

  // --- stop-point wait of a paused run
  void ShowPauseBar();
  int WaitForStopCommand();
  void HidePauseBar();

  // --- pane and window lookup
  QWidget* GetPane(int kind);
  QWidget* GetOrOpenPane(int kind);
  using PaneFactory = std::function<QWidget*()>;
  void SetPaneFactory(int kind, PaneFactory factory);
  QMdiSubWindow* FindChildFrame(const QString& name, bool activate);
  QMdiArea* mdiArea() const { return m_pMdiArea; }
  QPlainTextEdit* OutputEdit(int index) const;  // 0 debug output, 1 and 2 find windows
  // Puts edit in place of output edit index (same tab, caption and object
  // name); the old edit is deleted.
  void ReplaceOutputEdit(int index, QPlainTextEdit* edit);
  QTabWidget* leftTabs() const { return m_pLeftTabs; }
  QTabWidget* outputTabs() const { return m_pOutputTabs; }

  // --- bars and layout
  void RecalcDockBars();
  void SaveBarState();
  void LoadBarState();
  void ToggleBar(QWidget* bar);
  QWidget* BarById(int id) const;
  // Pane 0 (the message area) and pane 1 (the active window's place, such
  // as a program view's line and column), one line each. Pane 1 belongs to
  // the child window that had the focus when it was set and is emptied when
  // another child becomes active or that one closes.
  void SetStatusPaneText(const QString& text);
  void SetStatusPane1Text(const QString& text);
  QString StatusPane1Text() const;
  // Goes to the address of the web bar's box (an HTML view shows it).
  void NavigateToAddress();
  CMiniInfo* miniInfo() const { return m_pMiniInfo.get(); }
  CAddressBar* addressBar() const { return m_pAddressBar; }
  CZoomBar* zoomBar() const { return m_pZoomBar; }
  QString StatusPaneText() const;
  void OnUpdateFrameTitle();

  // --- go to definition (F12) and back (Shift+F12)
  void GoToDefinition();
  void GoBackToLastLocation();
  QString m_strLastName;   // chosen by the F12 update handler

  // --- the two information tips (text, chart) and whether a variable is
  // under a tip; the tip windows set them.
  QPointer<QWidget> m_pTip1, m_pTip2;
  bool m_bTipVariable = false;

  // --- state kept in the profile ("Main", "Time")
  int m_bChildMaximized = 1;
  int m_bTimeEnable = 0;
  std::array<int, 5> m_Time{{-1, 1, -1, 1, 0}};
  // Set when the format bar's find or show-data box ran its command.
  int m_bBarCommand = 0;

  // Bars (object names are their ids: "bar59392", ...).
  QToolBar* m_wndToolBar = nullptr;     // 59392
  QToolBar* m_wndFormatBar = nullptr;   // 5069
  QToolBar* m_wndDrawBar = nullptr;     // 5068
  QToolBar* m_wndWebBar = nullptr;      // 5200
  QToolBar* m_wndPauseBar = nullptr;    // 5196
  QDockWidget* m_wndLeftBar = nullptr;  // 10018
  QDockWidget* m_wndOutputBar = nullptr;  // 10020

 signals:
  // The frame became active again from another application.
  void activatedFromOutside();
  // The growth notation or the data priority changed: the windows that
  // show data redraw (data window chart, grid-and-chart form, report list).
  void growthNotationChanged(int notation);
  void dataPriorityChanged(int priority);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Before the application's shortcuts are looked up for a key, the
  // actions of that key follow their update rules.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateBars();
  QToolBar* CreateFormatBar();
  void OnFindNextBox();
  void OnShowDataBox();
  void CreateDockBars();
  void CreateMenus();
  QMenu* BuildMenu(const struct MenuSpec& spec, QWidget* parent);
  void FillRecentMenu(QMenu* menu, int firstId);
  void StoreFrameRect();
  // Shows the idle text once the run that kept an emptied status text ends.
  void ClearStatusWhenIdle();
  // Whether a run or a compile is calculating (not paused at a stop point).
  bool IsCalculating() const;
  void OnChildActivated(QMdiSubWindow* child);
  bool IsBarCommand(int id) const;
  void ShowHelpTopic(const QString& topic);
  bool ProjectHasVariables() const;
  void PopupCommandMenu(const std::vector<int>& ids);
 public:
  // The help topic text of a help command (57666, 32936, 57670).
  QString HelpTopicFor(int id) const;
  QString HelpFolder() const;
 private:

  CCorbellineApp& m_app;
  std::unique_ptr<CommandRouter> m_pRouter;
  ProgressService* m_pProgress = nullptr;
  QMdiArea* m_pMdiArea = nullptr;
  QTabWidget* m_pLeftTabs = nullptr;
  QTabWidget* m_pOutputTabs = nullptr;
  std::array<QPlainTextEdit*, 3> m_pOutputEdits{};
  QLabel* m_pStatusMessage = nullptr;
  QLabel* m_pStatusPane1 = nullptr;
  std::map<int, QAction*> m_actions;
  std::map<int, PaneFactory> m_paneFactories;
  std::map<int, QPointer<QWidget>> m_panes;
  CAddressBar* m_pAddressBar = nullptr;
  CZoomBar* m_pZoomBar = nullptr;
  std::unique_ptr<CMiniInfo> m_pMiniInfo;
  QTimer m_updateTimer;        // tool-bar update-UI, 250 ms
  QTimer m_shortcutUpdate;     // the shortcut actions after a focus or window change
  QTimer m_titleUpdate;        // the title after the active child changed
  bool m_bStatusClearPending = false;  // an empty status text waits for the run's end
  QString m_strStatusToClear;          // the text shown when it began to wait
  QPointer<QMdiSubWindow> m_pPane1Owner;
  bool m_bCloseAfterRun = false;
};
