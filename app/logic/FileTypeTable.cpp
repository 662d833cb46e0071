/*
 * Holds the fixed table of file types and derives the dialog filter lists from it. SelectedRows
 * picks the rows for a type and a direction, and both the list and the index lookup go through it,
 * so a position always refers to the list built with the same arguments. The texts are cut from
 * resource strings on each request.
 */
#include "app/logic/FileTypeTable.h"

#include "host/StringTable.h"

namespace {

// The rows, row index = type number. Type 3 (Numbrook data)
// has a string of its own that names its own extension, .dnb.
constexpr DocFileType kFileTypes[kFileTypeCount] = {
    {0, 61457, true, true, false},  {1, 61458, true, true, false},  {2, 61459, true, true, false},
    {3, 61461, true, true, false},  {4, 5247, true, true, false},   {5, 5255, true, true, false},
    {6, 61465, true, true, false},  {7, 61503, true, true, false},  {8, 61502, true, true, false},
    {9, 61501, true, true, false},  {10, 61460, true, true, false}, {11, 61446, true, true, false},
    {12, 5202, true, false, false},
};

// The selection that both the filter list and its index make.
std::vector<int> SelectedRows(bool open, int type) {
  // Rows come out in table order. Opening type 4 gives 1, 3, 4, 5, 10, 12, since types 4 and 5
  // also take the rows without a group; saving it gives 4, 5.
  std::vector<int> rows;
  const int group = GetFileTypeGroup(type);
  const int last = open ? kFileTypeCount : kFileTypeCount - 1;
  for (int row = 0; row < last; ++row) {
    const DocFileType& entry = kFileTypes[row];
    const int rowGroup = GetFileTypeGroup(row);
    bool taken = rowGroup == group;
    if (open && rowGroup == -1 && (type == 4 || type == 5)) taken = true;
    if (!taken || entry.hidden) continue;
    if (open ? entry.canRead : entry.canWrite) rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::string DocFileType::GetTypeString(int field) const {
  const std::string text = LoadResourceString(static_cast<int>(stringId));
  std::size_t start = 0;
  // Skips one line end per field: in "A\nB\nC", field 1 starts at index 2 and yields "B".
  for (int i = 0; i < field; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  if (field < 0) return {};
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The index is the type number, so a new row must keep the table in type order.
const DocFileType* FindFileType(int type) {
  return type >= 0 && type < kFileTypeCount ? &kFileTypes[type] : nullptr;
}

std::string GetFileTypeExtension(int type) {
  const DocFileType* row = FindFileType(type);
  return row ? row->GetTypeString(2) : std::string();
}

int GetFileTypeGroup(int type) {
  switch (type) {
    case 0: return 0;
    case 2: return 1;
    case 4:
    case 5: return 2;
    case 6: return 8;
    case 7:
    case 8:
    case 9: return 3;
    case 11: return 5;
    default: return -1;
  }
}

std::vector<FileTypeFilterEntry> FileTypeFilterEntries(bool open, int type) {
  // This type gets one fixed entry and never reaches the table, which is why
  // GetFileTypeFilterIndex returns -1 for it.
  if (type == kFileTypeAll) return {{"All Files (*.*)", "*.*"}};
  std::vector<FileTypeFilterEntry> entries;
  for (int row : SelectedRows(open, type))
    entries.emplace_back(kFileTypes[row].GetTypeString(1), kFileTypes[row].GetTypeString(2));
  return entries;
}

std::string BuildFileTypeFilter(bool open, int type) {
  std::string filter;
  for (const FileTypeFilterEntry& entry : FileTypeFilterEntries(open, type)) {
    filter += entry.first;
    // The zeros are part of the string's length, so a caller must not measure the text as a C
    // string.
    filter += '\0';
    filter += entry.second;
    filter += '\0';
  }
  return filter;
}

int GetFileTypeFilterIndex(int type, bool open) {
  if (type == kFileTypeAll) return -1;
  // Type 5 is at position 3 when opening but at 1 when saving, so the direction must match the
  // list shown.
  const std::vector<int> rows = SelectedRows(open, type);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == type) return static_cast<int>(i);
  return -1;
}
