/*
 * Splits a mask list at its semicolons and tests a file name's ending against the parts until one
 * matches.
 */
#include "draw/logic/find/FileMasks.h"

#include "util/TextCase.h"

namespace {

bool MatchOneMask(std::string_view name, std::string_view mask) {
  if (mask.empty() || mask == "*.*") return true;
  // Keeps the dot: "*.txt" becomes ".txt", so "notes.txt" matches and "mytxt" does not.
  if (std::size_t star = mask.find("*."); star != std::string_view::npos) mask = mask.substr(star + 1);
  return name.size() >= mask.size() && EqualIgnoringCase(name.substr(name.size() - mask.size()), mask);
}

}  // namespace

bool MatchFileMask(std::string_view name, std::string_view masks) {
  if (masks.find(';') == std::string_view::npos) return MatchOneMask(name, masks);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = masks.find(';', start);
    if (MatchOneMask(name, masks.substr(start, end == std::string_view::npos ? masks.npos : end - start)))
      return true;
    if (end == std::string_view::npos) return false;
    // After a closing ';' start equals the size, which substr allows; that empty part matches.
    start = end + 1;
  }
}
