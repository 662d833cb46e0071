#pragma once
// The four text history lists of the application, most recent first:
// 0 search texts, 1 and 2 the further fields of the find-in-files dialog,
// 3 the addresses of the web page view. In the profile, list n is the
// section "MRUTextList<n>"; entry i is named by the one-character text whose
// character has the code i (entry 0 is therefore the empty name, the
// section's default value), and an empty value after the last entry ends
// the list.
#include <array>
#include <string>
#include <string_view>
#include <vector>

class Profile;

class CMruTextLists {
 public:
  static constexpr int kListCount = 4;
  // Entries read back at most: a longer list is written whole, only its
  // head comes back.
  static constexpr int kMaxReadEntries = 21;

  // Appends the stored entries of list n to the list.
  void LoadMRUTextList(Profile& profile, int n);
  // Writes list n, then the empty value that ends it.
  void SaveMRUTextList(Profile& profile, int n) const;
  // Puts text at the head of list n; equal entries (exact comparison) are
  // removed first. An empty text does nothing. False when nothing changed
  // because the text was empty or n is no list.
  bool AddMRUText(int n, std::string_view text);

  const std::vector<std::string>& List(int n) const;
  std::vector<std::string>& List(int n);

  // The profile section and entry names of the lists.
  static std::string SectionName(int n);
  static std::string EntryName(int i);

 private:
  std::array<std::vector<std::string>, kListCount> m_lists;
  std::vector<std::string> m_none;
};
