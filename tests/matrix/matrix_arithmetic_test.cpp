/*
 * Tests inverses, determinants, products, promises, elementwise operations and integer powers,
 * both for their values and for the exact text of their errors. Elements are stored column by
 * column, so the lists in the cases read down the columns: {4, 2, 7, 6} has the rows 4 7 and 2 6.
 * Raised runs a piece of code and gives the error message, or an empty string when nothing was
 * raised. Refused shapes also print the matrices involved to stderr, which is why those tests
 * capture it. Lower bounds count as part of a shape, so matrices of equal size can still be
 * incompatible.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "matrix/ElementRuns.h"
#include "matrix/LazyMatrix.h"
#include "matrix/MatrixViews.h"
#include "matrix_test_support.h"

namespace {

using MatrixArithmetic = MatrixKernelTest;

// A promise of given elements (column by column): matrices cannot be moved,
// so a helper returns one built straight from a promise.
struct Literal : MatrixPromise {
  Literal(int rows, int cols, const std::vector<double>& columnMajor)
      : MatrixPromise(1, rows, 1, cols), values(columnMajor) {}
  // The copy takes its length from values and not from the matrix, so the list must hold exactly
  // rows times cols numbers.
  void fill_in(Matrix& m) const override { std::copy(values.begin(), values.end(), m.data()); }
  std::vector<double> values;
};

Matrix Square(int n, const std::vector<double>& columnMajor) {
  return Matrix(Literal(n, n, columnMajor));
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  // The size is asserted first because the loop indexes both vectors by the length of actual.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < actual.size(); ++k) EXPECT_NEAR(actual[k], expected[k], 1e-12) << k;
}

// For {4, 2, 7, 6} the determinant is 4 * 6 - 7 * 2 = 10, which gives the inverse 0.6, -0.2, -0.7,
// 0.4. The exchange matrix and the 3 by 3 case have a zero on the diagonal, so they can only be
// solved by swapping rows, and each swap flips the determinant's sign.
TEST_F(MatrixArithmetic, InverseWithAndWithoutDeterminant) {
  const struct {
    int n;
    std::vector<double> a, inverse;
    double det;
  } cases[] = {
      {1, {2}, {0.5}, 2.0},
      {2, {4, 2, 7, 6}, {0.6, -0.2, -0.7, 0.4}, 10.0},
      {2, {0, 1, 1, 0}, {0, 1, 1, 0}, -1.0},
      {3, {2, 0, 0, 0, 0, 3, 0, 4, 0}, {0.5, 0, 0, 0, 0, 0.25, 0, 1.0 / 3, 0}, -24.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.det);
    Matrix plain = Square(c.n, c.a);
    plain.invert();
    ExpectNear(Elements(plain), c.inverse);
    // invert works in place, so the second form needs a new copy of the input.
    Matrix withDet = Square(c.n, c.a);
    double det = 0.0;
    withDet.invert(&det);
    EXPECT_NEAR(det, c.det, 1e-12);
    ExpectNear(Elements(withDet), c.inverse);
  }
}

// Without a determinant pointer a singular matrix raises; with one, the call returns normally and
// reports 0, so such a caller has to test the determinant. A pivot as small as 1e-36 and a NaN
// count as singular too.
TEST_F(MatrixArithmetic, SingularMatrices) {
  for (const auto& a : {std::vector<double>{1, 2, 2, 4}, std::vector<double>{0, 0, 0, 0},
                        std::vector<double>{1e-36, 0, 0, 1}, std::vector<double>{NAN, 1, 1, 1}}) {
    SCOPED_TRACE(a[0]);
    Matrix m = Square(2, a);
    EXPECT_EQ(Raised([&] { m.invert(); }), "Matrix turns out to be singular: can't invert");
    // Starting at 5 shows that the 0 was really written.
    double det = 5.0;
    Matrix again = Square(2, a);
    EXPECT_EQ(Raised([&] { again.invert(&det); }), "");
    EXPECT_EQ(det, 0.0);
  }
  Matrix wide(2, 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Raised([&] { wide.invert(); }), "Matrix to invert must be square");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nMatrix 1:2x1:3  is not engaged\n");
}

// The permuted diagonal has 5, 3 and 2 on its other diagonal; one exchange sorts it, hence -30 and
// not 30.
TEST_F(MatrixArithmetic, Determinants) {
  const struct {
    const char* what;
    int n;
    std::vector<double> a;
    double det;
  } cases[] = {
      {"exchange", 2, {0, 1, 1, 0}, -1.0},
      {"unit", 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0},
      {"zero row", 3, {1, 0, 4, 2, 0, 5, 3, 0, 6}, 0.0},
      {"general", 2, {1, 3, 2, 4}, -2.0},
      {"permuted diagonal", 3, {0, 0, 2, 0, 3, 0, 5, 0, 0}, -30.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Matrix m = Square(c.n, c.a);
    EXPECT_NEAR(m.determinant(), c.det, 1e-12);
    EXPECT_EQ(Elements(m), c.a);  // unchanged
  }
  // Here a NaN is passed on, whereas invert reports a determinant of 0 for the same matrix.
  EXPECT_TRUE(std::isnan(Square(2, {NAN, 1, 1, 1}).determinant()));
}

TEST_F(MatrixArithmetic, DeterminantRefusals) {
  Matrix wide(2, 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Raised([&] { wide.determinant(); }), "Can't obtain determinant of a non-square matrix");
  Matrix shifted(2, 2);
  // Two by two, but with rows 0:1 against columns 1:2, so it is refused although it is square.
  shifted.row_lwb = 0;
  EXPECT_EQ(Raised([&] { shifted.determinant(); }), "Row and col lower bounds are inconsistent");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nMatrix 1:2x1:3  is not engaged\n\nMatrix 0:1x1:2  is not engaged\n");
}

TEST_F(MatrixArithmetic, ProductChecksAndValues) {
  Matrix a(2, 3), b(3, 2);
  FillColumns(a, {{1, 4}, {2, 5}, {3, 6}});
  FillColumns(b, {{7, 9, 11}, {8, 10, 12}});
  Matrix c(2, 2);
  c.assign_product(a, b);
  // The first element is 1*7 + 2*9 + 3*11 = 58, and the next one down the column is 4*7 + 5*9 +
  // 6*11 = 139.
  EXPECT_EQ(Elements(c), (std::vector<double>{58, 139, 64, 154}));

  testing::internal::CaptureStderr();
  Matrix other(2, 3);
  EXPECT_EQ(Raised([&] { c.assign_product(a, other); }), "matrices above cannot be multiplied");
  Matrix wrong(3, 3);
  EXPECT_EQ(Raised([&] { wrong.assign_product(a, b); }),
            "product A*B is incompatible with the given matrix");
  Matrix shifted(3, 2);
  // The sizes fit, but rows 0:2 do not match the columns 1:3 of a.
  shifted.row_lwb = 0;
  EXPECT_EQ(Raised([&] { c.assign_product(a, shifted); }), "matrices above cannot be multiplied");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Elements(c), (std::vector<double>{58, 139, 64, 154}));  // refusals change nothing
}

TEST_F(MatrixArithmetic, ProductIntoAnOperand) {
  Matrix a = Square(2, {1, 3, 2, 4});
  const Matrix b = Square(2, {0, 1, 1, 0});
  // The target is also the left operand, so the product must not overwrite elements of a that it
  // still has to read. Multiplying by the exchange matrix swaps the two columns.
  a.assign_product(a, b);
  EXPECT_EQ(Elements(a), (std::vector<double>{2, 4, 1, 3}));
}

TEST_F(MatrixArithmetic, CompatibilityAssignmentAndScaledSum) {
  Matrix a(2, 2), b(2, 2), shifted(2, 2);
  FillColumns(a, {{1, 2}, {3, 4}});
  FillColumns(b, {{10, 20}, {30, 40}});
  shifted.col_lwb = 0;
  a.add_scaled(0.5, b);
  EXPECT_EQ(Elements(a), (std::vector<double>{6, 12, 18, 24}));
  a.set_name("a");
  a = b;
  // Assignment copies the elements and leaves the target its own name. It needs equal bounds, so
  // the shifted matrix below is refused and a keeps its values.
  EXPECT_EQ(Elements(a), Elements(b));
  EXPECT_STREQ(a.name(), "a");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Raised([&] { a = shifted; }), "The matrices above are incompatible");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nMatrix 1:2x1:2 a is not engaged\n\nMatrix 1:2x0:1  is not engaged\n");
  EXPECT_EQ(Elements(a), Elements(b));
}

// Dimensions of the matrices built from promises.
TEST_F(MatrixArithmetic, PromiseDimensions) {
  Matrix a(2, 3), b(3, 4);
  // The columns of a and the rows of b both start at 0, as a product needs. The result takes its
  // row bound from a and its column bound from b, and a transpose swaps the two.
  a.col_lwb = 0;
  b.row_lwb = 0;
  b.col_lwb = 5;
  FillColumns(a, {{1, 2}, {3, 4}, {5, 6}});
  Matrix t23(2, 3);
  t23.col_lwb = 0;
  Matrix sq = Square(2, {4, 2, 7, 6});
  sq.row_lwb = sq.col_lwb = 3;
  // This text must not reach a matrix built from the inverse promise, although the promise itself
  // points to these labels.
  sq.labels()->m_ColumnTexts = {"kept out\n"};

  const struct {
    const char* what;
    // The braces bind each temporary promise directly to this reference, which extends its life to
    // that of cases. Passing it through a constructor would leave the reference dangling.
    const MatrixPromise& promise;
    int rows, cols, rowLower, colLower;
  } cases[] = {
      {"product", MatrixProductPromise(a, b), 2, 4, 1, 5},
      {"transpose", MatrixTransposePromise(t23), 3, 2, 0, 1},
      {"inverse", MatrixInversePromise(sq), 2, 2, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.promise.rows(), c.rows);
    EXPECT_EQ(c.promise.cols(), c.cols);
    const Matrix m(c.promise);
    EXPECT_EQ(m.rows(), c.rows);
    EXPECT_EQ(m.cols(), c.cols);
    EXPECT_EQ(m.row_lwb, c.rowLower);
    EXPECT_EQ(m.col_lwb, c.colLower);
    EXPECT_STREQ(m.name(), "");
    EXPECT_TRUE(m.labels()->m_ColumnTexts.empty());
  }
  EXPECT_EQ(MatrixInversePromise(sq).labels, sq.labels());
  // The refusal comes while the promise is built, before there is any matrix to fill.
  EXPECT_EQ(Raised([] { Literal noRows(0, 3, {}); }),
            "Rows and cols should be greater than 0, current rows = 0, cols =3");
}

TEST_F(MatrixArithmetic, PromiseValues) {
  Matrix a(2, 3);
  FillColumns(a, {{1, 4}, {2, 5}, {3, 6}});
  EXPECT_EQ(Elements(Matrix(MatrixTransposePromise(a))), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  const Matrix sq = Square(2, {4, 2, 7, 6});
  ExpectNear(Elements(Matrix(MatrixInversePromise(sq))), {0.6, -0.2, -0.7, 0.4});
  const Matrix singular = Square(2, {1, 2, 2, 4});
  EXPECT_EQ(Raised([&] { Matrix m{MatrixInversePromise(singular)}; }),
            "Matrix turns out to be singular: can't invert");

  Matrix column(3, 1);
  FillColumns(column, {{1, 1, 1}});
  // The rows of a sum to 6 and 15. A vector accepts only a promise of a single column, so the 2 by
  // 2 product below is refused.
  Vector v{MatrixProductPromise(a, column)};
  EXPECT_EQ(Elements(v), (std::vector<double>{6, 15}));
  Matrix two(3, 2);
  EXPECT_EQ(Raised([&] { Vector w{MatrixProductPromise(a, two)}; }),
            "cannot make a vector from a promise of a full matrix\n.");
}

TEST_F(MatrixArithmetic, ElementGroupsCheckSizesFirst) {
  Matrix a(3, 1), b(4, 1);
  FillColumns(a, {{1, 2, 3}});
  FillColumns(b, {{10, 20, 30, 40}});
  ElementGroup ga = ElementGroup::ElementGroupOfMatrix(a);
  const ElementGroup gb = ElementGroup::ElementGroupOfMatrix(b);
  EXPECT_EQ(Raised([&] { ga.add(gb); }),
            "Two groups of elements to operate on have different sizes\n.");
  // Sizes are compared before any element is touched, so a refused group operation leaves its
  // target as it was.
  EXPECT_EQ(Elements(a), (std::vector<double>{1, 2, 3}));

  const struct {
    const char* what;
    void (ElementGroup::*op)(const ElementGroup&);
    std::vector<double> expected;
  } cases[] = {
      {"assign", &ElementGroup::assign, {10, 20, 30}},
      {"add", &ElementGroup::add, {11, 22, 33}},
      {"subtract", &ElementGroup::subtract, {-9, -18, -27}},
      {"multiply", &ElementGroup::multiply, {10, 40, 90}},
      {"divide", &ElementGroup::divide, {0.1, 0.1, 0.1}},
  };
  Matrix c(3, 1);
  FillColumns(c, {{10, 20, 30}});
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The operations write through ga into a itself, so a is filled again before each one.
    FillColumns(a, {{1, 2, 3}});
    (ga.*k.op)(ElementGroup::ElementGroupOfMatrix(c));
    ExpectNear(Elements(a), k.expected);
  }
  EXPECT_EQ(ElementGroup(nullptr, nullptr).sum(), 0.0);
}

// The opposite order to element groups: the three elements in common are added first, then the
// fourth of rb raises the error. Code that catches it is left with a changed row. The zeros show
// that the stride skips row 2.
TEST_F(MatrixArithmetic, StrideCollectionsChangeTheCommonPartThenRaise) {
  Matrix a(2, 3), b(2, 4);
  FillColumns(a, {{1, 0}, {2, 0}, {3, 0}});
  FillColumns(b, {{10, 0}, {20, 0}, {30, 0}, {40, 0}});
  MatrixRowView ra(a, 1), rb(b, 1);
  StrideCollection sa = StrideCollection::StrideCollectionOfRow(ra);
  EXPECT_EQ(Raised([&] { sa.add(StrideCollection::StrideCollectionOfRow(rb)); }),
            "stride collections have different number of elements\n.");
  EXPECT_EQ(Elements(a), (std::vector<double>{11, 0, 22, 0, 33, 0}));
}

// Some results differ from the usual power function: 0 to the power 0 is 0, and NaN squared is 0.
// INT_MIN has no positive counterpart in an int, so it cannot simply be negated; 1 stays 1, and 2
// to that power is too small for a double and gives 0.
TEST_F(MatrixArithmetic, IntegerPowers) {
  const struct {
    double x;
    int n;
    double expected;
  } cases[] = {
      {2, -2, 0.25}, {0, 0, 0}, {5, 0, 1}, {1, INT_MIN, 1}, {3, 5, 243},
      {-2, 3, -8},   {2, 10, 1024}, {0.5, -3, 8}, {NAN, 2, 0}, {2, INT_MIN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "^" << c.n);
    EXPECT_EQ(IntegerPower(c.x, c.n), c.expected);
  }
}

}  // namespace
