// The tables page of a result window as a user meets it after F5: its tab
// holds the table selector with the run's tables; a 3-D table's sheets are
// picked in its fixed-axis combo and shown in the page's grid, one or all
// of them; the selector's menu opens the variable-generation page in front.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "../support/result_run_fixture.h"
#include "../support/screenshot.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/CProgressDlg.h"
#include "app/frame/ProgressService.h"
#include "app/ui/Str.h"
#include "datafile/InsertVariables.h"
#include "panes/CLeftTabCtrl.h"
#include "panes/CLeftTableDlg.h"
#include "panes/CTableItemList.h"
#include "panes/PaneCommands.h"
#include "panes/PaneMenu.h"
#include "windows/data/CDataWindowDlg.h"
#include "matrix/Matrix.h"
#include "matrix/Variable.h"
#include "windows/grid/CRightSheet.h"
#include "panes/CLeftListCtrl.h"
#include "windows/result/CReportFrame.h"
#include "windows/result/CResultView.h"

namespace {

const QByteArray kBookProgram =
    "LOADDATA s1 [2001] 1 2 3 [2003] END LOADDATA;\r\n"
    "LOADDATA s2 [2001] 4 5 6 [2003] END LOADDATA;\r\n"
    "LOADDATA s3 [2001] 7 8 9 [2003] END LOADDATA;\r\n"
    "TABLE3D bk;\r\nMAKE bk = s1 AND s2 AND s3;\r\n"
    "TABLE2D t;\r\nLET t = bk[1];\r\n";

// Two books of the same series, the second in reverse order, in a group.
const QByteArray kGroupProgram =
    "LOADDATA s1 [2001] 1 2 3 [2003] END LOADDATA;\r\n"
    "LOADDATA s2 [2001] 4 5 6 [2003] END LOADDATA;\r\n"
    "LOADDATA s3 [2001] 7 8 9 [2003] END LOADDATA;\r\n"
    "TABLE3D bk, b2;\r\nMAKE bk = s1 AND s2 AND s3;\r\nMAKE b2 = s3 AND s2 AND s1;\r\n"
    "TABLE4D g;\r\nMAKE g = bk AND b2;\r\n";

// Clicks the tab of a page as a user does.
void ClickTab(CResultFrame& result, QWidget* page) {
  QTabBar* bar = result.tabBar();
  const int index = result.indexOf(page);
  ASSERT_GE(index, 0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  QTest::qWait(20);
}

// Picks an entry of a combo box with the keyboard: Home, then Down.
void PickEntry(QComboBox* combo, int entry) {
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < entry; ++i) QTest::keyClick(combo, Qt::Key_Down);
  QTest::qWait(10);
}

// The numbers of a grid, row by row from the top.
std::vector<double> Numbers(const SheetCells& cells) {
  std::vector<double> numbers;
  for (int row = 1; row <= cells.RowCount(); ++row)
    for (int col = 1; col <= cells.ColumnCount(); ++col)
      if (cells.KindAt(col, row) == CellValue::kNumber) numbers.push_back(cells.Number(col, row));
  return numbers;
}

TEST_F(ResultRunTest, AThreeDimensionalTableIsBrowsedSheetBySheetOnTheTablesPage) {
  CResultFrame* result = RunWithF5(OpenProgram("book.txt", kBookProgram));
  ASSERT_NE(result, nullptr) << frame->OutputEdit(0)->toPlainText().toStdString();
  CReportFrame* page = result->Page(kTablePage, false);
  ASSERT_NE(page, nullptr) << "the run's table opens the tables page";
  CLeftTableDlg* selector = page->m_pTableDlg;
  ASSERT_NE(selector, nullptr);
  ClickTab(*result, page);
  ASSERT_EQ(selector->tableCombo()->currentText().toUpper(), "BK");
  // Columns and rows in the lists, the sheets in the fixed axis's combo.
  ASSERT_TRUE(selector->itemCombo(0)->isVisible());
  EXPECT_EQ(selector->itemCombo(0)->count(), 5) << "three sheets, -ALL- and -Selected-";
  EXPECT_EQ(selector->itemCombo(0)->itemText(1), "S2");
  EXPECT_EQ(selector->itemList(0)->topLevelItemCount(), 1);
  EXPECT_EQ(selector->itemList(1)->topLevelItemCount(), 3);

  // The second sheet, shown with the button.
  PickEntry(selector->itemCombo(0), 1);
  QPushButton* show = selector->findChild<QPushButton*>("showDataButton");
  ASSERT_NE(show, nullptr);
  QTest::mouseClick(show, Qt::LeftButton);
  ASSERT_TRUE(page->m_pSheet);
  EXPECT_EQ(Numbers(page->m_pSheet->Cells()), (std::vector<double>{4, 5, 6}));
  SaveShot(frame, "result_tables_sheet");

  // Every sheet, one block below the other (the item chooser that -ALL-
  // opens answered with OK, every sheet ticked); Enter in the lists shows it.
  int chooserOpened = 0;
  CLeftTableDlg::itemChooserHook = [&](CLeftTableDlg::ItemChoice&) { return ++chooserOpened > 0; };
  PickEntry(selector->itemCombo(0), 3);
  CLeftTableDlg::itemChooserHook = nullptr;
  EXPECT_EQ(chooserOpened, 1);
  selector->itemList(0)->setFocus();
  QTest::keyClick(selector->itemList(0), Qt::Key_Return);
  CRightSheet* grid = page->m_pSheet;
  EXPECT_EQ(Numbers(grid->Cells()), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  SaveShot(frame, "result_tables_all_sheets");

  // A copy of a sheet is a table of its own: its title names it alone.
  const int t = selector->tableCombo()->findText("t", Qt::MatchFixedString);
  ASSERT_GE(t, 0);
  PickEntry(selector->tableCombo(), t);
  EXPECT_FALSE(selector->itemCombo(0)->isVisible()) << "a 2-D table has no fixed axis";
  QTest::mouseClick(show, Qt::LeftButton);
  EXPECT_EQ(QString::fromStdString(page->m_pSheet->Cells().Text(1, 1)).toUpper(), "T");
  EXPECT_EQ(Numbers(page->m_pSheet->Cells()), (std::vector<double>{1, 2, 3}));
  SaveShot(frame, "result_tables_sheet_copy");
}

TEST_F(ResultRunTest, AFourDimensionalTableShowsTheSheetOfTheBookPickedInItsFixedAxes) {
  CResultFrame* result = RunWithF5(OpenProgram("group.txt", kGroupProgram));
  ASSERT_NE(result, nullptr) << frame->OutputEdit(0)->toPlainText().toStdString();
  CReportFrame* page = result->Page(kTablePage, false);
  ASSERT_TRUE(page && page->m_pTableDlg);
  ClickTab(*result, page);
  CLeftTableDlg* selector = page->m_pTableDlg;
  // The books are the group's children: the group alone is offered.
  EXPECT_EQ(selector->TableNames().join(",").toUpper(), "G");
  ASSERT_TRUE(selector->itemCombo(0)->isVisible() && selector->itemCombo(1)->isVisible());
  EXPECT_EQ(selector->itemCombo(1)->itemText(1).toUpper(), "B2");
  PickEntry(selector->itemCombo(1), 1);  // the second book
  PickEntry(selector->itemCombo(0), 0);  // its first sheet
  QTest::mouseClick(selector->findChild<QPushButton*>("showDataButton"), Qt::LeftButton);
  ASSERT_TRUE(page->m_pSheet);
  EXPECT_EQ(Numbers(page->m_pSheet->Cells()), (std::vector<double>{7, 8, 9}));
  SaveShot(frame, "result_tables_group");
}

TEST_F(ResultRunTest, ADoubleClickOnABookInTheVariablesPageBrowsesItOnTheTablesPage) {
  CResultFrame* result = RunWithF5(OpenProgram("book.txt", kBookProgram));
  ASSERT_NE(result, nullptr) << frame->OutputEdit(0)->toPlainText().toStdString();
  CReportFrame* tables = result->Page(kTablePage, false);
  CReportFrame* variables = result->Page(kResultVariablePage, false);
  ASSERT_TRUE(tables && tables->m_pTableDlg && variables && variables->m_pList);
  // The 2-D copy chosen on the tables page first, then the variables page.
  ClickTab(*result, tables);
  PickEntry(tables->m_pTableDlg->tableCombo(), tables->m_pTableDlg->tableCombo()->findText("t", Qt::MatchFixedString));
  ClickTab(*result, variables);
  CLeftListCtrl* list = variables->m_pList;
  int row = -1;
  for (int r = 0; r < list->model().rowCount(); ++r)
    if (list->model().VariableAt(r) && QString::fromStdString(list->model().VariableAt(r)->GetName()).toUpper() == "BK") row = r;
  ASSERT_GE(row, 0) << "the book is listed with the run's variables";
  const QPoint centre = list->visualRect(list->model().index(row, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::qWait(20);
  EXPECT_EQ(result->currentWidget(), tables) << "the tables page comes in front";
  EXPECT_EQ(tables->m_pTableDlg->tableCombo()->currentText().toUpper(), "BK");
  EXPECT_TRUE(tables->m_pTableDlg->itemCombo(0)->isVisible()) << "its sheets are offered";
  ASSERT_TRUE(tables->m_pSheet);
  EXPECT_EQ(Numbers(tables->m_pSheet->Cells()), (std::vector<double>{1, 2, 3})) << "its first sheet is shown";
  // The browser's own tables tab is left as it was.
  CLeftTabCtrl* left = CLeftTabCtrl::LeftPane();
  if (left) EXPECT_NE(left->Caption(left->CurrentIndex()), Str(61545));
}

// The table page of a run of kBookProgram, shown by a click on its tab with
// its book chosen.
CLeftTableDlg* ShownBook(CResultFrame& result) {
  CReportFrame* page = result.Page(kTablePage, false);
  if (!page || !page->m_pTableDlg) return nullptr;
  ClickTab(result, page);
  return page->m_pTableDlg;
}

// Right-clicks the first item of a selector's list and picks the menu entry
// of a command (false when the menu does not offer it enabled).
bool PickFromItemMenu(CLeftTableDlg& selector, int list, int command) {
  bool offered = false;
  PaneMenuHook previous = SetPaneMenuHook([&](const std::vector<PaneMenuItem>& items) {
    for (const PaneMenuItem& item : items)
      if (item.id == command && item.enabled) offered = true;
    return offered ? command : 0;
  });
  CTableItemList* items = selector.itemList(list);
  const QRect first = items->visualItemRect(items->topLevelItem(0));
  QTest::mouseClick(items->viewport(), Qt::RightButton, {}, first.center());
  SetPaneMenuHook(previous);
  return offered;
}

TEST_F(ResultRunTest, VariablesGeneratedFromTheTablesPageAreRegisteredWithNamesAProgramCanUse) {
  CResultFrame* result = RunWithF5(OpenProgram("book.txt", kBookProgram));
  ASSERT_NE(result, nullptr) << frame->OutputEdit(0)->toPlainText().toStdString();
  CLeftTableDlg* selector = ShownBook(*result);
  ASSERT_NE(selector, nullptr);
  PickEntry(selector->itemCombo(0), 1);  // the second sheet
  ASSERT_TRUE(PickFromItemMenu(*selector, 0, pane_cmd::kGenerateVariables));
  // The page comes in front, in the result window that is in front.
  auto* generation = qobject_cast<CVariableGenerationPage*>(result->currentWidget());
  ASSERT_NE(generation, nullptr) << "the generation page is the current tab";
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), result->SubWindow());
  EXPECT_EQ(result->tabText(result->currentIndex()), QString::fromUtf8("变量生成"));
  CDataWindowDlg* dialog = generation->dialog();
  ASSERT_EQ(dialog->nameList()->count(), 1);
  EXPECT_EQ(dialog->nameList()->item(0)->text(), "s1S2");
  QTest::qWait(20);
  SaveShot(frame, "result_generation_page");

  QTest::mouseClick(dialog->button(5), Qt::LeftButton);
  ASSERT_EQ(generation->list()->GetItemCount(), 1) << boxes.join("\n").toStdString();
  CVariable* made = generation->list()->AllVariables().front();
  EXPECT_EQ(QString::fromStdString(made->GetName()).toUpper(), "S1S2");
  ASSERT_NE(made->GetMatrix(), nullptr);
  EXPECT_EQ(made->GetMatrix()->rows(), 3);
  EXPECT_EQ(made->GetMatrix()->data()[2], 6);
  EXPECT_FALSE(frame->progress().IsProgressDialogOpen()) << "the registration closes its progress dialog";
  EXPECT_FALSE(app->GetStatusText().contains("Inserting")) << "no status text stays";
  SaveShot(frame, "result_generation_registered");

  // An appended text that makes a name no program can read is refused
  // with the reason; nothing is registered under it.
  boxes.clear();
  QLineEdit* appended = dialog->edit(1151);
  appended->setFocus();
  QTest::keyClicks(appended, "x y");
  QTest::mouseClick(dialog->button(5), Qt::LeftButton);
  EXPECT_EQ(generation->list()->GetItemCount(), 1);
  EXPECT_TRUE(boxes.join("\n").contains("x ys1S2")) << boxes.join("\n").toStdString();
  EXPECT_FALSE(frame->progress().IsProgressDialogOpen());
}

TEST_F(ResultRunTest, CancelInTheRegistrationsProgressDialogRegistersNothingAndClosesIt) {
  CResultFrame* result = RunWithF5(OpenProgram("book.txt", kBookProgram));
  ASSERT_NE(result, nullptr) << frame->OutputEdit(0)->toPlainText().toStdString();
  CLeftTableDlg* selector = ShownBook(*result);
  ASSERT_NE(selector, nullptr);
  // Every sheet (the chooser that -ALL- opens answered with OK).
  CLeftTableDlg::itemChooserHook = [](CLeftTableDlg::ItemChoice&) { return true; };
  PickEntry(selector->itemCombo(0), 3);
  CLeftTableDlg::itemChooserHook = nullptr;
  ASSERT_TRUE(PickFromItemMenu(*selector, 0, pane_cmd::kGenerateVariables));
  auto* generation = qobject_cast<CVariableGenerationPage*>(result->currentWidget());
  ASSERT_NE(generation, nullptr);
  CDataWindowDlg* dialog = generation->dialog();
  ASSERT_EQ(dialog->nameList()->count(), 3);

  // 取消 is clicked as soon as the registration's progress dialog shows.
  int clicks = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    CProgressDlg* progress = frame->progress().dialog();
    if (!progress || !progress->isVisible() || clicks > 0) return;
    ++clicks;
    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
  });
  watcher.start(0);
  QTest::mouseClick(dialog->button(5), Qt::LeftButton);
  watcher.stop();
  EXPECT_EQ(clicks, 1) << "the registration shows its progress dialog";
  EXPECT_EQ(generation->list()->GetItemCount(), 0) << "cancelled before the first name";
  EXPECT_FALSE(frame->progress().IsProgressDialogOpen());

