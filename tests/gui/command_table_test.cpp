// Every command of the command table, with each pane and each kind of
// window holding the focus, sent as the user sends it: by its key where it
// has one, else as a menu pick. The workbench keeps running, a command its
// update rule disables does nothing, and one it enables is carried out. A
// command that a window hands back to the workbench goes on to the main
// frame instead of coming back to the window.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <set>

#include "app/commands/Cmd.h"
#include "app/docs/CSetDoc.h"
#include "app/frame/CommandTexts.h"
#include "draw/objects/CDrawDoc.h"
#include "editor/program/CRunConfirmDlg.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/DataWindows.h"
#include "matrix/SymbolHouse.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/saved_documents.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultView.h"

namespace {

// Commands left out: leaving the workbench, and handing a file to another
// program of the desktop.
const std::set<int> kNotSent = {CmdId(Cmd::AppExit), 10056};

class CommandTableTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    m_previousHook = CRunConfirmDlg::SetHook([](CRunConfirmDlg&) { return QDialog::Rejected; });
    // Dialogs and menus that a command opens are closed as a user who
    // changes his mind closes them.
    QObject::connect(&m_closer, &QTimer::timeout, [this] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        ++dialogsClosed;
      } else if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        ++dialogsClosed;
      }
    });
    m_closer.start(5);
    Write("data.txt", "LOADDATA gdp cons\r\n[2001]\r\n100 80\r\n104 83\r\n109 87\r\n[2003]\r\nEND LOADDATA;\r\n");
    Write("prog.txt", "ratio = cons / gdp;\r\nPRINT ratio;\r\n");
    Write("rich.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 y = 2;\\par z = y;\\par}");
    ASSERT_NO_FATAL_FAILURE(SaveDrawing(*app, folder + "sketch.cbv"));
    ASSERT_NO_FATAL_FAILURE(SaveResult(*app, folder + "run.cbr", "a result"));
    CloseAll();
    Write("p.cbp", "[Data File]\r\ndata.txt\r\n\r\n[Program File]\r\nprog.txt\r\nrich.rtf\r\nsketch.cbv\r\n\r\n"
                   "[Result File]\r\nrun.cbr\r\n\r\n");
    boxAnswer = kAnswerNo;  // nothing is saved, no question goes on
  }
  void TearDown() override {
    m_closer.stop();
    CRunConfirmDlg::SetHook(m_previousHook);
    boxAnswer = kAnswerNo;
    WorkbenchTest::TearDown();
  }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void CloseAll() {
    for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) window->close();
    QTest::qWait(5);
  }
  // The project and a window of each kind, opened again when a command
  // closed them.
  void OpenEverything() {
    if (!app->GetProjectDoc()->IsProjectOpen()) app->OpenDocumentFile(folder + "p.cbp");
    for (const char* name : {"prog.txt", "rich.rtf", "sketch.cbv", "run.cbr"})
      if (!frame->FindChildFrame(folder + name, false)) {
        // The tree's open-project command leaves its open-as choice behind
        // when its dialog is cancelled.
        app->m_nOpenFileKind = kOpenByKind;
        app->OpenDocumentFile(folder + name);
      }
  }
  // The data window's grid, opened on the project's first variable.
  QWidget* DataGrid() {
    QWidget* grid = DataWindows::MainSheet(false);
    if (!grid) {
      CVariable* gdp = app->GetProjectDoc()->GetDataHouse().GetVariable("GDP");
      if (gdp) DataWindows::ShowVariablesInSheet({gdp}, false, nullptr, 0);
      grid = DataWindows::MainSheet(false);
    }
    return grid;
  }
  // The regression window, opened as its help command opens it.
  QWidget* RegressionView() {
    for (QMdiSubWindow* window : frame->mdiArea()->subWindowList())
      if (QString(window->widget()->metaObject()->className()).contains("Regress")) {
        frame->mdiArea()->setActiveSubWindow(window);
        return window->widget();
      }
    frame->SendCommand(CmdId(Cmd::RegressionHelp));
    QMdiSubWindow* active = frame->mdiArea()->activeSubWindow();
    return active ? active->widget() : nullptr;
  }
  QWidget* WindowView(const QString& name) {
    QMdiSubWindow* child = frame->FindChildFrame(folder + name, true);
    if (!child) return nullptr;
    QWidget* view = child->widget();
    // The view that takes the keys: the window's first focusable widget.
    if (view && view->focusPolicy() == Qt::NoFocus)
      for (QWidget* w : view->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->isVisible()) return w;
    return view;
  }

  struct Holder {
    const char* name;
    std::function<QWidget*()> widget;
  };
  std::vector<Holder> Holders() {
    return {
        {"project tree", [this] { return static_cast<QWidget*>(frame->findChild<CLeftTreeCtrl*>()); }},
        {"variable list", [] { return static_cast<QWidget*>(CLeftListCtrl::ProjectList()); }},
        {"table selector", [this] { return frame->GetOrOpenPane(kPaneTableSelector); }},
        {"output window", [this] { return static_cast<QWidget*>(frame->OutputEdit(0)); }},
        {"program window", [this] { return WindowView("prog.txt"); }},
        {"rich-text program window", [this] { return WindowView("rich.rtf"); }},
        {"drawing", [this] { return WindowView("sketch.cbv"); }},
        {"result window", [this] { return WindowView("run.cbr"); }},
        {"data window", [this] { return DataGrid(); }},
        {"regression window", [this] { return RegressionView(); }},
    };
  }
  // Gives the focus to the holder's widget, as a click on it does.
  bool Focus(const Holder& holder) {
    QPointer<QWidget> widget = holder.widget();
    if (!widget) return false;
    // A command may have hidden its bar, turned its tab away or minimised
    // the main window.
    for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
      if (auto* dock = qobject_cast<QDockWidget*>(w)) dock->show();
      if (auto* child = qobject_cast<QMdiSubWindow*>(w)) frame->mdiArea()->setActiveSubWindow(child);
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
        tabs->setCurrentWidget(w);
    }
    if (frame->isMinimized()) frame->showNormal();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    widget->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    return widget && QApplication::focusWidget() && (QApplication::focusWidget() == widget || widget->isAncestorOf(QApplication::focusWidget()));
  }
  // Sends the command by its key, else as a menu pick; what the update
  // rule allowed is checked for menu picks (a key goes to the same
  // action).
  void Send(int id, const Holder& holder, QStringList& faults) {
    const CommandState state = frame->router().query(id);
    QAction* act = frame->action(id);
    const QKeySequence keys = act->shortcut();
    if (!keys.isEmpty()) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
      QTest::keySequence(target->window()->windowHandle() ? target->window()->windowHandle() : frame->windowHandle(), keys);
    } else {
      const bool ran = frame->SendCommand(id);
      if (ran && !state.enabled)
        faults << QString("%1 ran while disabled (focus: %2)").arg(id).arg(holder.name);
    }
    QTest::qWait(1);
  }

  QTemporaryDir dir;
  QString folder;
  int dialogsClosed = 0;

 private:
  QTimer m_closer;
  CRunConfirmDlg::Hook m_previousHook;
};

}  // namespace

