/*
 * Builds the application's main window: menus, tool bars, dock bars, status bar and panes around
 * an MDI area, tied together by numeric command ids. A triggered action goes to SendCommand, which
 * asks the router for the command's state and then lets it execute; this frame answers its share
 * through updateCommand and handleCommand. Enabled and checked states are pulled by a timer, by
 * opening menus and by key presses. LoadFrame has to run before the rest, since it creates the
 * router, the bars and the panes. Run and pause control goes through the shared Process() state.
 */
#include "app/frame/CMainFrame.h"
#include "app/shell/DataWindowPanes.h"
#include "app/shell/ResultPages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

#include "app/application/CCorbellineApp.h"
#include "app/bars/BarViewInterfaces.h"
#include "app/bars/CAddressBar.h"
#include "app/bars/CDataFormatBar.h"
#include "app/logic/FormatBarRules.h"
#include "app/shell/Workbench.h"
#include "app/bars/CToolBarComboBox.h"
#include "app/bars/CSizingDockBar.h"
#include "app/bars/CZoomBar.h"
#include "app/frame/CMiniInfo.h"
#include "app/commands/Cmd.h"
#include "app/controls/CTreePropertySheet.h"
#include "app/docs/CSetDoc.h"
#include "app/options/OptionPageTools.h"
#include "app/options/OptionsSheets.h"
#include "util/DefinitionLine.h"
#include "app/logic/DocumentRouting.h"
#include "util/GrowthFigures.h"
#include "util/NamesAndFlags.h"
#include "app/frame/CommandTexts.h"
#include "app/shell/NameAtCursor.h"
#include "app/ui/WaitCursor.h"
#include "app/frame/ProgressService.h"
#include "app/ui/DocumentKindIcon.h"
#include "app/ui/HelpBinding.h"
#include "app/ui/MessageBox.h"
#include "lang/KeyWords.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "app/ui/Str.h"
#include "host/ProcessState.h"

namespace {

// The object name of a bar, such as "bar59392" for id 59392. Qt's saveState and restoreState
// recognise tool bars by object name, so a changed pattern would lose the saved positions.
QString BarName(int id) { return QString("bar%1").arg(id); }

// Command texts have the form label, tab, key: "Open\tCtrl+O" gives Ctrl+O. Without a tab the
// sequence is empty, which the callers take as a command without a key.
QKeySequence ShortcutOf(const QString& menuText) {
  int tab = menuText.indexOf('\t');
  return tab < 0 ? QKeySequence() : QKeySequence(menuText.mid(tab + 1));
}

// The part before the tab, or the whole text when there is none. The & of the mnemonic stays in; a
// caller that wants plain text has to remove it.
QString LabelOf(const QString& menuText) {
  int tab = menuText.indexOf('\t');
  return tab < 0 ? menuText : menuText.left(tab);
}

}  // namespace

// Reads the saved settings but makes no widgets; those come with LoadFrame. The destructor writes
// the same three profile entries back, so section and key names have to agree in both places.
CMainFrame::CMainFrame(CCorbellineApp& app) : m_app(app) {
  setObjectName("CMainFrame");
  Profile& profile = app.profile();
  m_bChildMaximized = profile.GetProfileInt("Main", "m_bChildMaximized", 1);
  m_bTimeEnable = profile.GetProfileInt("Time", "bTimeEnable", 0);
  // Without a readable record all five numbers start at 1, so that m_Time[4], which the growth
  // menu shows, has a usable value from the start.
  if (!ReadProfileRecord(profile, "Time", "Time", m_Time)) m_Time = {1, 1, 1, 1, 1};
  setAcceptDrops(true);
  // Tool-bar pictures come from the installed freedesktop theme.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Tango");
}

// The application-wide filter is taken off first, so that no event reaches eventFilter while the
// members it uses are being destroyed.
CMainFrame::~CMainFrame() {
  qApp->removeEventFilter(this);
  Profile& profile = m_app.profile();
  profile.WriteProfileInt("Main", "m_bChildMaximized", m_bChildMaximized);
  profile.WriteProfileInt("Time", "bTimeEnable", m_bTimeEnable);
  WriteProfileRecord(profile, "Time", "Time", m_Time);
}

// The order matters: the router comes before any action can fire, menus and bars share the actions
// they ask for, and the saved layout is applied when all bars exist. The timers and the event
// filter start last, as their handlers use all of these.
bool CMainFrame::LoadFrame() {
  m_pMdiArea = new QMdiArea(this);
  m_pMdiArea->setObjectName("mdiArea");
  m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
  setCentralWidget(m_pMdiArea);
  // SendCommand and UpdateActions use the router without testing it, so it has to exist before the
  // first menu opens or the first tool bar update runs.
  m_pRouter = std::make_unique<CommandRouter>(m_pMdiArea, this, &m_app);

  // The callbacks read the process state each time they are called instead of copying it, so the
  // progress service notices when a run starts, ends or turns silent.
  ProgressService::Context context;
  context.hasEnvironment = [] { return Process().currentEnvironment != nullptr; };
  context.isRunning = [] { return Process().runFlag != 0; };
  context.isSilent = [] {
    return Process().currentEnvironment && Process().currentEnvironment->m_bSilent != 0;
  };
  context.fastCalculation = [] { return Process().options.fastCalculation != 0; };
  m_pProgress = new ProgressService(this, context);

  CreateMenus();
  CreateBars();
  // Every key of the command table works, also that of a command that only
  // a window's own menu offers (the properties of a selected chart).
  for (int id : CommandTextIds())
    if (!ShortcutOf(CommandMenuText(id)).isEmpty()) addAction(action(id));
  CreateDockBars();
  // restoreState matches bars by object name and cannot place what does not exist yet, so this
  // follows CreateBars and CreateDockBars. It may also show bars that those two left hidden.
  LoadBarState();
  m_pMiniInfo = std::make_unique<CMiniInfo>(m_app, this);
  m_pMiniInfo->ShowMiniInfo(1, -1);  // the mini-information frame, made hidden

  // Applying a restored state happens on show; the output bar stays as saved.
  m_updateTimer.setInterval(250);
  // Besides refreshing the bars, the tick completes a close that closeEvent put off until a
  // running calculation ended. The flag is cleared before close(), so a user who then refuses to
  // close is not asked again on the next tick.
  connect(&m_updateTimer, &QTimer::timeout, this, [this] {
    UpdateToolBars();
    ClearStatusWhenIdle();
    if (m_bCloseAfterRun && !m_app.IsCalculationRunning()) {
      m_bCloseAfterRun = false;
      close();
    }
  });
  m_updateTimer.start();
  // The shortcuts follow the update rules at all times: the actions of a
  // key are brought up to date before the key is matched (eventFilter), and
  // all shortcut actions once the focus or the active child window changed.
  m_shortcutUpdate.setSingleShot(true);
  // With a zero interval and single shot, several focus changes in a row restart the same timer
  // and end in one update, made when control returns to the event loop and the focus has settled.
  m_shortcutUpdate.setInterval(0);
  connect(&m_shortcutUpdate, &QTimer::timeout, this, [this] { UpdateShortcutActions(); });
  connect(qApp, &QApplication::focusChanged, &m_shortcutUpdate, qOverload<>(&QTimer::start));
  connect(m_pMdiArea, &QMdiArea::subWindowActivated, &m_shortcutUpdate, qOverload<>(&QTimer::start));
  // Installed on the application object, the filter sees the events of other windows and dialogs
  // too, which centring dialogs and refreshing shortcuts depend on. It runs for a great many
  // events, so its tests have to stay cheap.
  qApp->installEventFilter(this);
  m_titleUpdate.setSingleShot(true);
  m_titleUpdate.setInterval(0);
  connect(&m_titleUpdate, &QTimer::timeout, this, [this] { OnUpdateFrameTitle(); });
  connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] { OnUpdateFrameTitle(); });
  // The title is set at once by the connection above and once more from the event loop, when the
  // maximised state and title of the new child have settled.
  connect(m_pMdiArea, &QMdiArea::subWindowActivated, &m_titleUpdate, qOverload<>(&QTimer::start));
  // After the newly active window had its say (its view may set pane 1 as
  // it takes the focus).
  connect(m_pMdiArea, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow* child) { OnChildActivated(child); }, Qt::QueuedConnection);
  // The connection is bound to the project document that exists at this moment, so the application
  // has to hold one before LoadFrame is called.
  connect(m_app.GetProjectDoc(), &Document::titleChanged, this, [this] { OnUpdateFrameTitle(); });
  OnUpdateFrameTitle();
  SetStatusPaneText(Str(57345));
  UpdateToolBars();
  return m_wndToolBar && m_wndFormatBar && statusBar();
}

// ---------------------------------------------------------------- actions

