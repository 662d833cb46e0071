// The graph forms and the information frame: the strip's buttons and name
// box, the panes' arrangement, the rule that pointing at a text never
// evaluates it, the view-data items, and the frame that only hides.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/logic/CopiedCells.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/chart/CRightGraph.h"
#include "windows/forms/CInfoFrame.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"

namespace {

struct Bench : FakeWorkbench {
  explicit Bench(CSymbolHouse* h) : house(h), evaluation(UiDataSources{[h] { return h; }, {}}) {}
  CUiEvaluation* Evaluation() override { return &evaluation; }
  CSymbolHouse* ProjectData() override { return house; }
  void SetStatusPane1Text(const QString& text) override { pane1 = text; }
  CSymbolHouse* house;
  CUiEvaluation evaluation;
  QString pane1;
};

// Whether the grid holds the number anywhere in its used cells.
bool GridHolds(const SheetCells& cells, double number) {
  for (int row = 1; row <= cells.RowCount(); ++row)
    for (int col = 1; col <= cells.ColumnCount(); ++col) {
      const CellValue v = cells.Value(col, row);
      if (v.kind == CellValue::kNumber && v.number == number) return true;
    }
  return false;
}

class InfoFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* m = new Matrix(8, 2);
    for (int i = 0; i < 16; ++i) m->data()[i] = 100 + i;
    m->labels()->m_TimePeriod = TimePeriod(1990, 1, 1997, 1, 1);
    m->labels()->m_ColumnTexts = {"GDP\n", "CPI\n"};
    house.CreateVariable("GDP", tok::MATRIX_NAME)->StoreValue(VariableValue(m));
    house.CreateVariable("RATE", tok::SCALAR_NAME)->SetScalar(2.5);
  }
  std::unique_ptr<CInfoFrame> MakeFrame(bool upDown) {
    bench.options.m_bDataFrameUpDown = upDown ? 1 : 0;
    auto frame = std::make_unique<CInfoFrame>();
    frame->resize(600, 400);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    return frame;
  }
  static bool Checked(CommandTarget& target, int id) {
    CommandState state;
    target.updateCommand(id, state);
    return state.checked;
  }

  CSymbolHouse house;
  Bench bench{&house};
};

TEST_F(InfoFrameTest, ArrangementFollowsTheOptionAndTheTwoCommands) {
  for (const bool upDown : {true, false}) {
    SCOPED_TRACE(upDown ? "stacked at creation" : "side by side at creation");
    auto frame = MakeFrame(upDown);
    QSplitter* splitter = frame->FormSplitter();
    EXPECT_EQ(splitter->orientation(), upDown ? Qt::Vertical : Qt::Horizontal);
    EXPECT_EQ(Checked(*frame, 10091), upDown);
    EXPECT_EQ(Checked(*frame, 10092), !upDown);
    // The arrangement it already has changes nothing.
    const QList<int> before = splitter->sizes();
    frame->handleCommand(upDown ? 10091 : 10092);
    EXPECT_EQ(splitter->sizes(), before);
    // The other one rearranges, with the panes halved and the forms'
    // check marks following (the forms carry the command too).
    frame->sheetForm()->handleCommand(upDown ? 10092 : 10091);
    EXPECT_EQ(splitter->orientation(), upDown ? Qt::Horizontal : Qt::Vertical);
    EXPECT_EQ(splitter->indexOf(frame->sheetForm()), 0);
    EXPECT_EQ(splitter->indexOf(frame->graphForm()), 1);
    EXPECT_GT(splitter->sizes()[1], 0);
    EXPECT_EQ(Checked(*frame->graphForm(), 10091), !upDown);
    EXPECT_EQ(frame->graphForm()->button(5105)->toolTip(),
              QString::fromUtf8(upDown ? "上下平排图表" : "左右竖排图表"));
  }
}

