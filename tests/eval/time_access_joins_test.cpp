// Joining series side by side over their common or their joint period, and
// copying the values of a period between series.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/MatrixJoin.h"
#include "host/ProcessState.h"
#include "matrix/RaiseError.h"
#include "matrix/Matrix.h"

namespace {

// A series whose element k (column by column) is base + k.
std::unique_ptr<Matrix> Series(TimePeriod period, int rows, int cols, const std::string& name, double base) {
  auto m = std::make_unique<Matrix>(rows, cols);
  for (int k = 0; k < rows * cols; ++k) m->data()[k] = base + k;
  m->labels()->m_TimePeriod = period;
  m->labels()->m_ColumnTexts.clear();
  // Each column text is the name plus a number from 1, such as X1 and X2, so a joined column can
  // be traced to its source.
  for (int c = 0; c < cols; ++c) SetArrayField(m->labels()->m_ColumnTexts, c, 0, name + std::to_string(c + 1));
  return m;
}

// Row and column count from 1. In a matrix of 21 rows, row 16 of column 2 is at offset 1 * 21 + 15
// = 36.
double At(const Matrix& m, int row, int col) { return m.data()[(col - 1) * m.rows() + (row - 1)]; }

// Frequency 0 marks a series without dates; the joins then go by row counts.
const TimePeriod kUndated(-1, 1, -1, 1, 0);

// 1980-2000 and 1985-2005 share 1985-2000, which is 16 rows. Y therefore starts at its sixth row
// with 100 + 5 = 105, while X starts at its first.
TEST(JoinMatricesByColumns, KeepsTheCommonPeriod) {
  auto y = Series({1980, 1, 2000, 1, 1}, 21, 1, "Y", 100);
  auto x = Series({1985, 1, 2005, 1, 1}, 21, 2, "X", 0);
  RunValue joined = JoinMatricesByColumns({y.get(), x.get()});
  Matrix* m = joined.GetMatrix();
  ASSERT_NE(m, nullptr);
  // 1 says that the join built a new matrix; a list of one matrix gives 0, as tested below.
  EXPECT_EQ(joined.IsNewMatrix(), 1);
  EXPECT_EQ(m->rows(), 16);
  EXPECT_EQ(m->cols(), 3);
  EXPECT_EQ(m->labels()->m_TimePeriod, TimePeriod(1985, 1, 2000, 1, 1));
  EXPECT_EQ(At(*m, 1, 1), 105.0);  // Y's row 6
  EXPECT_EQ(At(*m, 1, 2), 0.0);    // X's row 1
  EXPECT_EQ(At(*m, 16, 3), 21.0 + 15);
  EXPECT_EQ(GetArrayField(m->labels()->m_ColumnTexts, 2, 0), "X2");
}

// A column labelled Const or cb_ar is stretched to the length of its partner, whatever its own row
// count, and filled with 1 or 0.
TEST(JoinMatricesByColumns, FitsConstantAndAutoregressiveColumns) {
  struct Case {
    const char* name;
    double fill;
  } cases[] = {{"Const", 1.0}, {"cb_ar", 0.0}};
  for (const Case& c : cases) {
    auto x = Series({1980, 1, 2000, 1, 1}, 21, 1, "X", 0);
    auto k = Series(kUndated, 3, 1, "", 7);
    k->labels()->m_ColumnTexts = {std::string(c.name) + "\n"};
    RunValue joined = JoinMatricesByColumns({x.get(), k.get()});
    // The argument itself is changed, not just the result: k grows from 3 to 21 rows and takes
    // over the dates of x. A caller that needs the old column must keep a copy.
    EXPECT_EQ(k->rows(), 21) << c.name;
    EXPECT_EQ(k->labels()->m_TimePeriod, x->labels()->m_TimePeriod);
    EXPECT_EQ(At(*k, 21, 1), c.fill);
    ASSERT_NE(joined.GetMatrix(), nullptr);
    EXPECT_EQ(joined.GetMatrix()->rows(), 21);
    EXPECT_EQ(joined.GetMatrix()->labels()->m_TimePeriod, TimePeriod(1980, 1, 2000, 1, 1));
    EXPECT_EQ(At(*joined.GetMatrix(), 5, 2), c.fill);
  }
}

// Without one shared frequency the rows cannot be matched by date, so they are matched by
// position. The result has min(10, 8) = 8 rows and no dates, and b ends at 50 + 7 = 57.
TEST(JoinMatricesByColumns, UndatedOrMixedListsTakeTheSmallestRowCount) {
  struct Case {
    TimePeriod a, b;
    int rowsA, rowsB;
  } cases[] = {
      {kUndated, kUndated, 10, 8},
      {{1990, 1, 1992, 2, 4}, {1990, 1, 1999, 1, 1}, 10, 8},
  };
  for (const Case& c : cases) {
    auto a = Series(c.a, c.rowsA, 1, "A", 0);
    auto b = Series(c.b, c.rowsB, 1, "B", 50);
    RunValue joined = JoinMatricesByColumns({a.get(), b.get()});
    ASSERT_NE(joined.GetMatrix(), nullptr);
    EXPECT_EQ(joined.GetMatrix()->rows(), 8);
    EXPECT_EQ(joined.GetMatrix()->labels()->m_TimePeriod.frequency, 0);
    EXPECT_EQ(At(*joined.GetMatrix(), 8, 2), 57.0);
  }
}

// An empty list yields a message id and no matrix.
TEST(JoinMatricesByColumns, EarlyCasesAndNames) {
  RunValue none = JoinMatricesByColumns({});
  EXPECT_EQ(none.GetMatrix(), nullptr);
  EXPECT_EQ(none.messageId, 61447);
  auto a = Series(kUndated, 3, 1, "A", 0);
  RunValue one = JoinMatricesByColumns({a.get()});
  // A single matrix is handed back as it is, so the result points at a, which its unique_ptr still
  // owns.
  EXPECT_EQ(one.GetMatrix(), a.get());
  EXPECT_EQ(one.IsNewMatrix(), 0);
  auto gdp = Series(kUndated, 3, 1, "", 0);
  // With no column text left, the joined column takes its label from the name of the matrix.
  gdp->labels()->m_ColumnTexts.clear();
  gdp->set_name("GDP");
  RunValue two = JoinTwoMatrices(a.get(), gdp.get());
  ASSERT_NE(two.GetMatrix(), nullptr);
  EXPECT_EQ(GetArrayField(two.GetMatrix()->labels()->m_ColumnTexts, 1, 0), "GDP");
}

// 1990-1992 and 1995-1999 share no year, and this raises an error instead of giving an empty
// matrix.
TEST(JoinMatricesByColumns, DisjointPeriodsAreASizeError) {
  auto a = Series({1990, 1, 1992, 1, 1}, 3, 1, "A", 0);
  auto b = Series({1995, 1, 1999, 1, 1}, 5, 1, "B", 0);
  Process().Reset();
  EXPECT_THROW(JoinMatricesByColumns({a.get(), b.get()}), CalcError);
}

// A period read back reversed from a huge year: the row arithmetic must not
// wrap round to a plausible count or row, the join is refused.
TEST(JoinMatricesByColumns, ReversedPeriodsAtHugeYearsAreRefused) {
  struct Case {
    const char* name;
    TimePeriod odd;
    // Picks the join under test, since each of the two works out its rows in its own way.
    bool common;  // joined over the common period, else over the union
  } cases[] = {
      {"common, huge start", {2147483600, 1, 1992, 1, 4}, true},
      {"common, largest start", {2147483647, 4, 1992, 1, 4}, true},
      {"union, huge start", {2147483600, 1, 1992, 1, 4}, false},
      {"union, far past end", {-2147483600, 1, 1995, 1, 4}, false},
  };
  for (const Case& c : cases) {
    // The ordinary partner has 11 years of 4 quarters, 44 rows. A year such as 2147483600 times 4
    // is about 8.6 billion, far past what 32 bits can hold, so a wrapped product could look like a
    // usable row.
    auto a = Series({1990, 1, 2000, 4, 4}, 44, 1, "A", 0);
    auto b = Series(c.odd, 3, 1, "B", 0);
    Process().Reset();
    if (c.common)
      EXPECT_THROW(JoinMatricesByColumns({a.get(), b.get()}), CalcError) << c.name;
    else
      EXPECT_THROW(JoinVariablesByColumns({a.get(), b.get()}), CalcError) << c.name;
  }
}

// The union 1980-2005 has 26 rows. Y fills rows 1 to 21. X begins in 1985, at row 1985 - 1980 + 1
// = 6, and reaches its last value 21 at row 26; rows a series does not cover are 0.
TEST(JoinVariablesByColumns, SpansTheUnionWithZerosOutside) {
  auto y = Series({1980, 1, 2000, 1, 1}, 21, 1, "Y", 100);
  auto x = Series({1985, 1, 2005, 1, 1}, 21, 1, "X", 1);
  RunValue joined = JoinVariablesByColumns({y.get(), x.get()});
  Matrix* m = joined.GetMatrix();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rows(), 26);
  EXPECT_EQ(m->labels()->m_TimePeriod, TimePeriod(1980, 1, 2005, 1, 1));
  struct Case {
    int row, col;
    double value;
  } cases[] = {{1, 1, 100}, {21, 1, 120}, {22, 1, 0}, {1, 2, 0}, {5, 2, 0}, {6, 2, 1}, {26, 2, 21}};
  for (const Case& c : cases) EXPECT_EQ(At(*m, c.row, c.col), c.value) << c.row << "," << c.col;
}

