// The built-in functions called from programs: values, the call forms,
// argument order, the clock fields, the generator and that every row can
// be called.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <numbers>
#include <variant>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "lang/BuiltinFunctionCalls.h"
#include "lang/BuiltinFunctions.h"
#include "lang/KeyWords.h"

namespace {

struct Case {
  const char* expression;
  double expected;
};

class BuiltinFunctionTest : public ExpressionRunTest {};

TEST_F(BuiltinFunctionTest, Values) {
  // Int cuts towards zero, so -2.7 gives -2. Arguments too large for 32 bits give -2147483648
  // whichever their sign. Letter case in a name makes no difference, as sqr, SQR and Sqr show.
  // SRnd returns its argument cut to a whole number, 7 for 7.9.
  const std::vector<Case> cases = {
      {"Int(-2.7)", -2},        {"Int(2.9)", 2},          {"Int(3000000000)", -2147483648.0},
      {"Int(-3000000000)", -2147483648.0},
      {"Min(3, 3)", 3},         {"Max(3, 3)", 3},         {"Min(1, 2)", 1},
      {"Max(1, 2)", 2},         {"Min(-1, -2)", -2},      {"Exp10(2)", 100},
      {"Exp10(-1)", 0.1},       {"sqr(3)", 9},            {"SQR(3)", 9},
      {"Sqr(-3)", 9},           {"Sqrt(2.25)", 1.5},      {"Abs(-3.5)", 3.5},
      {"Abs(2)", 2},            {"Pow(2, 10)", 1024},     {"Pow(9, 0.5)", 3},
      {"Log(Exp(2))", 2},       {"Log10(1000)", 3},       {"Sin(0)", 0},
      {"Cos(0)", 1},            {"Tan(0)", 0},            {"ATan(1) * 4", std::numbers::pi},
      {"ASin(1) * 2", std::numbers::pi},    {"ACos(1)", 0},           {"SRnd(7.9)", 7},
      {"SRnd(-2.5)", -2},
  };
  // A small tolerance is needed because results such as 0.1 or four times ATan(1) are not exact in
  // binary.
  for (const Case& c : cases) EXPECT_NEAR(Eval(c.expression), c.expected, 1e-12) << c.expression;
}

TEST_F(BuiltinFunctionTest, GeneratorRangeAndSeed) {
  const std::string draw = "Rnd()";
  std::vector<double> first, second;
  // The seed must outlive the single Eval that sets it, since every draw below is an Eval of its
  // own. Seeding with the same number again has to replay the same 200 draws.
  Eval("SRnd(7)");
  for (int i = 0; i < 200; ++i) first.push_back(Eval(draw));
  Eval("SRnd(7)");
  for (int i = 0; i < 200; ++i) second.push_back(Eval(draw));
  EXPECT_EQ(first, second);
  // Draws are whole numbers from 0 to 32767, both ends allowed, and not fractions between 0 and 1.
  for (double value : first) {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 32767);
    EXPECT_EQ(value, std::trunc(value));
  }
  // The sequence is not constant.
  EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 200);
}

TEST_F(BuiltinFunctionTest, ClockFields) {
  std::time_t now = std::time(nullptr);
  std::tm fields{};
  localtime_r(&now, &fields);
  // The C structure counts years from 1900 and months from 0, so both need an offset before they
  // match what the language returns.
  EXPECT_EQ(Eval("Year()"), fields.tm_year + 1900);
  EXPECT_EQ(Eval("Month()"), fields.tm_mon + 1);
  // Despite its name, Week gives the day of the week, 0 for Sunday to 6 for Saturday, and not a
  // week number.
  EXPECT_EQ(Eval("Week()"), fields.tm_wday);
  // These fields are only checked against their ranges, because the finer ones can move on between
  // two readings of the clock. Second may reach 60 for a leap second.
  const struct {
    const char* name;
    double low, high;
  } ranges[] = {{"Day()", 1, 31}, {"Hour()", 0, 23}, {"Minute()", 0, 59}, {"Second()", 0, 60}};
  for (const auto& r : ranges) {
    const double value = Eval(r.name);
    EXPECT_GE(value, r.low) << r.name;
    EXPECT_LE(value, r.high) << r.name;
  }
}

