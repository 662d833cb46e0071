#pragma once
// Small types shared by the host interfaces.
#include <cstdint>

// An opaque handle of a window, view, pane, tree node or control of the
// application. The core only stores and passes it back; 0 means none.
using HostHandle = std::uintptr_t;

// Answers of message boxes (the platform's button ids).
enum HostAnswer : int {
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

// Button sets of message boxes (the platform's style codes).
enum HostBoxStyle : int {
  kBoxOk = 0,
  kBoxOkCancel = 1,
  kBoxYesNoCancel = 3,
  kBoxYesNo = 4,
};

// The answer of a box whose first (default) button is pressed.
constexpr int DefaultAnswer(int style) {
  return (style & 0xF) == kBoxYesNoCancel || (style & 0xF) == kBoxYesNo ? kAnswerYes : kAnswerOk;
}

// Answers of the same-name question asked when a loaded variable meets an
// existing one.
enum SameNameAnswer : int {
  kSameNameReplace = 5185,
  kSameNameReplaceAll = 5186,
  kSameNameJoin = 5188,
  kSameNameJoinAll = 5187,
  kSameNameKeep = 7,
  kSameNameKeepAll = 5184,
  kSameNameCancel = 2,
};

// Pane kinds by which the core asks for a pane or window.
enum PaneKind : int {
  kPaneProjectTree = 1,
  kPaneVariableList = 2,
  kPaneTableSelector = 3,
  kPaneRunResultWindow = 11,     // result window of the run hand-over
  kPaneReportResultWindow = 15,  // result window an environment keeps
  kPaneOutputWindow = 21,        // first output window of the output bar
};

// Categories of file nodes of the project tree.
enum TreeFileCategory : int {
  kTreeDataFile = 4,
  kTreeProgramFile = 5,
  kTreeResultFile = 7,
};
