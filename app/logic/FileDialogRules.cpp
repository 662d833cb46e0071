/*
 * Maps filter entries and typed extensions to file kinds, and keeps the open-as radio buttons in
 * step with them. A kind from either open-kind lookup can go straight to SetOpenKindRadios, where
 * -1 lifts the restriction.
 */
#include "app/logic/FileDialogRules.h"

#include "util/TextCase.h"

int OpenKindForFilterIndex(int filterIndex) {
  switch (filterIndex) {
    case 1: return 0;
    case 2: return 1;
    case 3:
    case 5:
    case 6: return 2;
    case 4: return 3;
    default: return -1;
  }
}

int OpenKindForFileName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("/\\");
  // A dot before the last separator belongs to a folder name, as in "a.cbp/readme".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot)) return -1;
  const std::string_view extension = name.substr(dot + 1);
  if (EqualIgnoringCase(extension, "cbp")) return 0;
  if (EqualIgnoringCase(extension, "xls")) return 1;
  for (std::string_view program : {"cbv", "htm", "mht", "html"})
    if (EqualIgnoringCase(extension, program)) return 2;
  return -1;
}

int SetOpenKindRadios(OpenKindRadios& radios, int kind) {
  if (kind >= 0 && kind <= 3) {
    for (int i = 0; i < 4; ++i) {
      radios.enabled[static_cast<std::size_t>(i)] = i == kind;
      radios.checked[static_cast<std::size_t>(i)] = i == kind;
    }
  } else {
    // The checks stay, so kind 2 followed by -1 still returns 2.
    radios.enabled = {{true, true, true, true}};
  }
  for (int i = 0; i < 4; ++i)
    if (radios.checked[static_cast<std::size_t>(i)]) return i;
  return -1;
}

int DataFileKindForFilterIndex(int filterIndex) {
  switch (filterIndex) {
    case 2: return 11;
    case 3: return 12;
    case 4: return 13;
    default: return 10;
  }
}

std::string WorkbookProbePath(std::string_view path) {
  std::string probe(path);
  // The length test comes first because size() - 4 would wrap around on a shorter path.
  if (probe.size() < 4 || !EqualIgnoringCase(std::string_view(probe).substr(probe.size() - 4), ".xls"))
    probe += ".xls";
  return probe;
}
