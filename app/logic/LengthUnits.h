#pragma once
// The length units of measurement fields (twips, 1440 per inch): the
// display unit is one of entries 0 to 3; entries 4 to 6 are spellings of
// inches accepted when a length is typed.
#include <array>
#include <string>
#include <string_view>

struct LengthUnit {
  int twipsPerUnit;
  int abbreviationId;      // string-table id of the abbreviation
  bool spaceBefore;        // a blank goes between number and abbreviation
  std::string abbreviation;
};

using LengthUnitTable = std::array<LengthUnit, 7>;

// The table with the abbreviations the string table gives ("\"", "cm",
// "pt", "pi", "in", "inch", "inches").
LengthUnitTable LoadUnitNames();

// Reads "2.5cm", "1 inch" or a bare number (in the current unit) as twips,
// rounded half away from zero; false for an empty text or an unknown unit.
bool ParseLengthText(const LengthUnitTable& units, int currentUnit, std::string_view text,
                     int& twips);

// Twips in the current unit with at most maxDecimals decimals, trailing
// zero decimals dropped, then the abbreviation.
std::string FormatLengthText(const LengthUnitTable& units, int currentUnit, int twips,
                             int maxDecimals);
