#pragma once
// The file-type table: one row for each format that the system's own file
// dialogs offer, with the string that names it (name, filter text, pattern,
// short name, separated by new lines) and whether it can be read and
// written. The type numbers share the document kinds' numbering where the
// two overlap (0, 2, 4, 5, 6, 10, 11); 7, 8 and 9 are the three forms of
// the result file and 12 "all documents".
#include <string>
#include <utility>
#include <vector>

struct DocFileType {
  int type;
  unsigned stringId;
  bool canRead;
  bool canWrite;
  bool hidden;  // a hidden row is left out of every filter list

  // Field 0 to 3 of the row's string; empty when the string has fewer.
  std::string GetTypeString(int field) const;
};

inline constexpr int kFileTypeCount = 13;
inline constexpr int kFileTypeAll = 12;

// Row `type` of the table; null outside 0 to 12.
const DocFileType* FindFileType(int type);

// The pattern of a type ("*.xls"); empty outside the table.
std::string GetFileTypeExtension(int type);
// Which rows share one filter list; -1 for rows that join none (and for
// numbers outside the table).
int GetFileTypeGroup(int type);

// One entry of a file dialog's filter list: the text shown and its pattern.
using FileTypeFilterEntry = std::pair<std::string, std::string>;

// The filter list of an open (open true) or save dialog for a type.
std::vector<FileTypeFilterEntry> FileTypeFilterEntries(bool open, int type);
// The same list as one text in the common-dialog form: text, zero
// character, pattern, zero character, per entry.
std::string BuildFileTypeFilter(bool open, int type);
// The zero-based position of the type's own row in that list; -1 when the
// row is not in it.
int GetFileTypeFilterIndex(int type, bool open);
