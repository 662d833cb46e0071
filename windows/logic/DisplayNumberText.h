#pragma once
// Numbers as the windows show them next to data: chart value labels, the
// chart's point readout, information tips and matrix texts.
//
// Whole numbers (0 decimals or digits) round half away from zero on both
// sides of zero: 2.5 is "3", -2.5 is "-3", -2.7 is "-3".
#include <string>

// value with `decimals` digits after the point, rounded half away from
// zero ("2.46" with 1 is "2.5"); below 1 a whole number.
std::string FormatDecimalPlaces(double value, int decimals);

// value with `digits` significant digits in the %#.<digits>G form
// (3.14159 with 4 is "3.142"); below 1 a whole number.
std::string FormatSignificantDigits(double value, int digits);

// The whole number nearest to value, halves away from zero, as text.
std::string FormatWholeNumber(double value);

// A text cut to at most n characters (UTF-8 sequences kept whole).
std::string CutToCharacters(const std::string& text, int n);