// Two short series far apart join over every point between them: the join
// meets the longest period a program may write, as a point assignment does
// (two points at 1990 and at 20,000,000 made a matrix of twenty million rows).
TEST(JoinVariablesByColumns, AUnionLongerThanTheLongestPeriodIsRefused) {
  auto a = Series({1990, 1, 1991, 1, 1}, 2, 1, "A", 1);
  auto b = Series({20000000, 1, 20000001, 1, 1}, 2, 1, "B", 1);
  Process().Reset();
  EXPECT_THROW(JoinVariablesByColumns({a.get(), b.get()}), CalcError);
  // The gap is still large, but 1000001 - 1990 + 1 = 998012 rows stay within the limit, so this
  // join has to succeed.
  auto c = Series({1000000, 1, 1000001, 1, 1}, 2, 1, "C", 1);
  RunValue joined = JoinVariablesByColumns({a.get(), c.get()});
  ASSERT_NE(joined.GetMatrix(), nullptr);
  EXPECT_EQ(joined.GetMatrix()->rows(), 1000001 - 1990 + 1);
}

// The union join keeps the longer row count, where JoinMatricesByColumns cuts to the shorter.
// Column B has its last value 8 at row 8 and zeros from row 9.
TEST(JoinVariablesByColumns, UndatedListsTakeTheLargestRowCount) {
  auto a = Series(kUndated, 10, 1, "A", 1);
  auto b = Series(kUndated, 8, 1, "B", 1);
  RunValue joined = JoinVariablesByColumns({a.get(), b.get()});
  ASSERT_NE(joined.GetMatrix(), nullptr);
  EXPECT_EQ(joined.GetMatrix()->rows(), 10);
  EXPECT_EQ(At(*joined.GetMatrix(), 9, 2), 0.0);
  EXPECT_EQ(At(*joined.GetMatrix(), 8, 2), 8.0);
}

