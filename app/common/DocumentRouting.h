#pragma once
// Where a file that the user opens goes: into the project document, into
// the project's data, or into a window of one of the document templates.
#include <string_view>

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
  } target = kWindow;
  int slot = kSlotProgram;
};

// The route of path under the open-as choice: drawings, web pages, data
// files, projects, results; every other file opens in a program window.
OpenRoute RouteOpenedFile(std::string_view path, int openFileKind);
