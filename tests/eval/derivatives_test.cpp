// Symbolic derivatives run from programs: values against independently
// computed first and second derivatives, the printed trees, definitions
// followed through assignments, gradients and Hessians, parameters and the
// errors of the engine.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "print_run_fixture.h"

namespace {

class DerivativeTest : public ProgramRunTest {
 protected:
  // The number PRINTed by the last statement of the program (runs it).
  // The value the program leaves in r (NaN after an error).
  double Value(const std::string& program) {
    // NaN equals nothing, itself included, so a program that fails can never pass a comparison by
    // chance.
    if (!RunProgram(program)) return std::nan("");
    return Var("r")->GetScalar();
  }
  std::string Output(const std::string& program) {
    // Clears the text first, so the result holds this program's output alone. An error comes back
    // as text too and shows up in the failed comparison.
    output_.printed.clear();
    if (!RunProgram(program)) return "error: " + error_;
    return output_.printed;
  }
};

// The reference expressions written in the language, with the values of
// every variable they use.
std::string InLanguage(std::string expr) {
  const std::pair<const char*, const char*> names[] = {
      {"exp(", "Exp("}, {"sin(", "Sin("}, {"cos(", "Cos("}, {"tan(", "Tan("}, {"atan(", "ATan("},
      {"sqrt(", "Sqrt("}, {"log(", "Log("}, {"dnorm(", "DNormal("}, {"abs(", "Abs("}, {"pi", "3.141592653589793"},
  };
  // After each replacement the search goes on behind the inserted text, so what was just written
  // is not looked at again and the loop comes to an end.
  for (const auto& [from, to] : names)
    for (std::size_t at = expr.find(from); at != std::string::npos; at = expr.find(from, at + std::string(to).size()))
      expr.replace(at, std::string(from).size(), to);
  return expr;
}

struct DerivativeRow {
  std::string expr, var;
  // The first and second derivative by var, taken at the variable values that the test sets.
  double d1, d2;
};

std::vector<DerivativeRow> LoadDerivatives() {
  std::ifstream in(std::string(CB_REFERENCE_DIR) + "/derivatives.csv");
  std::vector<DerivativeRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Skips blank lines, notes that begin with # and the heading row, which is known by its first
    // column name.
    if (line.empty() || line[0] == '#' || line.rfind("expr,", 0) == 0) continue;
    // Splits at every comma and knows no quotes. An expression that itself contains a comma gives
    // more than five fields and is dropped below.
    std::vector<std::string> f;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, ',');) f.push_back(field);
    if (f.size() != 5) continue;
    // The third field is not used. strtod gives 0 for a text that is no number, where stod would
    // throw.
    rows.push_back({f[0], f[1], std::strtod(f[3].c_str(), nullptr), std::strtod(f[4].c_str(), nullptr)});
  }
  return rows;
}

// Compares by ratio, so large and tiny derivatives are held to the same number of digits. A wanted
// zero cannot be divided by and gets an absolute limit instead.
void ExpectClose(double got, double want, const std::string& what) {
  if (want == 0.0) EXPECT_NEAR(got, 0.0, 1e-12) << what;
  else EXPECT_NEAR(got / want, 1.0, 1e-10) << what << " got " << got << " want " << want;
}

TEST_F(DerivativeTest, FirstAndSecondDerivativesOfTheReferenceExpressions) {
  // Put in front of every program, so each reference expression finds its variables set, whichever
  // of them it uses.
  const std::string values =
      "x = 0.7; a = 1.3; b = -0.4; b1 = 238.94; b2 = 0.00055; b3 = 0.9; b4 = 1.7; b5 = 0.2; "
      "s2 = 2.5; y = 1.2; m = 0.3; K = 4; L = 9; alpha = 0.35;\n";
  int compared = 0;
  for (const DerivativeRow& row : LoadDerivatives()) {
    // Functions the language does not have (pnorm, lgamma, gamma).
    if (row.expr.find("pnorm") != std::string::npos || row.expr.find("gamma") != std::string::npos) continue;
    const std::string f = InLanguage(row.expr);
    ExpectClose(Value(values + "r = Val(Deriv(" + f + " | " + row.var + "));"), row.d1, "d " + row.expr);
    // Naming the variable twice asks for the second derivative.
    ExpectClose(Value(values + "r = Val(Deriv(" + f + " | " + row.var + ", " + row.var + "));"), row.d2,
                "d2 " + row.expr);
    ++compared;
  }
  // Without this count a missing table would pass, because the loop would then compare nothing.
  EXPECT_GE(compared, 23);
}

