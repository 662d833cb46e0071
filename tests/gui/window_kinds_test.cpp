// Every kind of file opens in its own kind of window, whether the user
// opens it from the File menu, from the project tree or names it on the
// command line (a data file loads into the project, its variables open in
// a data window); a project's workspace reopens its program, result,
// drawing and web-page windows; closing the workbench asks once about each
// modified window and saves the ones the user chose; save all saves the
// modified windows and the project; a rich-text program is read as its
// text; ShowVariable and go to definition reach their windows.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "app/commands/Cmd.h"
#include "app/docs/CSetDoc.h"
#include "draw/html/CMfcieView.h"
#include "draw/objects/CDrawDoc.h"
#include "draw/view/CSplitFrame.h"
#include "editor/program/CMathView.h"
#include "editor/richtext/CWordPadDoc.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "datafile/BinaryDataFile.h"
#include "datafile/InsertVariables.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/DataWindows.h"
#include "panes/logic/ProjectTree.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/window_goes_while_modal.h"
#include "tests/support/saved_documents.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"
#include "windows/chart/CRightGraph.h"
#include "windows/grid/CRightSheet.h"

namespace {

// The kind of window a child frame of the main window is.
QString KindOf(QMdiSubWindow* frame) {
  if (!frame) return "none";
  QWidget* widget = frame->widget();
  if (dynamic_cast<CMathView*>(widget)) return "program";
  if (qobject_cast<CResultFrame*>(widget)) return "result";
  if (qobject_cast<CSplitFrame*>(widget)) return "drawing";
  if (qobject_cast<CMfcieView*>(widget)) return "web page";
  return widget ? widget->metaObject()->className() : "empty";
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WindowKindsTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    Write("prog.txt", "x = 1;\r\nPRINT x;\r\n");
    Write("rich.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 y = 2;\\par z = y;\\par}");
    Write("page.htm", "<html><body><p>A page</p></body></html>");
    // A drawing and a result, saved as the workbench saves them.
    ASSERT_NO_FATAL_FAILURE(SaveDrawing(*app, folder + "sketch.cbv"));
    ASSERT_NO_FATAL_FAILURE(SaveResult(*app, folder + "run.cbr", "a result"));
    CloseAll();
    boxes.clear();
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return folder + name;
  }
  void CloseAll() {
    const int answer = boxAnswer;
    boxAnswer = kAnswerNo;
    for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) window->close();
    QTest::qWait(10);
    boxAnswer = answer;
  }
  QString KindShowing(const QString& path) { return KindOf(frame->FindChildFrame(path, false)); }
  CLeftTreeCtrl* Tree() { return frame->findChild<CLeftTreeCtrl*>(); }
  // Selects the tree's node of a file and opens it as a double-click does.
  bool OpenFromTree(const QString& name) {
    ProjectTree& tree = Tree()->tree();
    for (int category : {kNodeProgramCategory, kNodeResultCategory}) {
      const TreeNodeId parent = tree.Category(category);
      for (int i = 0; i < tree.ChildCount(parent); ++i) {
        const TreeNodeId node = tree.ChildAt(parent, i);
        if (QString::fromStdString(tree.Node(node)->text) != name) continue;
        Tree()->SelectNode(node);
        return Tree()->OpenSelectedItem(false);
      }
    }
    return false;
  }
  void WriteProject() {
    Write("p.cbp",
          "[Data File]\r\n\r\n[Program File]\r\nprog.txt\r\nrich.rtf\r\npage.htm\r\nsketch.cbv\r\n\r\n"
          "[Result File]\r\nrun.cbr\r\n\r\n");
  }

  QTemporaryDir dir;
  QString folder;
};

struct FileKind {
  const char* file;
  const char* kind;
};
const FileKind kKinds[] = {{"prog.txt", "program"},
                           {"rich.rtf", "program"},
                           {"run.cbr", "result"},
                           {"sketch.cbv", "drawing"},
                           {"page.htm", "web page"}};