TEST_F(BuiltinFunctionTest, EveryRowHasARoutine) {
  // Each group is an array that ends with a row whose name is null; the inner loop has no other
  // stop, so a group without that row would be read past its end.
  for (int g = 0; g < kBuiltinGroupCount; ++g)
    for (const BuiltinFunctionRow* row = BuiltinFunctionGroups()[g]; row->name; ++row) {
      CVariable* variable = FindKeyWordEntry(row->name);
      ASSERT_NE(variable, nullptr) << row->name;
      // An empty variant means that no routine was found for the row. Adding a row to a table
      // without a routine behind it fails here, with the row's name in the message.
      EXPECT_FALSE(std::holds_alternative<std::monostate>(ResolveBuiltinRoutine(variable)))
          << row->name;
    }
}

// --- argument order ----------------------------------------------------------

double g_arguments[3];
// Records what it was given and weights the arguments by 1, 10 and 100, so that the result alone
// shows which value came in which place.
double ProbeOfThree(double x, double a, double b) {
  g_arguments[0] = x;
  g_arguments[1] = a;
  g_arguments[2] = b;
  return x + 10 * a + 100 * b;
}
double g_intArgument = 0;
// Returns a number that no argument in this test could give, so a caller that passed on the
// routine's result would be noticed at once.
double ProbeOfInt(std::int32_t n) {
  g_intArgument = n;
  return 12345;
}

// The three arguments are all x++ on one variable that starts at 0. Each yields the old value, so
// the number an argument receives tells its turn: 0 ran first, 1 second, 2 last.
TEST_F(BuiltinFunctionTest, ThreeArgumentsRunFirstThirdSecondAndPassInWrittenOrder) {
  CVariable* x = Scalar("x", 0);
  CSymbolHouse functions;
  // The probe lives in a house of its own and goes straight into the call node, so no keyword
  // table has to know it. Its address must be cast to the common routine type; the FUNCTION3 kind
  // tells how many arguments to pass.
  CVariable* probe = functions.DeclareVariable(
      "Probe", tok::FUNCTION3,
      VariableValue(reinterpret_cast<BuiltinFunctionAddress>(&ProbeOfThree)), 99);
  ProgramNode* first = PrintedItem("x++");
  ProgramNode* second = PrintedItem("x++");
  ProgramNode* third = PrintedItem("x++");
  // In this node the second argument stands before the function variable, and the first and third
  // stand after it. Code that builds or walks such calls must keep to these places.
  ProgramNode* call = env_->NewNode({}, {}, ScalarExpr_Type, Function3_Node, second, probe, first, third);
  RunValue value;
  ASSERT_TRUE(RunInRun(call, value)) << error_;
  EXPECT_EQ(g_arguments[0], 0);  // first, run first
  EXPECT_EQ(g_arguments[1], 2);  // second, run last
  EXPECT_EQ(g_arguments[2], 1);  // third, run second
  EXPECT_EQ(value.value, 0 + 20 + 100);
  // Three increments in all, so no argument was run twice or left out.
  EXPECT_EQ(x->GetScalar(), 3);
}

TEST_F(BuiltinFunctionTest, TheIntegerFormYieldsItsTruncatedArgument) {
  CSymbolHouse functions;
  CVariable* probe = functions.DeclareVariable(
      "Probe", tok::FUNCTION_INT, VariableValue(reinterpret_cast<BuiltinFunctionAddress>(&ProbeOfInt)), 98);
  // -7.8 is cut towards zero to -7, not rounded to -8. The call yields this -7 and drops the 12345
  // that the routine returns.
  ProgramNode* argument = PrintedItem("-7.8");
  ProgramNode* call = env_->NewNode({}, {}, ScalarExpr_Type, Function_Int_Node, {}, probe, argument);
  RunValue value;
  ASSERT_TRUE(RunInRun(call, value)) << error_;
  EXPECT_EQ(g_intArgument, -7);
  EXPECT_EQ(value.value, -7);
}

}  // namespace
