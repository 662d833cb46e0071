/*
 * Builds the readout text of a chart point. For a chart with a matrix, the X value becomes a point
 * number, which is turned into a time label by counting from the period's start; otherwise X is
 * printed as a plain number.
 */
#include "windows/logic/PointReadout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "windows/logic/DisplayNumberText.h"

int PointNumberFromX(double x) {
  if (!std::isfinite(x)) return 0;
  // Limiting to 2e9 keeps the cast below, and the 1 that may be added, inside int.
  if (x > 2e9) x = 2e9;
  if (x < -2e9) x = -2e9;
  const double whole = std::trunc(x);
  return static_cast<int>(whole) + (x - whole >= 0.5 ? 1 : 0);
}

std::string PointTimeLabel(const TimePeriod& period, int n) {
  const int f = period.frequency;
  long long year = period.startYear;
  long long sub = 1;
  if (f <= 1) {
    year = period.startYear + static_cast<long long>(n) - 1;
  } else {
    long long point = n;
    if (point <= 0) {
      // Points before the first: whole years back, then counted forward.
      const long long back = std::llabs(point);
      // Point 0 of a period from 1990.1 with frequency 4: the year drops to 1989, point becomes 4
      // and s is 4, so the year returns to 1990 with sub 0, which the check below turns into
      // 1989.4.
      year -= back / f + 1;
      point = f - back % f;
      // The start sub-period counts from the year moved to.
      long long s = static_cast<long long>(period.startSub) + point - 1;
      year += s / f;
      sub = s % f;
    } else {
      // Point 4 from 1990.3 with frequency 4: s is 6, giving 1991.2.
      long long s = static_cast<long long>(period.startSub) + point - 1;
      year += s / f;
      sub = s % f;
    }
    if (sub == 0) {
      sub = f;
      --year;
    }
  }
  char buffer[64];
  if (f == 0 || f == 1)
    std::snprintf(buffer, sizeof buffer, "%lld", year);
  else
    std::snprintf(buffer, sizeof buffer, "%lld.%lld", year, sub);
  return buffer;
}

std::string ChartPointReadoutText(const PointReadoutInput& input) {
  const std::string value = FormatDecimalPlaces(input.y, input.decimals);
  if (!input.keepsMatrix) return FormatDecimalPlaces(input.x, input.decimals) + ", " + value;
  std::string growth;
  if (input.hasGrowth) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%s=%#.4G)", input.growthCaption.c_str(), input.growth);
    growth = buffer;
  }
  return PointTimeLabel(input.period, PointNumberFromX(input.x)) + ", " + value + " " + growth;
}