// Qt's own dialogs (file, font, colour) that a window opens: when the
// window goes while one is up (the frame closes it meanwhile), the dialog
// stays up under the main window until the user closes it, and nothing
// follows; they lived on the stack under the view, which deleted them a
// second time.
TEST_F(WindowKindsTest, AQtDialogWhoseWindowGoesWhileItIsUpLeavesNothingBehind) {
  const struct {
    const char* file;
    int command;
  } cases[] = {{"page.htm", CmdId(Cmd::FileSaveAs)}, {"prog.txt", 57696 /* font */}, {"sketch.cbv", 20007 /* line colour */}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_NE(app->OpenDocumentFile(folder + c.file), nullptr);
    QPointer<QMdiSubWindow> window = frame->FindChildFrame(folder + c.file, false);
    ASSERT_NE(window, nullptr);
    boxAnswer = kAnswerNo;
    if (QWidget* view = window->widget()) view->setFocus();
    EXPECT_TRUE(CloseWindowWhileItsDialogIsUp(window.data(), [&] { frame->SendCommand(c.command); })) << c.command;
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

}  // namespace

TEST_F(WindowKindsTest, EachFileKindOpensItsWindowFromTheMenuTheTreeAndTheCommandLine) {
  // The File menu's Open: in the file dialog the user picks the file type
  // that lists the file, then the file.
  for (const FileKind& k : kKinds) {
    const QString path = folder + k.file;
    QString shownFilter;
    QTimer::singleShot(0, [path, &shownFilter] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      const QString pattern = "*." + QFileInfo(path).suffix();
      for (const QString& filter : dialog->nameFilters())
        if (filter.contains(pattern, Qt::CaseInsensitive)) shownFilter = filter;  // the last: data files list .rtf too
      dialog->selectNameFilter(shownFilter);
      emit dialog->filterSelected(shownFilter);
      dialog->selectFile(path);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    frame->SendCommand(CmdId(Cmd::FileOpen));
    EXPECT_EQ(KindShowing(path).toStdString(), k.kind) << "File menu: " << k.file << " " << shownFilter.toStdString();
    CloseAll();
  }
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

  // The project tree.
  WriteProject();
  app->OpenDocumentFile(folder + "p.cbp");
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  for (const FileKind& k : kKinds) {
    EXPECT_TRUE(OpenFromTree(k.file)) << k.file;
    EXPECT_EQ(KindShowing(folder + k.file).toStdString(), k.kind) << "project tree: " << k.file;
    CloseAll();
  }
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

  // The command line.
  for (const FileKind& k : kKinds) {
    Stop();
    app = std::make_unique<CCorbellineApp>(&profile);
    StartOptions options;
    options.splash = false;
    options.welcome = false;
    options.files = QStringList{folder + k.file};
    ASSERT_TRUE(app->InitInstance(options));
    frame = app->GetMainFrame();
    EXPECT_EQ(KindShowing(folder + k.file).toStdString(), k.kind) << "command line: " << k.file;
  }
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

TEST_F(WindowKindsTest, AProjectReopensItsWindowsWithItsWorkspace) {
  WriteProject();
  app->OpenDocumentFile(folder + "p.cbp");
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  for (const char* file : {"run.cbr", "sketch.cbv", "page.htm", "prog.txt"}) ASSERT_TRUE(OpenFromTree(file)) << file;
  auto* program = dynamic_cast<CMathView*>(frame->FindChildFrame(folder + "prog.txt", false)->widget());
  ASSERT_NE(program, nullptr);
  program->SetSel(2, 5);
  ASSERT_TRUE(app->CloseProject());
  EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());

  app->OpenDocumentFile(folder + "p.cbp");
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 4);
  EXPECT_EQ(KindShowing(folder + "prog.txt"), "program");
  EXPECT_EQ(KindShowing(folder + "run.cbr"), "result");
  EXPECT_EQ(KindShowing(folder + "sketch.cbv"), "drawing");
  EXPECT_EQ(KindShowing(folder + "page.htm"), "web page");
  // The window that was active comes back on top, with its selection.
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame->FindChildFrame(folder + "prog.txt", false));
  program = dynamic_cast<CMathView*>(frame->FindChildFrame(folder + "prog.txt", false)->widget());
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->selectionStart(), 2);
  EXPECT_EQ(program->selectionEnd(), 5);

  // The same after the workbench itself was closed with the windows open.
  frame->close();
  Stop();
  Start();
  app->OpenDocumentFile(folder + "p.cbp");
  EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 4);
  EXPECT_EQ(KindShowing(folder + "run.cbr"), "result");
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

