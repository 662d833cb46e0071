// The main frame as a user drives it: key presses reach the main window's
// QWindow as the platform delivers them (never a slot call), menus are not
// opened first, and the frame's texts are read as the user reads them.
#include <QAction>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "../support/gui_fixture.h"
#include "../support/program_file.h"
#include "app/docs/CSetDoc.h"
#include "app/shell/DocumentManager.h"
#include "app/ui/CFileDlg.h"
#include "app/logic/DocumentRouting.h"
#include "datafile/workbook/WorkbookKit.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/PaneCommands.h"
#include "panes/PaneMenu.h"
#include "matrix/SymbolHouse.h"
#include "editor/program/CMathView.h"
#include "host/ProcessState.h"
#include "services/UiEvaluation.h"
#include "editor/richtext/CWordPadDoc.h"

namespace {

class FrameDrivingTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    frame->show();
    QApplication::setActiveWindow(frame);
    ASSERT_NE(frame->windowHandle(), nullptr);
  }

  QMenu* TopMenu(const QString& title) {
    for (QAction* act : frame->menuBar()->actions())
      if (act->text() == title) return act->menu();
    return nullptr;
  }
  // Shows a menu and closes it again, as a user looking at it does.
  void LookAtMenu(const QString& title) {
    QMenu* menu = TopMenu(title);
    ASSERT_NE(menu, nullptr) << title.toStdString();
    menu->popup(frame->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    menu->hide();
    QApplication::processEvents();
  }
  // Runs act; the first modal dialog of kind Dialog that it opens is
  // handed to drive. False when none opened.
  template <class Dialog>
  bool DriveDialogOf(const std::function<void()>& act, const std::function<void(Dialog&)>& drive) {
    bool driven = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      driven = true;
      drive(*dialog);
    });
    poll.start();
    act();
    poll.stop();
    return driven;
  }
  // Runs act; the first modal dialog it opens is closed (Escape), and its
  // title returned (empty when none opened within a few seconds).
  QString CloseDialogOf(const std::function<void()>& act) {
    QString title;
    QTimer poll;
    int ticks = 0;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        title = dialog->windowTitle();
        dialog->close();
        poll.stop();
      } else if (++ticks > 200) {
        poll.stop();
      }
    });
    poll.start();
    act();
    poll.stop();
    return title;
  }
  QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir folder;
};

TEST_F(FrameDrivingTest, CtrlSAndCtrlF4WorkWithoutTheirMenuOpened) {
  // A look at the File menu while no window is open greys Save and Close;
  // the keys must still work once a window is there.
  LookAtMenu(QString::fromUtf8("文件(&F)"));
  ASSERT_FALSE(frame->action(57603)->isEnabled());
  ASSERT_FALSE(frame->action(57602)->isEnabled());
  const QString path = folder.filePath("keys.txt");
  CMathView* view = OpenProgramFile(*app, path, "x = 1;\n");
  ASSERT_NE(view, nullptr);
  view->setFocus();
  view->SetSel(0, 0);
  Type("y=2;");
  ASSERT_TRUE(view->GetDocument()->IsModified());
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(view->GetDocument()->IsModified());
  EXPECT_TRUE(ReadFile(path).contains("y=2;")) << ReadFile(path).toStdString();

  ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
  Press(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());

  // An untitled program asks for its name at Ctrl+S.
  LookAtMenu(QString::fromUtf8("文件(&F)"));
  app->OpenNewDocument(kSlotProgram);
  ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
  Type("z=3;");
  const QString asked = CloseDialogOf([&] { Press(Qt::Key_S, Qt::ControlModifier); });
  EXPECT_FALSE(asked.isEmpty());
}

TEST_F(FrameDrivingTest, FileCloseClosesEveryKindOfChildMaximisedOrNot) {
  CMathView* view = OpenProgramFile(*app, folder.filePath("a.txt"), "a = 1;\n");
  ASSERT_NE(view, nullptr);
  QMdiSubWindow* child = frame->mdiArea()->activeSubWindow();
  ASSERT_NE(child, nullptr);
  child->showMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(frame->router().query(57602).enabled);
  EXPECT_TRUE(frame->SendCommand(57602));
  EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
  EXPECT_FALSE(frame->router().query(57602).enabled);

  // Each kind of window the New dialog offers closes with File > Close.
  for (int slot : {kSlotData, kSlotProgram, kSlotResult, kSlotDrawing, kSlotWebPage}) {
    CDocTemplate* tpl = app->docManager().GetTemplate(slot);
    if (!tpl || !tpl->IsAvailable()) continue;
    app->OpenNewDocument(slot);
    QApplication::processEvents();
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1) << slot;
    frame->mdiArea()->subWindowList().first()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(frame->router().query(57602).enabled) << slot;
    Press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty()) << slot;
    for (QMdiSubWindow* left : frame->mdiArea()->subWindowList()) left->close();
  }
}

