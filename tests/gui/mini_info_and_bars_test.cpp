// Mini information, the keyboard hook, the quick Excel table, the address
// and zoom bars, and the application's text history lists.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "app/bars/BarViewInterfaces.h"
#include "app/bars/CAddressBar.h"
#include "app/bars/CToolBarComboBox.h"
#include "app/bars/CZoomBar.h"
#include "app/docs/CSetDoc.h"
#include "app/frame/CMiniInfo.h"
#include "app/shell/DataWindowPanes.h"
#include "services/UiEvaluation.h"
#include "tests/support/gui_fixture.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CInfoFrame.h"
#include "windows/grid/CRightSheet.h"
#include "host/HostTypes.h"
#include "matrix/TokenCodes.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

using MiniInfoTest = WorkbenchTest;

// Each of the three commands switches its own tip flag and clears the other two. The flags are set
// to 0 first so that the toggles start from a known state: 32970 sent twice takes m_bTipData from
// 0 to 1 and back to 0.
TEST_F(MiniInfoTest, TipSwitchesKeepAtMostOneOn) {
  app->m_bTipData = 0;
  app->m_bTipGraph = 0;
  app->m_bTipDefine = 0;
  frame->SendCommand(32970);  // F7 in the tip menu
  EXPECT_EQ(app->m_bTipData, 1);
  frame->SendCommand(32970);
  EXPECT_EQ(app->m_bTipData, 0);
  // Data tips go on again here so that the graph command has something to switch off.
  frame->SendCommand(32970);
  frame->SendCommand(32969);  // F8 after F7: only graph tips
  EXPECT_EQ(app->m_bTipData, 0);
  EXPECT_EQ(app->m_bTipGraph, 1);
  EXPECT_TRUE(frame->miniInfo()->tip2Active());
  EXPECT_TRUE(frame->router().query(32969).checked);
  EXPECT_FALSE(frame->router().query(32970).checked);
  frame->SendCommand(32968);
  EXPECT_EQ(app->m_bTipGraph, 0);
  EXPECT_EQ(app->m_bTipDefine, 1);
  EXPECT_TRUE(frame->miniInfo()->tip1Active());
  EXPECT_EQ(frame->miniInfo()->tipDelaySeconds(), 2);
  EXPECT_EQ(app->m_nMiniInfoState, 1);
  frame->SendCommand(10106);
  EXPECT_EQ(app->m_bTipData, 1);
}

// The beep is replaced by a counter, so the test can tell that it sounded once. The beep does not
// undo the switch: data tips are still on afterwards.
TEST_F(MiniInfoTest, ADataTipOverAnEmptyAreaBeeps) {
  int beeps = 0;
  frame->miniInfo()->beep = [&] { ++beeps; };
  // The pointer is parked at negative coordinates, away from anything that could supply data,
  // before the command looks under it.
  QCursor::setPos(-500, -500);
  frame->SendCommand(10109);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(app->m_bTipData, 1);
  EXPECT_EQ(app->m_bTipGraph, 0);
}

// Whether the grid holds the number anywhere in its used cells.
bool GridHolds(const SheetCells& cells, double number) {
  // Rows and columns count from 1 and include the last one.
  for (int row = 1; row <= cells.RowCount(); ++row)
    for (int col = 1; col <= cells.ColumnCount(); ++col) {
      // Value takes the column first and then the row, the reverse of the loop order.
      const CellValue v = cells.Value(col, row);
      // A cell holding the text "42" does not match, because the kind must be a number as well.
      // Exact comparison suits the small whole numbers looked for here.
      if (v.kind == CellValue::kNumber && v.number == number) return true;
    }
  return false;
}