TEST_F(DerivativeTest, PrintedTreesFoldConstantsAndUnitFactors) {
  // Whole-number exponents fold, so x^3 gives x^2, but 2.5 leaves 2.500000-1 standing. Factors of
  // one vanish, and the second derivative of x^3 folds 3 * 2 into 6. The derivative of a term
  // without x is a plain 0, printed without the leading line break.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Deriv(x^3 | x)", "\r\nDeriv(x^3 | x)=3*(x^2);\r\n"},
      {"Deriv(x^2 | x)", "\r\nDeriv(x^2 | x)=2*x;\r\n"},
      {"Deriv(x^2.5 | x)", "\r\nDeriv(x^2.5 | x)=2.500000*(x^(2.500000-1));\r\n"},
      {"Deriv(x | x)", "\r\nDeriv(x | x)=1;\r\n"},
      {"Deriv(2*x | x)", "\r\nDeriv(2*x | x)=2;\r\n"},
      {"Deriv(x*2 | x)", "\r\nDeriv(x*2 | x)=2;\r\n"},
      {"Deriv(a*x + b | x)", "\r\nDeriv(a*x + b | x)=a;\r\n"},
      {"Deriv(a*b*c | b)", "\r\nDeriv(a*b*c | b)=a*c;\r\n"},
      {"Deriv(Log(x) | x)", "\r\nDeriv(Log(x) | x)=1/x;\r\n"},
      {"Deriv(Exp(2*x) | x)", "\r\nDeriv(Exp(2*x) | x)=2*Exp(2*x);\r\n"},
      {"Deriv(Abs(x) | x)", "\r\nDeriv(Abs(x) | x)=x/Abs(x);\r\n"},
      {"Deriv(a | x)", "Deriv(a | x)=0;\r\n"},
      {"Deriv(x^3 | x, x)", "\r\nDeriv(x^3 | x, x)=6*x;\r\n"},
  };
  for (const auto& [expression, text] : cases)
    EXPECT_EQ(Output("x = 2; a = 3; b = 4; c = 5;\nPRINT Str(" + expression + ");"), text) << expression;
}

TEST_F(DerivativeTest, ConstantsPrintSoThatTheyReadBackAsTheSameNumber) {
  // 1/20 folds into a constant of the whole-number kind; 1e-7 has no exact
  // "%f" form, the factor of Log10 none with six decimals.
  EXPECT_EQ(Output("x = 2;\nPRINT Str(Deriv(x/20 | x));"), "\r\nDeriv(x/20 | x)=0.05;\r\n");
  // Whole-number and fractional factors are not merged: 1e-07 stays in front of 2*x. With six
  // decimals it would have printed as zero.
  EXPECT_EQ(Output("x = 2;\nPRINT Str(Deriv(0.0000001*x^2 | x));"),
            "\r\nDeriv(0.0000001*x^2 | x)=1e-07*(2*x);\r\n");
  // The factor is one over the natural logarithm of 10, printed with enough digits to read back as
  // the same number.
  EXPECT_EQ(Output("x = 2;\nPRINT Str(Deriv(Log10(x) | x));"),
            "\r\nDeriv(Log10(x) | x)=0.4342944819032518*(1/x);\r\n");
}

TEST_F(DerivativeTest, DefinitionsAreFollowedThroughAssignments) {
  // y is a*x = 6 and z is y squared, so the chain rule gives 2 * y * x = 2 * 6 * 3 = 36. This only
  // comes out when both assignments are followed back to a.
  EXPECT_EQ(Value("PARAM a; a = 2; x = 3; y = a*x; z = y^2;\nr = Val(Deriv(z | a));"), 2 * 6 * 3);
  // The printed tree names x and not its value 3, so following a definition does not replace
  // variables by numbers.
  EXPECT_EQ(Output("PARAM a; a = 2; x = 3; y = a*x;\nPRINT Str(Deriv(y | a));"), "\r\nDeriv(y | a)=x;\r\n");
  // The tree is built once; later runs see new values through it.
  EXPECT_EQ(Output("x = 1; FOR i = 1 TO 3; x = i; PRINT Val(Deriv(x^3 | x)); NEXT i;"),
            "3.00000\t12.0000\t27.0000\t");
}

