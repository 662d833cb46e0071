// The equation trace of a grid over a program's variables: the terms of a
// definition become columns with their values, tracing a traced name moves
// to its first term, a term is traced again, a cancel takes the columns
// away, and a grid with nothing to trace or cancel is left as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/lang/model_program_fixture.h"
#include "windows/logic/SheetLayout.h"
#include "windows/logic/SheetTrace.h"

namespace {

class SheetTraceTest : public ProgramRunTest {
 protected:
  void Series(const std::string& name, const std::vector<double>& values) {
    CVariable* variable = env_->m_pHouse->CreateVariable(name, tok::MATRIX_NAME);
    auto matrix = std::make_unique<Matrix>(static_cast<int>(values.size()), 1);
    for (std::size_t r = 0; r < values.size(); ++r) matrix->data()[r] = values[r];
    matrix->set_name(name);
    matrix->labels()->m_TimePeriod = TimePeriod(1990, 1, 1989 + static_cast<int>(values.size()), 1, 1);
    matrix->labels()->m_ColumnTexts = {name + "\n"};
    CSymbolHouse::KeepVariableMatrix(std::move(matrix), variable);
  }
  // The program runs with its text kept, as a window's program does (the
  // term headers are its source spans).
  std::string Run(const std::string& text) {
    env_->m_strProgramText = text;
    return CompileAndRun(text);
  }
  // The program's X shown in a grid (its name in row 1, a row per further
  // title, years down column 1).
  void ShowX(const std::vector<std::string>& titles = {"变量名", "注释"}) {
    layout.m_pEnvironment = env_.get();
    layout.m_pHouse = env_->m_pHouse.get();
    ASSERT_EQ(layout.ShowVariables({Var("X")}, &titles, true), 1);
    ASSERT_EQ(cells.Text(2, 1), "X");
    cells.SetActiveCell(2, 1);
  }
  std::vector<double> Column(int col, int first, int last) {
    std::vector<double> out;
    for (int r = first; r <= last; ++r) out.push_back(cells.Number(col, r));
    return out;
  }

