#pragma once
// The index text of a data set of Numbrook: the number of records
// and their series names, in one of two layouts. The single layout names
// 1180-byte records after its count line; the multi layout (an empty line
// before the count) gives one period for all series, then the names of its
// 488-byte records.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct NumbrookIndex {
  bool multi = false;
  std::int64_t count = 0;
  // Single layout: the lines after the count line as they stand (one per
  // record, possibly fewer). Multi layout: the non-blank lines after the
  // period, trimmed.
  std::vector<std::string> names;
  // The shared period of the multi layout (sub-period and frequency 0 read as 1).
  std::int32_t startYear = 0;
  std::int32_t endYear = 0;
  std::int32_t startSub = 1;
  std::int32_t frequency = 1;
};

// Parses the index text. False when no count line is found, the count is
// negative, or the multi layout's period is missing.
bool ParseNumbrookIndex(std::string_view text, NumbrookIndex& index);
