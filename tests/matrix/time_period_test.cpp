/*
 * Checks TimePeriod, which holds a start and an end, each as year and sub-period, and a frequency:
 * its texts, point counts and comparisons, and the merging of one period into another. Most
 * results depend on the frequency, where 1 means years without sub-periods, so the tests walk
 * tables of periods that differ in it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "matrix/TimePeriod.h"

namespace {

struct FormatCase {
  TimePeriod period;
  const char* full;
  const char* start;
  const char* end;
  const char* startLabel;
  const char* endLabel;
};

TEST(TimePeriodFormat, TextsByFrequency) {
  // Frequency 1 leaves out the sub-periods and the # part. The default period with frequency 0 is
  // mixed: the full text and the end text show the sub-period, while the start text and both
  // labels do not.
  const FormatCase cases[] = {
      {{2000, 1, 2003, 4, 4}, "[2000.1 To 2003.4 #4]", "[2000.1]", "[2003.4]", "2000.1", "2003.4"},
      {{1990, 1, 2000, 1, 1}, "[1990 To 2000]", "[1990]", "[2000]", "1990", "2000"},
      {{1995, 3, 1996, 11, 12}, "[1995.3 To 1996.11 #12]", "[1995.3]", "[1996.11]", "1995.3",
       "1996.11"},
      {TimePeriod(), "[-1.1 To -1.1 #0]", "[-1]", "[-1.1]", "-1", "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    EXPECT_EQ(c.period.Format(), c.full);
    EXPECT_EQ(c.period.FormatStart(), c.start);
    EXPECT_EQ(c.period.FormatEnd(), c.end);
    EXPECT_EQ(c.period.FormatStartLabel(), c.startLabel);
    EXPECT_EQ(c.period.FormatEndLabel(), c.endLabel);
  }
}

TEST(TimePeriodPoints, CountsWithFrequencyAtLeastOne) {
  // The count is years apart times frequency, plus sub-periods apart, plus 1: 1990.3 to 1992.2 at
  // frequency 4 gives 2 * 4 + 2 - 3 + 1 = 8. Frequencies 0 and -1 count as 1, so years 5 to 9 give
  // 5.
  const struct {
    TimePeriod period;
    int count;
  } cases[] = {
      {{2000, 1, 2003, 4, 4}, 16},
      {{1990, 1, 2000, 1, 1}, 11},
      {{1990, 3, 1992, 2, 4}, 8},
      {{1995, 12, 1996, 1, 12}, 2},
      {TimePeriod(), 1},
      {{5, 1, 9, 1, -1}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period.Format());
    EXPECT_EQ(c.period.GetPointCount(), c.count);
    EXPECT_EQ(c.period.GetPointCount64(), c.count);
  }
}

// Periods read from files may span more points than 32 bits hold: the wide
// count stays exact at the field extremes while the narrow one keeps its
// wrapped value.
TEST(TimePeriodPoints, WideCountIsExactWhereTheNarrowOneWraps) {
  // The first count is 2147483647 * 12 + 1 = 25769803765. That is 11 short of six times 2 to the
  // power 32, so its low 32 bits read as -11.
  const struct {
    TimePeriod period;
    std::int64_t wide;
    std::int32_t narrow;
  } cases[] = {
      {{0, 1, INT32_MAX, 1, 12}, 25769803765LL, -11},
      {{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX}, -9223372030412324864LL, INT32_MIN},
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX}, 9223372034707292161LL,
       INT32_MIN + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period.Format());
    EXPECT_EQ(c.period.GetPointCount64(), c.wide);
    EXPECT_EQ(c.period.GetPointCount(), c.narrow);
  }
}

TEST(TimePeriodCompare, EqualDifferentAndSameSpan) {
  const TimePeriod quarterly(2000, 1, 2003, 4, 4);
  EXPECT_EQ(quarterly.IsEqual(2000, 1, 2003, 4, 4), 1);
  EXPECT_EQ(quarterly.IsEqual(2000, 1, 2003, 4, 12), 0);
  EXPECT_EQ(quarterly.IsDifferent(TimePeriod(2000, 1, 2003, 4, 4)), 0);
  EXPECT_EQ(quarterly.IsDifferent(TimePeriod(2000, 1, 2003, 3, 4)), 1);
  // IsSameSpan leaves the frequency out, unlike IsEqual above.
  EXPECT_TRUE(quarterly.IsSameSpan(TimePeriod(2000, 1, 2003, 4, 12)));
  EXPECT_FALSE(quarterly.IsSameSpan(TimePeriod(2000, 2, 2003, 4, 4)));
}

struct MergeCase {
  const char* what;
  TimePeriod target;
  TimePeriod other;
  TimePeriod expected;
};

TEST(MergeTimePeriod, WidensTheTarget) {
  const TimePeriod unset(-1, 1, -1, 1, 1);
  // The year -1 marks an unset target. A start sub-period of 0 or a frequency of 0 in the other
  // period discards it as a whole, even its later end in 2010. One point at frequency 50 is taken
  // as 50 points and becomes years 1 to 50 at frequency 1, whereas a range keeps its 50.
  const MergeCase cases[] = {
      {"unset takes the other", unset, {2001, 1, 2005, 4, 4}, {2001, 1, 2005, 4, 4}},
      {"earlier start kept end", {2001, 1, 2005, 4, 4}, {1999, 3, 2002, 1, 4}, {1999, 3, 2005, 4, 4}},
      {"later end", {2001, 1, 2005, 4, 4}, {2003, 1, 2007, 2, 4}, {2001, 1, 2007, 2, 4}},
      {"inside changes nothing", {2001, 1, 2005, 4, 4}, {2002, 1, 2003, 2, 4}, {2001, 1, 2005, 4, 4}},
      {"zero sub-period ignored", {2001, 1, 2005, 4, 4}, {1990, 0, 2010, 1, 4}, {2001, 1, 2005, 4, 4}},
      {"undated other ignored", unset, {1990, 1, 2000, 1, 0}, unset},
      {"single point of a high frequency", unset, {1, 1, 1, 1, 50}, {1, 1, 50, 1, 1}},
      {"range of a high frequency", unset, {1, 1, 2, 1, 50}, {1, 1, 2, 1, 50}},
      {"zero frequency becomes 1", {1990, 1, 1995, 1, 0}, {1992, 1, 1993, 1, 1}, {1990, 1, 1995, 1, 1}},
      {"yearly target widened", {1990, 1, 1995, 1, 1}, {1985, 1, 2001, 1, 1}, {1985, 1, 2001, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TimePeriod target = c.target;
    MergeTimePeriod(target, c.other);
    // The texts make a failure readable; the comparison after them is needed because yearly texts
    // omit the sub-periods.
    EXPECT_EQ(target.Format(), c.expected.Format());
    EXPECT_EQ(target, c.expected);
  }
}

}  // namespace
