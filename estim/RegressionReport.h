#pragma once
// The number texts of the regression report.
#include <string>

// x with the application's significant digits ("%.nG"); with 0 digits the
// nearest whole number, halves away from zero.
std::string FormatNumberText(double x);
// A statistic of the report: its number, or "n/a" when it could not be
// computed (not finite).
std::string StatisticText(double x);
// The p-value form: trailing zeros kept ("%#.nG").
std::string FormatProbabilityText(double p);
