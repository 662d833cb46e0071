// What a whole-matrix assignment leaves in its variable when the right side
// is an element-wise expression, a name, a join or a scalar operation: the
// elements, every field of the labels, the column texts and the period; and
// that assigned variables never share a matrix with the operands they were
// computed from, however often the statement runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/TimeAccess.h"
#include "host/ProcessState.h"
#include "print_run_fixture.h"

namespace {

// Runs short programs over a fixed project of matrices and checks what each assignment leaves
// behind. Describe turns a variable's matrix, labels and period into one text, in which Quoted
// shows a line break as |, so one comparison covers them together. Other tests compare matrix
// addresses to show that results share nothing with their operands, and read A again to show that
// the project is unchanged. NewWindow drops the program's variables but keeps the project, for
// cases that must not see each other's results.
std::string Quoted(const CStringArray& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ", ";
    std::string escaped;
    for (char ch : texts[i]) escaped += ch == '\n' ? std::string("|") : std::string(1, ch);
    out += "\"" + escaped + "\"";
  }
  return out + "]";
}

// Gives year.sub-year.sub#frequency, as in 1991.1-1995.1#1. An undated period prints as
// -1.1--1.1#0, where the second of the two dashes is the minus sign of the year -1.
std::string PeriodText(const TimePeriod& p) {
  std::ostringstream out;
  out << p.startYear << "." << p.startSub << "-" << p.endYear << "." << p.endSub << "#" << p.frequency;
  return out.str();
}

class WholeAssignmentTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    // Yearly series over different spans, each with a note and a bank
    // attribute in its column text.
    Series("A", 1990, {1, 2, 3, 4, 5, 6}, "A\na note\n\nBank\n");
    // A covers 1990 to 1995, B 1991 to 1996 and C 1988 to 1998, so A + B * C has values for the
    // common years 1991 to 1995 only. A's Bank and B's bank differ only in case.
    Series("B", 1991, {10, 20, 30, 40, 50, 60}, "B\n\n\nbank\nNorth\n");
    Series("C", 1988, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, "C\n\n\nOffice\nSouth\n");
    // Shorter than A's own period, so a result that shows 1990.1-1993.1 as written took it from A.
    Project("A")->labels()->m_LastWrittenPeriod = TimePeriod(1990, 1, 1993, 1, 1);
    // Each inner list is a column, giving 3 rows by 2 columns. M gets no period, so results taken
    // from it are undated.
    Matrix* m = ProjectMatrix("M", {{1, 2, 3}, {4, 5, 6}});
    m->labels()->m_ColumnTexts = {"first\n", "second\n"};
    m->labels()->m_RowNames = {"r1\n", "r2\n", "r3\n"};
    // P already has a text in the project; a program that assigns P must keep that text where S
    // would get the expression.
    Series("P", 1990, {0, 0, 0, 0, 0, 0}, "P\nproject text\n");
  }

  // A new program window over the same project: its own variables are gone.
  void NewWindow() {
    MakeEnvironment(false);
    env_->m_hOutputRichEdit = kOutputView;
  }

  Matrix* Series(const std::string& name, int startYear, const std::vector<double>& values, const std::string& text) {
    Matrix* m = ProjectMatrix(name, {values});
    // The last year is counted in: six values from 1990 end in 1990 + 6 - 1 = 1995.
    m->labels()->m_TimePeriod = TimePeriod(startYear, 1, startYear + static_cast<int>(values.size()) - 1, 1, 1);
    m->labels()->m_ColumnTexts = {text};
    return m;
  }
  Matrix* Project(const std::string& name) { return project_.GetVariable(name)->GetMatrix(); }
  Matrix* Own(const std::string& name) {
    CVariable* v = env_->m_pHouse->GetVariable(name);
    return v ? v->GetMatrix() : nullptr;
  }
  static std::vector<double> Values(const Matrix* m) {
    // No matrix gives an empty list, which is what the cases that end in an error expect of S.
    return m ? std::vector<double>(m->data(), m->data() + m->element_count()) : std::vector<double>{};
  }

  // Every field of the variable's matrix and labels that an assignment sets
  // or leaves as created.
  std::string Describe(const std::string& name) {
    const CVariable* v = env_->m_pHouse->GetVariable(name);
    const Matrix* m = v ? v->GetMatrix() : nullptr;
    if (!m) return "no matrix";
    std::ostringstream out;
    // The variable's own period is printed apart from the one in the labels, so a difference
    // between the two would show.
    out << "name " << m->GetName() << "; " << m->rows() << "x" << m->cols() << " from " << m->row_lower_bound()
        << "," << m->col_lower_bound() << "; kind " << v->m_nKind << " assigned " << v->m_bAssigned << " period "
        << PeriodText(v->m_Period) << "\n";
    const MatrixLabels* l = m->labels();
    if (!l) return out.str() + "no labels";
    out << "owned " << m->owns_labels() << " texts " << Quoted(l->m_ColumnTexts) << " rows "
        << Quoted(l->m_RowNames) << "\n";
    out << "dated " << PeriodText(l->m_TimePeriod) << " written " << PeriodText(l->m_LastWrittenPeriod)
        << " model " << PeriodText(l->m_ModelPeriod) << " codes";
    // Codes need not match the columns in number: S = M leaves one code for two columns, S = M * A
    // leaves two.
    for (std::uint16_t code : l->m_ColumnCodes) out << " " << code;
    // The four flags run together, so "rest 0 - 0101" reads as an empty list, no node, then 0, 1,
    // 0 and 1.
    out << "\nrest " << l->m_PointerList.size() << (l->m_pDefiningNode ? " node" : " -") << " "
        << l->m_bFromWorkbook << l->m_iReservedOne << l->m_iReservedZero << l->m_bTableFlag
        << (l->m_pModel ? " model" : " -") << " " << l->m_iReserved << " " << l->m_dModelValue;
    return out.str();
  }
};

