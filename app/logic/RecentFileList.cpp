/*
 * Keeps a fixed number of path slots with the newest first, exchanges them with a profile section
 * and shortens paths for display. The constructor sets the length of the vector and later calls
 * keep it: Add shifts entries inside it and Remove refills the end, so each slot keeps its profile
 * entry name. Display text runs from operator[] through AbbreviatePath, which measures in code
 * points, not bytes.
 */
#include "app/logic/RecentFileList.h"

#include <algorithm>
#include <cstdio>

#include "app/logic/Profile.h"
#include "util/TextCase.h"

namespace {

// operator[] returns a reference, so an index out of range needs an object that outlives the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

// Characters (code points) of a UTF-8 text.
int CharCount(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The last n characters of a UTF-8 text.
std::string_view LastChars(std::string_view text, int n) {
  // Counts down only at a byte that starts a character, so the cut never falls inside a multi-byte
  // one.
  std::size_t i = text.size();
  while (i > 0 && n > 0) {
    --i;
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) --n;
  }
  return text.substr(i);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// A negative size becomes 0, as the cast to size_t would otherwise ask for a huge vector.
CRecentFileList::CRecentFileList(int startId, std::string section, std::string entryFormat,
                                 int size, int maxDisplayLength)
    : m_nStart(startId),
      m_strSectionName(std::move(section)),
      m_strEntryFormat(std::move(entryFormat)),
      m_nMaxDisplayLength(maxDisplayLength),
      m_arrNames(static_cast<std::size_t>(std::max(size, 0))) {}

const std::string& CRecentFileList::operator[](int i) const {
  if (i < 0 || i >= GetSize()) return EmptyText();
  return m_arrNames[static_cast<std::size_t>(i)];
}

int CRecentFileList::GetFilledCount() const {
  int n = 0;
  while (n < GetSize() && !m_arrNames[static_cast<std::size_t>(n)].empty()) ++n;
  return n;
}

void CRecentFileList::Add(std::string_view path) {
  if (path.empty() || m_arrNames.empty()) return;
  // Without a match the last slot is the one given up. With A, B, C, adding B shifts only A and
  // gives B, A, C; adding D shifts A and B and loses C.
  std::size_t at = m_arrNames.size() - 1;
  for (std::size_t i = 0; i < m_arrNames.size(); ++i) {
    if (EqualIgnoringCase(m_arrNames[i], path)) {
      at = i;
      break;
    }
  }
  for (std::size_t i = at; i > 0; --i) m_arrNames[i] = std::move(m_arrNames[i - 1]);
  m_arrNames[0] = std::string(path);
}

void CRecentFileList::Remove(int i) {
  if (i < 0 || i >= GetSize()) return;
  m_arrNames.erase(m_arrNames.begin() + i);
  m_arrNames.emplace_back();
}

std::string CRecentFileList::EntryName(int i) const {
  char name[64];
  // Slots count from 0 but entry names from 1, so slot 0 with "File%d" is "File1". The format must
  // take exactly one int.
  std::snprintf(name, sizeof name, m_strEntryFormat.c_str(), i + 1);
  return name;
}

void CRecentFileList::ReadList(Profile& profile) {
  for (int i = 0; i < GetSize(); ++i)
    m_arrNames[static_cast<std::size_t>(i)] =
        profile.GetProfileString(m_strSectionName, EntryName(i), "");
}

void CRecentFileList::WriteList(Profile& profile) const {
  for (int i = 0; i < GetSize(); ++i) {
    const std::string& name = m_arrNames[static_cast<std::size_t>(i)];
    // Removing the entry of an empty slot keeps a path from an earlier, longer list from coming
    // back at the next ReadList.
    if (name.empty())
      profile.RemoveEntry(m_strSectionName, EntryName(i));
    else
      profile.WriteProfileString(m_strSectionName, EntryName(i), name);
  }
}

std::string CRecentFileList::GetDisplayName(int i) const {
  return AbbreviatePath((*this)[i], m_nMaxDisplayLength);
}

// For "C:\aa\bb\c.txt" (14 characters) and a limit of 12, dropping "aa\" gives "C:\...\bb\c.txt"
// with 15, still too long; dropping "bb\" too gives "C:\...\c.txt" with 12, which is returned.
std::string AbbreviatePath(std::string_view path, int maxLength) {
  if (CharCount(path) <= maxLength) return std::string(path);
  // Keep the root ("C:\", "/") and the file name; drop folders after the
  // root until the rest fits behind "...".
  std::size_t nameStart = path.size();
  while (nameStart > 0 && !IsSeparator(path[nameStart - 1])) --nameStart;
  std::string_view name = path.substr(nameStart);
  std::size_t rootEnd = 0;
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]))
    rootEnd = 3;
  else if (!path.empty() && IsSeparator(path[0]))
    rootEnd = 1;
  std::string_view root = path.substr(0, rootEnd);
  std::string_view folders = path.substr(rootEnd, nameStart > rootEnd ? nameStart - rootEnd : 0);
  // Drop leading folders of the folder part one at a time.
  while (!folders.empty()) {
    std::size_t sep = 0;
    while (sep < folders.size() && !IsSeparator(folders[sep])) ++sep;
    folders = sep < folders.size() ? folders.substr(sep + 1) : std::string_view{};
    // The path's own separator follows the dots. nameStart is above 0 here, because the folder
    // part was not empty.
    std::string candidate = std::string(root) + "..." + path[nameStart - 1];
    candidate += folders;
    candidate += name;
    if (CharCount(candidate) <= maxLength) return candidate;
  }
  // When even the bare root does not fit, the name stands alone, and after that only its end: a
  // limit of 10 leaves 7 characters behind the dots.
  if (CharCount(name) <= maxLength) return std::string(name);
  return "..." + std::string(LastChars(name, std::max(maxLength - 3, 0)));
}