TEST_F(WindowKindsTest, ClosingAsksOnceForEachModifiedWindowAndSavesTheChosenOnes) {
  auto* program = qobject_cast<CWordPadDoc*>(app->OpenDocumentFile(folder + "prog.txt"));
  auto* result = qobject_cast<CResultDoc*>(app->OpenDocumentFile(folder + "run.cbr"));
  auto* drawing = qobject_cast<CDrawDoc*>(app->OpenDocumentFile(folder + "sketch.cbv"));
  ASSERT_TRUE(program && result && drawing);
  auto* view = dynamic_cast<CMathView*>(program->GetFirstView());
  ASSERT_NE(view, nullptr);
  view->SetSel(0, 0);
  view->insertPlainText("z = 3;\r\n");
  result->ResultView()->moveCursor(QTextCursor::End);
  result->ResultView()->insertPlainText(" changed");
  drawing->SetModifiedFlag(true);
  ASSERT_TRUE(program->IsModified() && result->IsModified() && drawing->IsModified());
  const QByteArray resultBefore = ReadAll(folder + "run.cbr");
  ASSERT_TRUE(QFile::remove(folder + "sketch.cbv"));

  // Yes for the program and the drawing, No for the result and for the
  // untitled project that the saved result joined.
  QStringList asked;
  const QString project = app->GetProjectDoc()->GetTitle();
  SetMessageBoxHook([&](const QString& text, int) {
    asked << text;
    return text.contains("run.cbr") || text.contains(project) ? kAnswerNo : kAnswerYes;
  });
  EXPECT_TRUE(frame->close());
  ASSERT_EQ(asked.size(), 4) << asked.join("|").toStdString();
  EXPECT_TRUE(asked.last().contains(project));
  EXPECT_EQ(asked.filter("prog.txt").size(), 1);
  EXPECT_EQ(asked.filter("run.cbr").size(), 1);
  EXPECT_EQ(asked.filter("sketch.cbv").size(), 1);
  EXPECT_TRUE(ReadAll(folder + "prog.txt").startsWith("z = 3;")) << ReadAll(folder + "prog.txt").toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder + "sketch.cbv"));
  EXPECT_EQ(ReadAll(folder + "run.cbr"), resultBefore);
}

TEST_F(WindowKindsTest, SaveAllSavesTheModifiedWindowsAndTheProject) {
  WriteProject();
  app->OpenDocumentFile(folder + "p.cbp");
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  ASSERT_TRUE(OpenFromTree("prog.txt"));
  ASSERT_TRUE(OpenFromTree("sketch.cbv"));
  auto* view = dynamic_cast<CMathView*>(frame->FindChildFrame(folder + "prog.txt", false)->widget());
  ASSERT_NE(view, nullptr);
  view->SetSel(0, 0);
  view->insertPlainText("w = 4;\r\n");
  auto* drawing = dynamic_cast<DocumentView*>(frame->FindChildFrame(folder + "sketch.cbv", false)->widget());
  ASSERT_NE(drawing, nullptr);
  drawing->viewDocument()->SetModifiedFlag(true);
  ASSERT_TRUE(QFile::remove(folder + "sketch.cbv"));
  app->GetProjectDoc()->UpdateFileList(folder + "extra.txt", 2, true);
  ASSERT_TRUE(app->GetProjectDoc()->IsModified());

  EXPECT_TRUE(frame->router().query(CmdId(Cmd::SaveProject)).enabled);
  frame->SendCommand(CmdId(Cmd::SaveProject));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  EXPECT_TRUE(ReadAll(folder + "prog.txt").startsWith("w = 4;"));
  EXPECT_TRUE(QFileInfo::exists(folder + "sketch.cbv"));
  EXPECT_FALSE(drawing->viewDocument()->IsModified());
  EXPECT_FALSE(app->GetProjectDoc()->IsModified());
  EXPECT_TRUE(ReadAll(folder + "p.cbp").contains("extra.txt"));
  // With nothing left to save the command is still there for the windows.
  EXPECT_TRUE(frame->router().query(CmdId(Cmd::SaveProject)).enabled);
}

TEST_F(WindowKindsTest, AProgramFileIsReadFromItsWindowElseFromDiskAsText) {
  QString text;
  // A rich-text file gives the text its window shows.
  ASSERT_TRUE(app->ReadProgramText(folder + "rich.rtf", text));
  EXPECT_TRUE(text.startsWith("y = 2;\r\nz = y;")) << text.toStdString();
  auto* rich = qobject_cast<CWordPadDoc*>(app->OpenDocumentFile(folder + "rich.rtf"));
  ASSERT_NE(rich, nullptr);
  QString shown;
  ASSERT_TRUE(app->ReadProgramText(folder + "rich.rtf", shown));
  EXPECT_EQ(text, shown);
  CloseAll();
  ASSERT_TRUE(app->ReadProgramText(folder + "prog.txt", text));
  EXPECT_EQ(text, "x = 1;\r\nPRINT x;\r\n");
  auto* doc = qobject_cast<CWordPadDoc*>(app->OpenDocumentFile(folder + "prog.txt"));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CMathView*>(doc->GetFirstView());
  view->SetSel(0, 0);
  view->insertPlainText("v = 0;\n");
  ASSERT_TRUE(app->ReadProgramText(folder + "prog.txt", text));
  EXPECT_TRUE(text.startsWith("v = 0;\r\nx = 1;")) << text.toStdString();
  EXPECT_FALSE(app->ReadProgramText(folder + "missing.txt", text));
}

