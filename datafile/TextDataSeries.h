#pragma once
// What the blocks of a text data file leave behind: the series an
// environment of their own read them into, taken out of it with the period
// their writer noted, and the scalars of the file's assignment lines. Both
// readers of the blocks (the one walk over the text and the language's
// compile) end here, so what they load is the same.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/TimePeriod.h"

class CEnvironment;
class Matrix;

struct LoadedSeries {
  LoadedSeries();
  LoadedSeries(LoadedSeries&&) noexcept;
  LoadedSeries& operator=(LoadedSeries&&) noexcept;
  ~LoadedSeries();

  std::string name;
  std::unique_ptr<Matrix> matrix;
  bool scalar = false;
  double value = 0.0;
};

// The period a "//Period: [...]" comment line notes (the writer keeps a
// series' period by it, which the block's time marks alone cannot tell).
std::optional<TimePeriod> ParsePeriodComment(std::string_view line);

// Takes the series the blocks filled out of env, in the order the blocks
// named them; periods holds the noted period by variable key. Blocks whose
// numbers did not fill their rows or period are described in said (one
// output bar line each).
void TakeBlockSeries(CEnvironment& env, const std::map<std::string, TimePeriod>& periods, const std::string& path,
                     std::vector<LoadedSeries>& out, std::vector<std::string>& said);
