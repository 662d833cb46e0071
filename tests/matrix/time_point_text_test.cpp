/*
 * Tables of cases drive the shifting, formatting and parsing of time periods, each row independent
 * of the others. A period is written as start year, start sub-period, end year, end sub-period and
 * frequency, the number of sub-periods in a year. Shifting and formatting take such periods, while
 * the two parsers build them from texts like 1990.3.
 */
#include <gtest/gtest.h>

#include "matrix/TimePointText.h"

namespace {

TEST(TimePointTextTest, ShiftMovesStartAndEndAcrossYears) {
  const struct {
    TimePeriod period;
    // Both ends move by n sub-periods and carry into the year at the frequency: 1990.1 by -2 at
    // frequency 4 steps back over 1989.4 to 1989.3.
    int n;
    TimePeriod shifted;
  } cases[] = {
      {{1990, 1, 1990, 4, 4}, -2, {1989, 3, 1990, 2, 4}},
      {{1990, 1, 1990, 4, 4}, 5, {1991, 2, 1992, 1, 4}},
      {{1990, 1, 1990, 4, 4}, 0, {1990, 1, 1990, 4, 4}},
      {{1990, 1, 1990, 4, 4}, -4, {1989, 1, 1989, 4, 4}},
      {{1990, 4, 1991, 4, 4}, 4, {1991, 4, 1992, 4, 4}},
      {{1990, 1, 1990, 1, 4}, -9, {1987, 4, 1987, 4, 4}},
      {{1990, 12, 1991, 6, 12}, 1, {1991, 1, 1991, 7, 12}},
      {{1990, 1, 1990, 12, 12}, -13, {1988, 12, 1989, 11, 12}},
      {{1990, 1, 1995, 1, 1}, -3, {1987, 1, 1992, 1, 1}},
      {{1990, 3, 1995, 2, 1}, 0, {1990, 1, 1995, 1, 1}},  // yearly periods always get sub-periods 1
      {{1990, 2, 1991, 1, 2}, 3, {1992, 1, 1992, 2, 2}},
      {{1990, 1, 1995, 1, 0}, 7, {1990, 1, 1995, 1, 0}},  // undated: unchanged
      {{-1, 1, -1, 1, -3}, 2, {-1, 1, -1, 1, -3}},
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftTimePeriod(c.period, c.n), c.shifted) << c.period.Format() << " by " << c.n;
}

TEST(TimePointTextTest, FormatPrintsTheNthPoint) {
  const struct {
    TimePeriod period;
    // Points count from 1, so n = 3 from 1990.3 at frequency 4 passes 1990.4 and gives 1991.1.
    // Frequency 12 pads the sub-period to two digits; 2 and 4 do not.
    int n;
    const char* text;
  } cases[] = {
      {{1990, 1, 2000, 1, 1}, 1, "1990"},
      {{1990, 1, 2000, 1, 1}, 11, "2000"},
      {{1990, 3, 1992, 4, 4}, 1, "1990.3"},
      {{1990, 3, 1992, 4, 4}, 3, "1991.1"},
      {{1990, 1, 1991, 2, 2}, 2, "1990.2"},
      {{1990, 1, 1991, 12, 12}, 1, "1990.01"},
      {{1990, 1, 1991, 12, 12}, 10, "1990.10"},
      {{1990, 1, 1991, 12, 12}, 13, "1991.01"},
      {{1990, 10, 1991, 12, 12}, 1, "1990.10"},
      {{1990, 9, 1991, 10, 10}, 2, "1990.10"},  // the tenth of ten sub-periods stays in its year
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTimePoint(c.period, c.n), c.text) << c.period.Format() << " n " << c.n;
}

TEST(TimePointTextTest, ParsePeriodTakesFrequencyFromTheLargerSubPeriod) {
  const struct {
    const char* start;
    const char* end;
    // A missing sub-period counts as 1, so 1990.2 to 1992 gets frequency 2. An empty text on
    // either side gives all zeros, whereas abc still reads as year 0.
    TimePeriod period;
  } cases[] = {
      {"1990.1", "1995.4", {1990, 1, 1995, 4, 4}},
      {"1990", "1995", {1990, 1, 1995, 1, 1}},
      {"1990.01", "1995.12", {1990, 1, 1995, 12, 12}},
      {"1990.2", "1992", {1990, 2, 1992, 1, 2}},
      {"1990", "1992.3", {1990, 1, 1992, 3, 3}},
      {" 1990.3x", "1991.1.2", {1990, 3, 1991, 1, 3}},  // leading digits, as atoi reads them
      {"abc", "1990", {0, 1, 1990, 1, 1}},
      {"-5", "+7", {-5, 1, 7, 1, 1}},
      {"99999999999999", "1990", {2147483647, 1, 1990, 1, 1}},
      {"", "1990", {0, 0, 0, 0, 0}},
      {"1990", "", {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseTimePeriod(c.start, c.end), c.period) << c.start << " to " << c.end;
}

TEST(TimePointTextTest, ParsePointGivesOnePointWithoutFrequency) {
  const struct {
    const char* text;
    // The end year stays -1 and the frequency 0, even for 1980.12.
    TimePeriod point;
  } cases[] = {
      {"1980", {1980, 1, -1, 1, 0}},
      {"1980.3", {1980, 3, -1, 1, 0}},
      {"1980.12", {1980, 12, -1, 1, 0}},
      {"x", {0, 1, -1, 1, 0}},
      {"", {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseTimePoint(c.text), c.point) << c.text;
}

}  // namespace
