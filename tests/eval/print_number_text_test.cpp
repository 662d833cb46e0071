// The text of printed numbers and the output view's text table of matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/NumberText.h"
#include "host/ProcessState.h"
#include "matrix/Matrix.h"

namespace {

struct NumberCase {
  double value;
  int digits;
  const char* text;
};

TEST(NumberText, SignificantDigitsAndWholeNumbers) {
  const std::vector<NumberCase> cases = {
      {3.14159265, 6, "3.14159"},  {2.0, 6, "2.00000"},       {1.5e7, 6, "1.50000E+07"},
      {2.0 / 3.0, 3, "0.667"},     {-0.000123456, 2, "-0.00012"}, {1e-7, 1, "1.E-07"},
      {0.1, 40, "0.10000000000000001"},  // capped at the 17 digits a double holds
      // below one digit: whole numbers, halves away from zero for both signs
      {2.5, 0, "3"},    {2.45, 0, "2"},  {-2.5, 0, "-3"}, {-2.7, 0, "-3"},
      {-2.45, 0, "-2"}, {-0.3, 0, "0"},  {0.5, -4, "1"},  {3e10, 0, "30000000000"},
      // a zero has no sign, however it was computed
      {-0.0, 6, "0.00000"}, {-0.0, 0, "0"}, {-0.0, 2, "0.0"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(NumberText(c.value, c.digits), c.text) << c.value << " " << c.digits;
}

TEST(NumberText, TruncationStaysInsideTheIntRange) {
  EXPECT_EQ(TruncateTowardZero(2.9), 2);
  EXPECT_EQ(TruncateTowardZero(-2.9), -2);
  EXPECT_EQ(TruncateTowardZero(1e300), 2147483647);
  EXPECT_EQ(TruncateTowardZero(-1e300), -2147483647 - 1);
  EXPECT_EQ(TruncateTowardZero(std::nan("")), 0);
}

class MatrixTextTest : public testing::Test {
 protected:
  void SetUp() override { Process().Reset(); }

  // Fills a 2 x 2 matrix with rows 1, 2 and 3, 4; names it when name is given.
  static void Square(Matrix& m, const char* name) {
    const double values[] = {1, 3, 2, 4};
    std::copy(values, values + 4, m.data());
    if (name) m.set_name(name);
  }
};

TEST_F(MatrixTextTest, PlainMatrixListsNamesOrIndexes) {
  Matrix unnamed(2, 2);
  Square(unnamed, nullptr);
  EXPECT_EQ(MatrixText(unnamed, 2), "\t1\t2\n1\t1.0\t2.0\n2\t3.0\t4.0\n");

  Matrix named(2, 2);
  Square(named, "M");
  SetArrayField(named.labels()->m_ColumnTexts, 0, 0, "A");
  SetArrayField(named.labels()->m_RowNames, 1, 0, "second");
  EXPECT_EQ(MatrixText(named, 0), "M\tA\t2\n1\t1\t2\nsecond\t3\t4\n");
}

TEST_F(MatrixTextTest, DatedMatrixListsHeaderLinesAndPoints) {
  Matrix m(2, 2);
  Square(m, "GDP");
  m.labels()->m_TimePeriod = TimePeriod(1990, 4, 1991, 1, 4);
  SetArrayField(m.labels()->m_ColumnTexts, 0, 0, "A");
  SetArrayField(m.labels()->m_ColumnTexts, 1, 0, "B");
  SetArrayField(m.labels()->m_ColumnTexts, 1, 2, "unit");
  // The title line comes first for two columns or more; the header line of
  // field 1 holds nothing and is left out; the third only with more than
  // two digits.
  EXPECT_EQ(MatrixText(m, -1),
            "\n\tGDP\n\tA\tB\n\t\tunit\n[1990.4]\t1.00000\t2.00000\n[1991.1]\t3.00000\t4.00000\n");
  Process().options.floatDigits = 2;
  EXPECT_EQ(MatrixText(m, -1), "\n\tGDP\n\tA\tB\n[1990.4]\t1.0\t2.0\n[1991.1]\t3.0\t4.0\n");
}

}  // namespace
