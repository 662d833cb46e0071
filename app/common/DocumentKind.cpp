#include "app/common/DocumentKind.h"

#include "app/common/TextCase.h"

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

int GetDocumentKind(std::string_view path) {
  if (path.size() >= 7 && EqualIgnoringCase(path.substr(0, 7), "HTTP://")) return kKindWebAddress;
  if (EndsWithIgnoringCase(path, ".htm") || EndsWithIgnoringCase(path, ".mht") ||
      EndsWithIgnoringCase(path, ".html"))
    return kKindWebPage;
  std::string_view tail = path.size() >= 5 ? path.substr(path.size() - 4) : path;
  if (!tail.empty() && tail.front() != '.') return kKindProgram;
  struct Rule {
    const char* extension;
    int kind;
  };
  static constexpr Rule rules[] = {
      {".cbp", kKindProject},     {".cbm", kKindProgram},       {".xls", kKindWorkbook},
      {".dnb", kKindNumbrookData}, {".txt", kKindPlainText},    {".rtf", kKindRichText},
      {".cbd", kKindBinaryData},  {".cbv", kKindDrawing},       {".oc2", kKindChartOrResult},
      {".cbr", kKindChartOrResult},
  };
  for (const Rule& rule : rules)
    if (EqualIgnoringCase(tail, rule.extension)) return rule.kind;
  return kKindProject;
}
