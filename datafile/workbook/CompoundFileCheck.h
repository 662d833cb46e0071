#pragma once
// A check of a workbook file before the reading library parses it. The
// library trusts the lengths and sector numbers it finds (it follows sector
// numbers wherever they point and copies texts by the lengths their records
// claim), so it is never given a file as it came: a compound file is read
// by the system's own reader (datafile/compound), which checks every
// sector, chain and entry, and the library reads a file of the book's
// stream alone that the system lays out itself; the stream's records are
// walked first the way the library will read them.
#include <string>
#include <string_view>

enum class WorkbookFileDamage {
  kNone,
  // The compound file's header, allocation table, directory or a stream's
  // chain lies outside the file, runs in a ring or contradicts itself.
  kDirectory,
  // One of the workbook stream's records claims more bytes than the stream
  // has left.
  kStream,
  // A record the library parses holds a field past its own bytes (a text
  // longer than its record, a broken shared string table), see
  // BiffRecordsAreReadable.
  kRecords,
};

struct WorkbookFileCheck {
  WorkbookFileDamage damage = WorkbookFileDamage::kNone;
  std::string problem;        // the compound-file reader's reason for kDirectory
  bool compound = false;      // a compound file (else a BIFF2-4 file, read as it is)
  std::u16string streamName;  // the book's stream: "Workbook" or "Book"; empty when none
  std::string stream;
  bool systemMark = false;    // written by this system (EncodeWorkbookFile's mark)
};

WorkbookFileCheck CheckWorkbookFile(std::string_view bytes);

// CheckWorkbookFile's finding alone.
WorkbookFileDamage FindWorkbookFileDamage(std::string_view bytes);
