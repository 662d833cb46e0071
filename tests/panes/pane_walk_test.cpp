// The browser panes in a started workbench, driven as a user drives them:
// a project opens into the tree and the variable list, a data file's node
// expands, a double-click shows a variable in a grid, F2 renames it in
// place, Delete asks and removes it from the tree, the list and the
// project. The left pane's tabs keep their order and cut their captions
// on a narrow pane.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/docs/CSetDoc.h"
#include "datafile/InsertVariables.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/PaneCommands.h"
#include "panes/ProjectTreeModel.h"
#include "tests/support/gui_fixture.h"
#include "windows/grid/CRightSheet.h"

namespace {

class PaneWalkTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    Write("data.txt",
          "LOADDATA gdp cons\n[2001]\n100 80\n104 83\n109 87\n[2003]\nEND LOADDATA;\nrate = 0.05;\n");
    Write("p.cbp", "[Data File]\r\ndata.txt\r\n\r\n[Program File]\r\n\r\n[Result File]\r\n\r\n");
    frame->resize(1000, 700);
    frame->show();
  }
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  CSetDoc& project() { return *app->GetProjectDoc(); }
  CLeftTreeCtrl* Tree() { return qobject_cast<CLeftTreeCtrl*>(CLeftTabCtrl::LeftPane()->PageOfKind(1)); }
  CLeftListCtrl* List() { return qobject_cast<CLeftListCtrl*>(CLeftTabCtrl::LeftPane()->PageOfKind(2)); }
  // The tree's child of a node whose text starts with text (0 when none).
  TreeNodeId Child(TreeNodeId parent, const QString& text) {
    CLeftTreeCtrl* tree = Tree();
    for (int r = 0; r < tree->tree().ChildCount(parent); ++r) {
      const TreeNodeId node = tree->tree().ChildAt(parent, r);
      if (tree->model().DisplayText(node).startsWith(text)) return node;
    }
    return 0;
  }
  // The node of a variable below the data file, through its group.
  TreeNodeId VariableNode(TreeNodeId file, const QString& name) {
    CLeftTreeCtrl* tree = Tree();
    for (int r = 0; r < tree->tree().ChildCount(file); ++r)
      if (TreeNodeId node = Child(tree->tree().ChildAt(file, r), name)) return node;
    return Child(file, name);
  }
  static bool Shows(CRightSheet* sheet, const QString& text) {
    const QAbstractItemModel* m = sheet->model();
    for (int r = 0; r < m->rowCount() && r < 50; ++r)
      for (int c = 0; c < m->columnCount() && c < 10; ++c)
        if (m->data(m->index(r, c)).toString().startsWith(text)) return true;
    return false;
  }
  QPoint Centre(TreeNodeId node) {
    CLeftTreeCtrl* tree = Tree();
    const QModelIndex index = tree->model().IndexOf(node);
    tree->scrollTo(index);
    return tree->visualRect(index).center();
  }
  QString Dump(TreeNodeId node, int depth = 0) {
    QString text = QString(depth * 2, ' ') + Tree()->model().DisplayText(node) + "\n";
    for (int r = 0; r < Tree()->tree().ChildCount(node); ++r) text += Dump(Tree()->tree().ChildAt(node, r), depth + 1);
    return text;
  }

  QTemporaryDir dir;
  QString folder;
};