TEST(CopyMatrixValuesInPeriod, AlignsRowsOnTime) {
  auto from = Series({1990, 1, 2000, 1, 1}, 11, 2, "F", 1);
  auto to = Series({1995, 1, 2005, 1, 1}, 11, 1, "T", 0);
  // -1 does not occur in the source, so each row that was not written stays visible.
  for (int k = 0; k < 11; ++k) to->data()[k] = -1;
  // 1996 is row 7 of the source and row 2 of the target. The source has two columns and the target
  // one, and just the first column arrives.
  CopyMatrixValuesInPeriod(TimePeriod(1996, 1, 1998, 1, 1), from.get(), to.get());
  std::vector<double> expected(11, -1);
  expected[1] = 7, expected[2] = 8, expected[3] = 9;  // 1996..1998 of from
  EXPECT_EQ(std::vector<double>(to->data(), to->data() + 11), expected);
  // A period starting before either series copies nothing.
  CopyMatrixValuesInPeriod(TimePeriod(1985, 1, 1998, 1, 1), from.get(), to.get());
  EXPECT_EQ(std::vector<double>(to->data(), to->data() + 11), expected);
  // A null source must be accepted without an error.
  CopyMatrixValuesInPeriod(TimePeriod(1996, 1, 1998, 1, 1), nullptr, to.get());
}

}  // namespace
