// PRINT of numbers, texts, text arrays and line breaks as the output view
// receives them.
#include <string>
#include <vector>

#include "eval/PrintStatement.h"
#include "matrix/Table2D.h"
#include "print_run_fixture.h"

namespace {

// A program text and the exact characters the output view must have received after it, tabs and
// line breaks included.
struct Printed {
  const char* program;
  const char* output;
};

class PrintStatementTest : public ProgramRunTest {};

// A number is followed by a tab and a text by nothing, so 1, "a", 2 comes out as
// "1.00000\ta2.00000\t". No line break is added after the items; a bare PRINT writes one.
TEST_F(PrintStatementTest, WritesItemsInSourceOrder) {
  // A number in parentheses before an item sets its significant digits: 2/3 with (3) gives 0.667,
  // while the default shows six. Percent signs in a text must come out unchanged, not be taken as
  // format directives.
  const std::vector<Printed> cases = {
      {"PRINT 1, \"a\", 2;", "1.00000\ta2.00000\t"},
      {"x = 2/3; PRINT (3) x;", "0.667\t"},
      {"PRINT 3.14159265;", "3.14159\t"},
      {"PRINT 15000000;", "1.50000E+07\t"},
      {"PRINT \"100% done\";", "100% done"},
      {"PRINT \"%s%d\", 5;", "%s%d5.00000\t"},
      {"PRINT;", "\n"},
      {"PRINT \"a\", (2) 1.26, \"b\";", "a1.3\tb"},
      // below one digit: whole numbers, halves away from zero for both signs
      {"PRINT (0) 2.5, (0) -2.5, (0) 2.45, (0.9) -2.7;", "3\t-3\t2\t-3\t"},
      {"PRINT {\"a\", \"b\"};", "{a, \tb}\n"},
      {"PRINT {\"only\"};", "{only}\n"},
  };
  for (const Printed& c : cases) {
    SetUp();
    // The host appends to this string on every print, so without clearing it each case would also
    // see the text of those before it.
    output_.printed.clear();
    EXPECT_TRUE(RunProgram(c.program)) << c.program << ": " << error_;
    EXPECT_EQ(output_.printed, c.output) << c.program;
  }
}

// ProjectMatrix takes columns, so {1, 3} and {2, 4} print as the rows 1 2 and 3 4. The top left
// cell holds the matrix name and stays empty for the literal |5, 6|. Parentheses around M alone
// are a plain expression, not a digit count.
TEST_F(PrintStatementTest, MatricesAsTextTables) {
  ProjectMatrix("M", {{1, 3}, {2, 4}});
  const std::vector<Printed> cases = {
      {"PRINT M;", "\nM\t1\t2\n1\t1.00000\t2.00000\n2\t3.00000\t4.00000\n"},
      {"PRINT (1) M;", "\nM\t1\t2\n1\t1.\t2.\n2\t3.\t4.\n"},
      {"PRINT (-3) M;", "\nM\t1\t2\n1\t1\t2\n2\t3\t4\n"},
      {"PRINT |5, 6|;", "\n\t1\n1\t5.00000\n2\t6.00000\n"},
      {"PRINT (M);", "\nM\t1\t2\n1\t1.00000\t2.00000\n2\t3.00000\t4.00000\n"},
  };
  for (const Printed& c : cases) {
    output_.printed.clear();
    EXPECT_TRUE(RunProgram(c.program)) << c.program << ": " << error_;
    EXPECT_EQ(output_.printed, c.output) << c.program;
  }
}

TEST_F(PrintStatementTest, DatedSeriesAreCutToTheProgramsPeriod) {
  Matrix* m = ProjectMatrix("GDP", {{1, 2, 3, 4, 5, 6}});
  m->labels()->m_TimePeriod = TimePeriod(1990, 1, 1995, 1, 1);
  m->labels()->m_ColumnTexts = {"GDP\n"};
  // The values 1 to 6 belong to 1990 to 1995, so the period 1992 to 1993 leaves 3 and 4. After OFF
  // the second PRINT must show all six years again, which also proves that the cut did not shorten
  // the stored matrix.
  ASSERT_TRUE(RunProgram("OPTION TIME = [1992 To 1993]; PRINT GDP; OPTION TIME = OFF; PRINT GDP;")) << error_;
  const std::string cut = "\n\tGDP\n[1992]\t3.00000\n[1993]\t4.00000\n";
  const std::string whole =
      "\n\tGDP\n[1990]\t1.00000\n[1991]\t2.00000\n[1992]\t3.00000\n[1993]\t4.00000\n[1994]\t5.00000\n"
      "[1995]\t6.00000\n";
  EXPECT_NE(output_.printed.find(cut + whole), std::string::npos) << output_.printed;
}

TEST_F(PrintStatementTest, AMatrixTakenFromATableShowsTheTablesItems) {
  auto table = std::make_unique<C2DTable>();
  table->m_strName = "Sales";
  // Item list 0 labels the columns and list 1 the rows, so two and one entries fit the 1 x 2
  // matrix set below.
  table->m_aItems[0] = {"East\n", "West\n"};
  table->m_aItems[1] = {"Y1\n"};
  table->ReplaceMatrix(new Matrix(1, 2));
  project_.DeclareVariable("Sales", tok::C2DTABLE_NAME, VariableValue(table.release()));
  const CVariable* variable = project_.GetVariable("Sales");

  Matrix cut(1, 2);
  // The 9 is put only into the cut, so finding it in the copy shows that the values come from the
  // cut while name and labels come from the table.
  cut.data()[1] = 9;
  std::unique_ptr<Matrix> copy = TableLabelledCopy(cut, variable);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Sales");
  EXPECT_EQ(copy->labels()->m_ColumnTexts, (CStringArray{"East\n", "West\n"}));
  EXPECT_EQ(copy->labels()->m_RowNames, (CStringArray{"Y1\n"}));
  EXPECT_EQ(copy->data()[1], 9.0);

  // A cut of other dimensions than the table's matrix is refused.
  Matrix other(2, 2);
  // The flag is raised just for the call that must throw and lowered right after, so that the rest
  // of the process does not see it.
  Process().runFlag = 1;
  EXPECT_THROW(TableLabelledCopy(other, variable), CalcError);
  Process().runFlag = 0;
  EXPECT_STREQ(env_->m_szMessage.data(), "The matrices above are incompatible");
}

// A registered evaluator of matrix expressions takes every form.
RunValue ConstantMatrix(CEnvironment& env, ProgramNode*) {
  RunValue value;
  auto matrix = std::make_unique<Matrix>(1, 1);
  matrix->data()[0] = 42;
  // The environment takes over the matrix, and the value only refers to it as a temporary.
  value.SetTempMatrix(env.AddTempMatrix(std::move(matrix)));
  return value;
}

// Puts back the runner it replaced when the test ends, pass or fail, so the
// tests after it in the same process run with the real evaluator.
class ScopedMatrixRunner {
 public:
  // The previous runner is looked up in the initializer, before the body registers the new one. In
  // the other order the destructor would put back the replacement itself.
  explicit ScopedMatrixRunner(NodeRunner runner) : previous_(FindNodeRunner(RunnerId::MatrixExpress)) {
    RegisterNodeRunner(RunnerId::MatrixExpress, runner);
  }
  ~ScopedMatrixRunner() { RegisterNodeRunner(RunnerId::MatrixExpress, previous_); }
  // A copy would restore the runner a second time, possibly while another replacement is in force.
  ScopedMatrixRunner(const ScopedMatrixRunner&) = delete;
  ScopedMatrixRunner& operator=(const ScopedMatrixRunner&) = delete;

