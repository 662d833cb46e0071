#pragma once
// The kind of a file, from its prefix and extension: it chooses the window
// that opens the file, the reader that loads a data file (LOADDATA, the
// project's data files) and the writer of SAVEDATA. The numbers are stored
// and compared as they stand. This is the one classification of paths.
#include <cstddef>
#include <string_view>

enum DocumentKind : int {
  kDocProject = 0,        // .cbp and every path no other rule takes
  kDocProgram = 1,        // .cbm, and paths without a three-letter extension
  kDocWorkbook = 2,       // .xls (and .xlsx, .ods, which the workbook reader refuses clearly)
  kDocNumbrookData = 3,   // .dnb
  kDocRichText = 4,       // .rtf
  kDocPlainText = 5,      // .txt
  kDocChartOrResult = 6,  // .oc2, .cbr
  kDocBinaryData = 10,    // .cbd
  kDocDrawing = 11,       // .cbv
  kDocWebAddress = 12,    // begins with "http://" or "https://" in any case
  kDocWebPage = 13,       // .htm, .mht, .html
  kDocWordDocument = 14,  // .docx, .doc: a word processor's document, read as text, never written
};

int GetDocumentKind(std::string_view path);

// The kind of a file by its name and its first bytes (kFileHeadBytes of
// them, or the whole of a shorter file). The bytes decide where they show a
// format plainly: a zip package holding a word-processing document is a
// Word document and one holding a spreadsheet a workbook, whatever the
// name; RTF named as a program, a text or a Word document is rich text; a
// Word 97-2003 document (a compound file named .doc) stays a Word document,
// and a ".doc" that is plain text is a plain-text file. Everything else
// keeps the kind of its name.
inline constexpr std::size_t kFileHeadBytes = 4096;
int GetDocumentKind(std::string_view path, std::string_view firstBytes);

// Whether the first bytes of a file can be program text: no zip package or
// compound file, no NUL byte. A program window never writes its text over
// a file for which this is false.
bool LooksLikeProgramText(std::string_view firstBytes);
