#pragma once
// What a graph form asks of the frame that holds it: which kind of frame
// it is (the form's strip and commands differ by kind), whether its two
// panes are stacked, the grid and chart of the other pane, the splitter
// that holds the panes, rearranging them, the frame's own status bar, and
// the report page's toggle between grid and chart. The data-file window,
// the information frame, the report frame and the regression window
// implement it; a form in any other widget behaves as in "any other
// frame".
#include <QString>

class CRightGraph;
class CRightSheet;
class CSSGraphForm;
class QSplitter;

enum class GraphFrameKind { kOther, kData, kInfo, kReport, kRegress };

class GraphFormFrame {
 public:
  virtual ~GraphFormFrame() = default;

  virtual GraphFrameKind FrameKind() const = 0;
  // True when the panes stand one above the other.
  virtual bool IsFrameUpDown() const { return false; }
  // The grid and the chart of the frame (the forms' own); the partner of a
  // form is the one in the other pane.
  virtual CRightSheet* FrameSheet() const { return nullptr; }
  virtual CRightGraph* FrameGraph() const { return nullptr; }
  // The splitter whose panes are the forms (data and information frames).
  virtual QSplitter* FormSplitter() const { return nullptr; }
  // 10091 and 10092.
  virtual void OnArrangeTopBottom() {}
  virtual void OnArrangeLeftRight() {}
  // Panes 0 and 1 of the frame's own status bar; false when the frame has
  // none (the main window's are used then).
  virtual bool SetFrameStatusText(int pane, const QString& text) { return false; }
  // The report page switches between its grid and its chart.
  virtual void ToggleGridChart(CSSGraphForm* form) {}
  // The form became the frame's active view.
  virtual void SetActiveForm(CSSGraphForm* form) {}
};

// The frame that holds a widget: the nearest ancestor that is one.
GraphFormFrame* FindGraphFormFrame(const QObject* widget);