TEST_F(DerivativeTest, GradientAndHessianOfAProduct) {
  const std::string values = "a = 2; b = 3; c = 5;\n";
  // The printed form sets the entries side by side in one row, although the computed gradient
  // below is a column.
  EXPECT_EQ(Output(values + "PRINT Str(Gradient(a*b*c | a, b, c));"),
            "\r\nGradient(a*b*c | a, b, c)=\r\n|b*c, \ta*c, \ta*b|\r\n;\r\n");
  ASSERT_TRUE(RunProgram(values + "g = Val(Gradient(a*b*c | a, b, c)); h = Val(Hessian(a*b*c | a, b, c));"))
      << error_;
  const Matrix* g = Var("g")->GetMatrix();
  const Matrix* h = Var("h")->GetMatrix();
  ASSERT_TRUE(g && h);
  ASSERT_EQ(g->rows(), 3);
  ASSERT_EQ(g->cols(), 1);
  // The entries are b*c = 15, a*c = 10 and a*b = 6, in the order of the list after the bar.
  EXPECT_EQ(std::vector<double>(g->data(), g->data() + 3), (std::vector<double>{15, 10, 6}));
  ASSERT_EQ(h->rows(), 3);
  ASSERT_EQ(h->cols(), 3);
  // The diagonal is zero because each parameter occurs only once in the product. Off it stands the
  // remaining factor: c = 5 for a and b, b = 3 for a and c, a = 2 for b and c.
  EXPECT_EQ(std::vector<double>(h->data(), h->data() + 9), (std::vector<double>{0, 5, 3, 5, 0, 2, 3, 2, 0}));
}

// The gradient of a long sum whose terms use the parameters once and
// through a definition: each entry is the term's own factor. (The
// derivation keeps which of the program's subtrees depend on a parameter;
// a definition is still asked anew.)
TEST_F(DerivativeTest, GradientOfALongSumHasEachTermsFactor) {
  const int n = 300;
  // Builds four texts side by side: the PARAM list, the assignments p1 = 1 to p300 = 300, the sum
  // 1 * p1 + 2 * p2 and so on, and the list to derive by.
  std::string params, values, sum, list;
  for (int i = 1; i <= n; ++i) {
    const std::string p = "p" + std::to_string(i);
    params += (i > 1 ? ", " : "") + p;
    values += p + " = " + std::to_string(i) + ";\n";
    sum += (i > 1 ? " + " : "") + std::to_string(i) + " * " + p;
    list += (i > 1 ? ", " : "") + p;
  }
  ASSERT_TRUE(RunProgram("PARAM " + params + ";\n" + values + "d = p1 * p2;\n" + "g = Val(Gradient(" + sum +
                         " + d | " + list + "));"))
      << error_;
  const Matrix* g = Var("g")->GetMatrix();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->rows(), n);
  EXPECT_EQ(g->data()[0], 1 + 2);  // 1 * p1 and d = p1 * p2 with p2 = 2
  EXPECT_EQ(g->data()[1], 2 + 1);  // 2 * p2 and d with p1 = 1
  // From the third parameter on, d = p1 * p2 adds nothing, so only the term's own factor i is
  // left.
  for (int i = 3; i <= n; ++i) EXPECT_EQ(g->data()[i - 1], i) << i;
}

