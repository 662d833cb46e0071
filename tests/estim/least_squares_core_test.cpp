// The least-squares kernel made in X's own storage (a fresh matrix of X's
// shape, as the equation holds X) gives what the kernel with its own copy
// gives, to the last bit, and tells a dependent column as that one does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "estim/LeastSquaresCore.h"
#include "matrix/Matrix.h"

namespace {

bool SameBits(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
  return a.rows() == b.rows() && a.cols() == b.cols() &&
         std::memcmp(a.data(), b.data(), sizeof(double) * static_cast<std::size_t>(a.size())) == 0;
}

TEST(LeastSquaresCoreTest, TheFactorsInXsOwnStorageGiveTheSameBits) {
  struct Case {
    int rows, cols;
    bool powers;  // columns t^0 .. t^(k-1): badly conditioned, as a polynomial design is
  };
  const Case cases[] = {{5, 1, false}, {12, 3, false}, {13, 3, false}, {101, 10, false}, {1001, 10, false},
                        {4099, 12, false}, {82, 8, true}, {83, 8, true}, {60001, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols << (c.powers ? " powers" : ""));
    Eigen::MatrixXd x(c.rows, c.cols);
    Eigen::VectorXd y(c.rows);
    for (int t = 0; t < c.rows; ++t) {
      for (int j = 0; j < c.cols; ++j)
        x(t, j) = c.powers ? std::pow(-1.0 + 2.0 * t / c.rows, j) : std::sin(0.37 * (j + 1) * t + j) + 0.01 * (t % 17);
      y(t) = std::cos(1.3 * t) + 0.5 * x(t, c.cols - 1);
    }
    const LeastSquaresSolution own = SolveLeastSquares(x, y);
    Matrix held(c.rows, c.cols, kUnsetElements);
    AsEigen(held) = x;
    bool dependent = true;
    const LeastSquaresSolution overwriting = SolveLeastSquaresOverwriting(AsEigen(held), y, dependent);
    EXPECT_FALSE(dependent);
    EXPECT_TRUE(SameBits(own.coefficients, overwriting.coefficients));
    EXPECT_TRUE(SameBits(own.inverseMoments, overwriting.inverseMoments));
  }
}

TEST(LeastSquaresCoreTest, TheOverwritingKernelTellsADependentColumn) {
  // A duplicated column and a column that is twice another.
  for (const double factor : {1.0, 2.0}) {
    SCOPED_TRACE(factor);
    Matrix held(20, 3, kUnsetElements);
    Eigen::VectorXd y(20);
    for (int t = 0; t < 20; ++t) {
      held.data()[t] = 1.0;
      held.data()[20 + t] = std::sin(0.3 * t);
      held.data()[40 + t] = factor * std::sin(0.3 * t);
      y(t) = t;
    }
    bool dependent = false;
    const LeastSquaresSolution solution = SolveLeastSquaresOverwriting(AsEigen(held), y, dependent);
    EXPECT_TRUE(dependent);
    EXPECT_TRUE(solution.coefficients.isZero(0.0));
  }
}

}  // namespace
