#pragma once
// A most-recent-first list of file paths kept in one profile section as
// "File1", "File2", ... (an empty slot is an empty path). The menus show
// each entry shortened to the list's display length.
#include <string>
#include <string_view>
#include <vector>

class Profile;

class CRecentFileList {
 public:
  CRecentFileList(int startId, std::string section, std::string entryFormat, int size,
                  int maxDisplayLength = 30);

  int GetSize() const { return static_cast<int>(m_arrNames.size()); }
  int GetStartId() const { return m_nStart; }
  const std::string& GetSection() const { return m_strSectionName; }
  // Entry i, empty for an empty slot or an index out of range.
  const std::string& operator[](int i) const;
  // The number of leading entries that are not empty.
  int GetFilledCount() const;
  void SetMaxDisplayLength(int length) { m_nMaxDisplayLength = length; }
  int GetMaxDisplayLength() const { return m_nMaxDisplayLength; }

  // Puts path at the head; an equal entry (compared without regard to
  // case) moves up instead of appearing twice; the last entry drops out
  // when the list is full. An empty path changes nothing.
  void Add(std::string_view path);
  // Removes entry i; the entries after it move up.
  void Remove(int i);

  void ReadList(Profile& profile);
  void WriteList(Profile& profile) const;

  // The entry as a menu shows it: at most the display length in characters
  // (UTF-8), keeping the file name and as much of the folder as fits, with
  // "..." where folders were left out.
  std::string GetDisplayName(int i) const;

 private:
  std::string EntryName(int i) const;

  int m_nStart;
  std::string m_strSectionName;
  std::string m_strEntryFormat;
  int m_nMaxDisplayLength;
  std::vector<std::string> m_arrNames;
};

// Shortens a path to at most maxLength characters as CRecentFileList shows it.
std::string AbbreviatePath(std::string_view path, int maxLength);
