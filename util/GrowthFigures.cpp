/*
 * Maps a menu command to a growth option and gives the figure, caption and formula text for an
 * option. The figure, caption and formula each choose by their own switch, so a new option needs a
 * case in all three as well as a higher kLastGrowthOption. No state is kept between calls.
 */
#include "util/GrowthFigures.h"

#include <cmath>

#include "host/StringTable.h"

namespace {

constexpr int kFirstGrowthCommand = 33200;
constexpr int kLastGrowthOption = 6;

int CaptionStringId(int growOption) {
  switch (growOption) {
    case 1:
    case 2:
      return 62051;  // growth
    case 3:
    case 4:
      return 62052;  // ratio
    case 5:
    case 6:
      return 62053;  // difference
    default:
      return 62050;  // off
  }
}

}  // namespace

int GrowthOptionFromCommand(int commandId) {
  // 33203 gives 3; 33207 gives 7, which is out of range and becomes 0.
  const int option = commandId - kFirstGrowthCommand;
  return (option >= 0 && option <= kLastGrowthOption) ? option : 0;
}

double ComputeGrowthRate(int growOption, double earlier, double later, int n, int commonFrequency) {
  switch (growOption) {
    case 1:
      if (earlier == 0.0) return 0.0;
      return later / earlier * 100.0 - 100.0;
    case 2: {
      if (earlier == 0.0) return 0.0;
      const int periods = n == -1 ? commonFrequency : n;
      // Tested after the replacement of -1, so a common frequency below 1 is caught too.
      if (periods < 1) return 0.0;
      // From 100 to 121 over 2 periods: the root of 1.21 is 1.1, giving 10 per cent.
      return std::pow(later / earlier, 1.0 / periods) * 100.0 - 100.0;
    }
    case 3:
    case 4:
      if (earlier == 0.0) return 0.0;
      return later / earlier;
    case 5:
    case 6:
      return later - earlier;
    default:
      return 0.0;
  }
}

std::string GetGrowthRateCaption(int growOption, int n) {
  const bool againstPrevious = growOption == 1 || growOption == 3 || growOption == 5;
  const int count = againstPrevious ? 1 : n;
  return LoadResourceString(CaptionStringId(growOption)) + std::to_string(count);
}

std::string FormatGrowthFormula(int growOption, std::string_view earlier, std::string_view later) {
  std::string a(earlier);
  std::string b(later);
  switch (growOption) {
    case 1:
    case 2:
      return a + "^" + b;
    case 3:
    case 4:
      return b + "/" + a;
    case 5:
    case 6:
      return b + "-" + a;
    default:
      return {};
  }
}