TEST_F(FrameDrivingTest, F12GoesToTheDefinitionAndShiftF12ComesBack) {
  const QString defs = folder.filePath("defs.txt");
  const QString use = folder.filePath("use.txt");
  CMathView* defsView = OpenProgramFile(*app, defs, "a = 1;\nGDP = 100;\n");
  ASSERT_NE(defsView, nullptr);
  frame->mdiArea()->activeSubWindow()->close();  // listed in the project, not shown
  ASSERT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
  CMathView* view = OpenProgramFile(*app, use, "x = GDP * 2;\n");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(app->m_definedNames.empty());  // nothing has asked yet
  view->setFocus();
  view->SetSel(5, 5);  // inside GDP
  Press(Qt::Key_F12);
  QMdiSubWindow* active = frame->mdiArea()->activeSubWindow();
  ASSERT_NE(active, nullptr);
  auto* shown = qobject_cast<CMathView*>(active->widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetDocument()->GetPathName(), defs);
  EXPECT_EQ(shown->selectionStart(), 7);  // the statement GDP = 100
  EXPECT_EQ(app->m_arrNavigation.size(), 1u);
  EXPECT_EQ(app->m_definedNames.count("GDP"), 1u);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

  Press(Qt::Key_F12, Qt::ShiftModifier);
  active = frame->mdiArea()->activeSubWindow();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->widget(), view);
  EXPECT_EQ(view->selectionStart(), 5);
  EXPECT_TRUE(app->m_arrNavigation.empty());

  // A name typed into the window just now is found too.
  view->SetSel(view->GetTextLength(), view->GetTextLength());
  Type("NEWNAME=1;");
  view->SetSel(0, 0);
  Type("q=NEWNAME;");
  view->SetSel(4, 4);
  Press(Qt::Key_F12);
  EXPECT_EQ(view->selectionStart(), QString("q=NEWNAME;x = GDP * 2;\n").size());
  EXPECT_EQ(app->m_arrNavigation.size(), 1u);
}