TEST_F(PaneWalkTest, OpenExpandShowRenameAndDeleteFromTheTree) {
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  QApplication::processEvents();
  CLeftTreeCtrl* tree = Tree();
  ASSERT_NE(tree, nullptr);
  CLeftTabCtrl::LeftPane()->SelectTab(0);

  const TreeNodeId data = tree->tree().Category(kNodeDataCategory);
  ASSERT_NE(data, 0u);
  const TreeNodeId file = Child(data, "data.txt");
  ASSERT_NE(file, 0u) << "the data file is listed; " << Dump(tree->tree().Root()).toStdString()
                      << boxes.join("|").toStdString();
  tree->expand(tree->model().IndexOf(data));
  tree->expand(tree->model().IndexOf(file));
  const TreeNodeId gdp = VariableNode(file, "gdp");
  ASSERT_NE(gdp, 0u) << "the file's variables are below it";
  EXPECT_NE(VariableNode(file, "rate"), 0u);
  for (TreeNodeId up = tree->tree().Node(gdp)->parent; up != data; up = tree->tree().Node(up)->parent)
    tree->expand(tree->model().IndexOf(up));
  QApplication::processEvents();

  // The list shows the same variables.
  CLeftListCtrl* list = List();
  ASSERT_NE(list, nullptr);
  list->model().Settle();
  EXPECT_EQ(list->model().rowCount(), 3);

  // A double-click shows the series in the data window's grid (a bare
  // grid stands for that window here), opened when it is asked for.
  CRightSheet* sheet = nullptr;
  frame->SetPaneFactory(6, [&]() -> QWidget* {
    sheet = new CRightSheet();
    sheet->resize(400, 300);
    return sheet;
  });
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, Centre(gdp));
  QApplication::processEvents();
  ASSERT_NE(sheet, nullptr) << "a grid opened";
  EXPECT_TRUE(Shows(sheet, "gdp") && Shows(sheet, "109")) << "the series is shown";
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

  // F2 edits the name in place; Enter takes the new name.
  CVariable* variable = project().GetDataHouse().GetVariable("gdp");
  ASSERT_NE(variable, nullptr);
  tree->setFocus();
  tree->SelectNode(gdp);
  QTest::keyClick(tree, Qt::Key_F2);
  auto* editor = tree->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "F2 opens the name for editing";
  editor->setText("output");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(variable->GetName(), "output");
  EXPECT_TRUE(tree->model().DisplayText(gdp).startsWith("output"));
  EXPECT_EQ(project().GetDataHouse().GetVariable("output"), variable);

  // Delete asks first; No keeps the variable, Yes removes it everywhere.
  tree->setFocus();
  tree->SelectNode(gdp);
  boxes.clear();
  boxAnswer = kAnswerNo;
  QTest::keyClick(tree, Qt::Key_Delete);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("output")) << boxes[0].toStdString();
  EXPECT_TRUE(tree->tree().Exists(gdp));
  boxAnswer = kAnswerYes;
  QTest::keyClick(tree, Qt::Key_Delete);
  QApplication::processEvents();
  EXPECT_FALSE(tree->tree().Exists(gdp));
  EXPECT_EQ(project().GetDataHouse().GetVariable("output"), nullptr);
  list->model().Settle();
  EXPECT_EQ(list->model().rowCount(), 2);
  // The file stays listed while the project lists it.
  EXPECT_TRUE(tree->tree().Exists(file));
}

TEST_F(PaneWalkTest, TabsInOrderWithCaptionsCutOnANarrowPane) {
  CLeftTabCtrl* left = CLeftTabCtrl::LeftPane();
  ASSERT_NE(left, nullptr);
  ASSERT_GE(left->TabCount(), 3);
  EXPECT_EQ(left->Caption(0), QString::fromUtf8("工程"));
  EXPECT_EQ(left->Caption(1), QString::fromUtf8("变量"));
  EXPECT_EQ(left->Caption(2), QString::fromUtf8("多维表"));
  EXPECT_NE(qobject_cast<CLeftTableDlg*>(left->PageOfKind(3)), nullptr);
  // Asking for a page again gives the one made, not a second tab.
  const int tabs = left->TabCount();
  EXPECT_EQ(left->CreatePane(99), nullptr);
  EXPECT_EQ(left->TabCount(), tabs);

  left->FitCaptions(110);  // ((110 - 50) / 8) / 3 = 2 characters
  EXPECT_EQ(left->tabs()->tabText(2), QString::fromUtf8("多维"));
  EXPECT_EQ(left->tabs()->tabToolTip(2), QString::fromUtf8("多维表"));
  left->FitCaptions(400);
  EXPECT_EQ(left->tabs()->tabText(2), QString::fromUtf8("多维表"));

  // Selecting the current tab again shows its page again.
  left->SelectTab(1);
  left->SelectTab(1);
  EXPECT_EQ(left->CurrentIndex(), 1);
  EXPECT_TRUE(left->Page(1)->isVisible());
}

