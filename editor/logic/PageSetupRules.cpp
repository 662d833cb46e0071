/*
 * Converts margins between twips (1440 to the inch) and the rounded figures of page setup, and
 * places the footer's page number.
 */
#include "editor/logic/PageSetupRules.h"

#include <cmath>

MarginUnit PageSetupUnit(int units) { return MarginUnit{units == 1 ? 2540 : 1000}; }

int RoundToTens(int value) {
  const int sign = value < 0 ? -1 : 1;
  const int magnitude = value * sign;
  return sign * ((magnitude + 5) / 10 * 10);
}

int MarginForDisplay(int twips, MarginUnit unit) {
  const double shown = static_cast<double>(twips) * unit.perInch / 1440.0;
  return RoundToTens(static_cast<int>(std::lround(shown)));
}

int MarginFromDisplay(int originalTwips, int returned, MarginUnit unit) {
  // Without this test rounding would shift an untouched margin: 1000 twips show as 1760 hundredths
  // of a millimetre, which convert back to 998 twips.
  if (returned == MarginForDisplay(originalTwips, unit)) return originalTwips;
  const int rounded = RoundToTens(returned);
  return static_cast<int>(std::lround(static_cast<double>(rounded) * 1440.0 / unit.perInch));
}

double FooterNumberX(double left, double right, double numberWidth, double dateEnd, double gap) {
  const double centred = left / 2 + right / 2 - numberWidth / 2;
  return dateEnd + gap > centred ? dateEnd + gap : centred;
}
