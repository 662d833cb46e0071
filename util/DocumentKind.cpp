#include "util/DocumentKind.h"

#include "util/PathNames.h"
#include "util/TextCase.h"

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

int GetDocumentKind(std::string_view path) {
  // Secure addresses are addresses too, not file names with a four-letter tail.
  if (IsWebAddressPath(path)) return kDocWebAddress;
  if (EndsWithIgnoringCase(path, ".htm") || EndsWithIgnoringCase(path, ".mht") ||
      EndsWithIgnoringCase(path, ".html"))
    return kDocWebPage;
  // A workbook of the newer format is still a workbook: its reader says it
  // cannot read it, instead of a program window showing its bytes.
  if (EndsWithIgnoringCase(path, ".xlsx")) return kDocWorkbook;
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