  // Without 取消 every name is registered.
  QTest::mouseClick(dialog->button(5), Qt::LeftButton);
  EXPECT_EQ(generation->list()->GetItemCount(), 3) << boxes.join("\n").toStdString();
  EXPECT_FALSE(frame->progress().IsProgressDialogOpen());
}

TEST_F(ResultRunTest, GenerationFromTheProjectsTablesOpensItsPageInTheResultWindowInFront) {
  CResultFrame* result =
      RunWithF5(OpenProgram("book.txt", kBookProgram + "SAVEDATA bk, \"bk.cbd\";\r\n"));
  ASSERT_NE(result, nullptr) << frame->OutputEdit(0)->toPlainText().toStdString();
  // The book joins the project's data; another window comes in front.
  SameNameFlags flags;
  ASSERT_TRUE(app->LoadDataFile(folder.filePath("bk.cbd"), flags, nullptr)) << boxes.join("\n").toStdString();
  ASSERT_NE(OpenProgram("other.txt", "x = 1;\r\n"), nullptr);
  ASSERT_NE(frame->mdiArea()->activeSubWindow(), result->SubWindow());
  CLeftTabCtrl* pane = CLeftTabCtrl::LeftPane();
  ASSERT_NE(pane, nullptr);
  auto* selector = qobject_cast<CLeftTableDlg*>(pane->CreatePane(3));
  ASSERT_NE(selector, nullptr);
  QTabBar* bar = pane->tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pane->tabs()->indexOf(selector)).center());
  QTest::qWait(20);
  ASSERT_EQ(selector->tableCombo()->currentText().toUpper(), "BK");
  ASSERT_TRUE(PickFromItemMenu(*selector, 0, pane_cmd::kGenerateVariables));
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), result->SubWindow()) << "the result window comes in front";
  auto* generation = qobject_cast<CVariableGenerationPage*>(result->currentWidget());
  ASSERT_NE(generation, nullptr);
  QTest::mouseClick(generation->dialog()->button(5), Qt::LeftButton);
  EXPECT_EQ(generation->list()->GetItemCount(), 1) << boxes.join("\n").toStdString();
  EXPECT_FALSE(frame->progress().IsProgressDialogOpen());
  SaveShot(frame, "result_generation_from_project");
}

}  // namespace
