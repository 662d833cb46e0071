// Matrix assignment statements and the scalars read out of matrices and
// series, run as a program runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/MatrixAssign.h"
#include "eval/TimeAccess.h"
#include "matrix/Table2D.h"
#include "print_run_fixture.h"

namespace {

// A right side that stands for a two-dimensional table turned into a matrix.
CVariable* g_tableVariable = nullptr;
// Both pointers are borrowed from the test that sets them and must be set before the runner below
// is used.
Matrix* g_tableMatrix = nullptr;
RunValue TableAsMatrix(CEnvironment&, ProgramNode*) {
  RunValue value;
  value.SetMatrix(g_tableMatrix);
  // The source variable is how the assignment can learn that the matrix came from a table; the
  // matrix itself carries no sign of it.
  value.sourceVariable = g_tableVariable;
  return value;
}

class MatrixAssignTest : public ProgramRunTest {
 protected:
  // A yearly project series starting in the given year.
  Matrix* ProjectSeries(const std::string& name, int startYear, const std::vector<double>& values) {
    Matrix* m = ProjectMatrix(name, {values});
    // The end year is included: three values from 1990 end in 1990 + 3 - 1 = 1992.
    const int end = startYear + static_cast<int>(values.size()) - 1;
    m->labels()->m_TimePeriod = TimePeriod(startYear, 1, end, 1, 1);
    // The second line marks the text as the project's, so a test can tell whether an assignment
    // took it over.
    m->labels()->m_ColumnTexts = {name + "\nproject note\n"};
    return m;
  }
  // A project matrix whose first column text names it.
  Matrix* Named(const std::string& name, const std::vector<std::vector<double>>& columns) {
    Matrix* m = ProjectMatrix(name, columns);
    // The bounds errors expected below start with this name.
    m->labels()->m_ColumnTexts = {name + "\n"};
    return m;
  }
  // Looks in the program's house and gives null when it has no such variable, which lets a test
  // show that nothing was assigned.
  Matrix* Own(const std::string& name) {
    CVariable* v = env_->m_pHouse->GetVariable(name);
    return v ? v->GetMatrix() : nullptr;
  }
  static std::vector<double> Values(const Matrix* m) {
    // A missing matrix gives an empty list, so a comparison fails instead of crashing.
    return m ? std::vector<double>(m->data(), m->data() + m->element_count()) : std::vector<double>{};
  }
};

TEST_F(MatrixAssignTest, WholeAssignmentMakesAnOwnCopy) {
  Matrix* projectX = ProjectSeries("X", 1990, {1, 2, 3});
  Matrix* projectY = ProjectSeries("Y", 1990, {7, 8, 9});
  ASSERT_TRUE(RunProgram("X = Y;\n")) << error_;
  Matrix* own = Own("X");
  ASSERT_NE(own, nullptr);
  // Sharing either project matrix would let later statements of the program change the project's
  // data.
  EXPECT_NE(own, projectX);
  EXPECT_NE(own, projectY);
  EXPECT_EQ(Values(own), (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(Values(projectX), (std::vector<double>{1, 2, 3}));
  // Column texts come from the project's X; the one column is named X.
  EXPECT_EQ(GetArrayField(own->labels()->m_ColumnTexts, 0, 0), "X");
  EXPECT_EQ(GetArrayField(own->labels()->m_ColumnTexts, 0, 1), "project note");
  EXPECT_EQ(own->labels()->m_TimePeriod, TimePeriod(1990, 1, 1992, 1, 1));
  EXPECT_EQ(own->labels()->m_ColumnCodes.front(), 2);
  EXPECT_EQ(env_->m_pHouse->GetVariable("X")->m_bAssigned, 1);
  // Changing the copy later leaves the source alone.
  ASSERT_TRUE(RunProgram("X[1, 1] = 100;\n")) << error_;
  EXPECT_EQ(Values(projectY), (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(Values(Own("X")), (std::vector<double>{100, 8, 9}));
}

TEST_F(MatrixAssignTest, SelfAssignmentKeepsValuesAndTexts) {
  ProjectSeries("X", 1990, {1, 2, 3});
  // In the second statement X is both source and target, so its values must be copied before the
  // old matrix is let go.
  ASSERT_TRUE(RunProgram("X = X;\nX = X;\n")) << error_;
  Matrix* own = Own("X");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(Values(own), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(own->labels()->m_TimePeriod, TimePeriod(1990, 1, 1992, 1, 1));
  EXPECT_EQ(GetArrayField(own->labels()->m_ColumnTexts, 0, 1), "project note");
}

TEST_F(MatrixAssignTest, TableSourceGivesItsItemsAsTexts) {
  Matrix* data = ProjectMatrix("SRC", {{1, 2}, {3, 4}});
  // Declared before the table, so it is destroyed after it; that is why it has to be emptied
  // further down.
  CVariable tableVariable;
  tableVariable.m_nKind = tok::C2DTABLE_NAME;
  auto table = std::make_unique<C2DTable>();
  table->m_strName = "Prices";
  // The first list of items becomes the column texts and the second the row names, as checked at
  // the end.
  table->m_aItems[0] = {"north\n", "south\n"};
  table->m_aItems[1] = {"2019\n", "2020\n"};
  tableVariable.StoreValue(VariableValue(table.get()));
  g_tableVariable = &tableVariable;
  g_tableMatrix = data;
  // Keeps the usual evaluator so it can be registered again; every matrix expression goes through
  // this runner.
  const NodeRunner evaluator = FindNodeRunner(RunnerId::MatrixExpress);
  RegisterNodeRunner(RunnerId::MatrixExpress, &TableAsMatrix);
  // The outcome is stored, not asserted at once, so that the evaluator and the table variable are
  // put right before a failure can leave the test.
  const bool ran = RunProgram("X = SRC;\n");
  RegisterNodeRunner(RunnerId::MatrixExpress, evaluator);
  // The table still belongs to the unique_ptr. Without this the variable would be left pointing at
  // a destroyed table.
  tableVariable.StoreValue(VariableValue());
  ASSERT_TRUE(ran) << error_;
  Matrix* own = Own("X");
  ASSERT_NE(own, nullptr);
  // The source is copied even when a table supplies the name and texts.
  EXPECT_NE(own, data);
  EXPECT_EQ(own->GetName(), "Prices");
  EXPECT_EQ(own->labels()->m_ColumnTexts, (CStringArray{"north\n", "south\n"}));
  EXPECT_EQ(own->labels()->m_RowNames, (CStringArray{"2019\n", "2020\n"}));
}

TEST_F(MatrixAssignTest, PointWriteGrowsTheSeriesForward) {
  ProjectSeries("X", 1990, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // The series ends in 2000, so it grows by three rows: 2001 and 2002 are filled with 0 and 2003
  // takes the 5.
  ASSERT_TRUE(RunProgram("X [2003] = 5;\n")) << error_;
  Matrix* own = Own("X");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->rows(), 14);
  EXPECT_EQ(own->labels()->m_TimePeriod, TimePeriod(1990, 1, 2003, 1, 1));
  const std::vector<double> values = Values(own);
  // Starts at the old last row, the 11 of 2000, to show that the new rows follow it directly.
  EXPECT_EQ(std::vector<double>(values.begin() + 10, values.end()), (std::vector<double>{11, 0, 0, 5}));
}

TEST_F(MatrixAssignTest, PointWriteIntoEveryColumnAndInsideThePeriod) {
  Matrix* two = ProjectMatrix("W", {{1, 2, 3}, {4, 5, 6}});
  two->labels()->m_TimePeriod = TimePeriod(2000, 1, 2000, 3, 4);
  // The second quarter is row 2 of a period starting in the first, and the value goes into that
  // row of both columns.
  ASSERT_TRUE(RunProgram("W [2000.2] = -1;\n")) << error_;
  EXPECT_EQ(Values(Own("W")), (std::vector<double>{1, -1, 3, 4, -1, 6}));
}

TEST_F(MatrixAssignTest, PointBeforeTheStartIsRefusedAndChangesNothing) {
  ProjectSeries("X", 1990, {1, 2});
  // A series can grow at its end but not at its start, since earlier points would shift every
  // existing row.
  EXPECT_EQ(RunError("X [1985] = 5;\n"), "Can't expand the left time point [1990] of Matrix X' to earlier time point [1985]");
  Matrix* own = Own("X");
  ASSERT_NE(own, nullptr);
  // The house has an X after the refusal too, and both elements are as they were.
  EXPECT_EQ(Values(own), (std::vector<double>{1, 2}));
}

TEST_F(MatrixAssignTest, ScalarFillsTheWholeMatrix) {
  // N has no matrix yet, so its shape must come from here: one column with a row for each year
  // from 2001 to 2004.
  env_->m_pHouse->m_tpCommon = TimePeriod(2001, 1, 2004, 1, 1);
  Matrix* grid = ProjectMatrix("G", {{1, 2}, {3, 4}});
  (void)grid;
  Declare("N", tok::MATRIX_NAME);
  ASSERT_TRUE(RunProgram("N = 3;\nG = 0;\n")) << error_;
  Matrix* n = Own("N");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(Values(n), (std::vector<double>{3, 3, 3, 3}));
  EXPECT_EQ(n->labels()->m_TimePeriod, TimePeriod(2001, 1, 2004, 1, 1));
  EXPECT_EQ(GetArrayField(n->labels()->m_ColumnTexts, 0, 0), "N");
  // G already has a shape and keeps it; the scalar replaces its four elements.
  EXPECT_EQ(Values(Own("G")), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(MatrixAssignTest, ElementWriteChecksBounds) {
  Named("M", {{1, 2}, {3, 4}, {5, 6}});
  struct Case {
    std::string program, error;
    // The cases share one M and run in order, so each expects the writes before it. The 9 lands
    // last because elements lie column by column. Indexes are cut to whole numbers, so [2.9, 1.7]
    // means [2, 1], and a refused write leaves the matrix as it was.
    std::vector<double> values;
  } cases[] = {
      {"M[2, 3] = 9;\n", "", {1, 2, 3, 4, 5, 9}},
      {"M[2.9, 1.7] = 8;\n", "", {1, 8, 3, 4, 5, 9}},
      {"M[3, 1] = 7;\n", "M, Row index 3 is out of Matrix boundaries [1,2]", {1, 8, 3, 4, 5, 9}},
      {"M[1, 4] = 7;\n", "M, Col index 4 is out of Matrix boundaries [1,3]", {1, 8, 3, 4, 5, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunError(c.program), c.error) << c.program;
    EXPECT_EQ(Values(Own("M")), c.values) << c.program;
  }
}

TEST_F(MatrixAssignTest, SetSubscriptedNameNeedsOneElement) {
  Matrix* source = ProjectMatrix("SRC", {{1, 2}});
  // S has two members and no loop picks one, so the target name is undecided and neither variable
  // may appear.
  EXPECT_EQ(RunError("SET S = p, q;\nX.[S] = SRC;\n"),
            "Set X.[S] must be looping when assigning value, unless its element number is 1.");
  EXPECT_EQ(Own("X.p"), nullptr);
  EXPECT_EQ(Own("X.q"), nullptr);
  // A set with one member needs no loop: T stands for c and the target is Y.c.
  ASSERT_TRUE(RunProgram("SET T = c;\nY.[T] = SRC;\n")) << error_;
  EXPECT_EQ(Values(Own("Y.c")), (std::vector<double>{1, 2}));
  EXPECT_NE(Own("Y.c"), source);
  // The scalar fills the matrix the statement before it made, and the project's SRC must stay
  // untouched by that.
  ASSERT_TRUE(RunProgram("SET T = c;\nY.[T] = SRC;\nY.[T] = 4;\n")) << error_;
  EXPECT_EQ(Values(Own("Y.c")), (std::vector<double>{4, 4}));
  EXPECT_EQ(Values(source), (std::vector<double>{1, 2}));
  EXPECT_EQ(GetArrayField(Own("Y.c")->labels()->m_ColumnTexts, 0, 0), "Y.c");
}

TEST_F(MatrixAssignTest, TemporariesAreFreedAfterTheStatementUnlessKept) {
  ProjectMatrix("A", {{1, 2}});
  // Handed to the environment as if an earlier evaluation had left it, so the statement has
  // something to free.
  env_->AddTempMatrix(std::make_unique<Matrix>(2, 2));
  ASSERT_TRUE(RunProgram("B = A;\n")) << error_;
  EXPECT_TRUE(env_->m_TempMatrices.empty());
  env_->AddTempMatrix(std::make_unique<Matrix>(2, 2));
  // The function returns a reference to the flag, so assigning to the call sets it.
  KeepTemporaryMatrices(*env_) = 1;
  ASSERT_TRUE(RunProgram("B = A;\n")) << error_;
  // The flag holds back the release, so the matrix added above is still in the list.
  EXPECT_EQ(env_->m_TempMatrices.size(), 1u);
  KeepTemporaryMatrices(*env_) = 0;
  // Once the flag is down, the next statement also frees what was kept while it was up.
  ASSERT_TRUE(RunProgram("B = A;\n")) << error_;
  EXPECT_TRUE(env_->m_TempMatrices.empty());
}

TEST_F(MatrixAssignTest, ScalarsReadFromMatricesAndSeries) {
  ProjectSeries("X", 1990, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // Zeros between the two ends would spoil a growth rate that looked at every year, so the check
  // at the end shows that just the first and last points count.
  ProjectSeries("D", 1990, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
  Named("M", {{1, 2}, {3, 4}, {5, 6}});
  ProjectMatrix("U", {{1, 0}, {0, 1}});
  ProjectMatrix("ONES", {{1, 1, 1}, {1, 1, 1}});
  struct Case {
    std::string expression;
    // NAN fills the place where an error is expected, as the value is not compared then.
    double value;
    std::string error;
  } cases[] = {
      {"X[1995]", 6, ""},
      {"X[2001]", NAN, "X, Time index [2001] is out of Matrix's time period [1990 To 2000]"},
      {"M[2, 3]", 6, ""},
      {"M[3, 1]", NAN, "M, Row index 3 is out of Matrix boundaries [1,2]"},
      {"M[1, 4]", NAN, "M, Col index 4 is out of Matrix boundaries [1,3]"},
      {"SUM(ONES)", 6, ""},
      {"|U|", 1, ""},
      {"([1995])", 1995, ""},
      {"TREND", NAN, "Time is not applicable unless within simulation process."},
  };
  // A case with an error text is checked for that text alone, the others for their value.
  for (const Case& c : cases) {
    if (c.error.empty())
      EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
    else
      EXPECT_EQ(ErrorOf(c.expression), c.error) << c.expression;
  }
  // Growth from 1 to 2 over ten yearly steps is the tenth root of 2 less 1, in percent, about
  // 7.18.
  EXPECT_NEAR(Eval("GRATE(D, [1990 TO 2000])"), 100 * (std::pow(2.0, 0.1) - 1), 1e-12);
}

TEST_F(MatrixAssignTest, QuarterlyPointReadsItsRow) {
  Matrix* q = ProjectMatrix("Q", {{1, 2, 3, 4, 5, 6}});
  // Six quarters from 1990.2 to 1991.3, matching the six values.
  q->labels()->m_TimePeriod = TimePeriod(1990, 2, 1991, 3, 4);
  // Counted from here 1991.1 would be the fifth point. The expected 4 shows that the row is
  // counted from the matrix's own start in 1990.2.
  env_->m_pHouse->m_tpCommon = TimePeriod(1990, 1, 1995, 4, 4);
  EXPECT_EQ(Eval("Q[1991.1]"), 4.0);
}

TEST_F(MatrixAssignTest, TrendInsideASimulationIsTheEvaluationPoint) {
  // Having an evaluation point is what makes TREND usable; without one the same expression ends in
  // the error checked above.
  env_->m_EvaluationTimePoint = TimePeriod(1997, 1, 1997, 1, 1);
  EXPECT_EQ(Eval("TREND"), 1997.0);
}

}  // namespace
