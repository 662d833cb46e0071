// The chart's point readout: the point nearest to an X value, its time
// label (also before the first point), and the readout text.
#include <gtest/gtest.h>

#include "windows/logic/PointReadout.h"

namespace {

// Follows an X value to the status text in three steps: point number, time label, full text.
// Halves round up above zero (1.5 gives 2), while the negative cases drop the fraction: -0.7 gives
// 0 and -1.2 gives -1.
TEST(PointReadout, PointNumbersRoundFromTheHalf) {
  const struct {
    double x;
    int n;
  } cases[] = {{1.0, 1}, {1.49, 1}, {1.5, 2}, {2.7, 3}, {0.2, 0}, {-0.7, 0}, {-1.2, -1}};
  for (const auto& c : cases) EXPECT_EQ(PointNumberFromX(c.x), c.n) << c.x;
}

// Point 1 is the first period, so 0 is the one before it: 1989.4 for quarters from 1990.1, and -4
// reaches back to 1988.4.
TEST(PointReadout, TimeLabelsCountSubPeriodsAcrossYears) {
  const TimePeriod quarterly(1990, 1, 1995, 4, 4);
  const TimePeriod fromThird(1990, 3, 1995, 4, 4);
  const TimePeriod yearly(1990, 1, 1999, 1, 1);
  const TimePeriod monthly(1990, 1, 1999, 12, 12);
  const struct {
    const TimePeriod* period;
    int n;
    const char* label;
  } cases[] = {
      {&quarterly, 1, "1990.1"}, {&quarterly, 4, "1990.4"}, {&quarterly, 5, "1991.1"},
      {&quarterly, 0, "1989.4"}, {&quarterly, -1, "1989.3"}, {&quarterly, -4, "1988.4"},
      {&fromThird, 3, "1991.1"}, {&fromThird, 0, "1990.2"}, {&yearly, 3, "1992"},
      {&yearly, 0, "1989"},      {&monthly, 12, "1990.12"}, {&monthly, 13, "1991.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(PointTimeLabel(*c.period, c.n), c.label) << c.n;
}

TEST(PointReadout, TextOfAMatrixChartAndOfAPlainOne) {
  PointReadoutInput input;
  input.x = 2.6;
  input.y = -2.75;
  input.decimals = 1;
  EXPECT_EQ(ChartPointReadoutText(input), "2.6, -2.8");
  // With a matrix the X value 2.6 becomes point 3 and so 1990.3. The growth part below keeps three
  // decimals whatever decimals says.
  input.keepsMatrix = true;
  input.period = TimePeriod(1990, 1, 1995, 4, 4);
  EXPECT_EQ(ChartPointReadoutText(input), "1990.3, -2.8 ");
  input.hasGrowth = true;
  input.growthCaption = "增长1";
  input.growth = 3.14159;
  EXPECT_EQ(ChartPointReadoutText(input), "1990.3, -2.8 (增长1=3.142)");
  input.decimals = 0;
  EXPECT_EQ(ChartPointReadoutText(input), "1990.3, -3 (增长1=3.142)");
}

}  // namespace