// A menu opened with Alt and its letter takes the keyboard focus to the
// menu bar while it is open; its entries must still be judged, and carried
// out, for the window the user was typing in, as when the mouse opens it.
TEST_F(FrameDrivingTest, AMenuOpenedFromTheKeyboardActsOnTheWindowTheUserWorksIn) {
  CMathView* view = OpenProgramFile(*app, folder.filePath("keys.txt"), "W = 1;\ny = W + 1;\nz = 2;\n");
  ASSERT_NE(view, nullptr);
  view->setFocus();
  view->SetSel(11, 11);  // on the W of the second line

  Press(Qt::Key_V, Qt::AltModifier);
  QMenu* viewMenu = TopMenu(QString::fromUtf8("查看(&V)"));
  ASSERT_NE(viewMenu, nullptr);
  ASSERT_TRUE(viewMenu->isVisible());
  QAction* definition = frame->action(10100);
  EXPECT_TRUE(definition->isEnabled());
  EXPECT_TRUE(definition->text().startsWith("W")) << definition->text().toStdString();
  // The keyboard walks to the entry and takes it.
  viewMenu->setActiveAction(definition);
  Press(Qt::Key_Return);
  EXPECT_FALSE(viewMenu->isVisible());
  EXPECT_EQ(view->selectionStart(), 0);  // the statement W = 1
  EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST_F(FrameDrivingTest, ATextFileOpensAsEachChosenKindOrLeavesTheProjectAsItWas) {
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  write("gdp.txt", "GDP = 104.5;\r\n");
  write("p.cbp", "[Data File]\r\ngdp.txt\r\n\r\n[Program File]\r\n\r\n[Result File]\r\n\r\n");
  write("prog.txt", "x = 1;\r\nPRINT x;\r\n");
  CSetDoc& project = *app->GetProjectDoc();
  ASSERT_TRUE(project.OnOpenDocument(folder.filePath("p.cbp")));
  QPointer<CMathView> kept = OpenProgramFile(*app, folder.filePath("kept.txt"), "k = 2;\n");
  ASSERT_NE(kept, nullptr);

  for (int radio = 0; radio < 4; ++radio) {
    boxes.clear();
    const int windowsBefore = static_cast<int>(frame->mdiArea()->subWindowList().size());
    const bool driven = DriveDialogOf<CFileDlg>([&] { Press(Qt::Key_O, Qt::ControlModifier); }, [&](CFileDlg& opened) {
      CFileDlg* dialog = &opened;
      dialog->setDirectory(folder.path());
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      // Typed where the user types: a name box without the focus takes
      // the name of the file its list selects as it completes.
      QApplication::setActiveWindow(dialog);
      name->setFocus();
      QTest::keyClicks(name, "prog.txt");
      EXPECT_EQ(name->text(), "prog.txt");
      // The completion list that typing opened goes, as a click elsewhere
      // closes it.
      if (QWidget* completions = QApplication::activePopupWidget()) completions->close();
      // On the button's mark: a wide row leaves the middle of the button
      // beyond its text, where a click does nothing.
      QTest::mouseClick(dialog->radio(radio), Qt::LeftButton, {}, QPoint(6, dialog->radio(radio)->height() / 2));
      EXPECT_TRUE(dialog->radio(radio)->isChecked()) << radio;
      auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
      QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
      ASSERT_NE(open, nullptr);
      EXPECT_TRUE(open->isEnabled()) << radio;
      QTest::mouseClick(open, Qt::LeftButton);
      if (dialog->isVisible()) dialog->reject();
    });
    ASSERT_TRUE(driven) << radio;
    // The project and the window that was open stay whatever the choice.
    EXPECT_EQ(project.GetPathName(), folder.filePath("p.cbp")) << radio;
    ASSERT_NE(project.GetDataHouse().FindVariable("GDP"), nullptr) << radio;
    ASSERT_FALSE(kept.isNull()) << radio << " " << boxes.join("|").toStdString();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().contains(qobject_cast<QMdiSubWindow*>(kept->parentWidget())))
        << radio;
    const int windowsAfter = static_cast<int>(frame->mdiArea()->subWindowList().size());
    switch (radio) {
      case 1:  // not data: said so, the project's data kept
        EXPECT_EQ(windowsAfter, windowsBefore);
        EXPECT_FALSE(boxes.isEmpty());
        break;
      default:  // a program window (also under "project": a program file is no project), a result window
        EXPECT_EQ(windowsAfter, windowsBefore + 1) << radio;
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
        frame->mdiArea()->activeSubWindow()->close();
        break;
    }
  }
}

