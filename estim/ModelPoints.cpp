/*
 * Steps, compares and tests time points, taking the start year and sub-period of a TimePeriod as
 * the point, and builds padded names and message lines for the output.
 */
#include "estim/ModelPoints.h"

#include <algorithm>

#include "lang/OutputLines.h"

int IsPointInPeriod(const TimePeriod& period, const TimePeriod& point) {
  if (period.startYear <= 1) return 0;
  const std::int64_t f = std::max(period.frequency, 1);
  // Counts points from 1: for a quarterly period from 2020 sub 2, the point 2021 sub 1 gives 4 - 2
  // + 1 + 1 = 4.
  const std::int64_t index = (std::int64_t{point.startYear} - period.startYear) * f -
                             std::max(period.startSub, 1) + point.startSub + 1;
  return index >= 1 && index <= period.GetPointCount() ? 1 : 0;
}

TimePeriod FirstPointOf(const TimePeriod& period) {
  // The whole period serves as its first point, since the steps move the start only.
  TimePeriod point = period;
  return point;
}

void StepToNextPoint(TimePeriod& point) {
  // A frequency below 1 counts as yearly, so each step then moves to the next year.
  if (point.startSub < std::max(point.frequency, 1)) {
    ++point.startSub;
  } else {
    ++point.startYear;
    point.startSub = 1;
  }
}

void StepToPreviousPoint(TimePeriod& point) {
  if (point.startSub > 1) {
    --point.startSub;
  } else {
    --point.startYear;
    point.startSub = std::max(point.frequency, 1);
  }
}

bool IsLastPoint(const TimePeriod& period, const TimePeriod& point) {
  // A point past the end counts as last too, which stops a walk that overshoots.
  return PointOrder(point.startYear, point.startSub) >= PointOrder(period.endYear, period.endSub);
}

TimePeriod OnlyThePoint(const TimePeriod& point) {
  return TimePeriod(point.startYear, point.startSub, point.startYear, point.startSub, point.frequency);
}

std::string PaddedName(const std::string& name, int width, int minimum) {
  const int blanks = std::max(width - static_cast<int>(name.size()), minimum);
  return name + std::string(static_cast<std::size_t>(blanks), ' ');
}

void ResourceLine(CEnvironment& env, const std::string& prefix, int id, const std::string& tail) {
  OutputResourceMessage(env, prefix, id, "");
  if (!tail.empty()) OutputText(env, tail);
}
