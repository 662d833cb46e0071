// Positions of periods inside periods, common periods, cuts, lagged
// columns, weighting and fresh series.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "util/StringArrayFields.h"
#include "eval/PeriodHelpers.h"
#include "eval/Weighting.h"
#include "matrix/Matrix.h"

namespace {

// Checks the arithmetic that places one period inside another, and the functions that use it to
// clip, cut, lag and weight series. Series() numbers its elements from 1 down the columns, so a
// value in a result tells which source row it came from. The tests of plain period functions run
// on their own, while those of EnvironmentHelpersTest need an environment that receives messages
// and new matrices. Tests that expect an error there set the process's run flag before the call
// and put it back to 0 afterwards.
std::unique_ptr<Matrix> Series(TimePeriod period, int rows, int cols = 1) {
  auto m = std::make_unique<Matrix>(rows, cols);
  for (int k = 0; k < rows * cols; ++k) m->data()[k] = k + 1;
  m->labels()->m_TimePeriod = period;
  m->labels()->m_ColumnTexts = {"x\n"};
  return m;
}

// The column counts from 1: with 3 rows, column 2 is the range from offset 3 up to, but not
// including, 6.
std::vector<double> Column(const Matrix& m, int col) {
  return std::vector<double>(m.data() + (col - 1) * m.rows(), m.data() + col * m.rows());
}

// Turns a CalcError into a text, so that failing and passing calls can be compared in the same
// way. Other exceptions pass through and fail the test.
template <class F>
std::string Raised(F&& f) {
  try {
    f();
  } catch (const CalcError&) {
    return "raised";
  }
  return "";
}

// The index counts from 1: from 1990 to 1995 gives 6, and from the third quarter of 1990 to the
// second of 1991 gives 4. The end offset is the distance between the two ends plus one, so 1998
// against 2000 gives -1 and 2002 gives 3.
TEST(PeriodPositions, FirstPointIndexAndLastPointOffset) {
  EXPECT_EQ(TimePointIndex({1990, 1, 2000, 1, 1}, {1995, 1, 1995, 1, 1}), 6);
  EXPECT_EQ(TimePointIndex({1990, 3, 1992, 4, 4}, {1991, 2, 1991, 2, 4}), 4);
  EXPECT_EQ(EndPointOffset({1990, 1, 2000, 1, 1}, {1995, 1, 1998, 1, 1}), -1);
  EXPECT_EQ(EndPointOffset({1990, 1, 2000, 1, 1}, {1995, 1, 2002, 1, 1}), 3);
  EXPECT_EQ(TimePeriod(-1, 1, -1, 1, 0).GetPointCount(), 1);
  // Years a program may write that lie past 32-bit offsets are held at the
  // ends of the range, which every caller refuses as outside its data.
  EXPECT_EQ(TimePointIndex({-2147483647, 4, 1990, 1, 4}, {2147483645, 1, 2147483645, 1, 4}), INT32_MAX);
  EXPECT_EQ(EndPointOffset({1990, 1, 2147483647, 1, 1}, {-2147483647, 1, -2147483647, 1, 1}), INT32_MIN);
  EXPECT_EQ(AbsValue(-2.5), 2.5);
  EXPECT_EQ(AbsValue(3.0), 3.0);
}

// Each bound of the request is taken only if it lies within the matrix's period. A request wholly
// outside, such as 2005-2010, therefore returns the full period, not an empty one.
TEST(PeriodPositions, ClipNarrowsOnlyWhereTheRequestLiesInside) {
  auto m = Series({1990, 1, 2000, 1, 1}, 11);
  struct Case {
    TimePeriod request, expected;
  } cases[] = {
      {{1995, 1, 2005, 1, 1}, {1995, 1, 2000, 1, 1}},
      {{1980, 1, 2010, 1, 1}, {1990, 1, 2000, 1, 1}},
      {{2005, 1, 2010, 1, 1}, {1990, 1, 2000, 1, 1}},
      {{1992, 1, 1996, 1, 1}, {1992, 1, 1996, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClipTimePeriodToMatrix(*m, c.request), c.expected);
  // A monthly request on a quarterly matrix: sub-periods above 4 become 4.
  auto q = Series({1990, 1, 1999, 4, 4}, 40);
  EXPECT_EQ(ClipTimePeriodToMatrix(*q, {1991, 7, 1995, 11, 12}), TimePeriod(1991, 4, 1995, 4, 4));
}

// The common period runs from the later start to the earlier end. The last argument decides about
// periods that do not meet: 1 raises an error, 0 lets them pass. Different frequencies raise an
// error even with 0.
TEST(PeriodPositions, CommonPeriodOfTwoPeriods) {
  EXPECT_EQ(GetCommonTimePeriod({1990, 1, 2000, 4, 4}, {1995, 3, 2010, 2, 4}, 1), TimePeriod(1995, 3, 2000, 4, 4));
  EXPECT_EQ(Raised([] { GetCommonTimePeriod({1990, 1, 1992, 1, 1}, {1995, 1, 1999, 1, 1}, 1); }), "raised");
  EXPECT_EQ(Raised([] { GetCommonTimePeriod({1990, 1, 1992, 1, 1}, {1990, 1, 1999, 4, 4}, 0); }), "raised");
  EXPECT_EQ(Raised([] { GetCommonTimePeriod({1990, 1, 1992, 1, 1}, {1995, 1, 1999, 1, 1}, 0); }), "");
}

TEST(PeriodPositions, CutKeepsTheRowsOfTheClippedPeriod) {
  auto m = Series({1990, 1, 2000, 1, 1}, 11, 2);
  m->labels()->m_ColumnCodes = {0, 3};
  std::unique_ptr<Matrix> cut = CutMatrixByTime(m.get(), {1995, 1, 1997, 1, 1});
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->labels()->m_TimePeriod, TimePeriod(1995, 1, 1997, 1, 1));
  // 1995 is row 6, and in the second column the same rows lie 11 further on, hence 17 to 19.
  EXPECT_EQ(Column(*cut, 1), (std::vector<double>{6, 7, 8}));
  EXPECT_EQ(Column(*cut, 2), (std::vector<double>{17, 18, 19}));
  EXPECT_EQ(cut->labels()->m_ColumnCodes, m->labels()->m_ColumnCodes);
  EXPECT_EQ(CutMatrixByTime(nullptr, {1995, 1, 1997, 1, 1}), nullptr);
  // Without dates there are no rows to select, so the cut gives null just as it does for a null
  // matrix.
  auto undated = Series({-1, 1, -1, 1, 0}, 3);
  EXPECT_EQ(CutMatrixByTime(undated.get(), {1995, 1, 1997, 1, 1}), nullptr);
}

class EnvironmentHelpersTest : public ExpressionRunTest {};

// Lags 0 to -2 cost the first two rows, which leaves 10 - 2 = 8 rows from 1992. Each column starts
// one period earlier than the one before it: 3, 2, 1, at offsets 0, 8 and 16.
TEST_F(EnvironmentHelpersTest, LaggedColumnsRunFromTheHighestLag) {
  auto m = Series({1990, 1, 1999, 1, 1}, 10);
  Matrix* lagged = MakeLaggedColumns(*env_, *m, 0, -2, nullptr);
  ASSERT_NE(lagged, nullptr);
  EXPECT_EQ(lagged->rows(), 8);
  EXPECT_EQ(lagged->cols(), 3);
  EXPECT_EQ(lagged->data()[0], 3.0);
  EXPECT_EQ(lagged->data()[8], 2.0);
  EXPECT_EQ(lagged->data()[16], 1.0);
  EXPECT_EQ(lagged->labels()->m_TimePeriod, TimePeriod(1992, 1, 1999, 1, 1));
  EXPECT_EQ(GetArrayField(lagged->labels()->m_ColumnTexts, 2, 0), "(-2)");
  EXPECT_EQ(GetArrayField(lagged->labels()->m_ColumnTexts, 0, 1), "(0)");
  auto wide = Series({1990, 1, 1999, 1, 1}, 10, 2);
  Process().runFlag = 1;
  EXPECT_THROW(MakeLaggedColumns(*env_, *wide, 0, -2, nullptr), CalcError);
  EXPECT_EQ(std::string(env_->m_szMessage.data()), "Please use this expression for single column-matrix");
  Process().runFlag = 0;
}

// The weights are divided by their mean, so 1, 2, 3 with mean 2 become 0.5, 1 and 1.5.
TEST_F(EnvironmentHelpersTest, WeightsAverageOne) {
  auto m = Series({1990, 1, 1992, 1, 1}, 3, 2);
  auto w = Series({1990, 1, 1992, 1, 1}, 3);
  Matrix* weighted = WeightMatrix(*env_, *m, *w);
  ASSERT_NE(weighted, nullptr);
  EXPECT_EQ(Column(*weighted, 1), (std::vector<double>{0.5 * 1, 1.0 * 2, 1.5 * 3}));
  EXPECT_EQ(Column(*weighted, 2), (std::vector<double>{0.5 * 4, 1.0 * 5, 1.5 * 6}));
  // Different periods: both are cut to the common one first.
  auto later = Series({1991, 1, 1994, 1, 1}, 4);
  // The common years are 1991 and 1992, where the weights are 1 and 2 with mean 1.5. Rows 2 and 3
  // of m are thus scaled by 2/3 and 4/3.
  Matrix* cut = WeightMatrix(*env_, *m, *later);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(Column(*cut, 1), (std::vector<double>{2.0 * 1 * 2 / 3, 3.0 * 2 * 2 / 3}));
}

// The first weight has two columns; the second is quarterly while m is annual, and the message
// gives the frequency of m before that of the weight.
TEST_F(EnvironmentHelpersTest, WeightErrors) {
  auto m = Series({1990, 1, 1992, 1, 1}, 3, 2);
  auto q = Series({1990, 1, 1990, 3, 4}, 3);
  struct Case {
    const Matrix* w;
    std::string message;
  } cases[] = {
      {m.get(), "Weighted matrix should be 1-column matrix, curr=2"},
      {q.get(), "Frequncy of the matrix to be weighted is not the same to the weight one. (1 != 4 )"},
  };
  for (const Case& c : cases) {
    Process().runFlag = 1;
    EXPECT_THROW(WeightMatrix(*env_, *m, *c.w), CalcError);
    EXPECT_EQ(std::string(env_->m_szMessage.data()), c.message);
    Process().runFlag = 0;
  }
}

TEST_F(EnvironmentHelpersTest, NewSeriesFillsTheZeroOptionOverTheHousePeriod) {
  env_->m_pHouse->m_tpCommon = TimePeriod(2000, 1, 2003, 1, 1);
  env_->m_dZeroOption = -9;
  // The environment keeps the new series in its list of temporary matrices, so the count must grow
  // by exactly one.
  const std::size_t before = env_->m_TempMatrices.size();
  Matrix* series = NewSeriesForName(*env_, "GDP");
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(env_->m_TempMatrices.size(), before + 1);
  // 2000 to 2003 are four yearly points, each filled with the zero option, not with 0.
  EXPECT_EQ(Column(*series, 1), (std::vector<double>{-9, -9, -9, -9}));
  EXPECT_EQ(series->labels()->m_TimePeriod, TimePeriod(2000, 1, 2003, 1, 1));
  EXPECT_EQ(series->display_name(), "GDP");
}

}  // namespace
