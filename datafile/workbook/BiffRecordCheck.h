#pragma once
// A walk over a workbook's BIFF records the way the reading library will
// read them, made before it does. The library takes the lengths of texts
// and of the shared string table's pieces from the records without holding
// them to the record's own bytes, so a crafted record makes it copy from
// past its record buffer. The walk follows the library's reading exactly
// (the same records, fields and string-table state) and finds each field it
// would read outside its record.
#include <string_view>

// How the library reaches the records.
enum class BiffStreamKind {
  kSectors,     // a compound file's workbook stream, read sector by sector
  kMiniStream,  // a small workbook stream read from the compound file's mini stream
  kLegacy,      // a file that is itself one BIFF2-4 stream (no compound file)
};

// False when the library would read a field of a record it parses past
// that record's bytes, or keep more cell formats than its table holds.
// Where the library itself gives up on a record (a zero-length text, an
// unknown version, a record past its size limit) the walk stops there too,
// since nothing after it is read.
bool BiffRecordsAreReadable(std::string_view stream, BiffStreamKind kind);
