#pragma once
// A check of a workbook file's compound-file directory before the reading
// library parses it: the library converts each directory entry's name with
// the length the entry gives, without holding it to the 64 bytes an entry
// has room for, and so reads past its own copy of the entry on a damaged
// file.
#include <string_view>

// False when a directory entry reachable from the header claims a name
// longer than its entry, or a sector of the allocation table or of the
// directory chain lies outside the file, or that chain runs in a ring. Files that are no compound file at all, or whose
// header names a sector size no workbook has, pass: the library refuses
// them before it reads the directory.
bool CompoundDirectoryIsSound(std::string_view bytes);

// False when the workbook stream ("Workbook" or "Book") cannot be put
// together from its chain of sectors, or one of its records claims more
// bytes than the stream has left: the library then copies by the length
// the record claims. Files without such a stream pass: the library refuses
// them itself.
bool WorkbookRecordsFitTheirStream(std::string_view bytes);
