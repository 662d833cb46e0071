#pragma once
// The information frame as the main frame sees it: a free-standing window
// that shows a variable or a block of copied cells in a grid and a chart,
// or a definition text, for the information keys F7, F8 and F9. The frame
// is built in windows/forms, which registers its maker here; without a
// maker (a build without the window folders) there is no frame.
#include <QString>
#include <functional>

struct CopiedCells;
class CVariable;
class QWidget;

class InfoFrameWindow {
 public:
  virtual ~InfoFrameWindow() = default;

  // The frame's top-level widget (it owns the frame object).
  virtual QWidget* Widget() = 0;
  // Kinds 3 (data, F7), 4 (graph, F8) and 5 (definition, F9): the panes
  // the kind needs are shown before the content is filled.
  virtual void PrepareKind(int kind) = 0;
  // The variable (a matrix, scalar, table ...) in the grid and, when the
  // chart can show it, in the chart; false when the grid shows nothing.
  virtual bool ShowVariable(CVariable& variable) = 0;
  // Cells read from the clipboard, as a matrix with their labels; false
  // (the grid empty, the reader's error in the status bar) when unread.
  virtual bool ShowCells(const CopiedCells& cells) = 0;
  // The name's definition lines over the chart and in the name box.
  virtual void ShowDefinitionLine(const QString& name) = 0;

  using Maker = std::function<InfoFrameWindow*()>;
  static void SetMaker(Maker maker);
  // A new frame (hidden), or null without a maker.
  static InfoFrameWindow* Make();
};
