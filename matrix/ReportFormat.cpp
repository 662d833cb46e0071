/*
 * Cuts report formats into comma fields, reads a field as one or two time points, and keeps the
 * numbered formats of the process. ParseTimeIndexPair takes its field from GetCommaField, and
 * valid field numbers run below CountCommaFields.
 */
#include "matrix/ReportFormat.h"

#include <algorithm>
#include <cstddef>

#include "matrix/TimePointText.h"
#include "util/WhiteSpaceTrim.h"
#include "host/ProcessState.h"

// Empty text counts as one field.
int CountCommaFields(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
}

std::string GetCommaField(std::string_view text, int n) {
  if (n < 0) return {};
  std::size_t start = 0;
  for (int skipped = 0; skipped < n; ++skipped) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  // A trailing comma leaves an empty last field: field 1 of "1980," is "".
  std::size_t end = text.find(',', start);
  if (end == std::string_view::npos) end = text.size();
  return std::string(text.substr(start, end - start));
}

int ParseTimeIndexPair(std::string_view format, int n, TimePeriod& first, TimePeriod& second) {
  const std::string field = GetCommaField(format, n);
  int kind = kReportPoint;
  // For " 1990.4/1980.1" the joint is at 7, giving 1990.4 and 1980.1 after trimming.
  std::size_t joint = field.find('^', 1);
  if (joint != std::string::npos) {
    kind = kReportGrowthPair;
  } else {
    joint = field.find('/', 1);
    if (joint != std::string::npos) kind = kReportRatioPair;
  }
  if (kind == kReportPoint) {
    first = ParseTimePoint(TrimWhiteSpace(field));
    return kind;
  }
  first = ParseTimePoint(TrimWhiteSpace(std::string_view(field).substr(0, joint)));
  second = ParseTimePoint(TrimWhiteSpace(std::string_view(field).substr(joint + 1)));
  return kind;
}

void SetDefaultReportFormats() {
  auto& formats = Process().reportFormats;
  formats.clear();
  formats[0] = "1980,1990,1980^1990,1990/1980";
  formats[1] = "1980.1,1990.4, 1990.4/1980.1";
  formats[2] = "1980,1990/1980,1980^1990";
}

const std::string* FindReportFormat(int n) {
  const auto& formats = Process().reportFormats;
  const auto found = formats.find(n);
  // Points into the table itself, so SetDefaultReportFormats invalidates it.
  return found == formats.end() ? nullptr : &found->second;
}
