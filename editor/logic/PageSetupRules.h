#pragma once
// Page margins are kept in twips. Page setup shows them in the user's unit
// (hundredths of a millimetre or thousandths of an inch), rounded to tens;
// a margin the user did not change comes back as the twips it was, so
// confirming an unchanged page setup never moves a margin.
struct MarginUnit {
  int perInch;  // 2540 for hundredths of a millimetre, 1000 for thousandths of an inch
};

// The unit of page setup for the units option (1 metric, else inches).
MarginUnit PageSetupUnit(int units);

// A margin as page setup shows it: converted, then rounded to tens.
int MarginForDisplay(int twips, MarginUnit unit);

// The margin after page setup: the original twips when the shown value
// came back unchanged, else the returned value (rounded to tens) in twips.
int MarginFromDisplay(int originalTwips, int returned, MarginUnit unit);

// Rounds to the nearest multiple of ten (halves away from zero).
int RoundToTens(int value);

// Where the footer's page number starts: centred between the margins, or,
// when the date at the left margin reaches it, one gap after the date's
// end, so the two never overlap.
double FooterNumberX(double left, double right, double numberWidth, double dateEnd, double gap);
