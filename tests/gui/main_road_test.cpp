// The main road of the workbench, walked as a user walks it: a project
// opens with its data file and its program in the project tree, the data
// file's variables under it; a variable opens in a data window's grid with
// its chart; the program opens from the tree, coloured; F5 runs it into a
// result window, whose variable opens in its grid and chart; the result is
// saved, closed and opened again.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "app/docs/CSetDoc.h"
#include "editor/program/CMathView.h"
#include "editor/program/CRunConfirmDlg.h"
#include "editor/richtext/CWordPadDoc.h"
#include "lang/Environment.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/DataWindows.h"
#include "panes/logic/ProjectTree.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/screenshot.h"
#include "windows/chart/CRightGraph.h"
#include "windows/grid/CRightSheet.h"
#include "panes/CLeftListCtrl.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultDoc.h"
#include "windows/result/CResultFrame.h"
#include "windows/result/CResultView.h"

namespace {

class MainRoadTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    m_previousHook = CRunConfirmDlg::SetHook([this](CRunConfirmDlg&) {
      ++confirmations;
      return QDialog::Accepted;
    });
    QApplication::setActiveWindow(frame);
  }
  void TearDown() override {
    CRunConfirmDlg::SetHook(m_previousHook);
    boxAnswer = kAnswerNo;  // nothing more is saved
    WorkbenchTest::TearDown();
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(folder + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return folder + name;
  }
  CLeftTreeCtrl* Tree() { return frame->findChild<CLeftTreeCtrl*>(); }
  // The file nodes below a category of the project tree, by their texts.
  QStringList Children(TreeNodeId node) {
    QStringList texts;
    ProjectTree& tree = Tree()->tree();
    for (int i = 0; i < tree.ChildCount(node); ++i)
      texts << QString::fromStdString(tree.Node(tree.ChildAt(node, i))->text);
    return texts;
  }
  TreeNodeId ChildNamed(TreeNodeId node, const QString& text) {
    ProjectTree& tree = Tree()->tree();
    for (int i = 0; i < tree.ChildCount(node); ++i) {
      TreeNodeId child = tree.ChildAt(node, i);
      if (QString::fromStdString(tree.Node(child)->text).startsWith(text)) return child;
    }
    return 0;
  }
  QList<QMdiSubWindow*> Windows() { return frame->mdiArea()->subWindowList(); }
  template <class T>
  T* WindowOf() {
    for (QMdiSubWindow* window : Windows())
      if (auto* widget = qobject_cast<T*>(window->widget())) return widget;
    return nullptr;
  }

  QTemporaryDir dir;
  QString folder;
  int confirmations = 0;

 private:
  CRunConfirmDlg::Hook m_previousHook;
};

// Whether a character of the block was given a colour by the highlighter.
QColor ColourAt(const QTextBlock& block, int position) {
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (position >= range.start && position < range.start + range.length && range.format.hasProperty(QTextFormat::ForegroundBrush))
      return range.format.foreground().color();
  return QColor();
}

}  // namespace

