#pragma once
// The kind of a file, from its prefix and extension: it chooses the window
// that opens the file, the reader that loads a data file (LOADDATA, the
// project's data files) and the writer of SAVEDATA. The numbers are stored
// and compared as they stand. This is the one classification of paths.
#include <string_view>

enum DocumentKind : int {
  kDocProject = 0,        // .cbp and every path no other rule takes
  kDocProgram = 1,        // .cbm, and paths without a three-letter extension
  kDocWorkbook = 2,       // .xls (and .xlsx, which the workbook reader refuses clearly)
  kDocNumbrookData = 3,   // .dnb
  kDocRichText = 4,       // .rtf
  kDocPlainText = 5,      // .txt
  kDocChartOrResult = 6,  // .oc2, .cbr
  kDocBinaryData = 10,    // .cbd
  kDocDrawing = 11,       // .cbv
  kDocWebAddress = 12,    // begins with "http://" or "https://" in any case
  kDocWebPage = 13,       // .htm, .mht, .html
};

int GetDocumentKind(std::string_view path);
