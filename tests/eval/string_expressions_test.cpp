// String expressions run as a program runs them: literals, concatenation,
// the Str( ) conversions, set members, string arrays, the text built-ins
// and the workbook cell.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "eval/StringExpressions.h"
#include "lang/WorkbookCellRead.h"

namespace {

// The second field is the resulting text or the error message, depending on the test that uses the
// table.
struct Case {
  const char* expression;
  const char* expected;
};

class StringExpressionTest : public ExpressionRunTest {
 protected:
  void TearDown() override {
    // The reader is removed after each test, so one installed by a workbook test does not stay
    // active for the next.
    SetWorkbookCellReader(nullptr);
    ExpressionRunTest::TearDown();
  }

  // The text of a printed string expression; "<error>" after a run error.
  std::string TextOf(const std::string& expression) {
    RunValue value;
    if (!RunInRun(PrintedItem(expression), value)) return "<error>";
    // A string result must fill only the text: the number stays 0 and there is no matrix.
    EXPECT_NE(value.text, nullptr) << expression;
    EXPECT_EQ(value.value, 0.0) << expression;
    EXPECT_EQ(value.GetMatrix(), nullptr) << expression;
    return value.text ? value.text : "";
  }

  void DeclareSet(const std::string& name, std::vector<std::string> members) {
    Declare(name, tok::SET_NAME);
    // The set starts outside a loop and without a current member, which is why Str(t) alone is
    // refused until a test changes that.
    Var(name)->StoreValue(VariableValue(new SetValue{std::move(members), "", 0}));
  }
};

TEST_F(StringExpressionTest, ComputedTexts) {
  const std::vector<Case> cases = {
      {"\"ab\" + \"cd\"", "abcd"},      {"\"a\" + \"b\" + \"c\"", "abc"},
      {"Str(\"ab\", 3)", "ababab"},     {"Str(\"ab\", 2.9)", "abab"},
      {"Str(\"ab\", 0)", ""},           {"Str(\"ab\", -2)", ""},
      {"Str(\"\", 5)", ""},             {"Str(7.99)", "7"},
      {"Str(3.9)", "3"},                {"Str(-2.5)", "-2"},
      {"Str(-0.5)", "0"},               {"Str(3000000000)", "3000000000"},
      {"Str(1 + 2) + \"x\"", "3x"},     {"{\"x\", \"y\", \"z\"}[1]", "x"},
      {"{\"x\", \"y\", \"z\"}[3]", "z"}, {"{\"x\", \"y\", \"z\"}[2.7]", "y"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.expression), c.expected) << c.expression;
}

// Indexes just below and just above the three strings are refused and named in the message.
// Repeating "ab" 2000000000 times would take 4000000000 characters, and must end in a message, not
// in an attempt to build the text.
TEST_F(StringExpressionTest, RefusedRequests) {
  const std::vector<Case> cases = {
      {"{\"x\", \"y\", \"z\"}[0]", "String index (curr=0) (1 based) is out of index"},
      {"{\"x\", \"y\", \"z\"}[4]", "String index (curr=4) (1 based) is out of index"},
      {"Str(\"ab\", 2000000000)", "memory not enough."},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.expression), c.expected) << c.expression;
}

TEST_F(StringExpressionTest, StringVariablesGiveTheirTextOrSayTheyHaveNone) {
  Declare("s", tok::STRING_NAME);
  EXPECT_EQ(ErrorOf("s"), "s has no value.");
  Var("s")->StoreValue(VariableValue(env_->KeepHeapText("kept")));
  EXPECT_EQ(TextOf("s + \"!\""), "kept!");
  RunValue value;
  ASSERT_TRUE(RunInRun(PrintedItem("s"), value));
  // A variable's text is returned as it is, not copied.
  EXPECT_EQ(value.text, Var("s")->GetValueAs<const char>());
}

TEST_F(StringExpressionTest, SetMembersByLoopOrIndex) {
  DeclareSet("t", {"a", "b", "c"});
  EXPECT_EQ(TextOf("Str(t[2])"), "b");
  EXPECT_EQ(ErrorOf("Str(t)"), "Set t must be looping.");
  EXPECT_EQ(ErrorOf("Str(t[0])"),
            "Index should be >= 1 and <= number of set elements (curr = 0) .");
  EXPECT_EQ(ErrorOf("Str(t[4])"),
            "Index should be >= 1 and <= number of set elements (curr = 4) .");
  SetValue* set = Var("t")->GetValueAs<SetValue>();
  // The two fields are set by hand to put the set into a loop at member "c" without running a
  // LOOP. An explicit index still wins over the loop: t[1] gives "a".
  set->m_bLooping = 1;
  set->m_strCurrentMember = "c";
  EXPECT_EQ(TextOf("Str(t)"), "c");
  EXPECT_EQ(TextOf("Str(t[1])"), "a");
}

