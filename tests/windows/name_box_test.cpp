// The name box of a data window's forms as a user meets it: Enter on a name
// the data searched does not hold says so in the status bar (and a found
// one clears it); the box follows the active cell after typing into it and
// after the keys move it; a chart form's box shows the chart's header.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "services/UiEvaluation.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/chart/CRightGraph.h"
#include "windows/data/CDataDoc.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/DataWindows.h"
#include "windows/forms/CSSGraphForm.h"
#include "windows/grid/CRightSheet.h"

namespace {

struct NameBench : FakeWorkbench {
  NameBench() : evaluation(UiDataSources{[this] { return &house; }, {}}) {}
  CUiEvaluation* Evaluation() override { return &evaluation; }
  CSymbolHouse* ProjectData() override { return &house; }
  void SetStatusText(const QString& text) override { status = text; }
  CSymbolHouse house;
  CUiEvaluation evaluation;
  QString status = "Compiling \"x\" ...";
};

class NameBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* m = new Matrix(4, 1);
    for (int i = 0; i < 4; ++i) m->data()[i] = 100 + i;
    m->labels()->m_TimePeriod = TimePeriod(2001, 1, 2004, 1, 1);
    m->labels()->m_ColumnTexts = {"GDP\n"};
    bench.house.CreateVariable("GDP", tok::MATRIX_NAME)->StoreValue(VariableValue(m));
    doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, QString()));
    ASSERT_NE(doc, nullptr);
    window = doc->Frame();
    window->resize(800, 500);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override { delete window; }
  void EnterInNameBox(CSSGraphForm* form, const QString& text) {
    QLineEdit* edit = form->nameBox()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  // Keys as a user types them: each to the widget with the focus (the
  // first one opens the cell's editor).
  static void Type(const QString& text) {
    for (const QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  }

  NameBench bench;
  CDataDoc* doc = nullptr;
  CDataFrame* window = nullptr;
};

TEST_F(NameBoxTest, AnUnknownNameIsReportedAndAKnownOneClearsTheStatus) {
  CSSGraphForm* form = window->sheetForm();
  EnterInNameBox(form, "NOSUCH");
  EXPECT_EQ(bench.status.toStdString(), NameNotFoundInDataText("NOSUCH", 0));
  EnterInNameBox(form, "GDP");
  EXPECT_TRUE(bench.status.isEmpty()) << bench.status.toStdString();
  EXPECT_TRUE(window->m_pGraph->Model().Group(1).SeriesCount() == 1) << "shown in the chart too";
}

TEST_F(NameBoxTest, TheBoxFollowsTheActiveCellAfterTypingAndKeys) {
  CRightSheet* grid = window->m_pSheet;
  CSSGraphForm* form = window->sheetForm();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(2, 1)).center());  // B3
  grid->setFocus();
  Type("555.5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the edit is taken, the cell moves on
  QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_EQ(form->nameBox()->currentText(), "555.500000");
  Type("abc");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // not taken
  EXPECT_EQ(form->nameBox()->currentText(), "555.500000");
  Type("77");
  grid->setFocus();  // the edit is taken as the focus leaves it
  QTest::qWait(10);
  EXPECT_EQ(form->nameBox()->currentText(), "77.000000");
}

TEST_F(NameBoxTest, AChartFormShowsTheChartsHeader) {
  CRightGraph* chart = window->m_pGraph;
  ChartModel model = chart->Model();
  model.header = "GDP 2001-2004";
  chart->Model() = model;
  chart->ModelChanged();  // as the properties dialog leaves it
  EXPECT_EQ(window->graphForm()->nameBox()->currentText(), "GDP 2001-2004");
}

}  // namespace
