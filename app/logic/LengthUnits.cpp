/*
 * Converts between typed lengths and twips by way of a table of units. LoadUnitNames must fill in
 * the abbreviations first, because parsing matches against them and formatting appends them. Both
 * directions use currentUnit as an unchecked index into the table, so it has to be a valid entry.
 */
#include "app/logic/LengthUnits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
#include "host/StringTable.h"

LengthUnitTable LoadUnitNames() {
  LengthUnitTable units{{{1440, 5226, false, ""}, {568, 5212, true, ""}, {20, 5244, true, ""},
                         {240, 5241, true, ""},   {1440, 5227, false, ""}, {1440, 5228, false, ""},
                         {1440, 5229, false, ""}}};
  for (LengthUnit& unit : units) unit.abbreviation = LoadResourceString(unit.abbreviationId);
  return units;
}

bool ParseLengthText(const LengthUnitTable& units, int currentUnit, std::string_view text,
                     int& twips) {
  std::string s(text);
  if (s.empty()) return false;
  char* end = nullptr;
  float number = std::strtof(s.c_str(), &end);
  // strtof leaves end at the start when it finds no number, so "cm" alone is refused.
  if (end == s.c_str()) return false;
  std::string rest = TrimWhiteSpace(std::string_view(end));
  const LengthUnit* unit = &units[static_cast<std::size_t>(currentUnit)];
  if (!rest.empty()) {
    unit = nullptr;
    for (const LengthUnit& u : units)
      if (!u.abbreviation.empty() && EqualIgnoringCase(rest, u.abbreviation)) {
        unit = &u;
        break;
      }
    if (!unit) return false;
  }
  float value = static_cast<float>(unit->twipsPerUnit) * number;
  // The cast cuts toward zero, so the half is added away from zero first: 2.5 cm is 568 * 2.5 =
  // 1420, and -1.5 becomes -2.
  twips = static_cast<int>(value >= 0 ? value + 0.5f : value - 0.5f);
  return true;
}

std::string FormatLengthText(const LengthUnitTable& units, int currentUnit, int twips,
                             int maxDecimals) {
  const LengthUnit& unit = units[static_cast<std::size_t>(currentUnit)];
  const int u = unit.twipsPerUnit;
  if (maxDecimals < 0) maxDecimals = 0;
  // Digits of |t| / u: the integer part and maxDecimals fraction digits.
  int magnitude = std::abs(twips);
  long long integerPart = magnitude / u;
  int remainder = magnitude % u;
  std::vector<int> digits;
  for (int i = 0; i < maxDecimals; ++i) {
    remainder *= 10;
    digits.push_back(remainder / u);
    remainder %= u;
  }
  // The digits serve to find how many decimals are needed, so rounding has to carry through them.
  // For 1439 twips in inches with two decimals they are 9 and 9 with 1340 left; the carry turns
  // both to 0, no decimals remain and the text is "1" rather than "1.00".
  if (remainder >= u / 2) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (++digits[static_cast<std::size_t>(i)] < 10) break;
      digits[static_cast<std::size_t>(i)] = 0;
    }
    if (i < 0) ++integerPart;
  }
  int decimals = maxDecimals;
  while (decimals > 0 && digits[static_cast<std::size_t>(decimals - 1)] == 0) --decimals;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(twips) / u);
  std::string out = buffer;
  if (unit.spaceBefore) out += ' ';
  out += unit.abbreviation;
  return out;
}
