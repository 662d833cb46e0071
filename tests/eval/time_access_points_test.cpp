// Element reads and writes of series at time points, and the time-point
// services around them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../lang/scalar_run_fixture.h"
#include "eval/SeriesScalars.h"
#include "eval/TimeAccess.h"
#include "matrix/Matrix.h"

namespace {

// Builds small series with known elements and checks which element a year and sub-period lead to,
// in reads, writes and plain row numbers. A test hands its call to Raised as a lambda; Raised
// plays the part of a run and returns the error text, so a message can be compared like a value.
// Later tests check the arithmetic on time points, and the last parses a short program to find the
// period of one statement.
class TimeAccessTest : public ExpressionRunTest {
 protected:
  // A one-column (or wider) series over the period with values 1, 2, ...
  std::unique_ptr<Matrix> Series(TimePeriod period, int rows, int cols = 1, const char* name = "X") {
    auto m = std::make_unique<Matrix>(rows, cols);
    // Elements lie column by column, so in a 3 by 2 series the second column starts at data()[3]
    // with the value 4.
    for (int k = 0; k < rows * cols; ++k) m->data()[k] = k + 1;
    m->labels()->m_TimePeriod = period;
    m->labels()->m_ColumnTexts = {std::string(name) + "\n"};
    return m;
  }