 private:
  NodeRunner previous_;
};

TEST_F(PrintStatementTest, ARegisteredMatrixEvaluatorTakesEveryForm) {
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement
  // and restore the real evaluator before the program runs.
  const ScopedMatrixRunner constant(&ConstantMatrix);
  ProjectMatrix("M", {{1, 3}, {2, 4}});
  EXPECT_TRUE(RunProgram("PRINT M ** M; PRINT M;")) << error_;
  // Both the product and the plain variable print 42, and the name M is missing from the corner
  // because the replacement matrix has none.
  EXPECT_EQ(output_.printed, "\n\t1\n1\t42.0000\n\n\t1\n1\t42.0000\n");
}

TEST_F(PrintStatementTest, SilentEnvironmentPrintsNothing) {
  // The environment is made again as a silent one. The program must still run without an error,
  // though neither text nor charts reach the host.
  MakeEnvironment(true);
  EXPECT_TRUE(RunProgram("PRINT 1, \"a\"; PRINT; GRAPH |1, 2|;")) << error_;
  EXPECT_EQ(output_.printed, "");
  EXPECT_TRUE(output_.charts.empty());
}

struct GraphCase {
  const char* program;
  // One title per chart expected, in order, parallel to the column counts below.
  std::vector<std::string> titles;
  std::vector<int> columns;  // columns of each chart
};

TEST_F(PrintStatementTest, GraphInsertsOneChartOrOnePerColumn) {
  ProjectMatrix("M", {{1, 2}, {3, 4}, {5, 6}});
  ProjectMatrix("V", {{7, 8}});
  // M has three columns, so ONEBYONE turns one chart of 3 columns into three charts of 1, each
  // titled M. V has a single column and gives one chart either way.
  const std::vector<GraphCase> cases = {
      {"GRAPH M;", {"M"}, {3}},
      {"GRAPH (\"Prices\") M;", {"Prices"}, {3}},
      {"OPTION GRAPH ONEBYONE = ON; GRAPH M;", {"M", "M", "M"}, {1, 1, 1}},
      {"OPTION GRAPH ONEBYONE = ON; GRAPH V;", {"V"}, {1}},
      {"OPTION GRAPH ONEBYONE = ON; OPTION GRAPH ONEBYONE = OFF; GRAPH M;", {"M"}, {3}},
  };
  for (const GraphCase& c : cases) {
    // SetUp runs again for each program, but M and V were declared before the loop and must
    // survive it, as the programs read them.
    SetUp();
    output_.charts.clear();
    EXPECT_TRUE(RunProgram(c.program)) << c.program << ": " << error_;
    std::vector<std::string> titles;
    std::vector<int> columns;
    for (const auto& chart : output_.charts) {
      titles.push_back(chart.title);
      columns.push_back(chart.cols);
    }
    EXPECT_EQ(titles, c.titles) << c.program;
    EXPECT_EQ(columns, c.columns) << c.program;
  }
}

TEST_F(PrintStatementTest, OneChartPerColumnCarriesThatColumn) {
  Matrix* m = ProjectMatrix("M", {{1, 2}, {3, 4}});
  // Only the first line of a column text becomes the recorded chart name, so "second\nunit\n" is
  // expected as "second".
  m->labels()->m_ColumnTexts = {"first\n", "second\nunit\n"};
  m->labels()->m_TimePeriod = TimePeriod(2000, 1, 2001, 1, 1);
  EXPECT_TRUE(RunProgram("OPTION GRAPH ONEBYONE = ON; GRAPH M;")) << error_;
  // This must end the test on a mismatch, since the checks below index both charts.
  ASSERT_EQ(output_.charts.size(), 2u);
  EXPECT_EQ(output_.charts[0].name, "first");
  EXPECT_EQ(output_.charts[0].values, (std::vector<double>{1, 2}));
  EXPECT_EQ(output_.charts[1].name, "second");
  EXPECT_EQ(output_.charts[1].values, (std::vector<double>{3, 4}));
}

}  // namespace
