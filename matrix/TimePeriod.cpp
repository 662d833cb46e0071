/*
 * Prints, measures, compares and merges spans of time points. The length check and the merge
 * calculate in 64 bits, because years and frequencies read from outside can exceed what 32-bit
 * products hold.
 */
#include "matrix/TimePeriod.h"


#include "util/FormatText.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"

std::string TimePeriod::Format() const {
  // A frequency of 0 takes the long form too, so a default period prints as "[-1.1 To -1.1 #0]".
  if (frequency == 1) return FormatText("[%d To %d]", startYear, endYear);
  return FormatText("[%d.%d To %d.%d #%d]", startYear, startSub, endYear, endSub, frequency);
}

std::string TimePeriod::FormatStart() const {
  if (frequency == 0 || frequency == 1) return FormatText("[%d]", startYear);
  return FormatText("[%d.%d]", startYear, startSub);
}

std::string TimePeriod::FormatEnd() const {
  if (frequency == 1) return FormatText("[%d]", endYear);
  return FormatText("[%d.%d]", endYear, endSub);
}

std::string TimePeriod::FormatStartLabel() const {
  if (frequency == 0 || frequency == 1) return FormatText("%d", startYear);
  return FormatText("%d.%d", startYear, startSub);
}

std::string TimePeriod::FormatEndLabel() const {
  if (frequency == 0 || frequency == 1) return FormatText("%d", endYear);
  return FormatText("%d.%d", endYear, endSub);
}

std::int64_t TimePeriod::GetPointCount64() const {
  const std::int64_t f = frequency < 1 ? 1 : frequency;
  // The cast on endYear carries the whole expression into 64 bits. Quarterly 1990.3 to 1992.2
  // gives 2 x 4 - 3 + 2 + 1 = 8 points. A default period gives 1, so the count does not tell
  // whether a period is set.
  return (static_cast<std::int64_t>(endYear) - startYear) * f - startSub + endSub + 1;
}

std::int32_t TimePeriod::GetPointCount() const {
  return static_cast<std::int32_t>(GetPointCount64());
}

bool CheckPeriodLength(const TimePeriod& period) {
  const std::int64_t count = period.GetPointCount64();
  // Only the upper bound is checked: a count of zero or below, from an end before the start,
  // passes as well.
  if (count <= kMaxPeriodPoints) return true;
  RaiseError("Time period too long: %s spans %lld points, more than %lld", period.Format().c_str(),
             static_cast<long long>(count), static_cast<long long>(kMaxPeriodPoints));
  return false;
}

int TimePeriod::IsEqual(std::int32_t sy, std::int32_t ss, std::int32_t ey, std::int32_t es,
                        std::int32_t f) const {
  return startYear == sy && startSub == ss && endYear == ey && endSub == es && frequency == f
             ? 1
             : 0;
}

int TimePeriod::IsDifferent(const TimePeriod& other) const { return *this == other ? 0 : 1; }

bool TimePeriod::IsSameSpan(const TimePeriod& other) const {
  return startYear == other.startYear && startSub == other.startSub &&
         endYear == other.endYear && endSub == other.endSub;
}

void MergeTimePeriod(TimePeriod& target, const TimePeriod& other) {
  const std::int64_t Y = other.startYear, S = other.startSub, E = other.endYear,
                     T = other.endSub, F = other.frequency;
  if (Y < 1 || S < 1 || E < 1 || T < 1 || F < 1) return;

  if (target.startYear == -1) {
    // For example 1.1 To 1.1 #40 is one point, and an unset target becomes the years 1 to 40.
    const bool singlePoint = (E - Y) * F - S + T + 1 == 1;
    if (F > 36 && singlePoint)
      target = TimePeriod(other.startYear, other.startSub, other.frequency, other.endSub, 1);
    else
      target = other;
    return;
  }

  const auto atLeastOne = [](std::int64_t v) { return v < 1 ? std::int64_t{1} : v; };
  const std::int64_t f = atLeastOne(target.frequency);
  const std::int64_t s = atLeastOne(target.startSub);
  const std::int64_t t = atLeastOne(target.endSub);
  // The distance is in sub-periods of the target: from 1990.3 at frequency 4, a start of 1990.1
  // gives 0 x 4 + (1 - 3) = -2 and replaces it.
  if ((Y - target.startYear) * f + (S - s) < 0) {
    target.startYear = other.startYear;
    target.startSub = other.startSub;
  }
  if ((E - target.endYear) * f + (T - t) > 0) {
    target.endYear = other.endYear;
    target.endSub = other.endSub;
  }
  // An undated target that was already set leaves here with frequency 1.
  for (std::int32_t* field : {&target.startYear, &target.startSub, &target.endYear,
                              &target.endSub, &target.frequency})
    if (*field < 1) *field = 1;
}