TEST_F(InfoFrameTest, MaximiseAndRestoreKeepTheGridPaneSize) {
  auto frame = MakeFrame(false);
  QSplitter* splitter = frame->FormSplitter();
  splitter->setSizes({200, 400});
  const QList<int> start = splitter->sizes();
  // The chart form takes the whole frame and gives the grid its size back.
  frame->graphForm()->button(5104)->click();
  EXPECT_EQ(splitter->sizes()[0], 0);
  EXPECT_TRUE(frame->sheetForm()->IsSplitterPaneHidden() == false);
  EXPECT_TRUE(frame->graphForm()->IsSplitterPaneHidden());
  EXPECT_EQ(frame->graphForm()->button(5104)->toolTip(), QString::fromUtf8("还原"));
  frame->graphForm()->button(5104)->click();
  EXPECT_EQ(splitter->sizes(), start);
  // The grid form leaves the chart no room, and halves the frame again.
  frame->sheetForm()->button(5104)->click();
  EXPECT_EQ(splitter->sizes()[1], 0);
  frame->sheetForm()->button(5104)->click();
  EXPECT_GT(splitter->sizes()[1], 0);
  EXPECT_EQ(frame->sheetForm()->button(5104)->toolTip(), QString::fromUtf8("最大化"));

  // F7 needs the grid: a maximised chart is restored; F8 needs both.
  frame->graphForm()->OnMaximizeRestore();
  frame->PrepareKind(3);
  EXPECT_GT(splitter->sizes()[0], 0);
  frame->sheetForm()->OnMaximizeRestore();
  frame->PrepareKind(4);
  EXPECT_GT(splitter->sizes()[0], 0);
  EXPECT_GT(splitter->sizes()[1], 0);
}

TEST_F(InfoFrameTest, ShowsVariablesAndCellsAndOnlyHidesOnClose) {
  auto frame = MakeFrame(false);
  ASSERT_TRUE(frame->ShowVariable(*house.GetVariable("GDP")));
  EXPECT_EQ(frame->m_pSheet->Cells().Value(2, 4).kind, CellValue::kNumber);
  EXPECT_TRUE(frame->m_pGraph->isVisible());
  EXPECT_EQ(frame->m_pGraph->Model().Group(1).SeriesCount(), 2);

  // Copied cells with labels; an empty block says why in pane 0.
  ASSERT_TRUE(frame->ShowCells(ReadCopiedCells("\tA\tB\r1990\t1\t2\r1991\t3\t4\r")));
  EXPECT_EQ(frame->m_pGraph->Model().Group(1).SeriesCount(), 2);
  const CopiedCells empty = ReadCopiedCells("");
  EXPECT_FALSE(frame->ShowCells(empty));
  EXPECT_EQ(frame->statusText(0).toStdString(), empty.error);
  EXPECT_FALSE(frame->m_pGraph->isVisible());

  // The close box hides the frame; the next show finds the same one.
  CInfoFrame* same = frame.get();
  frame->close();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame.get(), same);
  EXPECT_TRUE(frame->ShowVariable(*house.GetVariable("RATE")));
  // The frame remembers where it was for the next start.
  frame->show();
  frame->move(40, 50);
  QApplication::processEvents();
  EXPECT_EQ(bench.options.m_rectInfoFrame[2] - bench.options.m_rectInfoFrame[0], frame->frameGeometry().width());
}

TEST_F(InfoFrameTest, TheDefinitionEditAndTheStatusPanesOfTheFrame) {
  auto frame = MakeFrame(false);
  frame->ShowDefinitionLine("RATE");
  QPlainTextEdit* edit = frame->graphForm()->m_pDefinitionEdit;
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->toPlainText(), "RATE=?") << "no definition lines: the name asks";
  EXPECT_EQ(frame->graphForm()->nameBox()->currentText(), "RATE");
  // With the chart hidden under the definition, Enter in the chart's name
  // box shows the text in the grid and writes its definition line.
  frame->m_pGraph->hide();
  frame->graphForm()->nameBox()->setEditText("GDP");
  QTest::keyClick(frame->graphForm()->nameBox(), Qt::Key_Return);
  EXPECT_EQ(edit->toPlainText(), "GDP=?");
  EXPECT_TRUE(GridHolds(frame->m_pSheet->Cells(), 115)) << "the partner grid shows it";
  // A chart shown again covers the definition.
  frame->PrepareKind(4);
  EXPECT_FALSE(edit->isVisible());

  // The forms of the frame write into the frame's own status bar.
  frame->graphForm()->SetStatusText(1, "1991, 105");
  EXPECT_EQ(frame->statusText(1), "1991, 105");
  EXPECT_TRUE(bench.pane1.isEmpty());
}

