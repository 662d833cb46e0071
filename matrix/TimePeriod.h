#pragma once
// A span of time points with its frequency (sub-periods per year).
//
// A frequency below 1 means the span is not dated; a start year of -1 means
// the period is unset. Row r (from 1) of a dated matrix is the point r - 1
// sub-periods after the start.
#include <cstdint>
#include <string>

struct TimePeriod {
  std::int32_t startYear = -1;
  std::int32_t startSub = 1;   // 1-based sub-period of the start year
  std::int32_t endYear = -1;
  std::int32_t endSub = 1;
  std::int32_t frequency = 0;  // 1 yearly, 4 quarterly, 12 monthly, < 1 undated

  TimePeriod() = default;
  TimePeriod(std::int32_t sy, std::int32_t ss, std::int32_t ey, std::int32_t es,
             std::int32_t f)
      : startYear(sy), startSub(ss), endYear(ey), endSub(es), frequency(f) {}

  // "[%d.%d To %d.%d #%d]", or "[%d To %d]" when the frequency is 1.
  std::string Format() const;
  // "[%d.%d]" of the start, or "[%d]" of the start year when the frequency is 0 or 1.
  std::string FormatStart() const;
  // "[%d]" of the end year when the frequency is 1, else "[%d.%d]".
  std::string FormatEnd() const;
  // The start point without brackets: "%d.%d", or "%d" when the frequency is 0 or 1.
  std::string FormatStartLabel() const;
  // The end point without brackets: "%d.%d", or "%d" when the frequency is 0 or 1.
  std::string FormatEndLabel() const;

  // (end year - start year) x frequency - start sub-period + end sub-period + 1,
  // a frequency below 1 counting as 1.
  std::int32_t GetPointCount() const;
  // The same count in 64 bits, where it cannot overflow: readers and size
  // checks use it on periods that may be far too long for GetPointCount.
  std::int64_t GetPointCount64() const;

  // 1 when all five fields equal the given ones, else 0.
  int IsEqual(std::int32_t sy, std::int32_t ss, std::int32_t ey, std::int32_t es,
              std::int32_t f) const;
  // 1 when any of the five fields differs, else 0.
  int IsDifferent(const TimePeriod& other) const;
  // True when start year, start sub-period, end year and end sub-period are
  // equal (the frequency is not compared).
  bool IsSameSpan(const TimePeriod& other) const;

  bool operator==(const TimePeriod& other) const = default;
};

// Widens target so that it covers other. An other period with any field
// below 1 changes nothing; an unset target takes other whole (a single
// point of a frequency above 36 becomes the yearly period ending at year
// number frequency); a set target keeps its frequency and takes the earlier
// start and the later end.
void MergeTimePeriod(TimePeriod& target, const TimePeriod& other);
