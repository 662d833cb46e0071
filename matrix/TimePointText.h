#pragma once
// Moving time periods by sub-periods, printing their points and reading
// periods and points from the texts the user types ("1990", "1990.3").
#include <string>
#include <string_view>

#include "matrix/TimePeriod.h"

// The period moved by n sub-periods (start and end alike, years carried by
// the frequency). A frequency below 1 leaves it unchanged; a yearly period
// moves its years by n and gets sub-periods 1.
TimePeriod ShiftTimePeriod(const TimePeriod& period, int n);

// Text of the n-th point (from 1) of the period: "1990" yearly, "1990.3" for
// 2 to 10 sub-periods a year, "1990.03" / "1990.10" above 10.
std::string FormatTimePoint(const TimePeriod& period, int n);

// The period from start to end, each "year" or "year.sub-period" (sub-period 1
// without a point); the frequency is the larger of the two sub-periods. All
// five fields 0 when either text is empty.
TimePeriod ParseTimePeriod(std::string_view start, std::string_view end);

// One point: start year and sub-period as read from text, end year -1, end
// sub-period 1, frequency 0. All five fields 0 for an empty text.
TimePeriod ParseTimePoint(std::string_view text);