TEST_F(WholeAssignmentTest, AssignedVariableTakesTheRightSidesValuesAndLabels) {
  struct Case {
    // In the cases with three titles the second text field holds a letter by column position, A
    // for the first and B for the second; with no titles or two, a computed column has its
    // expression there.
    std::vector<std::string> titles;  // attribute titles of the program's house
    std::string program;
    std::string target;
    // Elements column by column. For A + B * C the year 1991 gives 2 + 10 * 2 = 22. A join covers
    // the span of both periods and fills the gaps with 0: A, B runs from 1990 to 1996, so A ends
    // in 0 and B starts with 0. M * A goes by row, as M is undated, and uses A's first three rows
    // for both columns.
    std::vector<double> values;
    // Operands' attributes are joined with a dot, an empty one included, hence .North from A + B.
    // A + B keeps Bank alone although B has bank, while A + B * C meets bank.Office and becomes
    // Bank.bank.Office. A single result column is headed by the variable's name, a joined column
    // by its own name or expression.
    std::string description;
  } cases[] = {
      {{}, "S = A + B * C;\n", "S", {22, 43, 64, 85, 106},
       "name S; 5x1 from 1,1; kind 270 assigned 1 period 1991.1-1995.1#1\n"
       "owned 1 texts [\"S|A + B * C||Bank.bank.Office|.North.South|\"] rows []\n"
       "dated 1991.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = A + A * A;\n", "S", {2, 6, 12, 20, 30, 42},
       "name S; 6x1 from 1,1; kind 270 assigned 1 period 1990.1-1995.1#1\n"
       "owned 1 texts [\"S|A + A * A||Bank|\"] rows []\n"
       "dated 1990.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = A * A - A;\n", "S", {0, 2, 6, 12, 20, 30},
       "name S; 6x1 from 1,1; kind 270 assigned 1 period 1990.1-1995.1#1\n"
       "owned 1 texts [\"S|A * A - A||Bank|\"] rows []\n"
       "dated 1990.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = A;\n", "S", {1, 2, 3, 4, 5, 6},
       "name S; 6x1 from 1,1; kind 270 assigned 1 period 1990.1-1995.1#1\n"
       "owned 1 texts [\"S|a note||Bank|\"] rows []\n"
       "dated 1990.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = (A) + 1;\n", "S", {2, 3, 4, 5, 6, 7},
       "name S; 6x1 from 1,1; kind 270 assigned 1 period 1990.1-1995.1#1\n"
       "owned 1 texts [\"S|(A) + 1||Bank|\"] rows []\n"
       "dated 1990.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = -A;\n", "S", {-1, -2, -3, -4, -5, -6},
       "name S; 6x1 from 1,1; kind 270 assigned 1 period 1990.1-1995.1#1\n"
       "owned 1 texts [\"S|-A||Bank|\"] rows []\n"
       "dated 1990.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = 2 * (A + B);\n", "S", {24, 46, 68, 90, 112},
       "name S; 5x1 from 1,1; kind 270 assigned 1 period 1991.1-1995.1#1\n"
       "owned 1 texts [\"S|2 * (A + B)||Bank|.North|\"] rows []\n"
       "dated 1991.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = M * A;\n", "S", {1, 4, 9, 4, 10, 18},
       "name S; 3x2 from 1,1; kind 270 assigned 1 period -1.1--1.1#0\n"
       "owned 1 texts [\"M * A|M * A||Bank.|\", \"M * A|M * A||Bank.|\"] rows []\n"
       "dated -1.1--1.1#0 written -1.1--1.1#0 model -1.1--1.1#0 codes 2 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = M;\n", "S", {1, 2, 3, 4, 5, 6},
       "name S; 3x2 from 1,1; kind 270 assigned 1 period -1.1--1.1#0\n"
       "owned 1 texts [\"first|\", \"second|\"] rows [\"r1|\", \"r2|\", \"r3|\"]\n"
       "dated -1.1--1.1#0 written -1.1--1.1#0 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S(\"my note\") = A - B;\n", "S", {-8, -17, -26, -35, -44},
       "name S; 5x1 from 1,1; kind 270 assigned 1 period 1991.1-1995.1#1\n"
       "owned 1 texts [\"S|my note||Bank|.North|\"] rows []\n"
       "dated 1991.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "P = A * 2;\n", "P", {2, 4, 6, 8, 10, 12},
       "name P; 6x1 from 1,1; kind 270 assigned 1 period 1990.1-1995.1#1\n"
       "owned 1 texts [\"P|project text|\"] rows []\n"
       "dated 1990.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{}, "S = A, B;\n", "S", {1, 2, 3, 4, 5, 6, 0, 0, 10, 20, 30, 40, 50, 60},
       "name S; 7x2 from 1,1; kind 270 assigned 1 period 1990.1-1996.1#1\n"
       "owned 1 texts [\"A|a note||Bank|\", \"B|||bank|North|\"] rows []\n"
       "dated 1990.1-1996.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2 2\n"
       "rest 0 - 0101 - 0 0"},
      {{"Name", "Region"}, "S = A, B;\n", "S", {1, 2, 3, 4, 5, 6, 0, 0, 10, 20, 30, 40, 50, 60},
       "name S; 7x2 from 1,1; kind 270 assigned 1 period 1990.1-1996.1#1\n"
       "owned 1 texts [\"A|a note||Bank|\", \"B|||bank|North|\"] rows []\n"
       "dated 1990.1-1996.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2 2\n"
       "rest 0 - 0101 - 0 0"},
      {{"Name", "Region", "Source"}, "S = A + B, C * 2;\n", "S", {0, 0, 0, 12, 23, 34, 45, 56, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
       "name S; 11x2 from 1,1; kind 270 assigned 1 period 1988.1-1998.1#1\n"
       "owned 1 texts [\"A + B|A||Bank|.North|\", \"C * 2|B||Office|South|\"] rows []\n"
       "dated 1988.1-1998.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2 2\n"
       "rest 0 - 0101 - 0 0"},
      {{"Name", "Region", "Source"}, "S = A + B * C;\n", "S", {22, 43, 64, 85, 106},
       "name S; 5x1 from 1,1; kind 270 assigned 1 period 1991.1-1995.1#1\n"
       "owned 1 texts [\"S|A||Bank.bank.Office|.North.South|\"] rows []\n"
       "dated 1991.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{"Name", "Region"}, "S = A * B;\n", "S", {20, 60, 120, 200, 300},
       "name S; 5x1 from 1,1; kind 270 assigned 1 period 1991.1-1995.1#1\n"
       "owned 1 texts [\"S|A * B||Bank|.North|\"] rows []\n"
       "dated 1991.1-1995.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2\n"
       "rest 0 - 0101 - 0 0"},
      {{"Name", "Region"}, "S = A + B, C * 2;\n", "S", {0, 0, 0, 12, 23, 34, 45, 56, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
       "name S; 11x2 from 1,1; kind 270 assigned 1 period 1988.1-1998.1#1\n"
       "owned 1 texts [\"A + B|A + B||Bank|.North|\", \"C * 2|C * 2||Office|South|\"] rows []\n"
       "dated 1988.1-1998.1#1 written 1990.1-1993.1#1 model -1.1--1.1#0 codes 2 2\n"
       "rest 0 - 0101 - 0 0"},
  };
  for (const Case& c : cases) {
    // Set for each case, the empty list too, because the cases run in one window and titles would
    // otherwise carry over.
    env_->m_pHouse->m_aAttributeTitles = c.titles;
    ASSERT_TRUE(RunProgram(c.program)) << c.program << error_;
    EXPECT_EQ(Values(Own(c.target)), c.values) << c.program;
    EXPECT_EQ(Describe(c.target), c.description) << c.program;
    EXPECT_TRUE(env_->m_TempMatrices.empty()) << c.program;
  }
}

TEST_F(WholeAssignmentTest, AssignedVariablesNeverShareTheirOperandsMatrices) {
  struct Case {
    std::string program;
    // T would reveal a shared matrix: after T = S and then S = S - S, T has to keep 1 to 6 while S
    // turns to 0.
    std::vector<std::pair<std::string, std::vector<double>>> expected;
  } cases[] = {
      {"A = A + 1;\n", {{"A", {2, 3, 4, 5, 6, 7}}}},
      {"A = A + 1;\nA = A + 1;\n", {{"A", {3, 4, 5, 6, 7, 8}}}},
      {"A = A * A + A;\n", {{"A", {2, 6, 12, 20, 30, 42}}}},
      {"S = A;\nS = S * 2;\n", {{"S", {2, 4, 6, 8, 10, 12}}}},
      {"S = A * 1;\nT = S;\nS = S - S;\n", {{"S", {0, 0, 0, 0, 0, 0}}, {"T", {1, 2, 3, 4, 5, 6}}}},
      {"S = A + A;\nT = S + S * S;\nS = T;\n", {{"S", {6, 20, 42, 72, 110, 156}}, {"T", {6, 20, 42, 72, 110, 156}}}},
      {"S = A, A;\nT = S;\nS = S + 1;\n",
       {{"S", {2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7}}, {"T", {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}}}},
  };
  for (const Case& c : cases) {
    // Each case starts without an A of its own, so A = A + 1 reads the project's A and stores the
    // result in the window: 2 to 7, and 3 to 8 after a second statement. The project's A stays 1
    // to 6.
    NewWindow();
    ASSERT_TRUE(RunProgram(c.program)) << c.program << error_;
    std::vector<const Matrix*> seen;
    for (const auto& [name, values] : c.expected) {
      EXPECT_EQ(Values(Own(name)), values) << c.program << name;
      seen.push_back(Own(name));
    }
    for (const char* name : {"A", "B", "C", "M", "P"}) seen.push_back(Project(name));
    // Compared by address, since equal values alone do not show sharing: after S = T both hold the
    // same numbers and still have to be two matrices.
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << c.program;
    EXPECT_EQ(Values(Project("A")), (std::vector<double>{1, 2, 3, 4, 5, 6})) << c.program;
    // An assignment to S writes its name into the first text field, so labels shared with A would
    // rename A here.
    EXPECT_EQ(GetArrayField(Project("A")->labels()->m_ColumnTexts, 0, 0), "A") << c.program;
    EXPECT_TRUE(env_->m_TempMatrices.empty()) << c.program;
  }
}

TEST_F(WholeAssignmentTest, KeptTemporariesStayApartFromTheAssignedVariable) {
  ASSERT_TRUE(RunProgram("S = A + B * C;\n")) << error_;
  const std::string copied = Describe("S");
  // The assignment run by itself, as a statement that keeps them runs it.
  const std::string text = "S = A + B * C;\n";
  env_->m_strProgramText = text;
  ProgramNode* statement = Only(text);
  ASSERT_NE(statement, nullptr);
  KeepTemporaryMatrices(*env_) = 1;
  RunValue value;
  const bool ran = RunInRun(statement, value);
  // Cleared before the result is tested, because a failed ASSERT leaves the test at once and the
  // flag would stay set.
  KeepTemporaryMatrices(*env_) = 0;
  ASSERT_TRUE(ran) << error_;
  EXPECT_EQ(Describe("S"), copied);
  ASSERT_FALSE(env_->m_TempMatrices.empty());
  // S has to hold a matrix of its own: the list owns the kept ones, and freeing them would leave S
  // pointing at freed memory.
  for (const auto& kept : env_->m_TempMatrices) EXPECT_NE(kept.get(), Own("S"));
  // The kept right side is still whole after the statement.
  EXPECT_EQ(Values(env_->m_TempMatrices.back().get()), (std::vector<double>{22, 43, 64, 85, 106}));
  FreeTemporaryMatrices(*env_);
}

TEST_F(WholeAssignmentTest, RepeatedAssignmentLeavesWhatOneAssignmentLeaves) {
  ASSERT_TRUE(RunProgram("S = A + B * C;\n")) << error_;
  const std::string once = Describe("S");
  // T equals S in value but must be a separate matrix. Forty rounds must not lengthen the texts or
  // add codes, which the comparison with a single run shows.
  ASSERT_TRUE(RunProgram("FOR i = 1 TO 40;\n  S = A + B * C;\n  T = S * 0 + S;\nNEXT i;\n")) << error_;
  EXPECT_EQ(Describe("S"), once);
  EXPECT_EQ(Values(Own("S")), (std::vector<double>{22, 43, 64, 85, 106}));
  EXPECT_EQ(Values(Own("T")), (std::vector<double>{22, 43, 64, 85, 106}));
  EXPECT_NE(Own("S"), Own("T"));
  // S starts as six zeros and gains A forty times, so the last element is 40 * 6 = 240. Each round
  // reads the S that it then replaces.
  ASSERT_TRUE(RunProgram("S = A * 0;\nFOR i = 1 TO 40;\n  S = S + A;\nNEXT i;\n")) << error_;
  EXPECT_EQ(Values(Own("S")), (std::vector<double>{40, 80, 120, 160, 200, 240}));
  EXPECT_EQ(Values(Project("A")), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(env_->m_TempMatrices.empty());
}

TEST_F(WholeAssignmentTest, ZeroDivisorsOfComputedOperandsAreReportedAsBefore) {
  struct Case {
    // With 0, a zero divisor gives 0 in that element, 0 / 0 included. With 1 it raises an error
    // that quotes the divisor's text and names the row.
    int strict;
    std::string program;
    std::string error;
    std::vector<double> values;
  } cases[] = {
      {0, "S = A / (A - A);\n", "", {0, 0, 0, 0, 0, 0}},
      {0, "S = A / A * 0;\n", "", {0, 0, 0, 0, 0, 0}},
      {0, "S = (A - A) / (A - A);\n", "", {0, 0, 0, 0, 0, 0}},
      {0, "S = A * A / A;\n", "", {1, 2, 3, 4, 5, 6}},
      {1, "S = A / (A - A);\n", "zero division error when dividing a matrix ((A - A)) element at row 1.", {}},
      {1, "S = A * A / (A * 0);\n", "zero division error when dividing a matrix ((A * 0)) element at row 1.", {}},
      {1, "S = A * A / -(A - A);\n", "zero division error when dividing a matrix (-(A - A)) element at row 1.", {}},
  };
  for (const Case& c : cases) {
    // S must not survive from the case before, as a failed program is expected to leave no values
    // in it.
    NewWindow();
    Process().options.calcErrorStrict = c.strict;
    EXPECT_EQ(RunError(c.program), c.error) << c.program;
    // The option belongs to the process and not to the window, so NewWindow does not reset it;
    // strict is put back after each case.
    Process().options.calcErrorStrict = 1;
    EXPECT_EQ(Values(Own("S")), c.values) << c.program;
    EXPECT_EQ(Values(Project("A")), (std::vector<double>{1, 2, 3, 4, 5, 6})) << c.program;
  }
}

}  // namespace
