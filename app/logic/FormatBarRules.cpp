/*
 * Converts between what the format bar's boxes show and the values behind them: sizes in twips,
 * font faces and time points. A typed size goes through SizeTextToTwips and then CheckSizeTwips,
 * which turns the negative codes of the first into an outcome. For the time range,
 * NormaliseTimeRange comes before FormatTimeRange, which prints sub-periods unchecked. The
 * functions keep no state between calls.
 */
#include "app/logic/FormatBarRules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "util/TextCase.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Format(const char* format, int a) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

std::string FormatPoint(int year, int sub, int frequency) {
  char buffer[40];
  if (frequency <= 1) std::snprintf(buffer, sizeof buffer, "%d", year);
  else std::snprintf(buffer, sizeof buffer, "%d.%d", year, sub);
  return buffer;
}

}  // namespace

std::string TwipsToPointString(int twips) {
  if (twips < 0) return {};
  // Ten twips are half a point, and adding 5 rounds to the nearest half: 204 gives 20 and shows
  // "10", 205 gives 21 and shows "10.5".
  const long halfPoints = (static_cast<long>(twips) + 5) / 10;
  char buffer[32];
  if (halfPoints % 2 == 0) std::snprintf(buffer, sizeof buffer, "%ld", halfPoints / 2);
  else std::snprintf(buffer, sizeof buffer, "%.1f", halfPoints * 0.5);
  return buffer;
}

int SizeTextToTwips(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i == text.size()) return kSizeEmpty;
  double points = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, points);
  // A number too large for a double also lands here, as std::from_chars reports it as an error.
  if (error != std::errc() || end == first) return kSizeNotANumber;
  for (const char* p = end; p != last; ++p)
    if (!IsBlank(*p)) return kSizeNotANumber;
  // Returning 0 keeps a negative size apart from the codes -1 and -2; CheckSizeTwips then refuses
  // it as too small.
  if (points < 0) return 0;
  // The limit is tested before the cast because converting a double beyond the range of int is
  // undefined. A typed 10.53 gives 210.6 and is cut to 210.
  const double twips = points * 20.0;
  // Anything past the largest size is refused by CheckSizeTwips alike.
  if (twips >= 2147483647.0) return 2147483647;
  return static_cast<int>(twips);
}

int CheckSizeTwips(int twips) {
  // Both codes are below 20, so they must be sorted out before the range test.
  if (twips == kSizeEmpty) return kSizeEmpty;
  if (twips == kSizeNotANumber) return kSizeNotANumberMessage;
  if (twips < 20 || twips >= 32761) return kSizeOutOfRangeMessage;
  return 0;
}

// Duplicates are judged by the shown text: with 200 listed, 204 is dropped because both read "10".
// The list must already be in ascending order of twips for the insertion point to be right.
void InsertSize(std::vector<SizeEntry>& list, int twips) {
  const std::string text = TwipsToPointString(twips);
  for (const SizeEntry& entry : list)
    if (entry.text == text) return;
  auto at = std::find_if(list.begin(), list.end(), [twips](const SizeEntry& e) { return e.twips > twips; });
  list.insert(at, SizeEntry{text, twips});
}

std::vector<SizeEntry> StandardSizeList() {
  std::vector<SizeEntry> list;
  for (int points : kStandardPointSizes) list.push_back({Format("%d", points), points * 20});
  return list;
}

bool AcceptFace(const FontDesc& face, bool doubleByteSystem) {
  if (face.charSet == 77) return false;
  if (doubleByteSystem && !face.name.empty() && face.name[0] == '@') return false;
  return !face.name.empty();
}

std::vector<FaceEntry> BuildFaceEntries(const std::vector<FontDesc>& faces) {
  std::map<std::string, int> counts;
  // All names are counted before any entry is built, so the first of several equal names gets its
  // suffix too.
  for (const FontDesc& face : faces) ++counts[face.name];
  std::vector<FaceEntry> entries;
  entries.reserve(faces.size());
  for (const FontDesc& face : faces) {
    std::string text = face.name;
    if (counts[face.name] > 1 && !face.script.empty()) text += " (" + face.script + ")";
    entries.push_back({std::move(text), face});
  }
  return entries;
}

int FindFaceEntry(const std::vector<FaceEntry>& entries, const std::string& face, std::uint8_t charSet) {
  const std::string prefix = LowerAscii(face);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The prefix test only narrows the search. "Arial" also lets "Arial Black" through, and the
    // exact, case-sensitive name comparison below rejects it.
    if (LowerAscii(entries[i].text).compare(0, prefix.size(), prefix) != 0) continue;
    const FontDesc& desc = entries[i].desc;
    if (desc.name == face && (charSet == kAnyCharSet || desc.charSet == charSet)) return static_cast<int>(i);
  }
  return -1;
}

TimeRangeTexts FormatTimeRange(const TimeRange& range) {
  TimeRangeTexts texts;
  texts.frequency = Format("%d", range[4]);
  texts.start = FormatPoint(range[0], range[1], range[4]);
  texts.end = FormatPoint(range[2], range[3], range[4]);
  return texts;
}

void NormaliseTimeRange(TimeRange& range) {
  // Sub-periods are compared with the frequency as it came in, before it is raised to 1.
  if (range[1] > range[4]) range[1] = 1;
  if (range[3] > range[4]) range[3] = 1;
  if (range[4] < 1) range[4] = 1;
}

std::vector<std::string> TimeListEntries(int firstYear, int lastYear, int frequency) {
  std::vector<std::string> entries;
  // A range that no sane period reaches is not listed entry by entry.
  if (lastYear < firstYear || lastYear - firstYear > 10000) return entries;
  for (int year = firstYear; year <= lastYear; ++year) {
    if (frequency <= 1) {
      entries.push_back(Format("%d", year));
      continue;
    }
    // Years 1990 to 1991 at frequency 4 give eight entries, "1990.1" to "1991.4".
    for (int sub = 1; sub <= frequency; ++sub) entries.push_back(FormatPoint(year, sub, frequency));
  }
  return entries;
}

void TimeListYears(int projectStart, int projectEnd, int frameStart, int frameEnd, int& firstYear,
                   int& lastYear) {
  // A project start of 0 or less means no start; in a plain minimum it would win over the frame's
  // year.
  firstYear = projectStart <= 0 ? frameStart : std::min(projectStart, frameStart);
  lastYear = std::max(projectEnd, frameEnd);
}

// Text after the digits is ignored, so "12abc" gives 12. A leading plus or a number too large for
// int gives 0.
int LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

bool ApplyTimePointText(const std::string& text, int frequency, int& year, int& subPeriod) {
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    // The part after the point is read as a whole number, not a decimal fraction: "1995.10" means
    // sub-period 10. One outside 1 to the frequency leaves the old value.
    const int sub = LeadingNumber(text.substr(point + 1));
    if (sub >= 1 && sub <= frequency) subPeriod = sub;
  }
  const int typedYear = LeadingNumber(point == std::string::npos ? text : text.substr(0, point));
  // The result covers the year alone; the sub-period may have changed even when this returns
  // false.
  if (typedYear == year) return false;
  year = typedYear;
  return true;
}

bool IsShowDataExpression(const std::string& text) {
  return text.find_first_of("+-*/=?") != std::string::npos && text.find_first_of("(XYItem=") == std::string::npos;
}