QAction* CMainFrame::action(int id) {
  // One action for each command id, made on first request and then shared by menus, bars and
  // shortcuts. A state set on it therefore shows in all these places at once. The frame is its
  // parent, so menus that list it do not own it.
  auto it = m_actions.find(id);
  if (it != m_actions.end()) return it->second;
  QString text = CommandMenuText(id);
  auto* act = new QAction(LabelOf(text), this);
  act->setObjectName(QString("cmd%1").arg(id));
  // UpdateActions finds the command through this number; an action without it is left out of the
  // updates.
  act->setData(id);
  QKeySequence keys = ShortcutOf(text);
  // File Close also answers Ctrl+F4, the key that closes a child window of
  // an MDI frame.
  if (id == CmdId(Cmd::FileClose)) keys = QKeySequence(Qt::CTRL | Qt::Key_F4);
  if (!keys.isEmpty()) {
    QList<QKeySequence> shortcuts = {keys};
    // "Enter" in an accelerator is either Enter key: the main one is
    // Return to Qt, the keypad's Enter.
    if (keys.count() == 1 && keys[0].key() == Qt::Key_Enter)
      shortcuts << QKeySequence(QKeyCombination(keys[0].keyboardModifiers(), Qt::Key_Return));
    act->setShortcuts(shortcuts);
    // The key works from whichever window of the application has the focus. Qt does not trigger a
    // disabled action, which is why the state has to be fresh before the key is matched.
    act->setShortcutContext(Qt::ApplicationShortcut);
  }
  act->setStatusTip(CommandPrompt(id));
  connect(act, &QAction::triggered, this, [this, id] { SendCommand(id); });
  m_actions[id] = act;
  return act;
}

// Asks for the state again before executing, because the look of a button may be up to 250 ms old
// and code calls this as well as actions do. False means the command was disabled, or is what the
// router's execute returned.
bool CMainFrame::SendCommand(int id) {
  CommandState state = m_pRouter->query(id);
  if (!state.enabled) return false;
  return m_pRouter->execute(id);
}

// Brings actions in line with the router's current answer. It serves menus about to open, visible
// tool bars and shortcut keys alike, so all of them follow the same rules.
void CMainFrame::UpdateActions(const QList<QAction*>& actions) {
  for (QAction* act : actions) {
    bool ok = false;
    int id = act->data().toInt(&ok);
    // Separators and the child window entries of the window menu hold no number, so toInt fails
    // and their state stays as it was set.
    if (!ok || id <= 0) continue;
    CommandState state = m_pRouter->query(id);
    act->setEnabled(state.enabled);
    // Checkable is set first because Qt ignores setChecked on an action that is not checkable. A
    // handler that reports just "checked" still gets its mark this way.
    act->setCheckable(state.checkable || state.checked);
    act->setChecked(state.checked);
    // An empty text keeps the present label. A command that changes its label therefore has to
    // supply the plain one again later, as GoToDefinition does in updateCommand.
    if (!state.text.isEmpty()) act->setText(state.text);
  }
}

// With an empty sequence all actions that have a key are updated; otherwise those whose list holds
// exactly this sequence. The first form follows a change of focus, the second a single key press.
void CMainFrame::UpdateShortcutActions(const QKeySequence& keys) {
  QList<QAction*> actions;
  for (const auto& [id, act] : m_actions) {
    const QList<QKeySequence> shortcuts = act->shortcuts();
    if (shortcuts.isEmpty()) continue;
    if (keys.isEmpty() || shortcuts.contains(keys)) actions << act;
  }
  UpdateActions(actions);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // A dialog that does not place itself opens centred on its owner, once
  // it has its size (the window manager may have put it elsewhere).
  // A dialog whose layout settles just after it showed is centred again
  // while it settles.
  if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && watched->isWidgetType()) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    // A dialog embedded in another widget is not a window and stays where it is, and one without a
    // parent has nothing to be centred on. Qt sets WA_Moved when a widget is given a position,
    // which then takes precedence.
    if (dialog && dialog->isWindow() && dialog->parentWidget() && !dialog->testAttribute(Qt::WA_Moved)) {
      const qint64 now = QDateTime::currentMSecsSinceEpoch();
      if (event->type() == QEvent::Show) dialog->setProperty("shownAt", now);
      // A dialog not shown yet has no such property and gives 0, so a resize before the first show
      // does not start the centring.
      const qint64 shownAt = dialog->property("shownAt").toLongLong();
      // Later resizes are left to the user. A dialog shown at 10000 is centred again by a resize
      // at 10300, but one at 10600 leaves it in place.
      if (shownAt > 0 && now - shownAt < 500) {
        // The centring waits for the event loop, and by then the dialog may be deleted, hidden or
        // moved. The guarded pointer and the repeated tests cover these cases.
        QPointer<QDialog> shown = dialog;
        QTimer::singleShot(0, this, [shown] {
          if (shown && shown->isVisible() && !shown->testAttribute(Qt::WA_Moved)) CentreOnOwner(shown);
        });
      }
    }
  }
  // The title follows the active child's title, modified mark and size.
  if ((event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange ||
       event->type() == QEvent::WindowStateChange) &&
      qobject_cast<QMdiSubWindow*>(watched))
    m_titleUpdate.start();
  // Wherever the key is offered first (the focus of the window it came to,
  // which need not be the application's focus object while windows change;
  // it then passes up the focus's parents, and the few actions of the key
  // are judged again, which costs little).
  if (event->type() == QEvent::ShortcutOverride && m_pRouter) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad and group-switch bits are masked out because the shortcuts are stored without
    // them. Ctrl with the keypad's plus then compares equal to Ctrl++.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (key->key() != Qt::Key_unknown && key->key() != 0)
      UpdateShortcutActions(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key->key()))));
  }
  // The filter just observes: the event goes on to its receiver as usual, so the shortcut is
  // matched against the states set a moment ago.
  return QMainWindow::eventFilter(watched, event);
}

// Called every 250 ms by the update timer, so hidden bars are skipped to save work. Their buttons
// may be out of date when they appear, until the next tick or an update by whoever shows them.
void CMainFrame::UpdateToolBars() {
  for (QToolBar* bar : findChildren<QToolBar*>())
    if (!bar->isHidden()) UpdateActions(bar->actions());
  // The zoom bar and the format bar have an update of their own in addition to that of their
  // actions.
  if (m_pZoomBar && !m_pZoomBar->isHidden()) m_pZoomBar->OnUpdateCmdUI();
  if (auto* format = qobject_cast<CDataFormatBar*>(m_wndFormatBar); format && !format->isHidden())
    format->OnUpdateCmdUI();
}

QToolBar* CMainFrame::CreateFormatBar() {
  // The format bar does not reach into the frame; it gets what it needs as callbacks and pointers
  // in this structure. The callbacks look up the active window or project on each call, so the bar
  // need not be told when these change.
  FormatBarHost host;
  host.activeTarget = [this]() -> FormatBarTarget* {
    QMdiSubWindow* child = m_pMdiArea ? m_pMdiArea->activeSubWindow() : nullptr;
    QWidget* frame = child ? child->widget() : nullptr;
    if (!frame) return nullptr;
    if (auto* target = dynamic_cast<FormatBarTarget*>(frame)) return target;
    // The frame's view that had the focus last, else its first view.
    QWidget* last = Workbench().LastFocusedView();
    // The last focused view counts only if it lies inside the active window; otherwise a format
    // command would change data in a window that is not in front.
    if (last && frame->isAncestorOf(last))
      if (auto* target = dynamic_cast<FormatBarTarget*>(last)) return target;
    for (QWidget* widget : frame->findChildren<QWidget*>())
      if (auto* target = dynamic_cast<FormatBarTarget*>(widget)) return target;
    return nullptr;
  };
  // These are the frame's own members, not copies. A value changed through the pointers is seen by
  // the growth menu and saved by the destructor.
  host.timeEnable = &m_bTimeEnable;
  host.timeRange = &m_Time;
  host.barCommand = &m_bBarCommand;
  host.projectPeriod = [this](TimePeriod& period) {
    CSetDoc* project = m_app.GetProjectDoc();
    if (!project) return false;
    // A project without dated data has no period for the bar to follow.
    period = project->GetDataHouse().m_tpCommon;
    // The period is filled in even when the answer is false, so the caller has to go by the
    // result. A start year of 1990 with frequency 12 gives true; a start year of -1 gives false
    // whatever the frequency.
    return period.startYear != -1 && period.frequency >= 1;
  };
  host.setProjectFrequency = [this](int frequency) {
    if (CSetDoc* project = m_app.GetProjectDoc()) project->GetDataHouse().m_tpCommon.frequency = frequency;
  };
  host.projectHasVariables = [this] { return ProjectHasVariables(); };
  host.recentNames = [this] {
    CSetDoc* project = m_app.GetProjectDoc();
    return project ? project->m_arrRecentNames : QStringList();
  };
  host.searchHistory = [] { return Workbench().TextHistory(0); };
  host.refreshActiveCharts = [this] {
    QMdiSubWindow* child = m_pMdiArea ? m_pMdiArea->activeSubWindow() : nullptr;
    if (auto* frame = child ? dynamic_cast<ActiveChartsRefresh*>(child->widget()) : nullptr)
      frame->RefreshActiveCharts();
  };
  host.action = [this](int id) { return action(id); };
  host.sendCommand = [this](int id) { SendCommand(id); };
  host.priorityData = [this] { return m_app.m_nPriorityData; };
  // The structure is moved into the bar, so all callbacks have to be set above this line.
  auto* bar = new CDataFormatBar(Str(5260), this, std::move(host));
  // Text list 0 is the search history, the list OnFindNextBox adds to. With the bar as context
  // object, the connection ends when the bar is destroyed.
  connect(&m_app, &CCorbellineApp::mruTextAdded, bar, [bar](int list, const QString& text) {
    if (list == 0) bar->searchTextAdded(text);
  });
  m_app.m_printerWindows.push_back(bar);
  return bar;
}

