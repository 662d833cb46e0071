/*
 * Splits the index into lines, finds the count, then reads names directly or after a shared
 * period, depending on the layout.
 */
#include "datafile/numbrook/NumbrookIndex.h"

#include "util/WhiteSpaceTrim.h"
#include "datafile/numbrook/NumbrookText.h"

bool ParseNumbrookIndex(std::string_view text, NumbrookIndex& index) {
  index = NumbrookIndex();
  const std::vector<std::string> lines = SplitTextLines(text);
  std::size_t at = 0;
  bool found = false;
  for (; at < lines.size(); ++at) {
    // Only blank lines up to the count matter: "", "12" means 12 multi records.
    if (TrimWhiteSpace(lines[at]).empty()) index.multi = true;
    const std::int32_t number = LeadingInteger(lines[at]);
    // Zero also means "no number", so a count of 0 is passed over.
    if (number != 0) {
      index.count = number;
      found = true;
      ++at;
      break;
    }
  }
  if (!found || index.count < 0) return false;
  if (!index.multi) {
    index.names.assign(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end());
    return true;
  }
  while (at < lines.size() && LeadingInteger(lines[at]) <= 0) ++at;
  // Start year, end year, start sub-period and frequency must all be present.
  if (at + 4 > lines.size()) return false;
  index.startYear = LeadingInteger(lines[at]);
  index.endYear = LeadingInteger(lines[at + 1]);
  index.startSub = LeadingInteger(lines[at + 2]);
  index.frequency = LeadingInteger(lines[at + 3]);
  if (index.startSub == 0) index.startSub = 1;
  if (index.frequency == 0) index.frequency = 1;
  for (at += 4; at < lines.size(); ++at) {
    std::string name = TrimWhiteSpace(lines[at]);
    if (!name.empty()) index.names.push_back(std::move(name));
  }
  return true;
}
