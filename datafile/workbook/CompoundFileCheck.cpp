#include "datafile/workbook/CompoundFileCheck.h"

#include "datafile/compound/CompoundFile.h"
#include "datafile/workbook/BiffRecordCheck.h"
#include "datafile/workbook/BiffWorkbookWriter.h"
#include "datafile/workbook/LittleEndianBytes.h"

namespace {

// Every record (type, length, body) ends within the stream.
bool RecordsFitTheStream(std::string_view stream) {
  std::size_t at = 0;
  while (at + 4 <= stream.size()) {
    const std::size_t body = le::Get16(stream, at + 2);
    if (at + 4 + body > stream.size()) return false;
    at += 4 + body;
  }
  return true;
}

}  // namespace

WorkbookFileCheck CheckWorkbookFile(std::string_view bytes) {
  WorkbookFileCheck check;
  if (!IsCompoundFile(bytes)) {
    // Not a compound file: the library reads it as a BIFF2-4 file.
    if (!BiffRecordsAreReadable(bytes, BiffStreamKind::kLegacy)) check.damage = WorkbookFileDamage::kRecords;
    return check;
  }
  check.compound = true;
  CompoundEntry root;
  if (!ReadCompoundFile(bytes, root, check.problem)) {
    check.damage = WorkbookFileDamage::kDirectory;
    return check;
  }
  check.systemMark = IsSystemWorkbookMark(root.classId);
  for (const char16_t* name : {u"Workbook", u"Book"}) {
    const CompoundEntry* entry = root.Find(name);
    if (!entry || !entry->IsStream()) continue;
    check.streamName = name;
    check.stream = entry->data;
    break;
  }
  if (check.streamName.empty()) return check;  // no workbook stream: the reader says so
  if (!RecordsFitTheStream(check.stream)) {
    check.damage = WorkbookFileDamage::kStream;
    return check;
  }
  // The library reads the file the system lays out, whose small streams sit
  // in the mini stream.
  const BiffStreamKind kind =
      check.stream.size() < kWorkbookMiniStreamCutoff ? BiffStreamKind::kMiniStream : BiffStreamKind::kSectors;
  if (!BiffRecordsAreReadable(check.stream, kind)) check.damage = WorkbookFileDamage::kRecords;
  return check;
}

WorkbookFileDamage FindWorkbookFileDamage(std::string_view bytes) { return CheckWorkbookFile(bytes).damage; }