// The address goes to the active window if that can navigate; otherwise it is opened as a
// document. An empty address still reaches a navigating view but opens no document.
void CMainFrame::NavigateToAddress() {
  if (!m_pAddressBar) return;
  const QString address = m_pAddressBar->CurrentAddress();
  QMdiSubWindow* child = m_pMdiArea ? m_pMdiArea->activeSubWindow() : nullptr;
  if (auto* view = child ? dynamic_cast<HtmlNavigationView*>(child->widget()) : nullptr)
    view->NavigateTo(address);
  else if (!address.isEmpty())
    m_app.OpenDocumentFile(address);
  // The address joins text list 3 when SetUrl returns true. CreateBars fills the address box from
  // the same list, so the two numbers have to agree.
  if (m_pAddressBar->SetUrl(address)) m_app.AddMRUText(3, address);
}

// ---------------------------------------------------------------- menus and bars

QMenu* CMainFrame::BuildMenu(const MenuSpec& spec, QWidget* parent) {
  // Items are coded by sign: 0 is a separator, a negative number a sub menu, a positive one a
  // command id. Sub menus are built by calling this method again with the menu as parent, so they
  // are destroyed along with it.
  auto* menu = new QMenu(QString::fromUtf8(spec.title), parent);
  for (int id : spec.items) {
    if (id == 0) {
      menu->addSeparator();
    } else if (id < 0) {
      // -1 stands for the first sub menu and -2 for the second: -(-2) - 1 = 1 is the index of the
      // second entry.
      const MenuSpec& sub = spec.subMenus[static_cast<std::size_t>(-id - 1)];
      QMenu* subMenu = BuildMenu(sub, menu);
      menu->addMenu(subMenu);
    } else if (CmdInRange(id, Cmd::RecentProjectFirst, Cmd::RecentProjectLast) ||
               CmdInRange(id, Cmd::RecentDataFirst, Cmd::RecentDataLast) ||
               CmdInRange(id, Cmd::RecentProgramFirst, Cmd::RecentProgramLast) ||
               CmdInRange(id, Cmd::RecentResultFirst, Cmd::RecentResultLast)) {
      // No entry is added now; the files are listed afresh whenever the menu opens. FillRecentMenu
      // clears the whole menu first, so a recent-file range needs a menu to itself.
      connect(menu, &QMenu::aboutToShow, this, [this, menu, id] { FillRecentMenu(menu, id); });
    } else {
      menu->addAction(action(id));
    }
  }
  // Qt calls slots in the order of connection. Being connected after the loop, this update runs
  // after FillRecentMenu and therefore covers the entries it has just added.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateActions(menu->actions()); });
  return menu;
}

void CMainFrame::CreateMenus() {
  for (const MenuSpec& spec : MainMenuSpec()) {
    QMenu* menu = BuildMenu(spec, this);
    menuBar()->addMenu(menu);
    // The window menu is recognised by its title. If the title in the menu table changes, this
    // text has to change with it, or the list of open windows disappears from the menu.
    if (QString::fromUtf8(spec.title) == QString::fromUtf8("窗口(&W)")) {
      // The open child windows follow the menu's own items, the active one checked.
      connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The entries of the previous opening go first; the property tells them from the menu's
        // fixed items. actions() returns a list of its own, so deleting an action, which also
        // takes it out of the menu, does not disturb the loop.
        for (QAction* act : menu->actions())
          if (act->property("childWindow").toBool()) delete act;
        const QList<QMdiSubWindow*> children = m_pMdiArea->subWindowList();
        if (!children.isEmpty()) {
          QAction* separator = menu->addSeparator();
          separator->setProperty("childWindow", true);
        }
        int n = 0;
        for (QMdiSubWindow* child : children) {
          // "[*]" is Qt's placeholder for the modified mark in window titles. A menu would show it
          // literally.
          QString title = child->windowTitle().remove("[*]");
          // The digit is the mnemonic key. The ninth window gets 9, the tenth 0, and the eleventh
          // starts again with 1, so from there on a digit is shared.
          QAction* act = menu->addAction(QString("&%1 %2").arg(++n % 10).arg(title));
          act->setProperty("childWindow", true);
          act->setCheckable(true);
          act->setChecked(child == m_pMdiArea->activeSubWindow());
          // The window may close while the entry still exists; the guarded pointer then is null
          // and the entry does nothing.
          QPointer<QMdiSubWindow> target = child;
          connect(act, &QAction::triggered, this, [this, target] {
            if (target) m_pMdiArea->setActiveSubWindow(target);
          });
        }
      });
    }
  }
}

void CMainFrame::FillRecentMenu(QMenu* menu, int firstId) {
  menu->clear();
  // The first id of the range selects the list: projects 0, data 1, programs 2. Anything else
  // counts as results, 3.
  int listIndex = firstId == CmdId(Cmd::RecentProjectFirst) ? 0
                  : firstId == CmdId(Cmd::RecentDataFirst)  ? 1
                  : firstId == CmdId(Cmd::RecentProgramFirst) ? 2
                                                               : 3;
  CRecentFileList* list = m_app.RecentList(listIndex);
  int count = list ? list->GetFilledCount() : 0;
  if (count == 0) {
    // An empty list shows the command's own label as a disabled line. It gets no id, so the
    // UpdateActions call that follows cannot enable it.
    QAction* none = menu->addAction(LabelOf(CommandMenuText(firstId)));
    none->setEnabled(false);
    return;
  }
  for (int i = 0; i < count; ++i) {
    // The position in the list is the offset into the command range, so the third file has firstId
    // + 2. A list must not hold more files than its range has ids, or the last entries would send
    // other commands.
    int id = firstId + i;
    QString label = QString("&%1 %2").arg((i + 1) % 10).arg(
        QString::fromStdString(list->GetDisplayName(i)));
    QAction* act = menu->addAction(label);
    act->setData(id);
    connect(act, &QAction::triggered, this, [this, id] { SendCommand(id); });
  }
}

