// The left pane over a project with a series file and a 3-D table: the
// table tab loads its first table and an axis swap keeps the selections,
// deleting from the variable list is all or nothing, and pictures of the
// tree, the list, the table selector and the variable browser, written
// into CB_SCREENSHOT_DIR for a person to look at (skipped without it).
#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QDockWidget>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/docs/CSetDoc.h"
#include "datafile/AtomicFileWriter.h"
#include "panes/PaneCommands.h"
#include "matrix/SymbolHouse.h"
#include "panes/CLeftListCtrl.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "panes/CLeftTreeCtrl.h"
#include "panes/CSymbFrame.h"
#include "panes/CTableItemList.h"
#include "panes/ProjectTreeModel.h"
#include "tests/support/gui_fixture.h"
#include "windows/grid/CRightSheet.h"

namespace {

QString ShotDir() { return qEnvironmentVariable("CB_SCREENSHOT_DIR"); }

class PanePicturesTest : public WorkbenchTest {
 protected:
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir.path() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void Shot(QWidget* widget, const QString& name) {
    QApplication::processEvents();
    widget->grab().save(ShotDir() + "/" + name + ".png");
  }
  void OpenProject() {
    Write("data.txt",
          "LOADDATA gdp cons inv\n[2001]\n100 80 20\n104 83 21\n109 87 22\n[2003]\nEND LOADDATA;\n"
          "rate = 0.05;\ncapital = 100;\n");
    QFile::copy(QString(CB_TEST_DATA_DIR) + "/region.cbd", dir.path() + "/region.cbd");
    Write("model.txt", "MODEL small;\ny = gdp * rate;\nEND MODEL;\n");
    Write("p.cbp", "[Data File]\r\ndata.txt\r\nregion.cbd\r\n\r\n[Program File]\r\nmodel.txt\r\n\r\n[Result File]\r\n\r\n");
    frame->resize(900, 600);
    frame->show();
    ASSERT_TRUE(app->GetProjectDoc()->OnOpenDocument(dir.path() + "/p.cbp")) << boxes.join("|").toStdString();
  }
  CLeftTableDlg* Selector() { return qobject_cast<CLeftTableDlg*>(CLeftTabCtrl::LeftPane()->PageOfKind(3)); }
  // Chooses an axis in a slot's combo as the user does.
  void ChooseAxis(int slot, int axis) {
    QComboBox* combo = Selector()->axisCombo(slot);
    {
      const QSignalBlocker block(combo);
      combo->setCurrentIndex(axis);
    }
    Selector()->OnAxisChanged(slot);
  }
  QTemporaryDir dir;
};

TEST_F(PanePicturesTest, TheTableTabLoadsTheFirstTableAndAxisSwapsKeepSelections) {
  OpenProject();
  CLeftTableDlg* selector = Selector();
  ASSERT_NE(selector, nullptr);
  // The table's name is not shown before its items are.
  EXPECT_EQ(selector->tableCombo()->currentIndex(), -1);
  CLeftTabCtrl::LeftPane()->SelectTab(2);
  ASSERT_NE(selector->CurrentTable(), nullptr) << "showing the tab loads the first table";
  EXPECT_EQ(selector->tableCombo()->currentIndex(), 0);
  const TableSlots& slotsNow = selector->tableSlots();
  ASSERT_EQ(slotsNow.slotCount(), 3);
  EXPECT_GT(selector->itemList(0)->topLevelItemCount(), 0);

  const int across = slotsNow.Axis(0), down = slotsNow.Axis(1);
  const int lastDown = selector->itemList(1)->topLevelItemCount() - 1;
  ASSERT_GE(lastDown, 0);
  selector->itemList(0)->topLevelItem(0)->setSelected(true);
  selector->itemList(1)->topLevelItem(lastDown)->setSelected(true);
  const SelectionFlags acrossFlags = slotsNow.Flags(0), downFlags = slotsNow.Flags(1);
  ASSERT_EQ(CountSet(acrossFlags), 1);
  ChooseAxis(0, down);
  EXPECT_EQ(slotsNow.Axis(0), down);
  EXPECT_EQ(slotsNow.Axis(1), across);
  EXPECT_EQ(slotsNow.Flags(0), downFlags);
  EXPECT_EQ(slotsNow.Flags(1), acrossFlags);
  // The lists show the selections that moved with their axes.
  EXPECT_TRUE(selector->itemList(0)->IsItemSelected(lastDown));
  EXPECT_TRUE(selector->itemList(1)->IsItemSelected(0));
  // The slice shows in the data window: the chosen row across, the chosen
  // column down (the lists swapped above), of the first sheet.
  EXPECT_EQ(selector->ShowTableData(1), 1) << boxes.join("|").toStdString();
  bool shown = false;
  for (CRightSheet* sheet : frame->findChildren<CRightSheet*>()) {
    const QAbstractItemModel* m = sheet->model();
    for (int r = 0; r < m->rowCount() && r < 30; ++r)
      for (int c = 0; c < m->columnCount() && c < 10; ++c) shown = shown || m->data(m->index(r, c)).toString() == "13";
  }
  EXPECT_TRUE(shown) << "the sheet shows the east value of 2004";
  // The fixed dimension swaps with a list the same way.
  const int fixed = slotsNow.Axis(2);
  ChooseAxis(1, fixed);
  EXPECT_EQ(slotsNow.Axis(2), across);
  EXPECT_EQ(slotsNow.Flags(2), acrossFlags);
}

TEST_F(PanePicturesTest, LeftPaneWithAProjectAndTheBrowser) {
  if (ShotDir().isEmpty()) GTEST_SKIP() << "CB_SCREENSHOT_DIR is not set";
  OpenProject();
  CLeftTabCtrl* left = CLeftTabCtrl::LeftPane();
  auto* tree = qobject_cast<CLeftTreeCtrl*>(left->PageOfKind(1));
  ASSERT_NE(tree, nullptr);
  left->SelectTab(0);
  tree->expandAll();
  QWidget* pane = left->tabs();
  Shot(pane, "left-tree");
  left->SelectTab(1);
  Shot(pane, "left-list");
  left->SelectTab(2);
  Selector()->itemList(0)->topLevelItem(0)->setSelected(true);
  Shot(pane, "left-table");

  CSymbFrame* browser = CSymbFrame::Instance();
  ASSERT_NE(browser, nullptr);
  browser->show();
  browser->ShowNamedData(0, &app->GetProjectDoc()->GetDataHouse(), "gdp cons", true);
  browser->list()->PutHistoryEntryFirst("rate * 2 = ?", -1, QString(), QString());
  Shot(browser, "browser");
}

TEST_F(PanePicturesTest, DeletingFromTheListIsAllOrNothing) {
  OpenProject();
  auto* list = qobject_cast<CLeftListCtrl*>(CLeftTabCtrl::LeftPane()->PageOfKind(2));
  ASSERT_NE(list, nullptr);
  list->model().Settle();
  CSymbolHouse& house = app->GetProjectDoc()->GetDataHouse();
  auto select = [&](std::initializer_list<const char*> names) {
    list->clearSelection();
    for (const char* name : names) {
      const int row = list->model().RowOf(house.GetVariable(name));
      ASSERT_GE(row, 0) << name;
      list->selectionModel()->select(list->model().index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  };
  // A table in the selection: nothing is deleted, and the message says so.
  select({"gdp", "region"});
  boxes.clear();
  boxAnswer = kAnswerYes;
  ASSERT_TRUE(list->handleCommand(33054));
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[0].contains("2 items?")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].startsWith("region")) << boxes[1].toStdString();
  EXPECT_NE(house.GetVariable("gdp"), nullptr);
  // Without a table the chosen variables go from the list, the tree and the house.
  select({"gdp", "rate"});
  ASSERT_TRUE(list->handleCommand(33054));
  EXPECT_EQ(house.GetVariable("gdp"), nullptr);
  EXPECT_EQ(house.GetVariable("rate"), nullptr);
  EXPECT_NE(house.GetVariable("cons"), nullptr);
  auto* tree = qobject_cast<CLeftTreeCtrl*>(CLeftTabCtrl::LeftPane()->PageOfKind(1));
  EXPECT_EQ(tree->tree().FindVariableNode(house.GetVariable("cons")) != 0, true);
  list->model().Settle();
  EXPECT_EQ(list->model().RowOf(house.GetVariable("cons")) >= 0, true);
  EXPECT_EQ(list->model().rowCount(), 4);  // cons, inv, capital, region
}

TEST_F(PanePicturesTest, CopyingAndSavingFromTheListTakeTheChosenVariables) {
  OpenProject();
  auto* list = qobject_cast<CLeftListCtrl*>(CLeftTabCtrl::LeftPane()->PageOfKind(2));
  ASSERT_NE(list, nullptr);
  list->model().Settle();
  CSymbolHouse& house = app->GetProjectDoc()->GetDataHouse();
  list->clearSelection();
  for (const char* name : {"gdp", "rate"})
    list->selectionModel()->select(list->model().index(list->model().RowOf(house.GetVariable(name)), 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // Copy gives the names joined, or each variable's data.
  EXPECT_EQ(list->BuildClipboardText(true), "gdp, rate");
  const QString data = list->BuildClipboardText(false);
  EXPECT_TRUE(data.contains("109") && data.contains("0.05")) << data.toStdString();
  const QString out = dir.path() + "/out.txt";
  CLeftListCtrl::saveDialogHook = [&](CLeftListCtrl::SaveChoice& choice) {
    choice.path = out;
    choice.type = 12;  // text data file
    return true;
  };
  boxes.clear();
  list->handleCommand(pane_cmd::kSaveSelected);
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray text = written.readAll();
  written.close();
  EXPECT_TRUE(text.contains("gdp")) << text.toStdString();
  EXPECT_TRUE(text.contains("rate")) << text.toStdString();
  EXPECT_FALSE(text.contains("cons"));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

  // A write that fails says so and leaves the old file whole.
  AtomicFileWriter::SimulateFailureAfterBytes(4);
  list->handleCommand(pane_cmd::kSaveSelected);
  AtomicFileWriter::SimulateFailureAfterBytes(-1);
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.last().contains(QString::fromUtf8("文件写入中出错"))) << boxes.join("|").toStdString();
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), text);
  CLeftListCtrl::saveDialogHook = nullptr;
}

}  // namespace