TEST_F(WindowKindsTest, ShowVariablePutsAMatrixInTheDataSheetAndItsChart) {
  Write("d.txt", "LOADDATA gdp\r\n[2001]\r\n100\r\n104\r\n[2002]\r\nEND LOADDATA;\r\nrate = 0.5;\r\n");
  SameNameFlags flags;
  ASSERT_TRUE(app->OpenDataFile(folder + "d.txt", flags)) << boxes.join("|").toStdString();
  CSymbolHouse& house = app->GetProjectDoc()->GetDataHouse();
  ASSERT_TRUE(app->ShowVariable(house.FindVariable("gdp")));
  auto* grid = DataWindows::SheetOf(frame->GetPane(6));
  auto* chart = DataWindows::ChartOf(frame->GetPane(7));
  ASSERT_TRUE(grid && chart);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "gdp");
  EXPECT_EQ(chart->Model().groups[0].SeriesCount(), 1);
  // A scalar goes to the same sheet; nothing is no variable.
  ASSERT_TRUE(app->ShowVariable(house.FindVariable("rate")));
  EXPECT_EQ(DataWindows::SheetOf(frame->GetPane(6)), grid);
  EXPECT_FALSE(app->ShowVariable(nullptr));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

TEST_F(WindowKindsTest, GoToDefinitionOffersTheChooserWhenANameHasSeveralDefinitions) {
  Write("a.txt", "share = 1;\r\n");
  Write("b.txt", "y = 0;\r\nshare = 2;\r\n");
  Write("defs.cbp", "[Data File]\r\n\r\n[Program File]\r\na.txt\r\nb.txt\r\n\r\n[Result File]\r\n\r\n");
  app->OpenDocumentFile(folder + "defs.cbp");
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen());
  int rows = -1;
  QString dialogClass;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    dialogClass = dialog->metaObject()->className();
    if (auto* list = dialog->findChild<QListWidget*>()) {
      rows = list->count();
      list->setCurrentRow(0);
    }
    QMetaObject::invokeMethod(dialog, "accept");
  });
  ASSERT_TRUE(app->findDefinition);
  app->findDefinition("share");
  EXPECT_EQ(dialogClass, "CDefinitionLineDlg");
  EXPECT_EQ(rows, 2);
  // The chosen definition opens in its program window.
  QMdiSubWindow* opened = frame->mdiArea()->activeSubWindow();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(KindOf(opened), "program");
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

TEST_F(WindowKindsTest, ADataFileLoadsIntoTheProjectAndItsVariableOpensInADataWindow) {
  {
    CSymbolHouse house;
    CVariable* v = house.CreateVariable("PRICE", tok::SCALAR_NAME);
    v->SetScalar(2.5);
    ASSERT_EQ(SaveBinaryDataFile((folder + "prices.cbd").toStdString(), {v}, 0), 1);
  }
  auto priceNodes = [this] {
    ProjectTree& tree = Tree()->tree();
    const TreeNodeId data = tree.Category(kNodeDataCategory);
    return tree.ChildCount(data) == 1 ? tree.VariablesBelow(tree.ChildAt(data, 0)) : std::vector<CVariable*>{};
  };
  // The File menu (the data-file type) and the command line load it into
  // the project's data, listed in the tree; no window opens for the file.
  QTimer::singleShot(0, [this] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    for (const QString& filter : dialog->nameFilters())
      if (filter.contains("*.cbd")) {
        dialog->selectNameFilter(filter);
        emit dialog->filterSelected(filter);
      }
    dialog->selectFile(folder + "prices.cbd");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  frame->SendCommand(CmdId(Cmd::FileOpen));
  ASSERT_EQ(priceNodes().size(), 1u) << boxes.join("|").toStdString();
  EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
  Stop();
  app = std::make_unique<CCorbellineApp>(&profile);
  StartOptions options;
  options.splash = false;
  options.welcome = false;
  options.files = QStringList{folder + "prices.cbd"};
  ASSERT_TRUE(app->InitInstance(options));
  frame = app->GetMainFrame();
  const std::vector<CVariable*> loaded = priceNodes();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0]->GetScalar(), 2.5);
  // From the tree the variable opens in a data window.
  Tree()->SelectNode(Tree()->tree().FindVariableNode(loaded[0]));
  ASSERT_TRUE(Tree()->OpenSelectedItem(false));
  ASSERT_NE(DataWindows::SheetOf(frame->GetPane(6)), nullptr);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}