TEST_F(MiniInfoTest, HookedKeysShowVariablesAndCopiedCells) {
  CSymbolHouse& house = app->GetProjectDoc()->GetDataHouse();
  // The variable goes into the project's own data house, where the name taken from the clipboard
  // is looked up.
  house.CreateVariable("GDP", tok::SCALAR_NAME)->SetScalar(42.0);
  CMiniInfo* info = frame->miniInfo();
  ASSERT_NE(info->infoFrame(), nullptr);  // made hidden at start-up
  auto* infoFrame = static_cast<CInfoFrame*>(info->infoFrame());
  EXPECT_FALSE(infoFrame->isVisible());

  frame->show();
  frame->SendCommand(33031);  // hook on: explained, frame minimised
  EXPECT_TRUE(info->isHooked());
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("F7"));

  // F7 takes the name from the clipboard, so the text has to be there before the key is sent.
  // "GDP" then shows as 42 in the sheet.
  QApplication::clipboard()->setText("GDP");
  QTest::keyClick(frame, Qt::Key_F7);
  // This is a reference, not a copy, so the later checks see what each new key or message has put
  // into the sheet.
  const SheetCells& cells = infoFrame->m_pSheet->Cells();
  EXPECT_TRUE(GridHolds(cells, 42.0));
  EXPECT_TRUE(infoFrame->isVisible());

  // Tabs separate the columns and carriage returns end the rows. The empty corner leaves A and B
  // as headings and 1990 and 1991 as row labels, so two columns of values give the chart two
  // series, and 4 is the last cell.
  QApplication::clipboard()->setText("\tA\tB\r1990\t1\t2\r1991\t3\t4\r");
  QTest::keyClick(frame, Qt::Key_F8);
  EXPECT_TRUE(GridHolds(cells, 4.0));
  // The copied cells replace the earlier display and are not added to it.
  EXPECT_FALSE(GridHolds(cells, 42.0));
  EXPECT_EQ(infoFrame->m_pGraph->Model().Group(1).SeriesCount(), 2);
  EXPECT_TRUE(infoFrame->m_pGraph->isVisibleTo(infoFrame));

  // A name that is neither a variable nor cells leaves the sheet empty.
  info->OnHookMessage(121, "no such name here");
  // The 4 from the copied cells must be gone: a failed lookup clears the sheet and does not leave
  // the old table standing.
  EXPECT_FALSE(GridHolds(cells, 4.0));
  // The F7 code itself (kind 0) does nothing.
  info->OnHookMessage(118, "GDP");
  // GDP exists and would show 42, so its absence proves that this message looked nothing up.
  EXPECT_FALSE(GridHolds(cells, 42.0));

  frame->SendCommand(33031);
  EXPECT_FALSE(info->isHooked());
  info->ShowMiniInfo(0, 3);
  EXPECT_FALSE(infoFrame->isVisible());
}

