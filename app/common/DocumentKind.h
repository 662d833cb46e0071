#pragma once
// The kind of a file, from its prefix and extension: it chooses the window
// that opens the file and the reader that loads it. The numbers are stored
// and compared as they stand.
#include <string_view>

enum DocumentKind : int {
  kKindProject = 0,        // .cbp and every path no other rule takes
  kKindProgram = 1,        // .cbm, and paths without a three-letter extension
  kKindWorkbook = 2,       // .xls
  kKindNumbrookData = 3,   // .dnb
  kKindRichText = 4,       // .rtf
  kKindPlainText = 5,      // .txt
  kKindChartOrResult = 6,  // .oc2, .cbr
  kKindBinaryData = 10,    // .cbd
  kKindDrawing = 11,       // .cbv
  kKindWebAddress = 12,    // begins with "http://" in any case
  kKindWebPage = 13,       // .htm, .mht, .html
};

int GetDocumentKind(std::string_view path);
