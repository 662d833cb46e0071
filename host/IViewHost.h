#pragma once
// Program windows and their rich-text views: matrix text, headings,
// charts, positions, program text, and the stop-point wait of a run.
#include <string>
#include <vector>
#include <string_view>

#include "host/AppOptions.h"
#include "host/HostTypes.h"

class Matrix;

class IViewHost {
 public:
  virtual ~IViewHost() = default;

  // Writes the matrix as a tab-separated text table with row and column
  // names at the end of the view; precision -1 means the default digits.
  virtual void AppendMatrixText(HostHandle view, const Matrix& matrix, int precision) {}
  // A heading line of string-table text stringId, the number and the text
  // between two lines of 60 slashes, at the caret.
  virtual void InsertBookmarkHeading(HostHandle view, int stringId, int number,
                                     std::string_view text) {}
  // A chart of the matrix at the caret, sized by the options; a line break
  // follows when lineBreak is set. Returns the chart item, 0 when none.
  virtual HostHandle InsertMatrixChart(HostHandle view, const Matrix& matrix,
                                       const OutputOptions& options, std::string_view title,
                                       bool lineBreak) {
    return 0;
  }
  // Replaces the selection by a page break.
  virtual void InsertPageBreak(HostHandle view) {}
  // Redraws the view's margin (stop lines, error marks).
  virtual void DrawMarginMarks(HostHandle view) {}
  // Puts the caret at a character position and scrolls its line into view.
  virtual void ShowCharPosition(HostHandle view, int position) {}
  // Whether the view is the rich-text view of a regression window.
  virtual bool IsRegressionView(HostHandle view) { return false; }
  // The path of the view's document, empty when it was never saved.
  virtual std::string ViewDocumentPath(HostHandle view) { return std::string(); }
  // The title of the view's document (the file title with its extension;
  // empty when untitled).
  virtual std::string ViewDocumentTitle(HostHandle view) { return std::string(); }
  // The whole text of the view; false when there is none.
  virtual bool ReadViewText(HostHandle view, std::string& text) { return false; }

  // The program view of a file, opened or activated, with the focus; 0
  // when no window opens.
  virtual HostHandle OpenProgramFile(std::string_view path) { return 0; }
  // The text of a program file: from its open program view, else the file
  // read whole. False when it cannot be read. The default reads the file.
  virtual bool ReadProgramText(std::string_view path, std::string& text);

  // The cross-reference of program definitions. The views of the open
  // program windows, in window order.
  virtual std::vector<HostHandle> ProgramViews() { return {}; }
  // Whether the view's text changed since it was last parsed (or a data
  // file joined the project); the mark is cleared by the call.
  virtual bool TakeParseAgainMark(HostHandle view) { return false; }
  // Opens or activates the program window of path with the caret at the
  // character position; false when no window opens.
  virtual bool OpenFileAtPosition(std::string_view path, int position) { return false; }
  // Appends the current location line to the location history.
  virtual void PushCurrentLocation() {}
  // Lets the user choose among several definition lines (the "Definition
  // Line" dialog, which opens the chosen one itself).
  virtual void ChooseDefinitionLine(const std::vector<std::string>& lines) {}

  // Stop points. Shows the stop-point bar; waits in a nested message loop
  // until a command of the bar has set Process().stopCommand and returns it
  // (0 continue, 1 step, 2 stop; 2 when the application quits); hides the
  // bar again. Without a user interface nobody can answer, so the run goes
  // on.
  virtual void ShowStopPointBar() {}
  virtual int WaitForStopCommand() { return 0; }
  virtual void HideStopPointBar() {}
  // Repaints the main frame and makes it the active window.
  virtual void ActivateMainFrame() {}
};