// Fills the tool bar area from top to bottom: the order of the addToolBar and addToolBarBreak
// calls is the default order of the rows. All object names are set here, before LoadBarState needs
// them.
void CMainFrame::CreateBars() {
  auto makeBar = [this](int id, int captionId) {
    auto* bar = new QToolBar(Str(captionId), this);
    bar->setObjectName(BarName(id));
    bar->setMovable(true);
    bar->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
  };
  m_wndToolBar = makeBar(59392, 5261);
  m_wndToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_wndToolBar->setIconSize(QSize(16, 16));
  for (const ToolButtonSpec& button : StandardToolBarSpec()) {
    if (button.id == 0) {
      m_wndToolBar->addSeparator();
      continue;
    }
    QAction* act = action(button.id);
    if (button.captionStringId && act->text().isEmpty()) act->setText(Str(button.captionStringId));
    QAction* shown = act;
    if (button.captionStringId) {
      // The bar shows its short caption; the menu keeps the long text.
      shown = new QAction(QIcon::fromTheme(button.iconName), Str(button.captionStringId), this);
      // The same id lets UpdateActions treat this second action like the shared one. It is given
      // no shortcut, because Qt treats a key held by two enabled actions as ambiguous and triggers
      // neither.
      shown->setData(button.id);
      shown->setToolTip(LabelOf(CommandMenuText(button.id)).remove('&'));
      shown->setStatusTip(CommandPrompt(button.id));
      int id = button.id;
      connect(shown, &QAction::triggered, this, [this, id] { SendCommand(id); });
    }
    m_wndToolBar->addAction(shown);
  }
  // Each bar has a row of its own: the standard bar, the format bar below
  // it, then the drawing, web and pause bars while they are shown (a row
  // whose bar is hidden takes no room).
  addToolBarBreak(Qt::TopToolBarArea);
  m_wndFormatBar = CreateFormatBar();
  m_wndFormatBar->setObjectName(BarName(5069));
  m_wndFormatBar->setMovable(true);
  m_wndFormatBar->setFloatable(true);
  addToolBar(Qt::TopToolBarArea, m_wndFormatBar);
  addToolBarBreak(Qt::TopToolBarArea);
  // The drawing tool bar with its zoom box, and the web bar with its
  // address box and busy animation.
  m_pZoomBar = new CZoomBar(LabelOf(CommandMenuText(5068)).remove("(&W)"), this);
  m_wndDrawBar = m_pZoomBar;
  m_wndDrawBar->setObjectName(BarName(5068));
  addToolBar(Qt::TopToolBarArea, m_wndDrawBar);
  addToolBarBreak(Qt::TopToolBarArea);
  // The texts written here are a fallback for commands whose action has no label from the command
  // table.
  for (const auto& [id, text] : std::initializer_list<std::pair<int, const char*>>{
           {20002, "选择"}, {20003, "直线"}, {33042, "折线"}, {20004, "矩形"},
           {20005, "圆角矩形"}, {20006, "椭圆"}, {20014, "多边形"}}) {
    QAction* act = action(id);
    if (act->text().isEmpty()) act->setText(QString::fromUtf8(text));
    m_wndDrawBar->addAction(act);
  }
  m_wndDrawBar->addWidget(m_pZoomBar->zoomBox());
  // Looked up on each use, so the zoom box follows the active window. The result is null when
  // there is no active window or it holds no zoomable drawing.
  m_pZoomBar->activeDrawView = [this]() -> ZoomableDrawView* {
    QMdiSubWindow* child = m_pMdiArea ? m_pMdiArea->activeSubWindow() : nullptr;
    return child ? dynamic_cast<ZoomableDrawView*>(child->widget()) : nullptr;
  };
  std::vector<std::string> addresses = m_app.m_mruTextLists.List(3);
  m_pAddressBar = new CAddressBar(LabelOf(CommandMenuText(5200)).remove("(&I)"), this, addresses);
  m_wndWebBar = m_pAddressBar;
  m_wndWebBar->setObjectName(BarName(5200));
  addToolBar(Qt::TopToolBarArea, m_wndWebBar);
  addToolBarBreak(Qt::TopToolBarArea);
  for (const auto& [id, text] : std::initializer_list<std::pair<int, const char*>>{
           {33045, "上页"}, {33046, "下页"}, {33047, "停止"}}) {
    QAction* act = action(id);
    if (act->text().isEmpty()) act->setText(QString::fromUtf8(text));
    m_wndWebBar->addAction(act);
  }
  m_wndWebBar->addSeparator();
  m_wndWebBar->addWidget(m_pAddressBar->addressBox());
  // The label is found by its object name, so the address bar must have created it under that name
  // in its constructor. Here it just gets its place in the row.
  m_wndWebBar->addWidget(m_pAddressBar->findChild<QLabel*>(QString("animation%1").arg(CAddressBar::kAnimationId)));
  m_pAddressBar->navigate = [this] { NavigateToAddress(); };
  m_wndPauseBar = makeBar(5196, 63110);
  for (int id : {11026, 11027, 11028}) m_wndPauseBar->addAction(action(id));
  // The drawing, web and pause bars start hidden.
  m_wndDrawBar->hide();
  m_wndWebBar->hide();
  m_wndPauseBar->hide();

  // Status bar: the message pane, a 130-pixel pane, then the key states.
  m_pStatusMessage = new QLabel(this);
  m_pStatusMessage->setObjectName("statusPane0");
  statusBar()->setObjectName(BarName(59393));
  // The stretch of 1 gives this pane all the width the others leave. Prompts that Qt shows for an
  // action cover it for a while, and its own text comes back afterwards; permanent widgets stay
  // visible throughout.
  statusBar()->addWidget(m_pStatusMessage, 1);
  m_pStatusPane1 = new QLabel(this);
  m_pStatusPane1->setObjectName("statusPane1");
  m_pStatusPane1->setMinimumWidth(130);
  statusBar()->addPermanentWidget(m_pStatusPane1);
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(indicator, this);
    label->setEnabled(false);
    statusBar()->addPermanentWidget(label);
  }
}

// The saved sizes are loaded when each bar is made but applied at the end, because resizeDocks
// works on bars that have already been added to the window.
void CMainFrame::CreateDockBars() {
  Profile& profile = m_app.profile();
  auto* left = new CSizingDockBar(10018, Str(62015), this);
  left->LoadSizes(profile);
  m_wndLeftBar = left;
  m_wndLeftBar->setAllowedAreas(Qt::LeftDockWidgetArea);
  m_pLeftTabs = left->tabControl();
  addDockWidget(Qt::LeftDockWidgetArea, m_wndLeftBar);

  auto* output = new CSizingDockBar(10020, Str(62016), this);
  output->LoadSizes(profile);
  m_wndOutputBar = output;
  m_wndOutputBar->setAllowedAreas(Qt::BottomDockWidgetArea);
  m_pOutputTabs = output->tabControl();
  const int captions[3] = {61002, 62037, 62038};
  for (int i = 0; i < 3; ++i) {
    auto* edit = new QPlainTextEdit(m_pOutputTabs);
    // The names outputEdit21 to outputEdit23 use the pane kinds under which GetPane hands out
    // these edits.
    edit->setObjectName(QString("outputEdit%1").arg(21 + i));
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pOutputEdits[static_cast<std::size_t>(i)] = edit;
    QString caption = Str(captions[i]);
    // If the string table gives no caption, the tab shows its number, 1 to 3, so that it can still
    // be told apart.
    m_pOutputTabs->addTab(edit, caption.isEmpty() ? QString("%1").arg(i + 1) : caption);
  }
  addDockWidget(Qt::BottomDockWidgetArea, m_wndOutputBar);
  m_wndOutputBar->hide();

  resizeDocks({m_wndLeftBar}, {LeftBarWidth(left->sizes().width, 0)}, Qt::Horizontal);
  // The window has not been laid out yet, so a fixed 600 is passed where RecalcDockBars later
  // passes the measured client height.
  resizeDocks({m_wndOutputBar}, {OutputBarHeight(output->sizes().height, 600)}, Qt::Vertical);
}

// The bar's id is also the command that shows or hides it, so this lookup serves both the check
// mark and the toggle. An id without a bar gives null.
QWidget* CMainFrame::BarById(int id) const {
  switch (id) {
    case 59392: return m_wndToolBar;
    case 5069: return m_wndFormatBar;
    case 5068: return m_wndDrawBar;
    case 5200: return m_wndWebBar;
    case 5196: return m_wndPauseBar;
    case 10018: return m_wndLeftBar;
    case 10020: return m_wndOutputBar;
    // statusBar() creates the status bar on demand and is therefore not const, hence the cast.
    case 59393: return const_cast<CMainFrame*>(this)->statusBar();
    default: return nullptr;
  }
}

// Also accepts 5072 and 10017, for which BarById has no bar. For these updateCommand reports a
// disabled command, and ToggleBar ignores the null pointer.
bool CMainFrame::IsBarCommand(int id) const {
  switch (id) {
    case 59392: case 59393: case 5068: case 5069: case 5072: case 5196: case 5200:
    case 10017: case 10018: case 10020:
      return true;
    default:
      return false;
  }
}

void CMainFrame::ToggleBar(QWidget* bar) {
  if (!bar) return;
  bar->setVisible(!bar->isVisible());
  // Showing or hiding one bar changes the room left for the others, so the dock sizes are worked
  // out again.
  RecalcDockBars();
}

void CMainFrame::RecalcDockBars() {
  // A visible output bar has taken its height from the MDI area, so it is added back: an area of
  // 400 and a bar of 150 give 550. The limit for the bar then does not depend on its present
  // height.
  int clientHeight = m_pMdiArea ? m_pMdiArea->height() + (m_wndOutputBar->isVisible() ? m_wndOutputBar->height() : 0) : height();
  // A floating bar takes no room from the client area and keeps the size it has.
  if (m_wndOutputBar && m_wndOutputBar->isVisible() && !m_wndOutputBar->isFloating()) {
    // The cast relies on CreateDockBars having made both dock bars as CSizingDockBar.
    int saved = static_cast<CSizingDockBar*>(m_wndOutputBar)->sizes().height;
    resizeDocks({m_wndOutputBar}, {OutputBarHeight(saved, clientHeight)}, Qt::Vertical);
  }
  if (m_wndLeftBar && m_wndLeftBar->isVisible() && !m_wndLeftBar->isFloating()) {
    int saved = static_cast<CSizingDockBar*>(m_wndLeftBar)->sizes().width;
    resizeDocks({m_wndLeftBar}, {LeftBarWidth(saved, 0)}, Qt::Horizontal);
  }
}

namespace {

// The layout version of the saved bar state: a state saved while every bar
// shared one row is not restored.
constexpr int kBarStateVersion = 1;

}  // namespace

void CMainFrame::SaveBarState() {
  const QByteArray state = saveState(kBarStateVersion);
  m_app.profile().WriteProfileBinary("CBDockState", "State", state.constData(),
                                     static_cast<std::size_t>(state.size()));
}

// With no saved state, or an empty one, the layout made by CreateBars and CreateDockBars stays.
// restoreState also changes nothing when the version stored with the state differs from the one
// passed here.
void CMainFrame::LoadBarState() {
  std::vector<std::uint8_t> bytes;
  if (m_app.profile().GetProfileBinary("CBDockState", "State", bytes) && !bytes.empty())
    restoreState(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                            static_cast<qsizetype>(bytes.size())),
                 kBarStateVersion);
}

namespace {

// A status text on one line: line breaks become blanks.
QString OneLine(QString text) {
  // The pair is replaced before its single characters, so "a\r\nb" becomes "a b" with one blank;
  // the other way round it would get two.
  text.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
  return text.trimmed();
}

// The child window a widget lies in, or null.
QMdiSubWindow* ChildOf(QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (auto* child = qobject_cast<QMdiSubWindow*>(widget)) return child;
  return nullptr;
}

}  // namespace

void CMainFrame::SetStatusPaneText(const QString& text) { m_pStatusMessage->setText(OneLine(text)); }
QString CMainFrame::StatusPaneText() const { return m_pStatusMessage->text(); }

