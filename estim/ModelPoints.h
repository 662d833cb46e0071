#pragma once
// Time-point steps of a simulation: the solver walks the points of the
// simulation period one sub-period at a time.
#include <cstdint>
#include <string>

#include "matrix/TimePeriod.h"

// Order key of a point (year, then sub-period).
inline std::int64_t PointOrder(std::int32_t year, std::int32_t sub) { return std::int64_t{year} * 1000 + sub; }

// 1 when the period is set (start year above 1) and the start of point lies
// within it, else 0.
int IsPointInPeriod(const TimePeriod& period, const TimePeriod& point);

// The first point of the period; the end and the frequency stay the period's.
TimePeriod FirstPointOf(const TimePeriod& period);
// Moves the start of point to the next sub-period (sub-period 1 of the next
// year after the last one of a year).
void StepToNextPoint(TimePeriod& point);
// Moves the start of point one sub-period back.
void StepToPreviousPoint(TimePeriod& point);
// True when the start of point is the end of period.
bool IsLastPoint(const TimePeriod& period, const TimePeriod& point);
// The point (a period whose start and end are the point's start).
TimePeriod OnlyThePoint(const TimePeriod& point);

// The name followed by blanks that fill it to width characters, with at
// least minimum blanks.
std::string PaddedName(const std::string& name, int width, int minimum);

class CEnvironment;
// prefix, the string-table text of id (its "%%" printed as "%") and tail
// as it stands: names in the tail are never read as a format.
void ResourceLine(CEnvironment& env, const std::string& prefix, int id, const std::string& tail);
