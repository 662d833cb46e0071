// Element assignments as a run makes them: scalars, parameters, increments,
// array members, texts, data scopes, periods, attribute texts and named
// equations.
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/ElementAssignment.h"
#include "print_run_fixture.h"

namespace {

// Adds to the program runner a way to fill the project's variables before a run, so a test can
// tell the environment's own variable from a project variable of the same name.
class AssignStatementTest : public ProgramRunTest {
 protected:
  // Takes two steps because a declaration gives the name its scalar kind but no number; the
  // variable is then looked up by name and its value set.
  void DeclareProjectScalar(const std::string& name, double value) {
    project_.DeclareVariable(name, tok::SCALAR_NAME);
    project_.GetVariable(name)->SetScalar(value);
  }
};

// The project holds x = 5 before the run. The assignment must put 3 into an x of the environment
// and leave the project's x at 5, so both houses are checked.
TEST_F(AssignStatementTest, ScalarGoesToTheEnvironmentsOwnHouse) {
  DeclareProjectScalar("x", 5);
  ASSERT_TRUE(RunProgram("x = 3;")) << error_;
  ASSERT_NE(Var("x"), nullptr);
  EXPECT_EQ(Var("x")->m_nKind, tok::SCALAR_NAME);
  EXPECT_EQ(Var("x")->GetScalar(), 3.0);
  EXPECT_EQ(project_.GetVariable("x")->GetScalar(), 5.0);
}

// The value goes 1.5, 2.5, 3.5, 2.5, 3.5. The starting half shows that a step adds or takes
// exactly one and does not round.
TEST_F(AssignStatementTest, IncrementsChangeByOneAndPrintNothing) {
  ASSERT_TRUE(RunProgram("x = 1.5; x++; x++; x--; x++;")) << error_;
  EXPECT_EQ(Var("x")->GetScalar(), 3.5);
  EXPECT_EQ(output_.printed, "");
}

struct ParamCase {
  const char* program;
  const char* error;  // "" when the assignment is accepted
  // The parameter read back after the run; a negative index marks a row where there is nothing to
  // read.
  int index;
  // The expected content after the run; it is 0 in the refused rows, because a refused assignment
  // must store nothing.
  double value;
};

TEST_F(AssignStatementTest, ParameterIndexMustBeWholeAndNotNegative) {
  // An index need only be close to a whole number: 2.05 is taken as 2, while 2.5 is refused. The
  // message shows the index as computed, with six decimals.
  const std::vector<ParamCase> cases = {
      {"Param(2.05) = 1;", "", 2, 1.0},
      {"Param(0) = 4 * 2;", "", 0, 8.0},
      {"Param(2.5) = 1;", "Param index (curr=2.500000) should be an integer >= 0", 2, 0.0},
      {"Param(-1) = 1;", "Param index (curr=-1.000000) should be an integer >= 0", -1, 0.0},
  };
  for (const ParamCase& c : cases) {
    // Each row needs a fresh environment: the first row leaves 1 in parameter 2, and the third
    // expects to find 0 there after its refused assignment.
    SetUp();
    // An accepted program gives the empty error text, so one comparison serves both the accepted
    // and the refused rows.
    EXPECT_EQ(RunError(c.program), c.error) << c.program;
    if (c.index >= 0) {
      EXPECT_EQ(env_->m_pHouse->GetParamValue(c.index), c.value) << c.program;
    }
  }
}

TEST_F(AssignStatementTest, ArrayMemberNeedsOneCurrentElement) {
  // S has two members and no loop is running, so X.[S] does not settle on one element and the
  // assignment is refused.
  EXPECT_EQ(RunError("SET S = A, B; X.[S] = 5;"),
            "Set X.[S] must be looping when assigning value, unless its element number is 1.");

  SetUp();
  // The loop makes each member current in turn, so one statement fills X.A and X.B. The kind of
  // the right side decides the kind of the new member: a number makes a scalar, a joined text
  // makes a string.
  ASSERT_TRUE(RunProgram("SET S = A, B; LOOP S; X.[S] = 7; N.[S] = \"v\" + \"w\"; END LOOP;")) << error_;
  for (const char* member : {"X.A", "X.B"}) {
    ASSERT_NE(Var(member), nullptr) << member;
    EXPECT_EQ(Var(member)->m_nKind, tok::SCALAR_NAME) << member;
    EXPECT_EQ(Var(member)->GetScalar(), 7.0) << member;
  }
  // Only the member of the last round is checked for the text array; it must hold the joined "vw"
  // and be of the string kind.
  ASSERT_NE(Var("N.B"), nullptr);
  EXPECT_EQ(Var("N.B")->m_nKind, tok::STRING_NAME);
  EXPECT_STREQ(Var("N.B")->GetValueAs<const char>(), "vw");

  SetUp();
  // A set with a single member needs no loop, since its one element can be the only one meant:
  // Y.[T] is Y.C.
  ASSERT_TRUE(RunProgram("SET T = C; Y.[T] = 2;")) << error_;
  ASSERT_NE(Var("Y.C"), nullptr);
  EXPECT_EQ(Var("Y.C")->GetScalar(), 2.0);
}

TEST_F(AssignStatementTest, TextsAreCopiedIntoTheVariable) {
  // t takes "abc" before s gets its new text. If t only pointed at the text of s, it would read
  // "new" afterwards or point at released memory.
  ASSERT_TRUE(RunProgram("s = \"ab\" + \"c\"; t = s; s = \"new\";")) << error_;
  EXPECT_STREQ(Var("s")->GetValueAs<const char>(), "new");
  EXPECT_STREQ(Var("t")->GetValueAs<const char>(), "abc");
}

struct ScopeCase {
  const char* program;
  // The index the stored scope must carry, which need not be the number written in the brackets.
  std::int32_t number;
};

TEST_F(AssignStatementTest, DataScopeTakesTheScopesFields) {
  // A bare [#n] keeps n as its index, but Model[#3] ends up with 5, so the word before the bracket
  // has a say in the stored number. In each row both name fields stay empty.
  const std::vector<ScopeCase> cases = {{"s = [#0];", 0}, {"s = [#2];", 2}, {"s = Model[#3];", 5}};
  for (const ScopeCase& c : cases) {
    SetUp();
    ASSERT_TRUE(RunProgram(c.program)) << c.program << ": " << error_;
    const DataScope* scope = Var("s")->GetValueAs<DataScope>();
    // Stops the test on a null pointer, because the checks below read through it.
    ASSERT_NE(scope, nullptr) << c.program;
    EXPECT_EQ(scope->m_iIndex, c.number) << c.program;
    EXPECT_EQ(scope->m_ModelName, "") << c.program;
    EXPECT_EQ(scope->m_SubName, "") << c.program;
  }
}

TEST_F(AssignStatementTest, PeriodsAndPointsAreCopied) {
  // A single time point is stored in the same type as a range, with both ends equal: [1995]
  // becomes 1995 to 1995. Code that reads a period therefore needs no second case for points.
  ASSERT_TRUE(RunProgram("p = [1990 To 2000]; t = [1995];")) << error_;
  const TimePeriod* period = Var("p")->GetValueAs<TimePeriod>();
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->startYear, 1990);
  EXPECT_EQ(period->endYear, 2000);
  const TimePeriod* point = Var("t")->GetValueAs<TimePeriod>();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->startYear, 1995);
  EXPECT_EQ(point->endYear, 1995);
}

