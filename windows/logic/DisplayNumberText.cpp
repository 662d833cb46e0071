/*
 * Turns doubles into display text and cuts texts by character. The fixed-decimal and whole-number
 * forms round the value themselves before printf sees it, while the significant-digit form leaves
 * rounding to printf; both hand requests below 1 digit to the whole-number form.
 */
#include "windows/logic/DisplayNumberText.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Printed(const char* format, int precision, double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, precision, value);
  return buffer;
}

}  // namespace

std::string FormatWholeNumber(double value) {
  if (!std::isfinite(value)) return Printed("%.*f", 0, value);
  double whole = std::round(value);  // halves away from zero
  if (whole == 0) whole = 0;          // no "-0"
  return Printed("%.*f", 0, whole);
}

std::string FormatDecimalPlaces(double value, int decimals) {
  if (decimals < 1) return FormatWholeNumber(value);
  if (decimals > 15) decimals = 15;
  if (!std::isfinite(value)) return Printed("%.*f", decimals, value);
  const double scale = std::pow(10.0, decimals);
  // An exact tie shows why rounding comes first: 0.125 with 2 decimals scales to 12.5, rounds to
  // 13 and prints 0.13, where printf alone may give 0.12.
  double rounded = value;
  // Scaling is exact enough below 1e15; larger numbers keep all their digits.
  if (std::fabs(value * scale) < 1e15) rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;
  return Printed("%.*f", decimals, rounded);
}

std::string FormatSignificantDigits(double value, int digits) {
  if (digits < 1) return FormatWholeNumber(value);
  if (digits > 17) digits = 17;
  // The # flag keeps trailing zeros: 3 with 4 digits is "3.000".
  return Printed("%#.*G", digits, value);
}

std::string CutToCharacters(const std::string& text, int n) {
  if (n <= 0) return {};
  std::size_t i = 0;
  int count = 0;
  while (i < text.size()) {
    if (count == n) return text.substr(0, i);
    ++count;
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text;
}