TEST_F(DerivativeTest, ParametersAndTheirErrors) {
  // Param(2.0) and Param(2) name the same parameter, so the derivative is 2 * 1.5 = 3.
  EXPECT_EQ(Value("PARAM(2) = 1.5;\nr = Val(Deriv(Param(2)^2 | Param(2.0)));"), 3);
  ASSERT_TRUE(RunProgram("PARAM(1) = 4;\ng = Val(Gradient(3*Param(1) | Param(1)));")) << error_;
  EXPECT_EQ(Var("g")->GetMatrix()->data()[0], 3);
  // Indexes are checked in the derivation list and inside a maximized expression alike. MAXIMIZE
  // needs a declared parameter, so the plain variable q is not enough. The empty message in the
  // last row means the program must be accepted: a variable that has a definition can itself be
  // derived by.
  const std::vector<std::pair<std::string, std::string>> errors = {
      {"PARAM(1) = 1; g = Val(Gradient(Param(1)^2 | Param(1.5)));",
       "Param index (curr=1.500000) should be an integer >= 0"},
      {"PARAM(1) = 1; r = Val(Deriv(Param(1)^2 | Param(-1)));",
       "Param index (curr=-1.000000) should be an integer >= 0"},
      {"PARAM a; a = 1; MAXIMIZE a^2 + Param(0.5);", "Param index (curr=0.500000) should be an integer >= 0"},
      {"x = 1; PRINT Val(Deriv(Max(x, 2) | x));", "Derivative of function Max( ) has not been defined yet"},
      {"x = 1; PRINT Val(Deriv(DNormalGeneral(1, x, 2) | x));",
       "Derivative of function DNormalGeneral( ) has not been defined yet"},
            {"x = 1; PRINT Val(Deriv(x > 2 | x));", "operation not defined yet, type =117"},
      {"q = 1; MAXIMIZE q^2;", "Parameters not found"},
      {"x = 1; y = x; r = Val(Deriv(y + y | y));", ""},
  };
  for (const auto& [program, message] : errors) EXPECT_EQ(RunError(program), message) << program;
  // Without a dependence there is nothing to raise.
  EXPECT_EQ(Value("x = 1; y = 3;\nr = Val(Deriv(Max(y, 2) + x | x));"), 1);
}

TEST_F(DerivativeTest, MatrixDerivativesSpreadOverTheShape) {
  // Every element of M * p has the matching element of M as its derivative. M alone does not
  // depend on p, and its derivative is still a 2 by 2 matrix of zeros and not a single 0.
  ASSERT_TRUE(RunProgram("p = 2; M = |1, 2|, |3, 4|; D = Val(Deriv(M * p | p)); Z = Val(Deriv(M | p));")) << error_;
  const Matrix* m = Var("M")->GetMatrix();
  const Matrix* d = Var("D")->GetMatrix();
  const Matrix* z = Var("Z")->GetMatrix();
  ASSERT_TRUE(m && d && z);
  EXPECT_EQ(std::vector<double>(d->data(), d->data() + 4), std::vector<double>(m->data(), m->data() + 4));
  EXPECT_EQ(z->rows(), 2);
  EXPECT_EQ(z->cols(), 2);
  EXPECT_EQ(std::vector<double>(z->data(), z->data() + 4), (std::vector<double>{0, 0, 0, 0}));
  // The derivative here adds the plain number Sum(M) to the zeros that stand for M. Only the
  // absence of an error is checked, not the values.
  EXPECT_EQ(RunError("p = 2; M = |1, 2|; PRINT Val(Deriv(Sum(M) * p + M | p));"), "");
}

TEST_F(DerivativeTest, DerivativeAssignmentsKeepTheTree) {
  // x changes to 3 after both assignments, and the result is 3 * 3^2 = 27. Had d or e stored a
  // number when assigned, it would be 12 from x = 2.
  EXPECT_EQ(Value("x = 2; d = Deriv(x^3 | x); e = d; x = 3;\nr = Val(e);"), 27);
  // Printed through a variable, the tree stands after the variable's name and not after the text
  // of the Deriv call.
  EXPECT_EQ(Output("x = 2; d = Deriv(x^3 | x);\nPRINT Str(d);"), "\r\nd=3*(x^2);\r\n");
}

TEST_F(DerivativeTest, MaximizeReportsTheGradientAndTheValueItComputed) {
  // Only a is a parameter, so the gradient has one entry. The product rule gives (a+a)*b, which is
  // not collected to 2*a*b, and the value is 2 * 2 * 3 = 12.
  const std::string out = Output("PARAM a; a = 2; b = 3;\nMAXIMIZE a*a*b;");
  EXPECT_EQ(out, "\r\n|(a+a)*b|\r\n\r\na*a*b=12.000000\r\n");
}

}  // namespace