TEST_F(PaneWalkTest, ADoubleClickOpensTheDataWindowAndTheListRenamesWithF2) {
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  QApplication::processEvents();
  CLeftTreeCtrl* tree = Tree();
  const TreeNodeId data = tree->tree().Category(kNodeDataCategory);
  const TreeNodeId file = Child(data, "data.txt");
  const TreeNodeId cons = VariableNode(file, "cons");
  ASSERT_NE(cons, 0u);
  for (TreeNodeId up = cons; up; up = tree->tree().Node(up)->parent) tree->expand(tree->model().IndexOf(up));
  QApplication::processEvents();
  // The workbench's own data window shows the series.
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, Centre(cons));
  QApplication::processEvents();
  bool shown = false;
  for (CRightSheet* sheet : frame->findChildren<CRightSheet*>()) shown = shown || Shows(sheet, "83");
  EXPECT_TRUE(shown) << "a grid shows the series " << boxes.join("|").toStdString();

  // In the variable list F2 edits the selected row's name in place.
  CLeftTabCtrl::LeftPane()->SelectTab(1);
  CLeftListCtrl* list = List();
  list->model().Settle();
  const int row = list->model().RowOf(project().GetDataHouse().GetVariable("rate"));
  ASSERT_GE(row, 0);
  list->selectRow(row);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_F2);
  auto* editor = list->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "F2 opens the name for editing";
  editor->setText("r2");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_NE(project().GetDataHouse().GetVariable("r2"), nullptr);
  EXPECT_EQ(list->model().CellText(row, 0), "r2");
}

TEST_F(PaneWalkTest, CopyReloadAndReleaseADataFileFromItsNode) {
  using namespace pane_cmd;
  ASSERT_TRUE(project().OnOpenDocument(folder + "p.cbp"));
  QApplication::processEvents();
  CLeftTreeCtrl* tree = Tree();
  const TreeNodeId file = Child(tree->tree().Category(kNodeDataCategory), "data.txt");
  ASSERT_NE(file, 0u);
  const TreeNodeId gdp = VariableNode(file, "gdp");
  ASSERT_NE(gdp, 0u);
  // Copy gives the name, or the data text of the series.
  EXPECT_EQ(tree->GetCopyData(gdp, true), "gdp");
  EXPECT_TRUE(tree->GetCopyData(gdp, false).contains("109"));
  tree->SelectNode(gdp);
  ASSERT_TRUE(tree->handleCommand(kCopyNames));
  EXPECT_EQ(QApplication::clipboard()->text(), "gdp");

  // Reloading a file that changed on disk shows its new variables.
  Write("data.txt", "LOADDATA gdp\n[2001]\n1\n2\n[2002]\nEND LOADDATA;\nextra = 7;\n");
  tree->SelectNode(file);
  ASSERT_TRUE(tree->handleCommand(kReload));
  QApplication::processEvents();
  EXPECT_NE(VariableNode(file, "extra"), 0u);
  // The old variables' nodes went with them (each once).
  EXPECT_EQ(VariableNode(file, "cons"), 0u) << Dump(file).toStdString();
  EXPECT_EQ(Dump(file).count("gdp"), 1) << Dump(file).toStdString();
  EXPECT_NE(project().GetDataHouse().GetVariable("extra"), nullptr);

  // Releasing asks, then takes the variables and the file out of the project.
  boxes.clear();
  boxAnswer = kAnswerYes;
  tree->SelectNode(file);
  ASSERT_TRUE(tree->handleCommand(kRelease));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(folder + "data.txt")) << boxes[0].toStdString();
  EXPECT_EQ(project().GetDataHouse().GetVariable("extra"), nullptr);
  EXPECT_TRUE(project().FileList(1).isEmpty());
  EXPECT_EQ(Child(tree->tree().Category(kNodeDataCategory), "data.txt"), 0u);
  List()->model().Settle();
  EXPECT_EQ(List()->model().rowCount(), 0);
}

TEST_F(PaneWalkTest, ADataFileOpenedAloneShowsItsVariablesInTheTreeAndTheList) {
  SameNameFlags flags;
  ASSERT_TRUE(app->OpenDataFile(folder + "data.txt", flags)) << boxes.join("|").toStdString();
  QApplication::processEvents();
  CLeftTreeCtrl* tree = Tree();
  const TreeNodeId file = Child(tree->tree().Category(kNodeDataCategory), "");
  ASSERT_NE(file, 0u) << Dump(tree->tree().Root()).toStdString();
  EXPECT_NE(VariableNode(file, "gdp"), 0u) << Dump(tree->tree().Root()).toStdString();
  EXPECT_NE(VariableNode(file, "rate"), 0u);
  List()->model().Settle();
  EXPECT_EQ(List()->model().rowCount(), 3);
}

}  // namespace
