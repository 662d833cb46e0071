/*
 * Maps a path to one of the DataFileKind numbers by looking at its name alone; the file is never
 * opened. A web address is recognised first, and otherwise the extension decides.
 */
#include "datafile/DataFileKind.h"

#include <string>

#include "app/common/PathNames.h"
#include "app/common/TextCase.h"

int DataFileKindOf(std::string_view path) {
  if (IsWebAddressPath(path)) return kKindWebAddress;
  const std::string title = GetPathFileTitle(path);
  std::string_view name(title);
  const std::size_t dot = name.find_last_of('.');
  // The extension keeps its dot, so the length test below lets through a dot and three characters:
  // "a.csv" passes, finds no entry and becomes kKindProject, while "a.json", "a." and "a" give
  // kKindNoExtension. ".html" has five characters and must be tested before that.
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  if (EqualIgnoringCase(ext, ".html")) return kKindWebPage;
  if (ext.size() != 4) return kKindNoExtension;
  struct Entry {
    const char* ext;
    int kind;
  };
  static constexpr Entry kEntries[] = {
      {".cbp", kKindProject},  {".cbm", kKindNoExtension},   {".xls", kKindWorkbook},
      {".dnb", kKindNumbrookData}, {".rtf", kKindRichText},   {".txt", kKindPlainText},
      {".oc2", kKindChartOrResult}, {".cbr", kKindChartOrResult}, {".cbd", kKindBinaryData},
      {".cbv", kKindDrawing},  {".htm", kKindWebPage},       {".mht", kKindWebPage},
  };
  for (const Entry& e : kEntries)
    if (EqualIgnoringCase(ext, e.ext)) return e.kind;
  return kKindProject;
}