TEST_F(StringExpressionTest, TextFunctionsGiveTheClock) {
  const std::string time = TextOf("Now()");
  const std::string date = TextOf("Date()");
  EXPECT_FALSE(time.empty());
  // The layout of the date is left open: only the year and the day of the month must occur in it,
  // and the time must merely not be empty. tm_year counts from 1900, hence the addition.
  std::time_t now = std::time(nullptr);
  std::tm fields{};
  localtime_r(&now, &fields);
  EXPECT_NE(date.find(std::to_string(fields.tm_year + 1900)), std::string::npos) << date;
  EXPECT_NE(date.find(std::to_string(fields.tm_mday)), std::string::npos) << date;
}

// A subtype without an implementation must end in an error that names its number, and a literal
// node without text must fail and not return a null text.
TEST_F(StringExpressionTest, NodesWithoutCodeOrWithoutText) {
  RunValue value;
  EXPECT_FALSE(RunInRun(env_->NewNode({}, {}, StringExpr_Type, 69), value));
  EXPECT_EQ(error_, "missing code for string node type 69");
  EXPECT_FALSE(RunInRun(env_->NewNode({}, {}, StringExpr_Type, Quoted_String_Node), value));
  EXPECT_EQ(error_, "String has no value.");
}

// --- the workbook cell -------------------------------------------------------

struct CellRequest {
  std::string path;
  // The start values are ones that no call in these tests passes, so a reader that was not called
  // cannot be mistaken for one that got index 0.
  int sheet = -9, row = -9, column = -9;
  bool asNumber = false;
};
CellRequest g_request;

// Records the request and fills both results, so the value that reaches the program shows which of
// the two the caller took.
bool CellReaderThatFinds(CSymbolHouse&, const std::string& path, int sheet, int row, int column,
                         bool asNumber, double& number, std::string& text) {
  g_request = {path, sheet, row, column, asNumber};
  number = 42.5;
  text = "cell text";
  return true;
}

bool CellReaderThatFails(CSymbolHouse&, const std::string&, int, int, int, bool, double&,
                         std::string&) {
  return false;
}

// Puts its reason into the message buffer of the current environment before it fails. snprintf
// turns %%s into %s, so the buffer holds "sheet %s missing".
bool CellReaderWithReason(CSymbolHouse&, const std::string&, int, int, int, bool, double&,
                          std::string&) {
  // A reason that looks like a format: it must come out as it stands.
  std::snprintf(Process().currentEnvironment->m_szMessage.data(), 64, "sheet %%s missing");
  return false;
}

// The program's 1, 2, 3 reach the reader as 0, 1, 2. A fractional sheet is cut before the shift,
// so 2.9 becomes 2 and then 1. The String form asks for text and the Scalar form for a number.
TEST_F(StringExpressionTest, WorkbookCellsCountFromOneInTheProgram) {
  SetWorkbookCellReader(&CellReaderThatFinds);
  EXPECT_EQ(TextOf("String LoadData(\"a.xls\", 1, 2, 3)"), "cell text");
  EXPECT_EQ(g_request.path, "a.xls");
  EXPECT_EQ(g_request.sheet, 0);
  EXPECT_EQ(g_request.row, 1);
  EXPECT_EQ(g_request.column, 2);
  EXPECT_FALSE(g_request.asNumber);

  EXPECT_DOUBLE_EQ(Eval("Scalar LoadData(\"b.xls\", 2.9, 1, 1)"), 42.5);
  EXPECT_EQ(g_request.path, "b.xls");
  EXPECT_EQ(g_request.sheet, 1);
  EXPECT_TRUE(g_request.asNumber);
}

TEST_F(StringExpressionTest, WorkbookCellFailuresNameTheFileOrGiveTheReadersReason) {
  SetWorkbookCellReader(&CellReaderThatFails);
  const std::string failure = ErrorOf("String LoadData(\"a.xls\", 1, 1, 1)");
  // Only the beginning is compared, because the rest of the message holds the current directory,
  // which differs between machines.
  EXPECT_EQ(failure.rfind("failed in loading data file [a.xls]. Current Path is [", 0), 0u) << failure;
  SetWorkbookCellReader(&CellReaderWithReason);
  EXPECT_EQ(ErrorOf("Scalar LoadData(\"a.xls\", 1, 1, 1)"), "sheet %s missing");
}

// The installed reader would find the cell, so the error can only come from the silent environment
// itself, which MakeEnvironment(true) puts in place of the first.
TEST_F(StringExpressionTest, ASilentEnvironmentLoadsNoCell) {
  SetWorkbookCellReader(&CellReaderThatFinds);
  MakeEnvironment(true);
  EXPECT_EQ(ErrorOf("String LoadData(\"a.xls\", 1, 1, 1)"), "don't load data while silent");
  EXPECT_EQ(ErrorOf("Scalar LoadData(\"a.xls\", 1, 1, 1)"), "don't load data while silent");
}

}  // namespace
