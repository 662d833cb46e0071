#include "panes/logic/OutlineScan.h"

std::vector<OutlineMark> ScanOutlineMarks(const std::string& text) {
  // The editor scanner (editor/logic) provides the marks; until a program
  // file has been scanned by it, the tree shows the file without outline.
  (void)text;
  return {};
}
