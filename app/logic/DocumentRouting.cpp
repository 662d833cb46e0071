#include "app/logic/DocumentRouting.h"

#include "util/DocumentKind.h"
#include "util/TextCase.h"

namespace {

bool EndsWith(std::string_view path, std::string_view tail) {
  return path.size() >= tail.size() && EqualIgnoringCase(path.substr(path.size() - tail.size()), tail);
}

// The template whose file extensions match the path (the templates'
// filter lists).
int MatchTemplate(std::string_view path) {
  int kind = GetDocumentKind(path);
  if (EndsWith(path, ".cbv")) return kSlotDrawing;
  if (kind == kDocWebPage || kind == kDocWebAddress) return kSlotWebPage;
  if (EndsWith(path, ".cbd") || kind == kDocWorkbook || kind == kDocNumbrookData) return kSlotData;
  if (EndsWith(path, ".cbp")) return kSlotProject;
  if (EndsWith(path, ".cbr")) return kSlotResult;
  if (EndsWith(path, ".reg")) return kSlotRegression;
  return kSlotProgram;
}

// Whether the program template's own extensions name the path. Other
// files the program window takes only because no template claims them.
bool ProgramTemplateClaims(std::string_view path) { return EndsWith(path, ".txt") || EndsWith(path, ".rtf"); }

}  // namespace

OpenRoute RouteOpenedFile(std::string_view path, int openFileKind, const OpenSituation& situation) {
  int slot = MatchTemplate(path);
  const bool asData = slot == kSlotData || openFileKind == kOpenAsData;
  if (openFileKind == kOpenAsData) slot = kSlotData;
  OpenRoute route;
  // An open data file is loaded again; any other open file comes forward.
  if (situation.openInWindow && !asData) {
    route.target = OpenRoute::kBringForward;
    route.slot = slot;
    return route;
  }
  // The open-as choice "project" takes only files that no template claims
  // (a folder-information file of the earlier product); a program, data,
  // result or drawing file still opens by its kind.
  const bool unclaimed = slot == kSlotProgram && !ProgramTemplateClaims(path);
  if (EndsWith(path, ".cbp") || (openFileKind == kOpenAsProject && unclaimed)) {
    route.target = OpenRoute::kProjectDocument;
    route.slot = kSlotProject;
    return route;
  }
  // A chart file opens as the chart it holds unless the user chose to open
  // it as something else.
  if (openFileKind == kOpenByKind && EndsWith(path, ".oc2")) {
    route.target = OpenRoute::kChartFile;
    route.slot = kSlotData;
    return route;
  }
  if (slot == kSlotDrawing || asData) {
    // After a stop the rest of the selection's data files are not loaded
    // (nor handed to a program window instead).
    if (situation.loadingStopped) {
      route.target = OpenRoute::kSkip;
      route.slot = slot;
      return route;
    }
    route.slot = slot;
    if (asData) route.target = OpenRoute::kProjectData;
    return route;
  }
  if (slot == kSlotWebPage)
    route.slot = kSlotWebPage;
  else if (slot == kSlotProgram || openFileKind == kOpenAsProgram)
    route.slot = kSlotProgram;
  else if (slot == kSlotResult || openFileKind == kOpenAsResult)
    route.slot = kSlotResult;
  else
    route.slot = kSlotProgram;  // the regression template hands its files on too
  return route;
}

std::vector<std::string> SplitOpenRequest(std::string_view request, bool fromCommandLine) {
  std::vector<std::string> paths;
  if (request.empty()) return paths;
  const std::size_t folderEnd = request.find('\0');
  const bool hasName = folderEnd != std::string_view::npos && folderEnd + 1 < request.size() &&
                       request[folderEnd + 1] != '\0';
  if (!hasName || fromCommandLine) {
    paths.emplace_back(request.substr(0, folderEnd));
    return paths;
  }
  std::string folder(request.substr(0, folderEnd));
  const std::size_t firstEnd = request.find('\0', folderEnd + 1);
  const std::size_t firstLength =
      (firstEnd == std::string_view::npos ? request.size() : firstEnd) - (folderEnd + 1);
  if (folder.size() + firstLength >= 260) {
    paths.push_back(folder);
    return paths;
  }
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '/';
  std::size_t pos = folderEnd + 1;
  while (pos < request.size()) {
    std::size_t end = request.find('\0', pos);
    if (end == std::string_view::npos) end = request.size();
    if (end == pos) break;  // the empty name ends the list
    paths.push_back(folder + std::string(request.substr(pos, end - pos)));
    pos = end + 1;
  }
  return paths;
}