TEST_F(MiniInfoTest, QuickExcelTableTogglesByCommandAndByTheHookMessage) {
  CMiniInfo* info = frame->miniInfo();
  // The data-file family registers the dialog; Ctrl+Shift+F8 opens the real
  // table builder.
  ASSERT_TRUE(static_cast<bool>(QuickTableDialogMakerCall()));
  EXPECT_TRUE(frame->router().query(33025).enabled);
  frame->SendCommand(33025);
  QWidget* builder = info->excelTableDialog();
  ASSERT_NE(builder, nullptr);
  // The class is checked by its meta-object name, which needs no header of the dialog here.
  EXPECT_STREQ(builder->metaObject()->className(), "CExcelTableDlg");
  EXPECT_TRUE(builder->isVisible());
  EXPECT_TRUE(boxes.isEmpty());
  // The second command hides the dialog but keeps it alive, so the pointer can still be asked
  // about its visibility.
  frame->SendCommand(33025);
  EXPECT_FALSE(builder->isVisible());
  // A workbench without the family leaves the command disabled.
  delete builder;
  info->makeExcelTableDialog = nullptr;
  // The registered maker is kept and put back after the check, because it lies outside the window
  // objects and later tests rely on it. The command is disabled only while both this maker and the
  // one in the mini information object are empty.
  const QuickTableDialogMaker registered = QuickTableDialogMakerCall();
  SetQuickTableDialogMaker(nullptr);
  EXPECT_FALSE(frame->router().query(33025).enabled);
  SetQuickTableDialogMaker(registered);
  auto* made = new QLabel("table");
  // The registered maker is back in place by now, yet the label is what appears, so the object's
  // own maker takes precedence.
  info->makeExcelTableDialog = [&] { return made; };
  frame->SendCommand(33025);
  EXPECT_TRUE(made->isVisible());
  EXPECT_TRUE(frame->router().query(33025).checked);
  // The hook message toggles as the command does: the table is visible before it and hidden after
  // it.
  info->OnHookMessage(1243, {});
  EXPECT_FALSE(made->isVisible());
  // The key combination is tried with its hook switched on, and the hook is switched off again
  // before the test ends.
  info->SetExcelTableHook(true);
  QTest::keyClick(frame, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(made->isVisible());
  info->SetExcelTableHook(false);
}

// A drawing view with a zoom, as the zoom bar sees it.
class FakeDrawing : public QWidget, public ZoomableDrawView {
 public:
  double zoomFactor() const override { return zoom; }
  void setZoomFactor(double f) override { zoom = f; }
  void ResizeForPages() override { ++resizes; }
  void NotifyFromBar(QWidget*, int id, int code) override { notes.push_back({id, code}); }
  // This is a factor, not a percentage: 0.75 is shown in the box as 75%, and a typed 300 arrives
  // as 3.0.
  double zoom = 0.75;
  int resizes = 0;
  std::vector<std::pair<int, int>> notes;
};

TEST_F(MiniInfoTest, ZoomBoxFollowsTheActiveDrawing) {
  CZoomBar* bar = frame->zoomBar();
  // The update is called by hand so that the box's state is current at the check. Without a
  // drawing the box is disabled but still holds its six entries.
  bar->OnUpdateCmdUI();
  EXPECT_FALSE(bar->zoomBox()->isEnabled());
  EXPECT_EQ(bar->zoomBox()->count(), 6);
  EXPECT_EQ(bar->zoomBox()->itemText(0), "200%");

  auto* drawing = new FakeDrawing;
  QMdiSubWindow* child = frame->mdiArea()->addSubWindow(drawing);
  child->show();
  // The bar follows the active subwindow, so the drawing has to be activated before the next
  // update.
  frame->mdiArea()->setActiveSubWindow(child);
  bar->OnUpdateCmdUI();
  EXPECT_TRUE(bar->zoomBox()->isEnabled());
  EXPECT_EQ(bar->zoomBox()->currentText(), "75%");

  bar->zoomBox()->setEditText("300");
  emit bar->zoomBox()->enterPressed();
  EXPECT_DOUBLE_EQ(drawing->zoom, 3.0);
  ASSERT_FALSE(drawing->notes.empty());
  EXPECT_EQ(drawing->notes.back(), (std::pair<int, int>{11029, -4}));
  // Text that is not a number leaves the zoom at 3.0. The two resizes below are the total over the
  // 300 and this entry.
  bar->ApplyZoom("abc");
  EXPECT_DOUBLE_EQ(drawing->zoom, 3.0);
  EXPECT_EQ(drawing->resizes, 2);
}

TEST_F(MiniInfoTest, AddressHistoryMovesVisitedPagesToTheTop) {
  CAddressBar* bar = frame->addressBar();
  ASSERT_TRUE(bar->SetUrl("a.htm"));
  // Visiting and remembering are separate steps: SetUrl accepts the page, and AddMRUText puts it
  // into list 3, which the address box shows.
  app->AddMRUText(3, "a.htm");
  ASSERT_TRUE(bar->SetUrl("b.htm"));
  app->AddMRUText(3, "b.htm");
  EXPECT_EQ(bar->addressBox()->itemText(0), "b.htm");
  // Going back to a.htm moves its entry up and adds no second one, so the count stays at 2.
  bar->SetUrl("a.htm");
  app->AddMRUText(3, "a.htm");
  EXPECT_EQ(bar->addressBox()->count(), 2);
  EXPECT_EQ(bar->addressBox()->itemText(0), "a.htm");
  EXPECT_FALSE(bar->SetUrl("about:blank"));
  EXPECT_EQ(bar->addressBox()->count(), 2);

  // The history is saved with the options and shown oldest first on top
  // after a restart.
  Stop();
  // The restart replaces the frame, so the bar has to be fetched again and the old pointer must
  // not be used.
  Start();
  CAddressBar* again = frame->addressBar();
  ASSERT_EQ(again->addressBox()->count(), 2);
  // The box now begins with b.htm while the stored list still begins with a.htm: only the display
  // order is turned round.
  EXPECT_EQ(again->addressBox()->itemText(0), "b.htm");
  EXPECT_EQ(app->m_mruTextLists.List(3).front(), "a.htm");
}

TEST_F(MiniInfoTest, SearchTextsAreKeptAcrossRestartsAndEvaluationsRefuseEffects) {
  // The texts run from find0 to find24. After the restart 21 are left with find24 in front, so the
  // newest comes first and the empty text has not taken its place.
  for (int i = 0; i < 25; ++i) app->AddMRUText(0, QString("find%1").arg(i));
  app->AddMRUText(0, "");
  Stop();
  Start();
  ASSERT_EQ(app->m_mruTextLists.List(0).size(), 21u);
  EXPECT_EQ(app->m_mruTextLists.List(0).front(), "find24");

  CSymbolHouse& house = app->GetProjectDoc()->GetDataHouse();
  house.CreateVariable("X", tok::SCALAR_NAME)->SetScalar(3.0);
  CVariable* v = app->uiEvaluation().EvaluateTextToVariable("X*2");
  ASSERT_NE(v, nullptr);
  EXPECT_DOUBLE_EQ(v->GetScalar(), 6.0);
  // An assignment and a PRINT are refused: the result is null and the reason can be read from
  // LastRefusal.
  EXPECT_EQ(app->uiEvaluation().EvaluateTextToVariable("y = 1; PRINT X;"), nullptr);
  EXPECT_FALSE(app->uiEvaluation().LastRefusal().empty());
}

}  // namespace

