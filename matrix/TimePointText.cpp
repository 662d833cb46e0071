#include "matrix/TimePointText.h"

#include <cstdint>
#include <limits>

#include "util/WhiteSpaceTrim.h"

namespace {

// Leading white space, an optional sign and digits, as atoi reads them;
// 0 when no digit follows. Out-of-range values stop at the int limits.
int ReadLeadingInt(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsWhiteSpaceChar(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
  std::int64_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int>(-value);
  return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(value);
}

struct YearAndSub {
  int year = 0;
  int sub = 1;
};

// "year" or "year.sub-period".
YearAndSub ReadPoint(std::string_view text) {
  YearAndSub point;
  std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) {
    point.year = ReadLeadingInt(text);
  } else {
    point.year = ReadLeadingInt(text.substr(0, dot));
    point.sub = ReadLeadingInt(text.substr(dot + 1));
  }
  return point;
}

// Moves year.sub by n sub-periods; the sub-period ends within 1..frequency.
void ShiftPoint(std::int32_t& year, std::int32_t& sub, int n, std::int32_t frequency) {
  const std::int64_t moved = std::int64_t{sub} + n;
  std::int64_t q = moved / frequency;
  std::int64_t r = moved % frequency;
  if (r <= 0) {
    r += frequency;
    q -= 1;
  }
  year = static_cast<std::int32_t>(year + q);
  sub = static_cast<std::int32_t>(r);
}

}  // namespace

TimePeriod ShiftTimePeriod(const TimePeriod& period, int n) {
  TimePeriod shifted = period;
  if (period.frequency < 1) return shifted;
  if (period.frequency == 1) {
    shifted.startYear = static_cast<std::int32_t>(std::int64_t{period.startYear} + n);
    shifted.endYear = static_cast<std::int32_t>(std::int64_t{period.endYear} + n);
    shifted.startSub = 1;
    shifted.endSub = 1;
    return shifted;
  }
  if (n == 0) return shifted;
  ShiftPoint(shifted.startYear, shifted.startSub, n, period.frequency);
  ShiftPoint(shifted.endYear, shifted.endSub, n, period.frequency);
  return shifted;
}

std::string FormatTimePoint(const TimePeriod& period, int n) {
  const TimePeriod point = ShiftTimePeriod(period, n - 1);
  // Year and sub-period are printed as integers: the decimal reading
  // year + sub x 0.1 (or x 0.01) would carry the tenth of ten sub-periods
  // (or the hundredth of more) into the next year.
  if (point.frequency <= 1) return std::to_string(point.startYear);
  std::string sub = std::to_string(point.startSub);
  if (point.frequency > 10 && point.startSub >= 0 && point.startSub < 10) sub.insert(0, 1, '0');
  return std::to_string(point.startYear) + "." + sub;
}

TimePeriod ParseTimePeriod(std::string_view start, std::string_view end) {
  if (start.empty() || end.empty()) return TimePeriod(0, 0, 0, 0, 0);
  const YearAndSub first = ReadPoint(start);
  const YearAndSub last = ReadPoint(end);
  const int frequency = first.sub > last.sub ? first.sub : last.sub;
  return TimePeriod(first.year, first.sub, last.year, last.sub, frequency);
}

TimePeriod ParseTimePoint(std::string_view text) {
  if (text.empty()) return TimePeriod(0, 0, 0, 0, 0);
  const YearAndSub point = ReadPoint(text);
  return TimePeriod(point.year, point.sub, -1, 1, 0);
}