  // The message raised by f inside a run ("" when none).
  template <class F>
  std::string Raised(F&& f) {
    Process().runFlag = 1;
    // Cleared first, so that an error raised without a text does not show the message of an
    // earlier call.
    env_->m_szMessage[0] = '\0';
    std::string message;
    try {
      f();
    } catch (const CalcError&) {
      message = env_->m_szMessage.data();
    }
    Process().runFlag = 0;
    return message;
  }
};

TEST_F(TimeAccessTest, RowOfAPointCountsFromTheSeriesStart) {
  struct Case {
    TimePeriod series;
    TimePeriod point;
    // Rows count from 1. Quarterly 1990.2 to 1991.1 is three quarters on, so row 4; 1990.1 lies
    // one quarter before the start and gives 0, with no error raised.
    int row;
  } cases[] = {
      {{1990, 1, 2000, 1, 1}, {1995, 1, 1995, 1, 1}, 6},
      {{1990, 2, 1992, 4, 4}, {1991, 1, 1991, 1, 4}, 4},
      {{1990, 2, 1992, 4, 4}, {1990, 1, 1990, 1, 4}, 0},
      {{2000, 12, 2001, 12, 12}, {2001, 2, 2001, 2, 12}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(RowOfTimePoint(c.series, c.point), c.row);
}

TEST_F(TimeAccessTest, ReadAtTimeChecksPointThenMatrixThenRange) {
  auto x = Series({1990, 1, 2000, 1, 1}, 11);
  const TimePeriod p1995(1995, 1, 1995, 1, 1);
  struct Case {
    Matrix* series;
    TimePeriod point;
    // Shifts the row before the range check: 1990 with -1 falls before the first row. The message
    // still names the point, 1990, and not the shifted year.
    int offset;
    std::string message;
  } cases[] = {
      {x.get(), {1995, 1, 1995, 1, 0}, 0, "Matrix X lacks of Time Peoriod."},
      {nullptr, p1995, 0, "Matrix X has not data."},
      {x.get(), {1990, 1, 1990, 1, 1}, -1, "X, Time index [1990] is out of Matrix's time period [1990 To 2000]"},
      {x.get(), {2001, 1, 2001, 1, 1}, 0, "X, Time index [2001] is out of Matrix's time period [1990 To 2000]"},
      {x.get(), p1995, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Raised([&] { GetMatrixValueAtTime(*env_, c.series, c.point, c.offset, "X", 0); }), c.message);
  double value = 0;
  // 1995 is row 6 and the offset -2 leads to row 4, the year 1993. value starts at 0, so a raised
  // error would show up as a wrong result.
  Raised([&] { value = GetMatrixValueAtTime(*env_, x.get(), p1995, -2, "X", 0); });
  EXPECT_EQ(value, 4.0);
}

TEST_F(TimeAccessTest, UndatedSeriesIsIndexedByTheModelPeriod) {
  // The series has frequency 0 and no years, so rows count from the start of the model period,
  // 2000: 2002 is row 3, at data()[2].
  auto x = Series({-1, 1, -1, 1, 0}, 5);
  env_->m_CurrentModelTimePoint = TimePeriod(2000, 1, 2004, 1, 1);
  const TimePeriod p2002(2002, 1, 2002, 1, 1);
  double read = 0;
  EXPECT_EQ(Raised([&] { read = GetMatrixValueAtTime(*env_, x.get(), p2002, 0, "X", 0); }), "");
  EXPECT_EQ(read, 3.0);
  EXPECT_EQ(GetMatrixValueAtTimeOrZero(*env_, x.get(), p2002, 1, "X"), 4.0);
  EXPECT_EQ(Raised([&] { SetMatrixValueAtTime(*env_, x.get(), p2002, 9.5, 0); }), "");
  EXPECT_EQ(x->data()[2], 9.5);
  // Out of range: the message shows the series' own (undated) period.
  EXPECT_NE(Raised([&] { GetMatrixValueAtTime(*env_, x.get(), TimePeriod(2006, 1, 2006, 1, 1), 0, "X", 0); })
                .find("Time index [2006] is out of"),
            std::string::npos);
}

TEST_F(TimeAccessTest, ReadOrZeroNeverRaises) {
  auto x = Series({1990, 1, 1994, 1, 1}, 5);
  struct Case {
    TimePeriod point;
    int offset;
    double value;
  } cases[] = {
      {{1994, 1, 1994, 1, 1}, 0, 5.0}, {{1994, 1, 1994, 1, 1}, 1, 0.0}, {{1990, 1, 1990, 1, 0}, -1, 0.0},
      {{1990, 1, 1990, 1, 0}, 0, 1.0},  // the point's own frequency is not looked at
  };
  // Called without Raised, so an error thrown here would fail the test. 1994 with offset 1 is row
  // 6 of 5 and reads as 0.
  for (const Case& c : cases) EXPECT_EQ(GetMatrixValueAtTimeOrZero(*env_, x.get(), c.point, c.offset, "X"), c.value);
  EXPECT_EQ(GetMatrixValueAtTimeOrZero(*env_, nullptr, TimePeriod(1990, 1, 1990, 1, 1), 0, "X"), 0.0);
}

TEST_F(TimeAccessTest, WriteAtTimeUsesTheBoundCheckedAccess) {
  auto x = Series({1990, 1, 1992, 1, 1}, 3, 2);
  EXPECT_EQ(Raised([&] { SetMatrixValueAtTime(*env_, x.get(), TimePeriod(1991, 1, 1991, 1, 1), 7, 1); }), "");
  // The column argument counts from 0: row 2 of column 1, with three rows to a column, is 1 * 3 +
  // 1 = 4. Messages count from 1, so column 2 is reported below as 3.
  EXPECT_EQ(x->data()[4], 7.0);
  EXPECT_EQ(Raised([&] { SetMatrixValueAtTime(*env_, x.get(), TimePeriod(1993, 1, 1993, 1, 1), 7, 0); }),
            "X, Time index [1993] is out of Matrix's time period [1990 To 1992]");
  EXPECT_EQ(Raised([&] { SetMatrixValueAtTime(*env_, x.get(), TimePeriod(1991, 1, 1991, 1, 1), 7, 2); }),
            "X, Col index 3 is out of Matrix boundaries [1,2]");
}

TEST_F(TimeAccessTest, StepBackOneSubPeriod) {
  struct Case {
    int year, sub, frequency, year2, sub2;
  } cases[] = {{2000, 1, 4, 1999, 4}, {2000, 3, 4, 2000, 2}, {2000, 1, 1, 1999, 1}, {2000, 1, 12, 1999, 12}};
  for (const Case& c : cases) {
    // Year and sub-period are changed in place. A step back from sub-period 1 goes to the last one
    // of the year before, whose number is the frequency.
    std::int32_t point[2] = {c.year, c.sub};
    EXPECT_EQ(StepToPreviousSubPeriod(point, TimePeriod(1990, 1, 2010, 1, c.frequency)), 1);
    EXPECT_EQ(point[0], c.year2);
    EXPECT_EQ(point[1], c.sub2);
  }
}

TEST_F(TimeAccessTest, ShiftTimePointCountsFromOne) {
  struct Case {
    TimePeriod point;
    // n = 1 is the point itself, so the move is n - 1 sub-periods: quarterly 2000.1 with -4 goes
    // five quarters back to 1998.4, and 6 goes five on to 2001.2.
    int n;
    int year, sub;
  } cases[] = {
      {{2000, 1, 2000, 1, 4}, 0, 1999, 4},   {{2000, 1, 2000, 1, 4}, -4, 1998, 4},
      {{2000, 1, 2000, 1, 4}, 6, 2001, 2},   {{2000, 1, 2000, 1, 4}, 1, 2000, 1},
      {{2000, 1, 2000, 1, 1}, 0, 1999, 1},   {{2000, 12, 2000, 12, 12}, 2, 2001, 1},
      {{2000, 1, 2000, 1, 12}, -1, 1999, 11},
  };
  for (const Case& c : cases) {
    const TimePeriod shifted = ShiftTimePoint(c.point, c.n);
    EXPECT_EQ(shifted.startYear, c.year) << c.n;
    EXPECT_EQ(shifted.startSub, c.sub) << c.n;
    EXPECT_EQ(shifted.frequency, c.point.frequency);
    EXPECT_EQ(shifted.endYear, c.point.endYear);
  }
}

TEST_F(TimeAccessTest, TimePointNumbersRiseByOneAcrossYears) {
  EXPECT_EQ(TimePointNumber(TimePeriod(1995, 1, 1995, 1, 1)), 1995.0);
  for (int f : {4, 12}) {
    double previous = TimePointNumber(TimePeriod(1999, 1, 1999, 1, f));
    for (int k = 1; k < 3 * f; ++k) {
      // k + 1 because ShiftTimePoint counts the point itself as 1. The three years walked cross
      // two year ends, where a wrong number of sub-periods would show as a gap or a repeat.
      const TimePeriod point = ShiftTimePoint(TimePeriod(1999, 1, 1999, 1, f), k + 1);
      const double number = TimePointNumber(point);
      EXPECT_EQ(number, previous + 1) << f << " " << point.startYear << "." << point.startSub;
      previous = number;
    }
  }
}

TEST_F(TimeAccessTest, StatementMatrixPeriodStaysInsideTheStatement) {
  auto x = Series({1990, 1, 2000, 1, 1}, 11);
  Declare("X", tok::MATRIX_NAME);
  Var("X")->StoreValue(VariableValue(x.release()));
  Declare("Y", tok::MATRIX_NAME);
  ProgramNode* root = Parse("Y = X;\nY = 2 + 3;\n");
  ASSERT_EQ(Errors(), 0);
  const auto statements = Statements(root);
  ASSERT_EQ(statements.size(), 2u);
  // A start value unlike X's period, so the checks can tell a written result from an untouched
  // one.
  TimePeriod found(1, 1, 1, 1, 7);
  EXPECT_EQ(FindStatementMatrixPeriod(statements[0], &found), 1);
  EXPECT_EQ(found, TimePeriod(1990, 1, 2000, 1, 1));
  TimePeriod untouched(1, 1, 1, 1, 7);
  // The second statement holds only numbers; finding a period here would mean the search had
  // strayed into the first.
  EXPECT_EQ(FindStatementMatrixPeriod(statements[1], &untouched), 0);
  EXPECT_EQ(untouched, TimePeriod(1, 1, 1, 1, 7));
}

}  // namespace