#include "app/frame/SheetAndGraph.h"

namespace {

// Sheet and chart panes that record what they were asked to show.
class FakeDisplay : public QWidget, public DataDisplayPane {
 public:
  bool ShowTable(CVariable& table) override {
    // The table is recorded even when the pane then refuses it, and only its address is kept, so
    // it has to outlive the checks.
    tables.push_back(&table);
    return accept;
  }
  bool ShowScalars(const std::vector<CVariable*>& scalars) override {
    // Calls are counted before the answer is decided, so a refused or empty set counts too.
    scalarSets += 1;
    return accept && !scalars.empty();
  }
  std::vector<CVariable*> tables;
  int scalarSets = 0;
  bool accept = true;
};
class FakeRecent : public QWidget, public RecentNamesList {
 public:
  void AddHistoryEntry(CVariable& v) override { names.push_back(v.GetName()); }
  std::vector<std::string> names;
};

TEST_F(MiniInfoTest, TablesGoToSheetAndChartAndTheRecentNames) {
  CVariable table;
  table.m_strName = "T2";
  table.m_nKind = tok::C2DTABLE_NAME;
  EXPECT_EQ(ShowTableInSheetAndGraph(*frame, &table), 0);  // no value
  int dummy = 0;
  // The value only has to be present; the fake panes never read through this pointer.
  table.StoreValue(VariableValue(static_cast<const void*>(&dummy)));

  auto* sheet = new FakeDisplay;
  auto* chart = new FakeDisplay;
  auto* recent = new FakeRecent;
  frame->SetPaneFactory(6, [&] { return sheet; });
  frame->SetPaneFactory(7, [&] { return chart; });
  // The existing list pane has to go first, so that GetOrOpenPane builds the fake one.
  delete frame->GetPane(kPaneVariableList);  // the browser panes' list
  frame->SetPaneFactory(kPaneVariableList, [&] { return recent; });
  frame->GetOrOpenPane(kPaneVariableList);
  chart->resize(0, 0);  // a chart window without a size shows nothing
  // The answer is 1 although the chart was left out: the sheet has accepted the table.
  EXPECT_EQ(ShowTableInSheetAndGraph(*frame, &table), 1);
  EXPECT_EQ(sheet->tables.size(), 1u);
  EXPECT_TRUE(chart->tables.empty());
  EXPECT_EQ(recent->names, std::vector<std::string>{"T2"});
  chart->resize(200, 100);
  EXPECT_EQ(ShowTableInSheetAndGraph(*frame, &table), 1);
  EXPECT_EQ(chart->tables.size(), 1u);

  EXPECT_EQ(ShowScalarsInSheetAndGraph(*frame, {}), 0);
  EXPECT_EQ(ShowScalarsInSheetAndGraph(*frame, {&table}), 1);
  EXPECT_EQ(chart->scalarSets, 1);
  // When the sheet refuses, the chart is not asked at all, so its count stays at 1.
  sheet->accept = false;
  EXPECT_EQ(ShowScalarsInSheetAndGraph(*frame, {&table}), 0);
  EXPECT_EQ(chart->scalarSets, 1);
  // The stored address is dropped while dummy still exists; being declared later, dummy ends
  // before the table does.
  table.StoreValue(VariableValue{});
}

}  // namespace
