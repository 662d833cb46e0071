/*
 * Runs the editor's scanner over a UTF-8 text and copies each mark, in scan order, into the
 * outline's own type.
 */
#include "panes/logic/OutlineScan.h"

#include "editor/logic/EditScanner.h"

std::vector<OutlineMark> ScanOutlineMarks(const std::string& text) {
  const EditScanResult scan = ScanEditTextUtf8(text);
  std::vector<OutlineMark> marks;
  marks.reserve(scan.marks.size());
  for (const EditMark& mark : scan.marks) marks.push_back({mark.m_iLine, mark.m_iKind, mark.m_iStart, mark.m_iEnd, mark.m_strText});
  return marks;
}