// Remembers which child the text belongs to, so that OnChildActivated can clear it when another
// window comes to the front. The child with the focus is preferred to the active one, as the two
// may differ while windows change.
void CMainFrame::SetStatusPane1Text(const QString& text) {
  m_pStatusPane1->setText(OneLine(text));
  QMdiSubWindow* owner = ChildOf(QApplication::focusWidget());
  m_pPane1Owner = owner ? owner : m_pMdiArea->activeSubWindow();
}

QString CMainFrame::StatusPane1Text() const { return m_pStatusPane1->text(); }

void CentreOnOwner(QWidget* window) {
  // Without a parent, or with a hidden owner, the window stays where it is.
  QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  if (!owner || !owner->isVisible()) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(owner->frameGeometry().center());
  if (QScreen* screen = owner->screen()) {
    const QRect area = screen->availableGeometry();
    // Keeps the frame on the screen. With an area from 0 to 1919 and a width of 400 the left edge
    // goes no further than 1919 - 400 + 1 = 1520. If the window is wider than the screen, the
    // outer max wins and its left edge stays visible.
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
  }
  window->move(frame.topLeft());
  // Not a place the user chose: the next show centres it again.
  window->setAttribute(Qt::WA_Moved, false);
}

// This runs from a queued connection, so the child may be gone already. The pointer is first
// looked up in the window list and used only if found there; the test for pane 1 merely compares
// it.
void CMainFrame::OnChildActivated(QMdiSubWindow* child) {
  // A child carries the picture of its kind of document.
  if (child && m_pMdiArea->subWindowList().contains(child) && !child->property("kindIcon").toBool()) {
    auto* view = dynamic_cast<DocumentView*>(child->widget());
    CDocTemplate* tpl = view && view->viewDocument() ? view->viewDocument()->GetDocTemplate() : nullptr;
    // The regression window is recognised by its pointer when it has no document template; any
    // other window without one gets slot -1.
    const int slot = tpl ? tpl->slot() : child == m_app.m_pRegressFrame ? kSlotRegression : -1;
    child->setWindowIcon(DocumentKindIcon(slot));
    // Marks the child as done, so the picture is looked up on its first activation and not again.
    child->setProperty("kindIcon", true);
  }
  // The place another window showed (or a closed one) is not this one's.
  if (!m_pPane1Owner || m_pPane1Owner != child) {
    m_pStatusPane1->clear();
    m_pPane1Owner = nullptr;
  }
}

bool CMainFrame::IsCalculating() const {
  // A run paused at a stop point calculates nothing: it shows what it set
  // while it waits.
  return Process().runFlag != 0;
}

void CMainFrame::ClearStatusWhenIdle() {
  // While the run goes on the flag stays set, and the next tick of the update timer tries again.
  if (!m_bStatusClearPending || IsCalculating()) return;
  m_bStatusClearPending = false;
  // Only the running program's text goes: a text shown since stays.
  if (m_app.GetStatusText().isEmpty() && StatusPaneText() == m_strStatusToClear) SetStatusPaneText(Str(57345));
}

// Takes over the given edit in place of the present one, keeping its tab, caption and object name.
// The old edit is deleted, so pointers to it obtained from OutputEdit or GetPane become invalid. A
// bad index or a null edit changes nothing.
void CMainFrame::ReplaceOutputEdit(int index, QPlainTextEdit* edit) {
  if (index < 0 || index >= 3 || !edit) return;
  QPlainTextEdit*& slot = m_pOutputEdits[static_cast<std::size_t>(index)];
  int tab = m_pOutputTabs->indexOf(slot);
  // Removing and inserting a tab shifts the current index, so it is noted here. The caption has to
  // be read before the tab goes, too.
  const int current = m_pOutputTabs->currentIndex();
  QString caption = m_pOutputTabs->tabText(tab);
  edit->setObjectName(slot->objectName());
  m_pOutputTabs->removeTab(tab);
  // removeTab takes the page out but does not delete it.
  delete slot;
  slot = edit;
  m_pOutputTabs->insertTab(tab, edit, caption);
  // The tab shown before stays shown.
  m_pOutputTabs->setCurrentIndex(current);
}

// Null outside 0 to 2, so callers that take the index from the current tab have to test the range
// or the result.
QPlainTextEdit* CMainFrame::OutputEdit(int index) const {
  return index >= 0 && index < 3 ? m_pOutputEdits[static_cast<std::size_t>(index)] : nullptr;
}

void CMainFrame::OnUpdateFrameTitle() {
  FrameTitleInputs in;
  CSetDoc* project = m_app.GetProjectDoc();
  // The project document always holds a project (the untitled one too).
  in.projectOpen = project != nullptr;
  if (project) {
    in.projectTitle = project->GetTitle().toStdString();
    in.projectModified = project->IsModified();
  }
  in.untitledText = Str(61443).toStdString();
  if (m_pMdiArea) {
    // A child that is not visible counts as no child, so the title then names just the project.
    if (QMdiSubWindow* child = m_pMdiArea->activeSubWindow(); child && child->isVisible()) {
      in.childVisible = true;
      in.childMaximized = child->isMaximized();
      // The placeholder becomes the actual mark: "Sheet1[*]" gives "Sheet1*" when modified and
      // "Sheet1" otherwise.
      in.childTitle = QString(child->windowTitle()).replace("[*]", child->isWindowModified() ? "*" : "").toStdString();
      if (auto* view = dynamic_cast<DocumentView*>(child->widget()); view && view->viewDocument()) {
        in.childHasDocument = true;
        in.documentTitle = view->viewDocument()->GetTitle().toStdString();
        in.documentModified = view->viewDocument()->IsModified();
      }
    }
  }
  setWindowTitle(QString::fromStdString(MainFrameTitle(in)));
}

// ---------------------------------------------------------------- progress service

void CMainFrame::ShowProgressDialog() { m_pProgress->ShowProgressDialog(); }
bool CMainFrame::CheckCancel() { return m_pProgress->CheckCancel(); }
void CMainFrame::CloseProgressDialog() { m_pProgress->CloseProgressDialog(); }
bool CMainFrame::TakePauseRequest() { return m_pProgress->TakePauseRequest(); }

void CMainFrame::ShowRunSummary(int compileErrors, int runErrors, int warnings) {
  if (!m_wndOutputBar->isVisible()) SendCommand(CmdId(Cmd::ViewOutputBar));
  m_pOutputTabs->setCurrentIndex(0);
  QString text = cformat("    Number of compiling error = %d\r\n", compileErrors);
  // The second line is written only when nothing failed to compile. With 2 compile errors the text
  // ends after the first line; with 0 the run errors and warnings follow.
  if (compileErrors < 1)
    text += cformat("    Number of running error =%d, Number of warning =%d", runErrors, warnings);
  QPlainTextEdit* edit = OutputEdit(0);
  // A cursor of its own on the document can write although the edit is read-only for the user.
  QTextCursor cursor(edit->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text.replace("\r\n", "\n"));
}

void CMainFrame::ShowPauseBar() {
  m_wndPauseBar->show();
  // Tool bar updates skip hidden bars, so the buttons would otherwise show old states until the
  // next timer tick.
  UpdateActions(m_wndPauseBar->actions());
}

// The command word is -1 while nothing has been chosen; handleCommand sets 0 for run, 1 for step
// and 2 for stop. The caller has to reset it to -1 beforehand, or the loop is not entered and the
// previous choice is returned. Events are handled during the wait, so other commands can run
// inside this call.
int CMainFrame::WaitForStopCommand() {
  // A nested loop until Run, Step or Stop sets the command word; closing
  // the application counts as Stop.
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(50);
  // The word is a plain variable that gives no signal, so it is looked at every 50 ms.
  connect(&poll, &QTimer::timeout, &loop, [&loop] {
    if (Process().stopCommand != -1) loop.quit();
  });
  connect(qApp, &QCoreApplication::aboutToQuit, &loop, [&loop] {
    Process().stopCommand = 2;
    loop.quit();
  });
  poll.start();
  if (Process().stopCommand == -1) loop.exec();
  return Process().stopCommand;
}

void CMainFrame::HidePauseBar() { m_wndPauseBar->hide(); }

// ---------------------------------------------------------------- pane lookup

void CMainFrame::SetPaneFactory(int kind, PaneFactory factory) {
  // A later factory for the same kind replaces the earlier one. For kinds 5 to 7 a registered
  // factory also keeps GetOrOpenPane from opening a data window through its template.
  m_paneFactories[kind] = std::move(factory);
}

