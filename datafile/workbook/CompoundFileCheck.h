#pragma once
// A check of a workbook file before the reading library parses it. The
// library trusts the lengths and sector numbers it finds: it converts each
// directory entry's name with the length the entry gives, follows sector
// numbers wherever they point, and copies texts by the lengths their
// records claim. The check follows the library's way through the file (the
// same allocation table, directory sector, stream and records) and finds
// what would make it read past its buffers.
#include <string_view>

enum class WorkbookFileDamage {
  kNone,
  // A directory entry reachable from the header claims a name longer than
  // its entry, or a sector of the allocation table or of the directory
  // chain lies outside the file, or that chain runs in a ring.
  kDirectory,
  // The workbook stream cannot be put together from its chain of sectors
  // (or from the mini stream the library reads it from), or one of its
  // records claims more bytes than the stream has left.
  kStream,
  // A record the library parses holds a field past its own bytes (a text
  // longer than its record, a broken shared string table), see
  // BiffRecordsAreReadable.
  kRecords,
};

// Files that are no compound file and no BIFF2-4 stream, or whose header
// names a sector size no workbook has, or that hold no workbook stream,
// give kNone: the library refuses them itself before reading further.
WorkbookFileDamage FindWorkbookFileDamage(std::string_view bytes);