TEST_F(AssignStatementTest, StringArraysAndTableDataAreKept) {
  // The same brace form gives two kinds of variable: text items become an array of strings,
  // numeric items become table data.
  ASSERT_TRUE(RunProgram("a = {\"p\", \"q\", \"r\"}; t = {1, 2, 3};")) << error_;
  const auto* texts = Var("a")->GetValueAs<std::vector<std::string>>();
  ASSERT_NE(texts, nullptr);
  ASSERT_EQ(texts->size(), 3u);
  // Row and field count from zero, and each item is a row of its own with one field, so the third
  // item is row 2, field 0.
  EXPECT_EQ(GetArrayField(*texts, 2, 0), "r");
  // A table-data variable keeps its brace list, from which the series
  // runner reads the items back.
  EXPECT_EQ(Var("t")->m_nKind, tok::TABLE_DATA_NAME);
  const auto* list = Var("t")->GetValueAs<ProgramNode>();
  ASSERT_NE(list, nullptr);
  // The node kept is the list itself and not a computed matrix, so whoever reads t must be ready
  // to walk a Series_Type node.
  EXPECT_EQ(list->type, Series_Type);
}

TEST_F(AssignStatementTest, AttributeTextGoesIntoTheOwnCopyOfTheMatrix) {
  // M is declared in the project only, with one row and two columns; the run has to make the
  // environment's copy before it can write to it.
  ProjectMatrix("M", {{1, 2}});
  // The position in this list is the field number of the attribute text. "region" finds "Region"
  // without regard to case, at position 1, and that is the field read below.
  env_->m_pHouse->m_aAttributeTitles = {"Name", "Region"};
  ASSERT_TRUE(RunProgram("\"region\" OF M = \"North\";")) << error_;
  ASSERT_NE(Var("M"), nullptr);
  ASSERT_NE(Var("M")->GetMatrix(), nullptr);
  EXPECT_EQ(GetArrayField(Var("M")->GetMatrix()->labels()->m_ColumnTexts, 0, 1), "North");
  // The project's matrix must still have no text there. A copy that shared its labels with the
  // original would fail here.
  EXPECT_EQ(GetArrayField(project_.GetVariable("M")->GetMatrix()->labels()->m_ColumnTexts, 0, 1), "");

  // A name that matches no title is an error and adds no new title; the message repeats the name
  // as the program wrote it.
  EXPECT_EQ(RunError("\"Colour\" OF M = \"red\";"),
            "Can not find the group name of Colour in the data base you have loaded");
}

