#pragma once
// Growth figures that tips, grids and charts put beside series values, by
// the growth notation option (0 off; 1, 2 growth rate in per cent against the
// previous period / the same period of the year before; 3, 4 ratio; 5, 6
// difference). The application passes its option value.
#include <string>
#include <string_view>

// Growth option from a menu command 33200 to 33206; anything else gives 0.
int GrowthOptionFromCommand(int commandId);

// The growth figure of later against earlier. Option 1: later / earlier x 100
// - 100; option 2: (later / earlier) to the power 1/n, x 100 - 100, where n = -1
// stands for commonFrequency (the frequency of the common time period);
// options 3 and 4: later / earlier; 5 and 6: later - earlier. 0 for options
// 1 to 4 when earlier is 0, for option 2 when n is below 1, and for option 0
// or an unknown option.
double ComputeGrowthRate(int growOption, double earlier, double later, int n, int commonFrequency);

// The option's caption (string 62050 to 62053) followed by a count: 1 for
// options 1, 3 and 5, else n.
std::string GetGrowthRateCaption(int growOption, int n);

// The formula text: "a^b" (options 1, 2), "b/a" (3, 4), "b-a" (5, 6), else empty.
std::string FormatGrowthFormula(int growOption, std::string_view earlier, std::string_view later);