  SheetCells cells;
  SheetLayout layout{cells};
};

TEST_F(SheetTraceTest, ASumOfThreeSeriesBecomesThreeTermColumns) {
  Series("A", {1, 2, 3, 4});
  Series("B", {10, 20, 30, 40});
  Series("C", {100, 200, 300, 400});
  ASSERT_EQ(Run("[1990 To 1993] X = A + B - C;"), "");
  ShowX();
  ASSERT_EQ(TraceEquation(layout, nullptr), TraceOutcome::kExpanded);
  EXPECT_EQ(cells.Text(2, 1), "X =");
  EXPECT_EQ(cells.FormatAt(2, 1).fore, 255u);
  // A row for the term headers went in below the name.
  EXPECT_EQ(cells.Text(1, 2), "");
  EXPECT_EQ(cells.Text(1, 3), "1990");
  EXPECT_EQ(cells.Text(3, 2), "A");
  EXPECT_EQ(cells.Text(4, 2), "<+> B");
  EXPECT_EQ(cells.Text(5, 2), "<-> C");
  EXPECT_EQ(Column(3, 3, 6), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(Column(4, 3, 6), (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(Column(5, 3, 6), (std::vector<double>{100, 200, 300, 400}));
  EXPECT_EQ(Column(2, 3, 6), (std::vector<double>{-89, -178, -267, -356}));
  EXPECT_EQ(cells.ActiveColumn(), 3);
  EXPECT_EQ(cells.ActiveRow(), 2);
  EXPECT_EQ(layout.m_aTraceNodes.size(), 3u);

  // The traced name again: the selection goes to its first term.
  cells.SetActiveCell(2, 1);
  EXPECT_EQ(TraceEquation(layout, nullptr), TraceOutcome::kMoved);
  EXPECT_EQ(cells.ActiveColumn(), 3);
  EXPECT_EQ(cells.ActiveRow(), 2);
  EXPECT_EQ(cells.ColumnCount(), 5);

  // Cancel on a term takes the term columns away and gives the name back.
  cells.SetActiveCell(4, 2);
  EXPECT_EQ(CancelTrace(layout), TraceOutcome::kExpanded);
  EXPECT_EQ(cells.ColumnCount(), 2);
  EXPECT_EQ(cells.Text(2, 1), "X");
  EXPECT_EQ(cells.FormatAt(2, 1).fore, kAutoColor);
  EXPECT_EQ(cells.ActiveColumn(), 2);
  EXPECT_EQ(cells.ActiveRow(), 1);
  // Nothing more to cancel.
  EXPECT_EQ(CancelTrace(layout), TraceOutcome::kBeep);
  EXPECT_EQ(cells.ColumnCount(), 2);
}

// A model's grid has a row per title; the fields a series does not have
// (its note, its equation) are empty cells, which head the values as well
// as texts do.
TEST_F(SheetTraceTest, EmptyFieldRowsAboveTheValuesAreHeaderRows) {
  Series("A", {1, 2, 3});
  Series("B", {4, 5, 6});
  ASSERT_EQ(Run("[1990 To 1992] X = A + B;"), "");
  ShowX({"变量名", "注释", "等式"});  // two field rows
  // The series has no note: its field row above the values is empty.
  ASSERT_EQ(cells.Text(1, 2), "注释");
  ASSERT_EQ(static_cast<int>(cells.KindAt(2, 2)), static_cast<int>(CellValue::kEmpty));
  ASSERT_EQ(cells.Text(1, 3), "1990");
  ASSERT_EQ(TraceEquation(layout, nullptr), TraceOutcome::kExpanded);
  EXPECT_EQ(cells.Text(2, 1), "X =");
  EXPECT_EQ(cells.Text(3, 2), "A");
  EXPECT_EQ(cells.Text(4, 2), "<+> B");
  const int first = cells.RowCount() - 2;
  EXPECT_EQ(cells.Text(1, first), "1990");
  EXPECT_EQ(Column(3, first, first + 2), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Column(4, first, first + 2), (std::vector<double>{4, 5, 6}));
}

TEST_F(SheetTraceTest, ATermOfAnEarlierTraceIsTracedAgain) {
  Series("A", {1, 2, 3});
  Series("B", {4, 5, 6});
  ASSERT_EQ(Run("[1990 To 1992] X = A + B * 2;"), "");
  ShowX();
  ASSERT_EQ(TraceEquation(layout, nullptr), TraceOutcome::kExpanded);
  ASSERT_EQ(cells.Text(4, 2), "<+> B * 2");
  // The product's factors, in the order the compiled product holds them
  // (the number first).
  cells.SetActiveCell(4, 2);
  ASSERT_EQ(TraceEquation(layout, nullptr), TraceOutcome::kExpanded);
  EXPECT_EQ(cells.Text(4, 2), "<+> B * 2 =");
  EXPECT_EQ(cells.Text(5, 3), "2");
  EXPECT_EQ(cells.Text(6, 3), "<*> B");
  EXPECT_EQ(Column(5, 4, 6), (std::vector<double>{2, 2, 2}));
  EXPECT_EQ(Column(6, 4, 6), (std::vector<double>{4, 5, 6}));
  // Cancel on the inner name takes its two columns only.
  cells.SetActiveCell(4, 2);
  EXPECT_EQ(CancelTrace(layout), TraceOutcome::kExpanded);
  EXPECT_EQ(cells.ColumnCount(), 4);
  EXPECT_EQ(cells.Text(4, 2), "<+> B * 2");
}

TEST_F(SheetTraceTest, GridsWithoutATraceableNameAreLeftAlone) {
  Series("A", {1, 2, 3});
  ASSERT_EQ(Run("[1990 To 1992] X = A;"), "");
  ShowX();
  // A number cell, and a name the program never defined.
  cells.SetActiveCell(2, 2);
  const int columns = cells.ColumnCount();
  EXPECT_EQ(TraceEquation(layout, nullptr), TraceOutcome::kBeep);
  EXPECT_EQ(cells.ColumnCount(), columns);
  cells.SetText(2, 1, "NOSUCH");
  cells.SetActiveCell(2, 1);
  EXPECT_EQ(TraceEquation(layout, nullptr), TraceOutcome::kBeep);
  EXPECT_EQ(cells.ColumnCount(), columns);
  // Without an environment nothing is traced.
  layout.m_pEnvironment = nullptr;
  cells.SetText(2, 1, "X");
  EXPECT_EQ(TraceEquation(layout, nullptr), TraceOutcome::kBeep);
}

TEST(SheetTraceTexts, MarkersAndTreeLabels) {
  EXPECT_EQ(TermMarker(0), "<+> ");
  EXPECT_EQ(TermMarker(9), "<Lag> ");
  EXPECT_EQ(TermMarker(19), "<!> ");
  EXPECT_EQ(TermMarker(5), "");
  for (int depth : {1, 2, 4}) {
    std::string label = TreeLabel(depth, "<+> B");
    EXPECT_EQ(TreeDepth(label), depth);
    EXPECT_EQ(label, "<+> B");
  }
  std::string plain = "GDP";
  EXPECT_EQ(TreeDepth(plain), 0);
  EXPECT_EQ(plain, "GDP");
}

}  // namespace
