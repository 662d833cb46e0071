#include "app/common/DocumentRouting.h"

#include "app/common/DocumentKind.h"
#include "app/common/TextCase.h"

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
  if (EndsWith(path, ".cbd") || EndsWith(path, ".xls") || EndsWith(path, ".dnb")) return kSlotData;
  if (EndsWith(path, ".cbp")) return kSlotProject;
  if (EndsWith(path, ".cbr")) return kSlotResult;
  if (EndsWith(path, ".reg")) return kSlotRegression;
  return kSlotProgram;
}

}  // namespace

OpenRoute RouteOpenedFile(std::string_view path, int openFileKind) {
  int slot = MatchTemplate(path);
  if (openFileKind == kOpenAsData) slot = kSlotData;
  OpenRoute route;
  if (EndsWith(path, ".cbp") || openFileKind == kOpenAsProject) {
    route.target = OpenRoute::kProjectDocument;
    route.slot = kSlotProject;
    return route;
  }
  if (slot == kSlotDrawing) {
    route.slot = kSlotDrawing;
    return route;
  }
  if (slot == kSlotData) {
    route.target = OpenRoute::kProjectData;
    route.slot = kSlotData;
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
