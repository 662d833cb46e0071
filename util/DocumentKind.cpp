#include "util/DocumentKind.h"

#include "util/PathNames.h"
#include "util/TextCase.h"

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

bool IsZipPackage(std::string_view bytes) { return StartsWith(bytes, std::string_view("PK\x03\x04", 4)); }
bool IsCompoundFile(std::string_view bytes) { return StartsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); }
bool Contains(std::string_view bytes, std::string_view part) { return bytes.find(part) != std::string_view::npos; }

// "{\rtf" after blanks, as a rich-text reader accepts it.
bool IsRichText(std::string_view bytes) {
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && StartsWith(bytes.substr(start), "{\\rtf");
}

}  // namespace

int GetDocumentKind(std::string_view path, std::string_view firstBytes) {
  const int kind = GetDocumentKind(path);
  if (kind == kDocWebAddress || kind == kDocWebPage) return kind;
  const bool textName = kind == kDocProgram || kind == kDocPlainText || kind == kDocRichText || kind == kDocWordDocument;
  if (IsZipPackage(firstBytes)) {
    // The package's first member names tell its format.
    if (Contains(firstBytes, "word/")) return kDocWordDocument;
    if (Contains(firstBytes, "xl/") || Contains(firstBytes, "opendocument.spreadsheet")) return kDocWorkbook;
    return kind;
  }
  if (!textName) return kind;
  if (IsRichText(firstBytes)) return kDocRichText;
  // Word 97-2003 documents are compound files; text under that name is
  // what it looks like. A .docx is always a package.
  if (kind == kDocWordDocument && EndsWithIgnoringCase(path, ".doc") && LooksLikeProgramText(firstBytes))
    return kDocPlainText;
  return kind;
}

bool LooksLikeProgramText(std::string_view firstBytes) {
  return !IsZipPackage(firstBytes) && !IsCompoundFile(firstBytes) && !Contains(firstBytes, std::string_view("\0", 1));
}

int GetDocumentKind(std::string_view path) {
  // Secure addresses are addresses too, not file names with a four-letter tail.
  if (IsWebAddressPath(path)) return kDocWebAddress;
  if (EndsWithIgnoringCase(path, ".htm") || EndsWithIgnoringCase(path, ".mht") ||
      EndsWithIgnoringCase(path, ".html"))
    return kDocWebPage;
  // A workbook of the newer format is still a workbook: its reader says it
  // cannot read it, instead of a program window showing its bytes.
  if (EndsWithIgnoringCase(path, ".xlsx") || EndsWithIgnoringCase(path, ".ods")) return kDocWorkbook;
  // A word processor's document is read as text, never taken for program text.
  if (EndsWithIgnoringCase(path, ".docx") || EndsWithIgnoringCase(path, ".doc")) return kDocWordDocument;
  std::string_view tail = path.size() >= 5 ? path.substr(path.size() - 4) : path;
  if (!tail.empty() && tail.front() != '.') return kDocProgram;
  struct Rule {
    const char* extension;
    int kind;
  };
  static constexpr Rule rules[] = {
      {".cbp", kDocProject},     {".cbm", kDocProgram},       {".xls", kDocWorkbook},
      {".dnb", kDocNumbrookData}, {".txt", kDocPlainText},    {".rtf", kDocRichText},
      {".cbd", kDocBinaryData},  {".cbv", kDocDrawing},       {".oc2", kDocChartOrResult},
      {".cbr", kDocChartOrResult},
  };
  for (const Rule& rule : rules)
    if (EqualIgnoringCase(tail, rule.extension)) return rule.kind;
  return kDocProject;
}
