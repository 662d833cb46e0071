// Operators, comparisons and constructors of matrix expressions evaluated
// from program text, and the rule that no operator changes its operands.
#include <gtest/gtest.h>

#include <limits>

#include "eval/MatrixExpress.h"
#include "matrix_expr_fixture.h"

namespace {

// Four yearly rows, matching the four elements in each column of the A and B defined with it.
const TimePeriod kYears1990To1993{1990, 1, 1993, 1, 1};

class MatrixOperatorsTest : public MatrixExpressionTest {};

// Everything of a matrix an operator could change.
struct Snapshot {
  // A copy of the values, not the matrix's pointer, since an operator that wrote in place would
  // otherwise change both sides of the comparison.
  std::vector<double> elements;
  int rows = 0, cols = 0;
  CStringArray columnTexts, rowNames;
  CWordArray columnCodes;
  TimePeriod period;
  // The defaulted comparison takes in every member, so a field added to the struct is compared
  // without further work.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const Matrix* m) {
  // The members are filled by position, so this list must follow the order of the fields. A new
  // field left out at the end would keep its default and compare equal every time.
  return Snapshot{std::vector<double>(m->data(), m->data() + m->element_count()), m->rows(), m->cols(),
                  m->labels()->m_ColumnTexts, m->labels()->m_RowNames, m->labels()->m_ColumnCodes,
                  m->labels()->m_TimePeriod};
}

// A plain name can evaluate to the variable's own matrix, so an operator that wrote its result
// into an operand would silently change the program's data.
TEST_F(MatrixOperatorsTest, NoOperatorChangesItsOperands) {
  Matrix* a = Define("A", {{1, 2, 3, 4}, {5, 0, 7, 8}}, kYears1990To1993, {"a1", "a2"});
  Matrix* b = Define("B", {{2, 2, 2, 2}, {1, 3, 0, 1}}, kYears1990To1993, {"b1", "b2"});
  // S is square and can be inverted, with determinant 4 * 3 - 2 * 1 = 10, as "S ''" needs. Its two
  // rows also match the two columns of A in "A ** S".
  Matrix* s = Define("S", {{4, 1}, {2, 3}}, TimePeriod{}, {"s1", "s2"});
  // Taken once before the loop, so a change made by one expression also shows up in the checks of
  // those after it.
  const Snapshot beforeA = Take(a), beforeB = Take(b), beforeS = Take(s);
  // Zero divisors among them give values, not errors.
  Process().options.calcErrorStrict = 0;
  const char* expressions[] = {
      "-A",      "+A",      "(A)",     "((A))",  "(A) + 1", "A + 1",   "1 + A",    "A - 1",     "1 - A",
      "2 * A",   "A * 2",   "1 / A",   "A / 2",  "A / 0",   "A + B",   "A - B",    "A * B",     "A / B",
      "A < 2",   "2 <= A",  "A == 0",  "S ''",   "S '",     "A ~",     "Diag(A)",  "S ** S",    "A ** S",
      "-(A + B)", "(A) * (B)", "A , B", "A : B", "A + B * A", "(A + B) / (A - B)", "A * (B - 1) + B",
  };
  for (const char* expression : expressions) {
    const RunValue value = EvalMatrix(expression);
    EXPECT_TRUE(error_.empty()) << expression << ": " << error_;
    EXPECT_NE(value.GetMatrix(), nullptr) << expression;
    EXPECT_EQ(Take(a), beforeA) << expression;
    EXPECT_EQ(Take(b), beforeB) << expression;
    EXPECT_EQ(Take(s), beforeS) << expression;
  }
}

TEST_F(MatrixOperatorsTest, ArithmeticOfScalarsAndMatrices) {
  Define("M", {{1, -2, 0, 4}});
  Process().options.calcErrorStrict = 0;
  // Two zero cases differ: a zero element as divisor gives 0, as in the third value of 4 / M and
  // of M / M, while a zero scalar as divisor leaves the matrix as it is, so M / 0 equals M.
  struct Case {
    const char* expression;
    std::vector<double> expected;
  } cases[] = {
      {"-M", {-1, 2, 0, -4}},        {"+M", {1, -2, 0, 4}},        {"M + 1", {2, -1, 1, 5}},
      {"1 + M", {2, -1, 1, 5}},      {"M - 1", {0, -3, -1, 3}},     {"1 - M", {0, 3, 1, -3}},
      {"M * 3", {3, -6, 0, 12}},     {"3 * M", {3, -6, 0, 12}},     {"M / 2", {0.5, -1, 0, 2}},
      {"4 / M", {4, -2, 0, 1}},      {"M / 0", {1, -2, 0, 4}},      {"M * M", {1, 4, 0, 16}},
      {"M - M * 2", {-1, 2, 0, -4}}, {"M / M", {1, 1, 0, 1}},       {"2 * (M + 1)", {4, -2, 2, 10}},
  };
  for (const Case& c : cases) {
    const RunValue value = EvalMatrix(c.expression);
    EXPECT_TRUE(error_.empty()) << c.expression << ": " << error_;
    // After a run error the matrix is null and Elements returns an empty list, so the comparison
    // fails cleanly instead of reading through a null pointer.
    EXPECT_EQ(Elements(value.GetMatrix()), c.expected) << c.expression;
  }
}

// Zero divisors of matrix arithmetic follow the strict-calculation option
// (on by default), not the scalars' stop-on-zero-division option.
TEST_F(MatrixOperatorsTest, ZeroDivisorsStopOnlyWithTheOption) {
  Define("M", {{1, 0, 3}}, TimePeriod{}, {"Mcol"});
  Define("W", {{1, 1, 1}, {2, 2, 2}}, TimePeriod{}, {"w1", "w2"});
  ASSERT_EQ(Process().options.calcErrorStrict, 1);
  // The two options are set against each other, here strict on with the scalar stop off and
  // further down the reverse, so the outcome shows which of them matrix division obeys.
  Process().stopOnZeroDivision = 0;
  // Rows in the message count from 1. The column named is the divisor's when an element is zero,
  // and the dividend's when the scalar is.
  struct Case {
    const char* expression;
    const char* error;
  } cases[] = {
      {"6 / M", "zero division error when dividing a matrix (Mcol) element at row 2."},
      {"M / 0", "zero division error when matrix (Mcol) divides a zero scalar 0.000000."},
      {"W / M", "zero division error when dividing a matrix (Mcol) element at row 2."},
      {"M / M", "zero division error when dividing a matrix (Mcol) element at row 2."},
      {"M / 2", ""},
  };
  for (const Case& c : cases) {
    EvalMatrix(c.expression);
    EXPECT_EQ(error_, c.error) << c.expression;
  }
  Process().options.calcErrorStrict = 0;
  Process().stopOnZeroDivision = 1;
  // Without the option a zero divisor gives 0, whichever operand is wider.
  EXPECT_EQ(Elements(EvalMatrix("W / M").GetMatrix()), (std::vector<double>{1, 0, 1.0 / 3, 2, 0, 2.0 / 3}));
  // The narrow M serves both columns of W: 1, 0, 3 is divided by 1 and then by 2. The zeros here
  // come from the dividend, not from a zero divisor.
  EXPECT_EQ(Elements(EvalMatrix("M / W").GetMatrix()), (std::vector<double>{1, 0, 3, 0.5, 0, 1.5}));
  EXPECT_EQ(Elements(EvalMatrix("6 / M").GetMatrix()), (std::vector<double>{6, 0, 2}));
}

TEST_F(MatrixOperatorsTest, DatedOperandsMeetOnTheirCommonPeriod) {
  // X covers 1990 to 2000 and Y 1995 to 2005, so the sum has the six years 1995 to 2000. It begins
  // with X's sixth value, 6 + 100, and ends with 11 + 600.
  Define("X", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, TimePeriod{1990, 1, 2000, 1, 1});
  Define("Y", {{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}}, TimePeriod{1995, 1, 2005, 1, 1});
  const RunValue sum = EvalMatrix("X + Y");
  ASSERT_NE(sum.GetMatrix(), nullptr) << error_;
  EXPECT_EQ(sum.GetMatrix()->labels()->m_TimePeriod, (TimePeriod{1995, 1, 2000, 1, 1}));
  EXPECT_EQ(Elements(sum.GetMatrix()), (std::vector<double>{106, 207, 308, 409, 510, 611}));
  // An unnamed result column takes the source text of its expression as its name.
  EXPECT_EQ(ColumnName(sum.GetMatrix(), 0), "X + Y");
  EXPECT_EQ(sum.GetMatrix()->labels()->m_ColumnCodes, (CWordArray{0}));

  Define("Q", {{1, 2}}, TimePeriod{1990, 1, 1991, 1, 1});
  Define("R", {{1, 2}}, TimePeriod{1995, 1, 1996, 1, 1});
  // The periods do not meet: the common start would be 1995 and the common end 1991, and 1991 -
  // 1995 + 1 is the -3 in the message.
  EvalMatrix("Q + R");
  EXPECT_EQ(error_, "Matrix rows should be >=1 (curr=-3)");
}

TEST_F(MatrixOperatorsTest, NarrowerColumnsAreReusedCyclically) {
  Define("N", {{1, 2}, {10, 20}});
  Define("W", {{100, 100}, {200, 200}, {300, 300}, {400, 400}});
  Define("T", {{0, 0}, {0, 0}, {0, 0}});
  // Column c of W meets column c modulo 2 of N, so the third column is 300 + 1, 300 + 2 and the
  // fourth 400 + 10, 400 + 20.
  EXPECT_EQ(Elements(EvalMatrix("N + W").GetMatrix()),
            (std::vector<double>{101, 102, 210, 220, 301, 302, 410, 420}));
  EXPECT_EQ(Elements(EvalMatrix("W - N").GetMatrix()),
            (std::vector<double>{99, 98, 190, 180, 299, 298, 390, 380}));
  // Three columns cannot be shared out over two, so the reuse is refused.
  EvalMatrix("T + N");
  EXPECT_EQ(error_, "Un balanced matrix division.");
}

TEST_F(MatrixOperatorsTest, ParenthesesRenameDatedColumnsOnly) {
  Define("X", {{1, 2}}, TimePeriod{1990, 1, 1991, 1, 1}, {"X"});
  Define("U", {{1, 2}}, TimePeriod{}, {"U"});
  const Matrix* dated = EvalMatrix("(X + 1)").GetMatrix();
  ASSERT_NE(dated, nullptr) << error_;
  // The name keeps the parentheses, while the next field holds the text inside them and the column
  // code becomes 5.
  EXPECT_EQ(ColumnName(dated, 0), "(X + 1)");
  EXPECT_EQ(GetArrayField(dated->labels()->m_ColumnTexts, 0, 1), "X + 1");
  EXPECT_EQ(dated->labels()->m_ColumnCodes, (CWordArray{5}));
  // For the undated U the parentheses do nothing at all, and the variable's own matrix comes back.
  EXPECT_EQ(EvalMatrix("(U)").GetMatrix(), Var("U")->GetMatrix());
}

TEST_F(MatrixOperatorsTest, ComparisonsGiveZeroOrOne) {
  Define("M", {{1, 2, 3}});
  // With the scalar on the left the comparison is turned round, not just swapped in: 2 < M is true
  // for 3 alone, the same as M > 2.
  struct Case {
    const char* expression;
    std::vector<double> expected;
  } cases[] = {
      {"M < 2", {1, 0, 0}},  {"2 < M", {0, 0, 1}},  {"M > 2", {0, 0, 1}},  {"2 > M", {1, 0, 0}},
      {"M == 2", {0, 1, 0}}, {"M <> 2", {1, 0, 1}}, {"M >= 2", {0, 1, 1}}, {"2 >= M", {1, 1, 0}},
      {"M <= 2", {1, 1, 0}}, {"2 <= M", {0, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Elements(EvalMatrix(c.expression).GetMatrix()), c.expected) << c.expression;
}

TEST_F(MatrixOperatorsTest, AlgebraAndConstructors) {
  Define("C", {{1, 2, 3}, {4, 5, 6}});  // 3 x 2
  Define("R", {{1}, {2}, {3}, {4}});    // 1 x 4
  Define("P", {{4, 2}, {7, 6}});        // 2 x 2
  // A fractional size is cut, not rounded, so 2.9 gives 2. The operator ~ spreads the first column
  // of C, or the single row of R, over the diagonal of a square matrix, whereas Diag keeps C's 3x2
  // shape and clears what is off the diagonal, leaving 1 and 5.
  struct Case {
    const char* expression;
    int rows, cols;
    std::vector<double> expected;
  } cases[] = {
      {"Ident[2.9]", 2, 2, {1, 0, 0, 1}},
      {"Unit[2, 3]", 2, 3, {1, 1, 1, 1, 1, 1}},
      {"Zero[2, 3]", 2, 3, {0, 0, 0, 0, 0, 0}},
      {"C ~", 3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3}},
      {"R ~", 4, 4, {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4}},
      {"Diag(C)", 3, 2, {1, 0, 0, 0, 5, 0}},
      {"C '", 2, 3, {1, 4, 2, 5, 3, 6}},
      {"C ** P", 3, 2, {1 * 4 + 4 * 2, 2 * 4 + 5 * 2, 3 * 4 + 6 * 2, 1 * 7 + 4 * 6, 2 * 7 + 5 * 6, 3 * 7 + 6 * 6}},
      {"P '' ** P", 2, 2, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    const Matrix* m = EvalMatrix(c.expression).GetMatrix();
    ASSERT_NE(m, nullptr) << c.expression << ": " << error_;
    EXPECT_EQ(m->rows(), c.rows) << c.expression;
    EXPECT_EQ(m->cols(), c.cols) << c.expression;
    const std::vector<double> got = Elements(m);
    // The sizes must agree before the loop, which indexes both lists by the same k.
    ASSERT_EQ(got.size(), c.expected.size()) << c.expression;
    // The inverse of P divides by its determinant, 4 * 6 - 7 * 2 = 10, so its product with P may
    // miss 1 and 0 by a rounding error.
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-12) << c.expression;
  }
  // C is 3x2: it is not square, so it has no inverse, and its two columns do not match the three
  // rows of a second C.
  struct Failure {
    const char* expression;
    const char* error;
  } failures[] = {
      {"Ident[0]", "Rows and cols should be greater than 0, current rows = 0, cols =0"},
      {"C ''", "Matrix to invert must be square"},
      {"C ** C", "matrices above cannot be multiplied"},
  };
  for (const Failure& f : failures) {
    EvalMatrix(f.expression);
    EXPECT_EQ(error_, f.error) << f.expression;
  }
}

TEST_F(MatrixOperatorsTest, TransposedNamesTravel) {
  Define("C", {{1, 2}, {3, 4}}, TimePeriod{}, {"first", "second"});
  const Matrix* t = EvalMatrix("C '").GetMatrix();
  ASSERT_NE(t, nullptr) << error_;
  ASSERT_EQ(t->labels()->m_RowNames.size(), 2u);
  // The second column becomes the second row, and its name moves from the column texts to the row
  // names with it.
  EXPECT_EQ(GetArrayField(t->labels()->m_RowNames, 1, 0), "second");
}

}  // namespace