TEST_F(InfoFrameTest, NameBoxEnterShowsWhatTheTextNamesWithinItsLimits) {
  auto frame = MakeFrame(false);
  CSSGraphForm* form = frame->sheetForm();
  for (const QString& text : {QString(), QString(260, 'G')}) {
    form->nameBox()->setEditText(text);
    form->OnNameBoxEnter();
    EXPECT_EQ(bench.evaluation.Environment(), nullptr) << text.size() << " characters are not evaluated";
  }
  EXPECT_EQ(frame->m_pGraph->Model().Group(1).SeriesCount(), 0);
  // While a program runs the text is not evaluated (that would re-enter
  // the run); a name is still shown.
  bench.calculationRunning = true;
  form->nameBox()->setEditText("GDP*2");
  form->OnNameBoxEnter();
  EXPECT_EQ(bench.evaluation.Environment(), nullptr);
  EXPECT_EQ(frame->m_pGraph->Model().Group(1).SeriesCount(), 0);
  form->nameBox()->setEditText("GDP");
  QTest::keyClick(form->nameBox(), Qt::Key_Return);
  EXPECT_EQ(frame->m_pSheet->Cells().Value(2, 4).kind, CellValue::kNumber);
  EXPECT_EQ(frame->m_pGraph->Model().Group(1).SeriesCount(), 2) << "the partner chart shows it too";
}

// A viewport point over a grid cell (1-based), or (-1, -1).
QPoint PointOfCell(CRightSheet& sheet, int col, int row) {
  for (int y = 1; y < sheet.viewport()->height(); y += 3)
    for (int x = 1; x < sheet.viewport()->width(); x += 5) {
      int c = 0, r = 0;
      sheet.CellAt(QPoint(x, y), c, r);
      if (c == col && r == row) return QPoint(x + 2, y + 1);
    }
  return QPoint(-1, -1);
}

TEST_F(InfoFrameTest, PointingAtAGridTextResolvesPlainNamesOnly) {
  auto frame = MakeFrame(false);
  CSSGraphForm* form = frame->sheetForm();
  CRightSheet& sheet = *frame->m_pSheet;
  sheet.Cells().SetColumnCount(3);
  sheet.Cells().SetRowCount(3);
  sheet.Cells().SetText(1, 1, "GDP");
  sheet.Cells().SetText(1, 2, "GDP*2");
  sheet.Refresh();
  QApplication::processEvents();
  const QPoint name = PointOfCell(sheet, 1, 1), sum = PointOfCell(sheet, 1, 2);
  ASSERT_NE(name.x(), -1);
  ASSERT_NE(sum.x(), -1);
  EXPECT_EQ(form->GetTextUnderMouse(name), "GDP");
  CVariable* found = form->GetVariableUnderMouse(name);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "GDP");
  EXPECT_EQ(form->GetTextUnderMouse(sum), "GDP*2");
  EXPECT_EQ(form->GetVariableUnderMouse(sum), nullptr);
  EXPECT_EQ(bench.evaluation.Environment(), nullptr) << "pointing never evaluates";

  // The view-data items name the variable of the cell the menu opened on.
  form->m_ptMenuCell = QPoint(1, 1);
  CommandState state;
  form->updateCommand(10070, state);
  EXPECT_EQ(state.text, QString::fromUtf8("\"GDP\" 查看项目数据(&P)"));
  EXPECT_TRUE(state.enabled);
  form->m_ptMenuCell = QPoint(1, 2);
  CommandState none;
  form->updateCommand(10070, none);
  EXPECT_EQ(none.text, QString::fromUtf8("查看项目数据(&P)"));
  EXPECT_FALSE(none.enabled);
  EXPECT_EQ(bench.evaluation.Environment(), nullptr) << "a menu's state evaluates nothing";
}

TEST(GraphForm, AFormOutsideAFrameHasNoStrip) {
  FakeWorkbench bench;
  CGraphForm form;
  form.resize(300, 200);
  form.CreateChildControl(99004);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_NE(form.m_pGraph, nullptr);
  EXPECT_FALSE(form.nameBox()->isVisible());
  EXPECT_FALSE(form.button(5104)->isVisible());
  EXPECT_TRUE(form.IsSplitterPaneHidden());
  EXPECT_EQ(form.m_pGraph->geometry().top(), 1) << "the chart fills the form";
}

}  // namespace