TEST_F(AssignStatementTest, NamedEquationKeepsItsStatementUnrun) {
  // The name e1 in front turns the second statement into a stored equation. If it ran, x would be
  // 1 instead of 5.
  ASSERT_TRUE(RunProgram("x = 5; e1 x = 1;")) << error_;
  const ProgramNode* equation = Var("e1")->GetValueAs<ProgramNode>();
  ASSERT_NE(equation, nullptr);
  // The variable holds the assignment node itself, ready to be run later, and not a wrapper around
  // it.
  EXPECT_TRUE(equation->Is(ElementAssign_Type, Scalar_Assign_Node));
  EXPECT_EQ(Var("x")->GetScalar(), 5.0);
}

// ---- the names an array name stands for

class SetElementNamesTest : public testing::Test {
 protected:
  // With a current element the last field is 1, whatever the element's position: for L with Q
  // current it is 1 although Q comes second. Without one the name is empty and the field is 0. The
  // set is made with new and handed on through VariableValue; nothing here deletes it.
  void DeclareSet(const std::string& name, std::vector<std::string> members, const char* current = nullptr) {
    house_.DeclareVariable(name, tok::SET_NAME);
    auto* set = new SetValue{std::move(members), current ? current : "", current ? 1 : 0};
    house_.GetVariable(name)->StoreValue(VariableValue(set));
  }
  // Declares the array name in the house that also holds the sets, so that the groups in its name
  // can be resolved there, and returns the names in the order they were produced.
  std::vector<std::string> Names(const std::string& arrayName) {
    CVariable* array = house_.DeclareVariable(arrayName, tok::ARRAY_NAME);
    std::vector<std::string> names;
    GetSetElementNames(array, names);
    return names;
  }
  CSymbolHouse house_;
};

struct NamesCase {
  const char* name;
  // The expected element names; their order counts, because whole vectors are compared.
  std::vector<std::string> names;
};

TEST_F(SetElementNamesTest, CrossProductOfTheGroups) {
  DeclareSet("S", {"A", "B"});
  DeclareSet("T", {"X", "Y"});
  DeclareSet("L", {"P", "Q"}, "Q");
  // The last group runs fastest: V.[S].[T] gives A.X, A.Y, B.X, B.Y. A set with a current element
  // adds only that one, so L gives Q and never P. Blanks inside the brackets do not matter, and a
  // name that is no declared set stands for itself.
  const std::vector<NamesCase> cases = {
      {"V.[S]", {"V.A", "V.B"}},
      {"V.[ S ]", {"V.A", "V.B"}},
      {"V.[S].[T]", {"V.A.X", "V.A.Y", "V.B.X", "V.B.Y"}},
      {"V.[L]", {"V.Q"}},
      {"V.[L].[S]", {"V.Q.A", "V.Q.B"}},
      {"V.[Other]", {"V.Other"}},
      {"Plain", {""}},  // a name without set groups stands for no element name
  };
  for (const NamesCase& c : cases) EXPECT_EQ(Names(c.name), c.names) << c.name;
}

TEST_F(SetElementNamesTest, EmptySetIsAnError) {
  // Resets the process state first, so that what earlier tests left there does not decide how the
  // error is reported.
  Process().Reset();
  DeclareSet("E", {});
  // Outside a run in a non-silent environment the error shows a box and
  // throws.
  EXPECT_THROW(Names("V.[E]"), CalcError);
}

}  // namespace