// Only looks up and opens nothing; the result is null when the pane or its window does not exist.
// Fixed panes and the windows known to the application come first, then the pages of the result
// window, and last the panes that factories have made.
QWidget* CMainFrame::GetPane(int kind) {
  auto frameWidget = [](QMdiSubWindow* frame) -> QWidget* { return frame; };
  switch (kind) {
    case 0: return m_pLeftTabs;
    case 5: return frameWidget(m_app.m_pDataFrame);
    case 6:
    case 7:
      // The grid and the chart of the current data-file window.
      if (auto* data = dynamic_cast<DataPaneHost*>(m_app.m_pDataFrame ? m_app.m_pDataFrame->widget() : nullptr))
        return data->DataPane(kind);
      // Without a data window that offers panes, the search goes on to m_panes, where a pane made
      // by a factory may be found.
      break;
    case 8: return frameWidget(m_app.m_pProgramFrame);
    case 9: return m_app.m_pProgramFrame ? m_app.m_pProgramFrame->widget() : nullptr;
    case 10: return frameWidget(m_app.m_pResultFrame);
    case 11: return m_app.m_pResultFrame ? m_app.m_pResultFrame->widget() : nullptr;
    // The regression window's frame widget carries its form's interface.
    case 17: return m_app.m_pRegressFrame ? m_app.m_pRegressFrame->widget() : nullptr;
    case 20: return m_pOutputTabs;
    case 21: case 22: case 23: return OutputEdit(kind - 21);
    default: break;
  }
  // Kind 16 is not remembered, so looking for it finds nothing and GetOrOpenPane makes a new one
  // each time.
  if (kind == 16 || kind > 24 || kind < 0) return nullptr;
  // The pages of a result window follow the current result window.
  if (kind >= 12 && kind <= 15)
    if (auto* pages = dynamic_cast<ResultPageHost*>(m_app.m_pResultFrame ? m_app.m_pResultFrame->widget() : nullptr))
      return pages->ResultPage(kind, false);
  auto it = m_panes.find(kind);
  return it != m_panes.end() ? it->second.data() : nullptr;
}

// Returns the existing pane if there is one, else opens its window through a template, asks the
// result window for the page, or calls the factory, in that order. The result may still be null.
QWidget* CMainFrame::GetOrOpenPane(int kind) {
  if (QWidget* pane = GetPane(kind)) return pane;
  // Panes that live in a window of their own: open a new one when its kind
  // of window exists (silently nothing while it does not).
  // A data-file window opens through its template unless a factory
  // stands in for its panes.
  const bool dataPane = kind >= 5 && kind <= 7 && !m_paneFactories.count(kind);
  // -1 means that the kind has no window of its own to open and continues with the result pages or
  // the factories.
  int slot = kind == 9 ? kSlotProgram : kind == 11 ? kSlotResult : kind == 17 ? kSlotRegression
             : dataPane ? kSlotData : -1;
  if (slot >= 0) {
    CDocTemplate* tpl = m_app.docManager().GetTemplate(slot);
    if (!tpl || !tpl->IsAvailable()) return nullptr;
    m_app.OpenNewDocument(slot);
    // The new window is reached through the application's frame pointers, so the lookup is simply
    // repeated.
    return GetPane(kind);
  }
  if (kind >= 12 && kind <= 15) {
    // A page of the current result window, which opens when there is none.
    if (!m_app.m_pResultFrame) GetOrOpenPane(11);
    // The true here asks for a page to be opened if need be, where GetPane passes false. If the
    // result window offers no pages, a factory may still supply the pane.
    if (auto* pages = dynamic_cast<ResultPageHost*>(m_app.m_pResultFrame ? m_app.m_pResultFrame->widget() : nullptr))
      return pages->ResultPage(kind, true);
  }
  auto factory = m_paneFactories.find(kind);
  if (factory == m_paneFactories.end()) return nullptr;
  QWidget* pane = factory->second();
  // Remembered so that the next GetPane finds it; kind 16 is left out and made anew on each
  // request.
  if (pane && kind != 16) m_panes[kind] = pane;
  return pane;
}