TEST_F(FrameDrivingTest, EveryFileOfTheCommandLineOpens) {
  for (const char* name : {"one.txt", "two.txt"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a = 1;\n");
  }
  Stop();
  app = std::make_unique<CCorbellineApp>(&profile);
  StartOptions options;
  options.splash = false;
  options.welcome = false;
  options.files = QStringList{folder.filePath("one.txt"), folder.filePath("two.txt")};
  ASSERT_TRUE(app->InitInstance(options));
  frame = app->GetMainFrame();
  QStringList titles;
  for (QMdiSubWindow* child : frame->mdiArea()->subWindowList()) titles << child->windowTitle().remove("[*]");
  titles.sort();
  EXPECT_EQ(titles, (QStringList{"one.txt", "two.txt"}));
}

TEST_F(FrameDrivingTest, StatusTextsAreOneLineAndGoWhenTheirStateEnds) {
  const QString idle = QString::fromUtf8("就绪");
  // A look-up's compile leaves the bar as it found it.
  app->SetStatusText("");
  app->uiEvaluation().EvaluateProgramText("zz = 1 + 2;", 0);
  QApplication::processEvents();
  EXPECT_EQ(frame->StatusPaneText(), idle);
  app->SetStatusText("kept");
  app->uiEvaluation().EvaluateProgramText("zz = 1 + 2;", 0);
  EXPECT_EQ(frame->StatusPaneText(), "kept");
  // An emptied text while something runs goes once it ended.
  {
    RunFlagScope running;
    app->SetStatusText("Calculating...");
    app->SetStatusText("");
    EXPECT_EQ(frame->StatusPaneText(), "Calculating...");
  }
  QApplication::processEvents();
  EXPECT_EQ(frame->StatusPaneText(), idle);
  // One line whatever the text holds.
  app->SetStatusText("first\r\nsecond");
  EXPECT_EQ(frame->StatusPaneText(), "first second");
  const int barHeight = frame->statusBar()->sizeHint().height();
  app->SetStatusText("a\nb\nc");
  EXPECT_EQ(frame->statusBar()->sizeHint().height(), barHeight);

  // The line and column of a program view go with its window.
  CMathView* view = OpenProgramFile(*app, folder.filePath("lc.txt"), "abc = 1;\n");
  ASSERT_NE(view, nullptr);
  view->setFocus();
  view->SetSel(2, 2);
  Type("x");
  QApplication::processEvents();
  EXPECT_TRUE(frame->StatusPane1Text().startsWith("Ln=1")) << frame->StatusPane1Text().toStdString();
  CDocTemplate* web = app->docManager().GetTemplate(kSlotWebPage);
  if (web && web->IsAvailable()) {
    app->OpenNewDocument(kSlotWebPage);
    QApplication::processEvents();
    EXPECT_EQ(frame->StatusPane1Text(), "") << "another window is active";
    frame->mdiArea()->activeSubWindow()->close();
    QApplication::processEvents();
  }
  frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
  view->setFocus();
  view->SetSel(1, 1);
  QApplication::processEvents();
  EXPECT_TRUE(frame->StatusPane1Text().startsWith("Ln=1")) << frame->StatusPane1Text().toStdString();
  view->GetDocument()->SetModifiedFlag(false);
  Press(Qt::Key_F4, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(frame->StatusPane1Text(), "");
}

TEST_F(FrameDrivingTest, AnOpenedDataFileLeavesNoInsertingTextBehind) {
  const QString idle = QString::fromUtf8("就绪");
  const std::string book = folder.filePath("prices.xls").toStdString();
  ASSERT_TRUE(XlsCreateBook(book, 97, 1));
  XlsPutStr("CPI", POS(1, 0));
  XlsPutDouble(1990, POS(0, 1));
  XlsPutDouble(101.5, POS(1, 1));
  XlsPutDouble(1991, POS(0, 2));
  XlsPutDouble(103.0, POS(1, 2));
  ASSERT_TRUE(XlsCloseBook(1));
  QFile text(folder.filePath("gdp.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("LOADDATA gdp\r\n[1990]\r\n100\r\n104\r\n[1991]\r\nEND LOADDATA;\r\n");
  text.close();
  for (const char* name : {"prices.xls", "gdp.txt"}) {
    // Each load starts from a text of its own in the bar.
    app->SetStatusText("");
    QApplication::processEvents();
    boxes.clear();
    const bool asData = QString(name).endsWith(".txt");
    if (asData) app->m_nOpenFileKind = kOpenAsData;
    app->OpenDocumentFile(folder.filePath(name));
    app->m_nOpenFileKind = kOpenByKind;
    QApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty()) << name << ": " << boxes.join("|").toStdString();
    EXPECT_NE(app->GetProjectDoc()->GetDataHouse().FindVariable(asData ? "GDP" : "CPI"), nullptr) << name;
    EXPECT_EQ(frame->StatusPaneText().toStdString(), idle.toStdString()) << name;
  }
}

TEST_F(FrameDrivingTest, EveryMenuCommandPromptsInTheStatusBarOnHover) {
  QStringList missing;
  for (QAction* top : frame->menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    for (QAction* act : menu->actions())
      if (!act->isSeparator() && !act->menu() && act->data().toInt() > 0 && act->statusTip().isEmpty())
        missing << act->text();
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join("|").toStdString();

  QMenu* file = TopMenu(QString::fromUtf8("文件(&F)"));
  ASSERT_NE(file, nullptr);
  file->popup(frame->mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  QAction* open = frame->action(57601);
  QTest::mouseMove(file, file->actionGeometry(open).center());
  QApplication::processEvents();
  EXPECT_EQ(frame->statusBar()->currentMessage(), QString::fromUtf8("打开已有的文件"));
  file->hide();
}

TEST_F(FrameDrivingTest, TheTitleNamesEachThingOnce) {
  auto title = [&] {
    QApplication::processEvents();
    QApplication::processEvents();
    return frame->windowTitle();
  };
  EXPECT_EQ(title(), QString::fromUtf8("Corbelline - 无题工程"));
  CMathView* view = OpenProgramFile(*app, folder.filePath("defs.txt"), "a = 1;\n");
  ASSERT_NE(view, nullptr);
  QMdiSubWindow* child = frame->mdiArea()->activeSubWindow();
  app->GetProjectDoc()->SetModifiedFlag(false);  // the program joined its list
  child->showMaximized();
  EXPECT_EQ(title(), QString::fromUtf8("Corbelline - 无题工程 - [defs.txt]"));
  view->setFocus();
  Type("b");
  EXPECT_EQ(title(), QString::fromUtf8("Corbelline - 无题工程 - [defs.txt*]"));
  child->showNormal();
  EXPECT_EQ(title(), QString::fromUtf8("Corbelline - 无题工程 - defs.txt*"));
  QFile listing(folder.filePath("named.cbp"));
  ASSERT_TRUE(listing.open(QIODevice::WriteOnly));
  listing.write("[Data File]\r\n\r\n[Program File]\r\n\r\n[Result File]\r\n\r\n");
  listing.close();
  view->GetDocument()->SetModifiedFlag(false);
  ASSERT_TRUE(app->GetProjectDoc()->OnOpenDocument(folder.filePath("named.cbp")));
  EXPECT_EQ(title(), "Corbelline - named.cbp");
}

TEST_F(FrameDrivingTest, TheNewDialogOpensCentredOnTheFrame) {
  frame->setGeometry(30, 20, 740, 540);  // within the test screen
  QApplication::processEvents();
  QPoint dialogCentre, frameCentre;
  QTimer poll;
  poll.setInterval(20);
  int ticks = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || ++ticks < 3) return;  // once it has been placed
    dialogCentre = dialog->frameGeometry().center();
    frameCentre = frame->frameGeometry().center();
    poll.stop();
    dialog->close();
  });
  poll.start();
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_LE((dialogCentre - frameCentre).manhattanLength(), 4)
      << dialogCentre.x() << "," << dialogCentre.y() << " vs " << frameCentre.x() << "," << frameCentre.y();
}

TEST_F(FrameDrivingTest, EachToolBarHasARowOfItsOwnAndShowsItsControlsAt1024Pixels) {
  frame->resize(1024, 720);
  for (int bar : {5068, 5200, 5196}) frame->SendCommand(bar);  // drawing, web, pause bars
  QApplication::processEvents();
  const QList<QToolBar*> rows = {frame->m_wndToolBar, frame->m_wndFormatBar, frame->m_wndDrawBar,
                                 frame->m_wndWebBar, frame->m_wndPauseBar};
  for (int i = 0; i < rows.size(); ++i) {
    ASSERT_TRUE(rows[i]->isVisible()) << i;
    EXPECT_EQ(frame->toolBarArea(rows[i]), Qt::TopToolBarArea) << i;
    if (i > 0) {
      EXPECT_GE(rows[i]->geometry().top(), rows[i - 1]->geometry().bottom()) << i;
    }
  }
  // What the issue found behind the overflow button is on the bar.
  auto shown = [](QToolBar* bar, QAction* act) {
    QWidget* widget = bar->widgetForAction(act);
    return widget && widget->isVisible();
  };
  for (QToolBar* bar : {frame->m_wndDrawBar, frame->m_wndWebBar, frame->m_wndPauseBar})
    for (QAction* act : bar->actions())
      if (!act->isSeparator()) {
        EXPECT_TRUE(shown(bar, act)) << bar->objectName().toStdString() << " " << act->text().toStdString();
      }
  QWidget* sizeBox = frame->m_wndFormatBar->findChild<QWidget*>("combo6005");
  if (sizeBox) {
    EXPECT_TRUE(sizeBox->isVisible());
  }
  EXPECT_EQ(frame->action(20002)->text(), QString::fromUtf8("选择"));
}

// The file dialogs of the File menu: Ctrl+O's open prompt, and the open
// data file command (文件 > 打开数据文件, taken from the keyboard).
TEST_F(FrameDrivingTest, TheOpenDialogsSpeakChineseAndShowTheirColumnsWhole) {
  for (const char* name : {"old.cbp", "old.txt"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(62, 'x'));
  }
  ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
  struct Case {
    const char* what;
    const char* shown;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"Ctrl+O", "old.cbp", [&] { Press(Qt::Key_O, Qt::ControlModifier); }},
      {"open data file", "old.txt", [&] {
         Press(Qt::Key_F, Qt::AltModifier);
         Press(Qt::Key_D);  // the first of the menu's two D entries
         Press(Qt::Key_Return);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool driven = DriveDialogOf<QFileDialog>(c.open, [&](QFileDialog& opened) {
      QFileDialog* dialog = &opened;
      dialog->setViewMode(QFileDialog::Detail);
      dialog->setDirectory(folder.path());
      auto* details = dialog->findChild<QTreeView*>("treeView");
      ASSERT_NE(details, nullptr);
      QAbstractItemModel* model = details->model();
      QModelIndex row;
      QModelIndex sub;
      const bool listed = QTest::qWaitFor([&] {
        const QModelIndex parent = details->rootIndex();
        for (int r = 0; r < model->rowCount(parent); ++r) {
          const QString text = model->index(r, 0, parent).data().toString();
          if (text == c.shown) row = model->index(r, 0, parent);
          if (text == "sub") sub = model->index(r, 0, parent);
        }
        return row.isValid() && sub.isValid() && !model->index(row.row(), 1, row.parent()).data().toString().isEmpty();
      }, 3000);
      ASSERT_TRUE(listed);
      EXPECT_EQ(model->index(sub.row(), 2, sub.parent()).data().toString(), QString::fromUtf8("文件夹"));
      // Qt's own texts in the interface's language.
      EXPECT_EQ(model->index(row.row(), 1, row.parent()).data().toString(), QString::fromUtf8("62 字节"));
      EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("名称"));
      const QString date = model->index(row.row(), 3, row.parent()).data().toString();
      EXPECT_FALSE(date.isEmpty());
      EXPECT_FALSE(date.contains(QRegularExpression("[A-Za-z]"))) << date.toStdString();
      QApplication::processEvents();
      // Every column as wide as its heading and its text, all within the view.
      QHeaderView* header = details->header();
      int total = 0;
      for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const QString text = model->index(row.row(), column, row.parent()).data().toString();
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
        EXPECT_GE(header->sectionSize(column), details->fontMetrics().horizontalAdvance(text)) << column;
        total += header->sectionSize(column);
      }
      EXPECT_LE(total, details->viewport()->width());
      // The side panel shows its places' names.
      auto* side = dialog->findChild<QListView*>("sidebar");
      ASSERT_NE(side, nullptr);
      EXPECT_GE(side->width(), side->sizeHintForColumn(0));
      dialog->reject();
    });
    EXPECT_TRUE(driven);
  }
}

TEST_F(FrameDrivingTest, AProgramFileTypedIntoTheOpenDialogOpensInAProgramWindowAfterAnyCancelledDialog) {
  QFile file(folder.filePath("prog.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x = 1;\r\n");
  file.close();
  auto* tree = frame->findChild<CLeftTreeCtrl*>();
  ASSERT_NE(tree, nullptr);
  // The dialog opens with its first button, "project", checked; before
  // it, nothing, or a dialog the user left unused: the tree's open-project
  // command and File > Open itself.
  const std::function<void()> cancelled[] = {
      [] {},
      [&] {
        // A right click on the tree's empty space, and its open-project item.
        PaneMenuHook previous = SetPaneMenuHook([](const std::vector<PaneMenuItem>&) { return pane_cmd::kOpenProject; });
        EXPECT_FALSE(CloseDialogOf([&] {
          const QPoint empty(5, tree->viewport()->height() - 5);
          QContextMenuEvent click(QContextMenuEvent::Mouse, empty, tree->viewport()->mapToGlobal(empty));
          QApplication::sendEvent(tree->viewport(), &click);
        }).isNull());
        SetPaneMenuHook(previous);
      },
      [&] { EXPECT_FALSE(CloseDialogOf([&] { Press(Qt::Key_O, Qt::ControlModifier); }).isNull()); },
  };
  for (const auto& cancel : cancelled) {
    cancel();
    boxes.clear();
    // The next File > Open of a program file opens it in a program window.
    const bool driven = DriveDialogOf<CFileDlg>([&] { Press(Qt::Key_O, Qt::ControlModifier); }, [&](CFileDlg& dialog) {
      dialog.setDirectory(folder.path());
      auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      QApplication::setActiveWindow(&dialog);
      name->setFocus();
      QTest::keyClicks(name, "prog.txt");
      if (QWidget* completions = QApplication::activePopupWidget()) completions->close();
      QTest::keyClick(name, Qt::Key_Return);
      if (dialog.isVisible()) dialog.reject();
    });
    ASSERT_TRUE(driven);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
    EXPECT_FALSE(app->GetProjectDoc()->IsProjectOpen());
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    EXPECT_NE(qobject_cast<CMathView*>(frame->mdiArea()->subWindowList().first()->widget()), nullptr);
    for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) window->close();
    QApplication::processEvents();
  }
}

}  // namespace