TEST_F(CommandTableTest, FindInFilesFromTheProjectTreeOpensItsDialogOnce) {
  OpenEverything();
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  CLeftTreeCtrl* tree = frame->findChild<CLeftTreeCtrl*>();
  ASSERT_TRUE(Focus({"project tree", [tree] { return static_cast<QWidget*>(tree); }}));
  int opened = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget()) ++opened;
  });
  watch.start(1);
  const int closedBefore = dialogsClosed;
  QTest::keySequence(frame->windowHandle(), QKeySequence("Ctrl+Shift+F"));
  QTest::qWait(50);
  EXPECT_GT(opened, 0);                       // the find-in-project dialog came up
  EXPECT_EQ(dialogsClosed - closedBefore, 1);  // once, not once per pass round the chain
  EXPECT_TRUE(frame->isVisible());
}

TEST_F(CommandTableTest, EveryCommandWithEachFocusKeepsTheWorkbenchRunning) {
  QStringList faults;
  QPointer<CMainFrame> alive = frame;
  int sent = 0;
  for (const Holder& holder : Holders()) {
    for (int id : CommandTextIds()) {
      if (kNotSent.count(id)) continue;
      OpenEverything();
      if (!Focus(holder)) {
        faults << QString("%1 cannot take the focus").arg(holder.name);
        break;
      }
      Send(id, holder, faults);
      ++sent;
      ASSERT_FALSE(alive.isNull()) << "the main window went with command " << id << " in the " << holder.name;
      // The workbench still answers.
      EXPECT_TRUE(frame->SendCommand(CmdId(Cmd::ShowStatusText))) << id << " " << holder.name;
    }
  }
  EXPECT_GT(sent, 500);
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}