TEST_F(MainRoadTest, AProjectOpensRunsShowsItsDataAndKeepsItsResult) {
  Write("data.txt", "LOADDATA gdp cons\r\n[2001]\r\n100 80\r\n104 83\r\n109 87\r\n115 90\r\n[2004]\r\nEND LOADDATA;\r\n");
  Write("model.txt", "// share of consumption\r\nratio = cons / gdp;\r\nPRINT ratio;\r\nFOR i = 1 TO 2;\r\n"
                     "  PRINT \"step \", i;\r\nNEXT i;\r\n");
  Write("p.cbp", "[Data File]\r\ndata.txt\r\n\r\n[Program File]\r\nmodel.txt\r\n\r\n[Result File]\r\n\r\n");

  // 1. The project opens from the File menu's open: its files and the data
  // file's variables are in the project tree.
  app->OpenDocumentFile(folder + "p.cbp");
  ASSERT_TRUE(app->GetProjectDoc()->IsProjectOpen()) << boxes.join("|").toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  CLeftTreeCtrl* tree = Tree();
  ASSERT_NE(tree, nullptr);
  ProjectTree& nodes = tree->tree();
  const QStringList dataFiles = Children(nodes.Category(kNodeDataCategory));
  ASSERT_EQ(dataFiles.size(), 1) << dataFiles.join("|").toStdString();
  EXPECT_TRUE(dataFiles[0].startsWith("data.txt")) << dataFiles[0].toStdString();
  EXPECT_EQ(Children(nodes.Category(kNodeProgramCategory)), QStringList{"model.txt"});
  const TreeNodeId dataNode = nodes.ChildAt(nodes.Category(kNodeDataCategory), 0);
  std::vector<CVariable*> variables = nodes.VariablesBelow(dataNode);
  ASSERT_EQ(variables.size(), 2u);
  EXPECT_EQ(variables[0]->GetName(), "gdp");
  EXPECT_EQ(variables[1]->GetName(), "cons");
  SaveShot(frame, "road_project_open");

  // 2. A variable of the project opens from the tree in a data window's
  // grid, with its chart beside it.
  const TreeNodeId gdpNode = nodes.FindVariableNode(variables[0]);
  ASSERT_NE(gdpNode, 0u);
  tree->SelectNode(gdpNode);
  ASSERT_TRUE(tree->OpenSelectedItem(false));
  auto* grid = DataWindows::SheetOf(frame->GetPane(6));
  auto* chart = DataWindows::ChartOf(frame->GetPane(7));
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "gdp");
  EXPECT_EQ(grid->model()->index(3, 1).data().toString(), "100");
  EXPECT_EQ(chart->Model().groups[0].SeriesCount(), 1);
  SaveShot(frame, "road_data_window");

  // 3. The program opens from the tree, in a program window, coloured.
  tree->SelectNode(nodes.ChildAt(nodes.Category(kNodeProgramCategory), 0));
  ASSERT_TRUE(tree->OpenSelectedItem(false));
  CMathView* view = WindowOf<CMathView>();
  if (!view)
    for (QMdiSubWindow* window : Windows())
      if (!view) view = window->widget()->findChild<CMathView*>();
  ASSERT_NE(view, nullptr) << Windows().size();
  QTest::qWait(50);  // the whole-text colouring runs a step at a time
  const QTextBlock comment = view->document()->findBlockByNumber(0);
  const QTextBlock loop = view->document()->findBlockByNumber(3);
  const QColor commentColour = ColourAt(comment, 3), keywordColour = ColourAt(loop, 0);
  EXPECT_TRUE(commentColour.isValid());
  EXPECT_TRUE(keywordColour.isValid());
  EXPECT_NE(commentColour, keywordColour);
  SaveShot(frame, "road_program");

  // 4. F5 runs it into a result window.
  QApplication::setActiveWindow(frame);
  view->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), view);
  QTest::keyClick(view, Qt::Key_F5);
  EXPECT_EQ(confirmations, 1);
  CResultFrame* result = CResultFrame::LastActivated();
  ASSERT_NE(result, nullptr);
  const QString log = result->GetView()->toPlainText();
  EXPECT_TRUE(log.contains("step")) << log.toStdString();
  EXPECT_TRUE(log.contains("0.8")) << log.toStdString();
  SaveShot(frame, "road_result");

  // 5. A variable of the run opens in the result's grid, then in its chart.
  CReportFrame* page = result->Page(kResultVariablePage, true);
  ASSERT_NE(page, nullptr);
  CLeftListCtrl* list = page->m_pList;
  int row = -1;
  const std::vector<CVariable*> listed = list->AllVariables();
  for (int i = 0; i < static_cast<int>(listed.size()); ++i)
    if (listed[static_cast<std::size_t>(i)]->GetName() == "ratio")
      row = i;
  ASSERT_GE(row, 0);
  result->setCurrentWidget(page);
  list->setCurrentIndex(list->model().index(row, 0));
  list->selectionModel()->select(list->model().index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_TRUE(page->m_pSheet);
  EXPECT_EQ(page->m_pSheet->model()->index(0, 1).data().toString(), "ratio");
  SaveShot(frame, "road_result_grid");
  page->ToggleGridChart();
  ASSERT_TRUE(page->m_pGraph);
  EXPECT_EQ(page->m_pGraph->Model().groups[0].SeriesCount(), 1);
  page->ToggleGridChart();

  // 6. The result is saved, closed and opened again with its log and variables.
  const QString saved = folder + "run.cbr";
  result->GetDocument()->m_nSaveFormat = 1;  // the log with the run's data (the type a user picks)
  ASSERT_TRUE(result->GetDocument()->DoSave(saved)) << boxes.join("|").toStdString();
  EXPECT_TRUE(app->GetProjectDoc()->FileList(3).contains(saved));
  EXPECT_EQ(Children(nodes.Category(kNodeResultCategory)).size(), 1);
  QMdiSubWindow* resultWindow = result->SubWindow();
  ASSERT_NE(resultWindow, nullptr);
  resultWindow->close();
  QTest::qWait(10);
  ASSERT_EQ(CResultFrame::AllFrames().size(), 0);
  app->OpenDocumentFile(saved);
  CResultFrame* reopened = CResultFrame::LastActivated();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetView()->toPlainText(), log);
  CLeftListCtrl* again = reopened->Page(kResultVariablePage, true)->m_pList;
  bool hasRatio = false;
  for (const CVariable* v : again->AllVariables()) hasRatio |= v->GetName() == "ratio";
  EXPECT_TRUE(hasRatio);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}