QMdiSubWindow* CMainFrame::FindChildFrame(const QString& name, bool activate) {
  for (QMdiSubWindow* frame : m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder)) {
    auto* view = dynamic_cast<DocumentView*>(frame->widget());
    Document* doc = view ? view->viewDocument() : nullptr;
    if (!doc) continue;
    // A document with a path is found by its path alone, and its title does not match; one without
    // a path is found by its title. Case is ignored. Windows without a document were skipped
    // above.
    QString key = doc->GetPathName().isEmpty() ? doc->GetTitle() : doc->GetPathName();
    if (key.compare(name, Qt::CaseInsensitive) == 0) {
      if (activate) m_pMdiArea->setActiveSubWindow(frame);
      return frame;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- commands

QString CMainFrame::HelpFolder() const { return m_app.m_strModuleFolder + "help/"; }

// Puts together a topic of the form folder, help file, page and, after ">", the kind of view,
// which CallHtmlHelp takes apart. Index and search are fixed; F1 depends on the name at the caret.
QString CMainFrame::HelpTopicFor(int id) const {
  const QString base = QString("%1\\%2::/htm/all.htm").arg(HelpFolder(), "cb.chm");
  if (id == CmdId(Cmd::HelpIndex)) return base + ">Type2";
  if (id == CmdId(Cmd::HelpSearch)) return base + ">Type3";
  // F1: a key word or built-in function at the caret of a view has a topic
  // of its own; everything else opens the general topic.
  QWidget* focus = QApplication::focusWidget();
  if (dynamic_cast<NameAtCursorSource*>(focus)) {
    QString name = GetNameAtCursor(focus, nullptr);
    if (CVariable* entry = FindKeyWordEntry(name.toStdString())) {
      int kind = entry->m_nKind;
      // Kinds 0 and 272 to 277 have a place of their own on the page, marked by the entry's name.
      // An entry of another kind, such as 278, leads to the general topic.
      if (kind == 0 || (kind >= 272 && kind <= 277))
        return QString("%1\\%2::/htm/all.htm#%3>TypeOnlyRight")
            .arg(HelpFolder(), "cb.chm", QString::fromStdString(entry->m_strName));
    }
  }
  return base + ">Type1";
}

void CMainFrame::ShowHelpTopic(const QString& topic) {
  // Without local help pages the user is told that help is not installed.
  if (!CallHtmlHelp(HelpFolder(), topic)) ShowMessageBox(Str(64002), kIconInformation, this);
}

bool CMainFrame::ProjectHasVariables() const {
  CSetDoc* project = m_app.GetProjectDoc();
  if (!project) return false;
  // An entry of the map may hold a null pointer; such a name does not count as a variable.
  for (const auto& [name, variable] : project->GetDataHouse().m_mapVariables)
    if (variable) return true;
  return false;
}

// The actions belong to the frame, so they outlive this local menu. The states are set by hand
// because only menus made by BuildMenu update themselves on opening.
void CMainFrame::PopupCommandMenu(const std::vector<int>& ids) {
  QMenu menu(this);
  for (int id : ids) menu.addAction(action(id));
  UpdateActions(menu.actions());
  menu.exec(QCursor::pos());
}

// True means that this frame answers for the command, even if it reports it as disabled; ids it
// does not know go on to the mini-information. Commands on visible tool bars are queried several
// times a second, so the answers should be quick.
bool CMainFrame::updateCommand(int id, CommandState& state) {
  if (CmdInRange(id, Cmd::GrowthFirst, Cmd::GrowthLast)) {
    state.checkable = true;
    // The notation is the offset from the first command: with m_iGrowRate at 2, the entry
    // GrowthFirst + 2 is checked.
    state.checked = m_app.m_iGrowRate == id - CmdId(Cmd::GrowthFirst);
    return true;
  }
  if (IsBarCommand(id)) {
    QWidget* bar = BarById(id);
    state.enabled = bar != nullptr;
    state.checkable = true;
    state.checked = bar && bar->isVisible();
    return true;
  }
  switch (static_cast<Cmd>(id)) {
    case Cmd::LayoutDockBars:
    case Cmd::ShowStatusText:
    case Cmd::Options:
    case Cmd::HelpIndex:
    case Cmd::HelpSearch:
    case Cmd::HelpTopics:
    case Cmd::WindowCascade:
    case Cmd::WindowTileHorz:
    case Cmd::WindowTileVert:
      return true;
    case Cmd::CloseAllWindows:
    case Cmd::FileClose:
      // Every kind of child window closes, maximised or not (a window that
      // closes its document in a way of its own takes the command first).
      state.enabled = m_pMdiArea->activeSubWindow() != nullptr;
      return true;
    case Cmd::PauseRun:
    case Cmd::PauseStep:
    case Cmd::PauseStop:
      // The pause commands need both a stopped node and its environment, that is, a run waiting at
      // a stop point.
      state.enabled = Process().stoppedNode != nullptr && Process().stoppedEnvironment != nullptr;
      return true;
    case Cmd::ActivateDataWindow:
    case Cmd::ActivateProgramWindow:
    case Cmd::ActivateResultWindow: {
      QMdiSubWindow* frame = id == CmdId(Cmd::ActivateDataWindow)      ? m_app.m_pDataFrame.data()
                             : id == CmdId(Cmd::ActivateProgramWindow) ? m_app.m_pProgramFrame.data()
                                                                        : m_app.m_pResultFrame.data();
      bool active = frame && frame == m_pMdiArea->activeSubWindow();
      state.enabled = frame && !active;
      state.checkable = true;
      state.checked = active;
      return true;
    }
    case Cmd::GoToDefinition: {
      QString name = GetNameAtCursor(QApplication::focusWidget(), nullptr);
      // The query leaves the name behind for GoToDefinition, which gives up at once if it is
      // empty. SendCommand queries right before it executes, so the name is up to date at that
      // moment.
      m_strLastName = QString::fromStdString(DefinitionLookupName(name.toStdString()));
      m_app.m_strCurrentLocation.clear();
      std::string key = NormalizeName(m_strLastName.toStdString());
      const bool offered = CanBeDefinedName(m_strLastName.toStdString());
      bool known = offered && m_app.m_definedNames.count(key) != 0;
      // A name the map does not hold yet asks the cross-reference, whose
      // parses follow the program windows and files (not while a program
      // is compiled or run, whose scanner the parse would share).
      if (offered && !known && m_app.refreshDefinedNames && !m_app.IsCalculationRunning()) {
        m_app.refreshDefinedNames();
        known = m_app.m_definedNames.count(key) != 0;
      }
      state.enabled = known;
      QString own = LabelOf(CommandMenuText(id));
      // The label shows the name found, as in "GDP= ... " followed by the command's own text. If
      // it is not known, the plain text has to be given back, since an empty one would leave the
      // old name standing.
      state.text = state.enabled ? m_strLastName + "= ... " + own : own;
      return true;
    }
    case Cmd::BackFromDefinition:
      state.enabled = !m_app.m_arrNavigation.empty();
      return true;
    case Cmd::GrowthMenu: {
      int notation = m_app.m_iGrowRate;
      int count = notation == 1 ? 1 : m_Time[4];
      state.checkable = true;
      state.checked = notation != 0;
      // With notation 0 the label is the general text followed by m_Time[4]; otherwise it is the
      // caption of the chosen notation.
      state.text = notation != 0
                       ? QString::fromStdString(GetGrowthRateCaption(notation, m_Time[4]))
                       : cformat("%s %d", qUtf8Printable(Str(62051)), count);
      return true;
    }
    case Cmd::PriorityMenu:
      state.enabled = ProjectHasVariables();
      return true;
    case Cmd::FindNextBox:
    case Cmd::ShowDataBox:
      return true;
    case Cmd::PriorityProject:
    case Cmd::PriorityResult:
    case Cmd::PriorityModel:
      state.checkable = true;
      state.checked = m_app.m_nPriorityData == id - CmdId(Cmd::PriorityProject);
      return true;
    case Cmd::RegressionHelp:
    case Cmd::SimulationAdjustment:
      return true;
    case Cmd::ListSmallIcon:
    case Cmd::ListLargeIcon:
    case Cmd::ListList:
    case Cmd::ListDetails:
    case Cmd::ListArrange:
    case Cmd::ListArrangeNone: {
      // The list commands apply to the widget with the focus, so they are disabled as soon as the
      // focus leaves a list.
      auto* list = dynamic_cast<ListViewStyleTarget*>(QApplication::focusWidget());
      state.enabled = list != nullptr;
      // Relies on the four style commands having consecutive ids in the order of the style
      // numbers, with the arrange commands after them.
      if (list && id <= CmdId(Cmd::ListDetails)) {
        state.checkable = true;
        state.checked = list->listStyle() == id - CmdId(Cmd::ListSmallIcon);
      }
      if (list && id == CmdId(Cmd::ListArrange))
        state.enabled = list->listStyle() == 0 || list->listStyle() == 1;
      return true;
    }
    case Cmd::NextLocation:
    case Cmd::PreviousLocation: {
      int tab = m_pOutputTabs->currentIndex();
      // The range of the tab is tested before OutputEdit is used, because it returns null outside
      // 0 to 2.
      state.enabled = m_wndOutputBar->isVisible() && tab >= 0 && tab < 3 &&
                      !OutputEdit(tab)->document()->isEmpty();
      return true;
    }
    default:
      return m_pMiniInfo && m_pMiniInfo->updateCommand(id, state);
  }
}

// Runs the options sheet modally. The callbacks let its pages act on the frame without knowing it;
// the tips are coloured only if they exist.
void CMainFrame::ShowOptionsSheet(int page) {
  OptionsSheetContext context;
  if (CSetDoc* project = m_app.GetProjectDoc())
    for (const std::string& title : project->GetDataHouse().m_aAttributeTitles)
      context.attributeTitles << QString::fromStdString(title);
  context.setQuickTableHook = [this](bool on) {
    if (m_pMiniInfo) m_pMiniInfo->SetExcelTableHook(on);
  };
  context.setTipBackgrounds = [this](ColorRef dataTip, ColorRef chartTip) {
    const std::pair<QWidget*, ColorRef> tips[] = {{m_pTip1, dataTip}, {m_pTip2, chartTip}};
    for (const auto& [tip, color] : tips) {
      if (!tip) continue;
      QPalette palette = tip->palette();
      palette.setColor(QPalette::Window, ToQColor(color));
      tip->setPalette(palette);
    }
  };
  std::unique_ptr<CTreePropertySheet> sheet = BuildOptionsTreeSheet(m_app, m_app.profile(), page, context);
  sheet->exec();
  // Published however the sheet was closed, as the result of exec is not looked at.
  m_app.PublishCoreOptions();
}

// The counterpart of updateCommand: true ends the search for a receiver, false lets the command go
// further along the chain. Most cases trust that SendCommand has checked the state, but windows
// and focus widgets are tested again because they can disappear.
bool CMainFrame::handleCommand(int id) {
  if (IsBarCommand(id)) {
    ToggleBar(BarById(id));
    return true;
  }
  if (CmdInRange(id, Cmd::GrowthFirst, Cmd::GrowthLast)) {
    int notation = GrowthOptionFromCommand(id);
    // Choosing the present notation again sends no signal, which spares the listeners a needless
    // update.
    if (notation != m_app.m_iGrowRate) {
      m_app.m_iGrowRate = notation;
      emit growthNotationChanged(notation);
    }
    return true;
  }
  switch (static_cast<Cmd>(id)) {
    case Cmd::LayoutDockBars:
      RecalcDockBars();
      return true;
    case Cmd::Options:
      ShowOptionsSheet(-1);
      return true;
    case Cmd::ShowStatusText: {
      QString text = m_app.GetStatusText();
      if (text.isEmpty() && IsCalculating()) {
        // The running program's text stays while it runs; it goes when the
        // run (or the look-up that compiled) ends or waits at a stop point.
        m_bStatusClearPending = true;
        m_strStatusToClear = StatusPaneText();
        // Tries as soon as control is back in the event loop; if the calculation is still going on
        // then, the update timer keeps trying.
        QTimer::singleShot(0, this, [this] { ClearStatusWhenIdle(); });
        return true;
      }
      // The pane gets a new text now, so a clearing that was still pending must not remove it.
      m_bStatusClearPending = false;
      if (text.isEmpty()) text = Str(57345);
      SetStatusPaneText(text);
      return true;
    }
    case Cmd::FileClose:
      if (QMdiSubWindow* child = m_pMdiArea->activeSubWindow()) child->close();
      return true;
    case Cmd::CloseAllWindows:
      for (QMdiSubWindow* frame : m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        // A window that refuses to close, for example because the user cancels, ends the series
        // and leaves the remaining windows open.
        if (!frame->close()) break;
      }
      return true;
    case Cmd::PauseRun:
    case Cmd::PauseStep:
    case Cmd::PauseStop:
      // Run, step and stop become 0, 1 and 2, the values WaitForStopCommand returns. The three ids
      // therefore have to stay consecutive and in this order.
      Process().stopCommand = id - CmdId(Cmd::PauseRun);
      return true;
    case Cmd::GoToDefinition:
      GoToDefinition();
      return true;
    case Cmd::NextLocation:
    case Cmd::PreviousLocation: {
      // The output edit of the shown tab steps to the next line that names
      // a place, when its class can (the program editor's output edit);
      // the find panes' records are stepped through by find in files,
      // further along the command chain.
      const int tab = m_pOutputTabs->currentIndex();
      QPlainTextEdit* edit = OutputEdit(tab);
      // The method is looked up by name at run time, so this code need not know the edit's class.
      // It has to remain a slot or invokable method with this exact signature; after a rename the
      // command would silently pass to the next receiver.
      if (!edit || edit->metaObject()->indexOfMethod("GoToNextLocation(bool)") < 0) return false;
      QMetaObject::invokeMethod(edit, "GoToNextLocation", Q_ARG(bool, id == CmdId(Cmd::NextLocation)));
      return true;
    }
    case Cmd::GrowthMenu:
      PopupCommandMenu({33200, 33201, 33202, 33203, 33204, 33205, 33206});
      return true;
    case Cmd::PriorityMenu:
      PopupCommandMenu({33048, 33049, 33050});
      return true;
    case Cmd::FindNextBox:
      OnFindNextBox();
      return true;
    case Cmd::ShowDataBox:
      OnShowDataBox();
      return true;
    case Cmd::PriorityProject:
    case Cmd::PriorityResult:
    case Cmd::PriorityModel:
      // The priority is the offset from the first command, 0 to 2, just as updateCommand compares
      // it.
      m_app.m_nPriorityData = id - CmdId(Cmd::PriorityProject);
      emit dataPriorityChanged(m_app.m_nPriorityData);
      return true;
    case Cmd::RegressionHelp:
      m_app.OpenNewDocument(kSlotRegression);
      return true;
    case Cmd::SimulationAdjustment:
      return true;  // no template is registered in its slot, so nothing opens
    case Cmd::ListSmallIcon:
    case Cmd::ListLargeIcon:
    case Cmd::ListList:
    case Cmd::ListDetails:
    case Cmd::ListArrange:
    case Cmd::ListArrangeNone:
      if (auto* list = dynamic_cast<ListViewStyleTarget*>(QApplication::focusWidget())) {
        if (id <= CmdId(Cmd::ListDetails)) list->setListStyle(id - CmdId(Cmd::ListSmallIcon));
        if (id == CmdId(Cmd::ListArrange)) list->arrangeIcons();
      }
      return true;
    case Cmd::BackFromDefinition:
      GoBackToLastLocation();
      return true;
    case Cmd::ActivateDataWindow:
      if (m_app.m_pDataFrame) m_pMdiArea->setActiveSubWindow(m_app.m_pDataFrame);
      return true;
    case Cmd::ActivateProgramWindow:
      if (m_app.m_pProgramFrame) m_pMdiArea->setActiveSubWindow(m_app.m_pProgramFrame);
      return true;
    case Cmd::ActivateResultWindow:
      if (m_app.m_pResultFrame) m_pMdiArea->setActiveSubWindow(m_app.m_pResultFrame);
      return true;
    case Cmd::WindowCascade:
      m_pMdiArea->cascadeSubWindows();
      return true;
    case Cmd::WindowTileHorz:
    case Cmd::WindowTileVert:
      // QMdiArea has a single way of tiling, so both commands give the same arrangement.
      m_pMdiArea->tileSubWindows();
      return true;
    case Cmd::HelpIndex:
    case Cmd::HelpSearch:
    case Cmd::HelpTopics:
      ShowHelpTopic(HelpTopicFor(id));
      return true;
    default:
      return m_pMiniInfo && m_pMiniInfo->handleCommand(id);
  }
}

// ---------------------------------------------------------------- go to definition

void CMainFrame::GoToDefinition() {
  // Each pass reads the name at the caret and looks for its definition. When that fails, the user
  // may have the files parsed again: on yes the parsed files are forgotten and the next pass
  // starts from scratch; any other answer ends the loop.
  for (;;) {
    if (m_strLastName.isEmpty()) {
      QApplication::beep();
      return;
    }
    // The whole name this time; a program view also records where the
    // user is, so Back can return there.
    QString location;
    m_strLastName = GetNameAtCursor(QApplication::focusWidget(), &location);
    // Stored before the search, because a successful one moves the user away from this place. An
    // empty location, from a view that records none, leaves the stored value alone.
    if (!location.isEmpty()) m_app.m_strCurrentLocation = location;
    bool found = false;
    {
      // The block ends the wait cursor before the question below appears.
      WaitCursor wait;
      // If no search function has been set, the name counts as not found.
      found = m_app.findDefinition && m_app.findDefinition(m_strLastName);
    }
    if (found) return;
    // The 4 asks for the buttons Yes and No, and 6 is the answer Yes, as in the Windows message
    // box.
    if (ShowMessageBox(m_strLastName + Str(11016), 4 | kIconQuestion, this) != 6) return;
    if (m_app.forgetParsedFiles) m_app.forgetParsedFiles();
  }
}

void CMainFrame::GoBackToLastLocation() {
  if (m_app.m_arrNavigation.empty()) return;
  QString entry = m_app.m_arrNavigation.back();
  // The entry is taken off before it is read, so one that cannot be parsed is dropped and the next
  // call goes on to the place before it.
  m_app.m_arrNavigation.pop_back();
  std::string path;
  int position = 0;
  if (ParseDefinitionLineEntry(entry.toStdString(), path, position))
    m_app.OpenFileAtPosition(QString::fromStdString(path), position);
}

// ---------------------------------------------------------------- window events

void CMainFrame::closeEvent(QCloseEvent* event) {
  // A paused run is tested first and just gets a message: it still waits in the nested loop of
  // WaitForStopCommand and has to be continued or stopped before the window can close.
  if (m_app.IsRunPaused()) {
    ShowMessageBox(Str(63106), kIconExclamation, this);
    event->ignore();
    return;
  }
  if (Process().runFlag) {
    // A calculation is running: ask, then cancel it at its next poll and
    // close once it has ended.
    if (ShowMessageBox(Str(64003), 4 | kIconQuestion, this) == 6) {
      m_pProgress->RequestCancel();
      // This close is refused in any case; the update timer calls close() again when the run has
      // ended.
      m_bCloseAfterRun = true;
    }
    event->ignore();
    return;
  }
  // The open windows, the maximised state and the bar layout are recorded while the children still
  // exist; after the loop below there would be nothing left to record.
  m_app.RecordOpenWindows();
  QMdiSubWindow* active = m_pMdiArea->activeSubWindow();
  m_bChildMaximized = active && active->isMaximized();
  SaveBarState();
  for (QMdiSubWindow* frame : m_pMdiArea->subWindowList()) {
    // A child that refuses ends the closing of the application. Those closed before it stay
    // closed.
    if (!frame->close()) {
      event->ignore();
      return;
    }
  }
  // The project comes last; if saving is cancelled, the application stays open, though its child
  // windows are gone by then.
  if (!m_app.SaveModifiedProject()) {
    event->ignore();
    return;
  }
  event->accept();
}

void CMainFrame::StoreFrameRect() {
  // Keeps the last normal rectangle, so that a maximised or minimised window does not overwrite
  // the size to return to.
  if (isMaximized() || isMinimized()) return;
  QRect r = geometry();
  // QRect::right() is the last pixel inside, while the stored rectangle ends one past it: left 100
  // and width 800 give right() = 899 and a stored 900.
  m_app.m_rectFrame = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  m_app.m_bMaximized = isMaximized() ? 1 : 0;
  StoreFrameRect();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  StoreFrameRect();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Sent each time this window becomes the active one, which includes the return from a separate
  // dialog of the application.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) emit activatedFromOutside();
  if (event->type() == QEvent::WindowStateChange) m_app.m_bMaximized = isMaximized() ? 1 : 0;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  // Only the first dropped file is opened.
  const QList<QUrl> urls = event->mimeData()->urls();
  // An address that is not a local file is ignored, although the drop itself is accepted.
  if (!urls.isEmpty() && urls.first().isLocalFile())
    m_app.OpenDocumentFile(urls.first().toLocalFile());
  event->acceptProposedAction();
}

// ---------------------------------------------------------------- format bar boxes

void CMainFrame::OnFindNextBox() {
  auto* bar = qobject_cast<CDataFormatBar*>(m_wndFormatBar);
  if (!bar) return;
  const QString text = bar->findBox()->GetCurrentText();
  // With nothing to search for, the command turns into the search through files.
  if (text.isEmpty()) {
    SendCommand(CmdId(Cmd::FindInFiles));
    return;
  }
  m_app.AddMRUText(0, text);
  // The focused window searches, else the view that had the focus last,
  // else a searchable view of the active window; with none, the search
  // of the project's files opens.
  FindNextTarget* target = nullptr;
  // The parents are tried as well, because the focus often lies in an inner widget while the view
  // around it does the searching.
  for (QWidget* w = QApplication::focusWidget(); w && !target; w = w->parentWidget())
    target = dynamic_cast<FindNextTarget*>(w);
  if (QWidget* last = Workbench().LastFocusedView(); !target && last && last->isVisible())
    target = dynamic_cast<FindNextTarget*>(last);
  if (QMdiSubWindow* child = m_pMdiArea ? m_pMdiArea->activeSubWindow() : nullptr; !target && child)
    for (QWidget* w : child->findChildren<QWidget*>())
      if ((target = dynamic_cast<FindNextTarget*>(w))) break;
  if (!target) {
    SendCommand(CmdId(Cmd::FindInFiles));
    return;
  }
  target->FindNextText(text);
  // The flag, which the format bar can set through its host structure, brings the focus back to
  // the box so that the next Enter searches on. It is then reset, so a search started elsewhere
  // leaves the focus where it is.
  if (m_bBarCommand) bar->findBox()->setFocus();
  m_bBarCommand = 0;
}

void CMainFrame::OnShowDataBox() {
  auto* bar = qobject_cast<CDataFormatBar*>(m_wndFormatBar);
  if (!bar) return;
  const QString text = bar->recentNamesBox()->GetCurrentText().trimmed();
  if (text.isEmpty()) {
    SendCommand(CmdId(Cmd::ViewSymbFrame));
    return;
  }
  bool shown = false;
  // GetPane opens nothing, so without a variable list nothing is shown and the result stays false.
  // The target is also told whether the text is an expression and which data has priority.
  if (auto* browser = dynamic_cast<ShowDataTarget*>(GetPane(kPaneVariableList)))
    shown = browser->ShowDataText(text, IsShowDataExpression(text.toStdString()), m_app.m_nPriorityData);
  // Unlike after a search, the focus returns to the box only when nothing could be shown, so that
  // the text can be corrected; otherwise it stays with the data.
  if (!shown && m_bBarCommand) bar->recentNamesBox()->setFocus();
  m_bBarCommand = 0;
}
