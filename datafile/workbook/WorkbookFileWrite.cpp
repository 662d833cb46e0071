/*
 * Writes, then commits, through an atomic writer; the first step that fails skips the rest and
 * fills reason.
 */
#include "datafile/workbook/WorkbookFileWrite.h"

#include "datafile/AtomicFileWriter.h"

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& reason) {
  AtomicFileWriter writer(path);
  if (writer.Open() && writer.Write(bytes.data(), bytes.size()) && writer.Commit()) return true;
  reason = "Cannot write workbook " + path + ": " + writer.Error();
  return false;
}
