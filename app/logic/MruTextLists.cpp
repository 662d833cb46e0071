/*
 * Holds the text histories in memory and copies them to and from the profile. Loading appends to
 * what a list already holds, so a second load repeats its entries. Saving ends the list with an
 * empty value, which is what loading stops at.
 */
#include "app/logic/MruTextLists.h"

#include <algorithm>

#include "app/logic/Profile.h"

namespace {
bool IsList(int n) { return n >= 0 && n < CMruTextLists::kListCount; }
}  // namespace

std::string CMruTextLists::SectionName(int n) { return "MRUTextList" + std::to_string(n); }

std::string CMruTextLists::EntryName(int i) {
  // Entry 0 is the name of code 0: the empty name.
  if (i == 0) return std::string();
  return std::string(1, static_cast<char>(i));
}

const std::vector<std::string>& CMruTextLists::List(int n) const {
  return IsList(n) ? m_lists[static_cast<std::size_t>(n)] : m_none;
}

std::vector<std::string>& CMruTextLists::List(int n) {
  // All invalid list numbers share this fallback, so whatever an earlier caller put into it is
  // dropped first.
  m_none.clear();
  return IsList(n) ? m_lists[static_cast<std::size_t>(n)] : m_none;
}

void CMruTextLists::LoadMRUTextList(Profile& profile, int n) {
  if (!IsList(n)) return;
  const std::string section = SectionName(n);
  std::vector<std::string>& list = m_lists[static_cast<std::size_t>(n)];
  for (int i = 0; i < kMaxReadEntries; ++i) {
    std::string value = profile.GetProfileString(section, EntryName(i), "");
    // A missing entry reads as the empty default, so it ends the list just as the stored end mark
    // does.
    if (value.empty()) break;
    list.push_back(std::move(value));
  }
}

void CMruTextLists::SaveMRUTextList(Profile& profile, int n) const {
  if (!IsList(n)) return;
  const std::string section = SectionName(n);
  const std::vector<std::string>& list = m_lists[static_cast<std::size_t>(n)];
  // Names are one character of code i, so a list can hold at most 255
  // entries before the names run out; the lists never get near that.
  const std::size_t count = std::min<std::size_t>(list.size(), 254);
  for (std::size_t i = 0; i < count; ++i)
    profile.WriteProfileString(section, EntryName(static_cast<int>(i)), list[i]);
  // Entries of a longer list saved earlier stay in the profile behind this mark, but loading never
  // reaches them.
  profile.WriteProfileString(section, EntryName(static_cast<int>(count)), "");
}

bool CMruTextLists::AddMRUText(int n, std::string_view text) {
  if (text.empty() || !IsList(n)) return false;
  std::vector<std::string>& list = m_lists[static_cast<std::size_t>(n)];
  // Removing before inserting moves a known text to the front: adding B to A, B, C gives B, A, C.
  // The length is not limited here.
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.insert(list.begin(), std::string(text));
  return true;
}
