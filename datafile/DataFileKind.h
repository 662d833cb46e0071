#pragma once
// The kind of a file by its name, as the document kinds number them: the
// kind picks the reader of LOADDATA and the writer of SAVEDATA.
#include <string_view>

enum DataFileKind : int {
  kKindProject = 0,        // ".cbp" and anything not recognised
  kKindNoExtension = 1,    // ".cbm" and names without a three-letter extension
  kKindWorkbook = 2,       // ".xls"
  kKindNumbrookData = 3,   // ".dnb"
  kKindRichText = 4,       // ".rtf"
  kKindPlainText = 5,      // ".txt"
  kKindChartOrResult = 6,  // ".oc2", ".cbr"
  kKindBinaryData = 10,    // ".cbd"
  kKindDrawing = 11,       // ".cbv"
  kKindWebAddress = 12,    // "http://..."
  kKindWebPage = 13,       // ".htm", ".mht", ".html"
};

// The kind of path by its prefix and its extension (compared without case).
int DataFileKindOf(std::string_view path);
