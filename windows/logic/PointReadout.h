#pragma once
// The text that a chart shows for the point under the mouse pointer: the
// time point (or X value), the value and, with the growth notation, the
// growth figure read from the second Y axis.
#include <string>

#include "matrix/TimePeriod.h"

// The number of the point nearest to an X value: its whole part, plus 1
// from a half on.
int PointNumberFromX(double x);

// The time label of point n (from 1, may be 0 or below) of a period:
// "%d.%d", or "%d" for frequencies 0 and 1.
std::string PointTimeLabel(const TimePeriod& period, int n);

struct PointReadoutInput {
  double x = 0;
  double y = 0;
  // The chart keeps a matrix: its (possibly cut) period labels the point.
  bool keepsMatrix = false;
  TimePeriod period;
  // The growth figure of the second group at the pointer, when shown.
  bool hasGrowth = false;
  std::string growthCaption;
  double growth = 0;
  // The program-wide number of decimal places.
  int decimals = 2;
};

// "%s, %s %s" (point, value, growth text) for a chart of a matrix, else
// "%s, %s" (x, value).
std::string ChartPointReadoutText(const PointReadoutInput& input);
