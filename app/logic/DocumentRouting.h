#pragma once
// Where a file that the user opens goes: into the project document, into
// the project's data, or into a window of one of the document templates.
#include <string>
#include <string_view>
#include <vector>

// Template slots of the application (slot 4 and 8 stay empty).
enum TemplateSlot : int {
  kSlotProject = 0,     // 6101
  kSlotData = 1,        // 6102
  kSlotProgram = 2,     // 6103
  kSlotResult = 3,      // 6104
  kSlotDrawing = 5,     // 6105
  kSlotWebPage = 6,     // 6111
  kSlotRegression = 7,  // 6106
  kSlotCount = 10,
};

// How the next chosen files open (the file dialog's open-as choice).
enum OpenFileKind : int {
  kOpenByKind = -1,
  kOpenAsProject = 0,
  kOpenAsData = 1,
  kOpenAsProgram = 2,
  kOpenAsResult = 3,
};

struct OpenRoute {
  enum Target {
    kProjectDocument,  // the one project document reads the file
    kProjectData,      // a data file loaded into the project's data
    kWindow,           // a window of template `slot`
    kBringForward,     // the file is open in a window already: that window comes forward
    kSkip,             // the user stopped loading data: the file is left out
    kChartFile,        // a chart file: it opens in a data-file window's chart
  } target = kWindow;
  int slot = kSlotProgram;
};

// What the routing knows of the moment: whether a window shows the file
// already, and whether the user stopped the loading of this selection.
struct OpenSituation {
  bool openInWindow = false;
  bool loadingStopped = false;
};

// The route of path under the open-as choice: drawings, web pages, data
// files, projects, results, chart files (by their kind only); every other
// file opens in a program window.
// A data file that is open already is loaded again; another open file
// comes forward. After a stop, data files and drawings of the selection are
// left out.
OpenRoute RouteOpenedFile(std::string_view path, int openFileKind, const OpenSituation& situation = {});

// The paths of an open request: one path, or the multiple-selection form
// (folder, zero, each name followed by a zero, a final zero). The list form
// is taken only outside the command line and when the folder and the first
// name together are shorter than 260 characters; a separator is added to
// the folder when it has none.
std::vector<std::string> SplitOpenRequest(std::string_view request, bool fromCommandLine);
