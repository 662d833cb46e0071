/*
 * Formats the local clock as time and date texts and maps function numbers to routines, passing
 * numbers it does not handle on to the distributions.
 */
#include "eval/BuiltinScalarFunctions.h"

#include <ctime>

#include "eval/DistributionBuiltins.h"
#include "lang/BuiltinFunctionCalls.h"

namespace {

constexpr std::int32_t kNowId = 24;
constexpr std::int32_t kDateId = 25;

std::tm LocalClock() {
  std::time_t now = std::time(nullptr);
  std::tm fields{};
  localtime_r(&now, &fields);
  return fields;
}

std::string Formatted(const char* format, const std::tm& fields) {
  char buffer[256];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  std::size_t length = std::strftime(buffer, sizeof buffer, format, &fields);
  return std::string(buffer, length);
}

}  // namespace

std::string CurrentTimeText() { return Formatted("%X", LocalClock()); }

std::string CurrentDateText() {
  // One clock reading serves all three pieces, so midnight cannot fall between them and mix two
  // dates.
  std::tm fields = LocalClock();
  // The day without a leading zero or blank, as a long date writes it.
  return Formatted("%A, %B ", fields) + std::to_string(fields.tm_mday) + Formatted(", %Y", fields);
}

BuiltinRoutine BuiltinScalarRoutine(std::int32_t id) {
  switch (id) {
    case kNowId: return &CurrentTimeText;
    case kDateId: return &CurrentDateText;
    default: return DistributionRoutine(id);
  }
}

namespace {
const bool kFinderInstalled = [] {
  SetBuiltinRoutineFinder(&BuiltinScalarRoutine);
  return true;
}();
}  // namespace
